// The computer opponent's facing and march-formation choices.
#include "AIMove.h"

bool AIMove::IsFacingSafe(int, int, int) const { return true; }
int AIMove::ChooseFacing(int, int, int) const { return Direction::None; }
int AIMove::PickSide(int, int, int, int) const { return Direction::None; }
HexPos AIMove::EnemyCentreNear(int, int) const { return HexPos(-1, -1); }
bool AIMove::TurnTo(int, int, const int[], int, int, int) { return false; }
bool AIMove::TurnUnitsFacing(const int[], int, int, int, int) { return false; }
bool AIMove::FaceEnemy(int, int, const int[], int) { return false; }
bool AIMove::FaceWithLeader(int, int, const int[], int, const AIOrder&) { return false; }
bool AIMove::CanTurn(const UnitState&) const { return false; }
bool AIMove::MayChangeFormation(const UnitState&, int, int) const { return false; }
bool AIMove::LeavesLineBehind(int, int, const int[], int) const { return false; }
bool AIMove::LeavesColumnBehind(int, int, const int[], int) const { return false; }
bool AIMove::FormFormationColumn(int, int, const int[], int) { return false; }
bool AIMove::FormSelectionColumn(int, int, const int[], int, bool) { return false; }
bool AIMove::StopBreastworks(int, int, const int[], int) { return false; }

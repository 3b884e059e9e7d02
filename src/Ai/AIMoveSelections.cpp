// The computer opponent's moving selections: step, march, follow and withdraw.
#include "AIMove.h"

bool AIMove::Step(int, int, int, int, int[], int&) { return false; }
bool AIMove::March(int, int, HexPos&, int[], int, bool, int, XCList<HexPos>&) { return false; }
bool AIMove::Follow(int, int, HexPos&, int[], int, int, XCList<HexPos>&) { return false; }
bool AIMove::Withdraw(int, int, int[], int, int, bool, XCList<HexPos>&) { return false; }
HexPos AIMove::WithdrawStep(int, int, const int[], int) { return HexPos(-1, -1); }
bool AIMove::MoveLeader(const UnitState&, int, int, int, int, XCList<HexPos>&) { return false; }
void AIMove::ShortenDestination(int, int, HexPos&, int) const {}
void AIMove::NearestRoadHex(HexPos&, int) const {}
HexPos AIMove::AvoidChateau(int, int, HexPos destination, const int[], int) const { return destination; }
bool AIMove::ExitAtExitHex(int, int, int[], int) { return false; }
bool AIMove::IsBadCavalryStep(int, int, int, int, const int[], int, bool) const { return false; }
bool AIMove::IsNearCrossing(int, int, bool) const { return false; }
bool AIMove::AddLeaders(int, int, const Item*, int[], int&, bool, bool, bool) const { return false; }

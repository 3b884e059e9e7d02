// The AI layer: the engine's operations answered from the distance maps, modes and tuning,
// the orders' areas, the step cursor, the log line and the layer's battle-file section.
#include "AI.h"

AI::AI() = default;
AI::~AI() = default;

bool AI::UnitsShown(int x, int y) const { return Column::UnitsShown(x, y); }
int AI::AIMode(int side) const { return _modes[side & 1]; }
int AI::AIStackPercent() const { return _tuning[AITuning::StackPercent]; }
int AI::AIChateauStackPercent() const { return _tuning[AITuning::ChateauStackPercent]; }
int AI::AINearDistance(int side) const { return _tuning[AITuning::NearDistance0 + (side & 1)]; }
bool AI::HasFogOfWar(int side) const { return _fog[side & 1]; }
bool AI::Load() { return Column::Load(); }
int AI::AICloseDistance() const { return _tuning[AITuning::CloseDistance]; }
int AI::AIMaxDistance() const { return _tuning[AITuning::MaxDistance]; }
void AI::RebuildAIMaps() {}
int AI::AIEnemyDistance(int x, int y) const { return Column::AIEnemyDistance(x, y); }
int AI::AICavalryDistance(int x, int y) const { return Column::AICavalryDistance(x, y); }
int AI::AIInfantryDistance(int x, int y) const { return Column::AIInfantryDistance(x, y); }
int AI::AIArtilleryDistance(int x, int y) const { return Column::AIArtilleryDistance(x, y); }
int AI::AIFormedDistance(int x, int y) const { return Column::AIFormedDistance(x, y); }
bool AI::OpponentUsesFogOfWar(int side) const { return _fog[(side + 1) & 1]; }

bool AI::StartBattle(std::istream& scenario, XCString& report, TurnNumbers& numbers, XCList<HexPos>& changedHexes,
                     const std::string& source)
{
    return Scenario::StartBattle(scenario, report, numbers, changedHexes, source);
}

const XCString& AI::EnterPhase(
    XCString& report, XCList<HexPos>& changedHexes, XCList<HexPos>& secondHexes, TurnNumbers& numbers)
{
    return Scenario::EnterPhase(report, changedHexes, secondHexes, numbers);
}

bool AI::ReadBattle(std::istream& battle, bool upgrade, const std::string& source)
{
    return Scenario::ReadBattle(battle, upgrade, source);
}
bool AI::WriteBattle(std::ostream& out) const { return Write(out); }

void AI::ClearAttackClaims() {}
bool AI::IsHexShown(int, int) const { return true; }
void AI::ClearOrders() {}
void AI::DropOrders(int) {}
int AI::OrderKindOf(const Item*) const { return AIOrderKind::NoOrder; }
bool AI::FindUnitOrder(const UnitState&, AIOrder&) const { return false; }
bool AI::IsUnitOrderDefend(const UnitState&) const { return false; }
bool AI::IsOwnExitHex(int, int, int) const { return false; }
void AI::RecordUnitsInAreas(int, int, int) {}
void AI::RecordAllUnits(int) {}
void AI::RecordFormationUnitsAt(int, int, AIOrder&, int) {}
void AI::RecordFormationUnits(AIOrder&, int) {}
void AI::RebuildOrderArea(AIOrder&, int) {}
void AI::RebuildAreas(int) {}
void AI::RecordArrivals() {}
void AI::MeasureEnemyRange(const AIOrder&) {}
int AI::ScanCode(const AIOrder&) const { return 0; }
void AI::StartCursor() { _cursorHex = HexPos(-1, -1); }
void AI::NextAreaHex() { _cursorHex = HexPos(-1, -1); }
void AI::NextRasterHex() { _cursorHex = HexPos(-1, -1); }
void AI::StartRasterCursor() { _cursorHex = HexPos(0, 0); }
void AI::NextCursorOrder() { _cursorOrder = nullptr; }
int AI::TieSeed() const { return 0; }
bool AI::HasFortToward(int, int, int, int) const { return false; }
void AI::Log(const char*, const AIOrder&) const {}

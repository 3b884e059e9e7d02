// The AIMove layer's state, its reports and its line of the battle file.
#include "AIMove.h"

bool AIMove::StartBattle(std::istream& scenario, XCString& report, TurnNumbers& numbers, XCList<HexPos>& changedHexes,
                         const std::string& source)
{
    ResetStepState();
    return AI::StartBattle(scenario, report, numbers, changedHexes, source);
}

const XCString& AIMove::EnterPhase(
    XCString& report, XCList<HexPos>& changedHexes, XCList<HexPos>& secondHexes, TurnNumbers& numbers)
{
    ResetStepState();
    return AI::EnterPhase(report, changedHexes, secondHexes, numbers);
}

bool AIMove::ReadBattle(std::istream& battle, bool upgrade, const std::string& source)
{
    return AI::ReadBattle(battle, upgrade, source);
}
bool AIMove::WriteBattle(std::ostream& out) const { return AI::WriteBattle(out); }
void AIMove::ResetStepState() {}
void AIMove::ReportUnits(const char*, int, int, const int[], int, const XCString&) {}
void AIMove::ReportMoveStart(int, int, const int[], int) {}
void AIMove::ReportMoveEnd(int, int, bool) {}
void AIMove::CheckFireInPlace(int, int, int[], int&) {}
void AIMove::ReportFormationChange(int, int, const int[], int, const XCString&) {}
void AIMove::ReportExtendedLine(int, int, const int[], int, const XCString&) {}
void AIMove::ReportSquare(int, int, const int[], int, const XCString&, bool) {}
void AIMove::ReportUnlimber(int, int, const int[], int, const XCString&) {}
void AIMove::ReportStackOrder(int, int, const int[], int, const XCString&, bool) {}

// The Control layer: modes, the computer-side test, the status text and the heads of the
// engine's chains with the layer's battle-file section.
#include "Control.h"

Control::Control() = default;

bool Control::IsComputerSide(int side) const { return _modes[side & 1] != Manual && _leaders[side & 1].Count() == 0; }
const XCString& Control::StatusText(XCString& out) const { return AIMove::StatusText(out); }
void Control::SetManual(int) {}
void Control::SetCommandControl(int, const XCList<Item*>&) {}
void Control::SetAutomatic(int, bool) {}
void Control::SetAutomaticWithFog(int side) { SetAutomatic(side, true); }
void Control::SetFogOfWar(int side, bool fog) { _fog[side & 1] = fog; }

bool Control::StartBattle(std::istream& scenario, const int modes[2], const bool fog[2], XCString& report,
                          TurnNumbers& numbers, XCList<HexPos>& changedHexes, const std::string& source)
{
    for (int side = 0; side < 2; ++side) {
        _modes[side] = modes[side];
        _fog[side] = fog[side];
    }
    return AIMove::StartBattle(scenario, report, numbers, changedHexes, source);
}

const XCString& Control::EnterPhase(
    XCString& report, XCList<HexPos>& changedHexes, XCList<HexPos>& secondHexes, TurnNumbers& numbers)
{
    return AIMove::EnterPhase(report, changedHexes, secondHexes, numbers);
}

void Control::Reset() { ResetTurnState(); }
bool Control::ReadBattle(std::istream& battle, bool upgrade, const std::string& source)
{
    return AIMove::ReadBattle(battle, upgrade, source);
}
bool Control::WriteBattle(std::ostream& out) const { return AIMove::WriteBattle(out); }

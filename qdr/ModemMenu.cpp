// The multi-player layer of the main window. Until its sessions, logs and turn
// files stand on it, every battle plays on this computer alone.
#include "ModemMenu.h"

ModemMenu::ModemMenu(bool campaign, int campaignSide, QWidget* parent) : OptionsMenu(campaign, campaignSide, parent) {}

ModemMenu::~ModemMenu() = default;

bool ModemMenu::IsNetworkMode() const { return ::IsNetworkMode(_mode); }
bool ModemMenu::IsLocalMode() const { return ::IsLocalMode(_mode); }
bool ModemMenu::IsPbemOrHotSeat() const { return ::IsPbemOrHotSeat(_mode); }
bool ModemMenu::IsStateSource() const { return ::IsStateSource(_mode); }
bool ModemMenu::IsReplaying() { return false; }
bool ModemMenu::IsPbemEncrypted() const { return false; }
bool ModemMenu::IsPbemNoSave() const { return false; }
bool ModemMenu::AutoDefensiveFirePending() { return false; }

bool ModemMenu::IsLocalControl() { return OptionsMenu::IsLocalControl(); }
bool ModemMenu::IsCommanderInControl() { return IsLocalControl(); }
bool ModemMenu::MayCommandUnits(const int*, int, int, int) { return true; }
bool ModemMenu::MayCommandHex(int, int) { return true; }

bool ModemMenu::GameLoaded() { return OptionsMenu::GameLoaded(); }
XCString& ModemMenu::StatusText(XCString& out) { return OptionsMenu::StatusText(out); }
bool ModemMenu::AdvancePhase(bool notifyRemote) { return OptionsMenu::AdvancePhase(notifyRemote); }

void ModemMenu::SetModified(bool modified) { XCWindow::SetModified(modified); }
void ModemMenu::SetLocalSide(int side) { _localSide = side; }
void ModemMenu::UpdateControlState() {}
bool ModemMenu::QueryCloseGame() { return true; }
bool ModemMenu::StartReplay(const std::string&) { return false; }
void ModemMenu::ToggleReplayPause() {}
void ModemMenu::SetReplayTop() {}
void ModemMenu::SetReplayFast() {}
void ModemMenu::SetReplayMedium() {}
void ModemMenu::SetReplaySlow() {}
void ModemMenu::ShowAssignmentHighlight() {}

bool ModemMenu::ReadBtxFile(std::istream&) { return false; }
bool ModemMenu::WriteBtxFile(std::ostream&) { return false; }
bool ModemMenu::ReadPbemFile(std::istream&) { return false; }
bool ModemMenu::WritePbemFile(std::ostream&) { return false; }
void ModemMenu::StartPbem() {}
void ModemMenu::RestartPbemLog() {}
void ModemMenu::StartReservedMode() {}

void ModemMenu::SendFullState() {}
void ModemMenu::SendArrivals(const std::vector<ArrivalEntry>&) {}
void ModemMenu::SendBattleLists() {}
void ModemMenu::SendHex(int, int) {}
void ModemMenu::SendHexes(const HexList&) {}
void ModemMenu::SendCommandReport(const char*) {}
void ModemMenu::SendFire(int, int, int, int, int) {}
void ModemMenu::SendUnitChange(int, int) {}
void ModemMenu::SendHexRefresh(int, int) {}
void ModemMenu::SendReport(const char*, int, int) {}
void ModemMenu::SendMelee(int, int) {}
void ModemMenu::SendMove(int, int, int, int) {}
void ModemMenu::SendHexValue(int, int) {}
void ModemMenu::SendPhaseAdvance() {}
void ModemMenu::SendPlayerReady() {}
void ModemMenu::SendArrivalPlaced(int, int, int) {}
void ModemMenu::SendReleases(const std::vector<int>&) {}
void ModemMenu::SendEngineValue() {}
void ModemMenu::SendWithdrawals(const std::vector<int>&) {}

void ModemMenu::OnDirectPlayHost() {}
void ModemMenu::OnDirectPlayCaller() {}
void ModemMenu::OnHotSeat() {}

// The rules of the computer opponent's run that depend on no window.
#include "AIRunRules.h"

#include "OptionalRule.h"
#include "Phase.h"

namespace {

// Decides from plain values what a run does next and what its commands and status text show. The
// functions keep no state: the caller passes in the current kind, the rules and the phase, and
// stores the answer. A run gets its first kind from ChooseActionKind, then asks NextActionKind
// until nothing comes back. The rule bit tested here separates phase-based play from a turn
// without phases in both of them, so they must go on sharing it.
bool PhaseBased(std::uint32_t rules) { return (rules & OptionalRule::ManualDefensiveFire) != 0; }

} // namespace

AIActionKind ChooseActionKind(AIActionKind current, bool autoFirePending, std::uint32_t rules, int phase)
{
    if (current == AIActionKind::AutoDefensiveFire && autoFirePending) {
        return current;
    }
    if (PhaseBased(rules)) {
        switch (phase) {
        case MovementPhase: return AIActionKind::Move;
        case MeleePhase: return AIActionKind::Melee;
        default: return AIActionKind::Fire;
        }
    }
    // NextActionKind gives nothing after Melee, which keeps a run begun here to melee alone.
    if ((rules & OptionalRule::OptionalMeleeResolution) != 0 && phase == MeleePhase) {
        return AIActionKind::Melee;
    }
    return AIActionKind::FireBeforeMove;
}

std::optional<AIActionKind> NextActionKind(AIActionKind kind, std::uint32_t rules)
{
    if (PhaseBased(rules)) {
        return std::nullopt;
    }
    switch (kind) {
    case AIActionKind::FireBeforeMove: return AIActionKind::Move;
    case AIActionKind::Move: return AIActionKind::Fire;
    case AIActionKind::Fire: return AIActionKind::Melee;
    default: return std::nullopt;
    }
}

// 0 is a real speed, so an unknown command has to come back as nullopt and not as 0.
std::optional<int> SpeedOfCommand(unsigned command)
{
    switch (command) {
    case 1609: return 0;
    case 1610: return 500;
    case 1611: return 1000;
    case 1612: return 2000;
    default: return std::nullopt;
    }
}

const char* SpeedSuffix(int milliseconds)
{
    switch (milliseconds) {
    case 0: return " (Speed: Top)";
    case 500: return " (Speed: Fast)";
    case 1000: return " (Speed: Medium)";
    case 2000: return " (Speed: Slow)";
    default: return "";
    }
}

// A computer side paused at 500 with on-map results gives " (Paused) (Speed: Fast)"; a manual side
// with a one-shot run at 1000 gives " (A/I Control) (Speed: Medium)".
std::string AIStatusSuffix(const AIStatusState& state)
{
    std::string suffix;
    if (state.sideManual) {
        if (!state.oneShot && !state.autoFirePending) {
            return suffix;
        }
        suffix = " (A/I Control)";
    }
    if (state.onMapResults && state.paused) {
        suffix += " (Paused)";
    }
    return suffix + SpeedSuffix(state.speed);
}

bool RunMayBeActive(bool oneShot, bool sideManual) { return oneShot || !sideManual; }

bool SpeedCommandsApply(bool oneShot, bool sideManual, bool autoFirePending)
{
    return RunMayBeActive(oneShot, sideManual) || autoFirePending;
}

int SideOfModeCommand(unsigned command) { return command >= 904 ? 1 : 0; }

// 905 gives (905 - 900) % 4 = 1, command control, for side 1; 903 gives mode 3 for side 0.
int ModeOfModeCommand(unsigned command) { return static_cast<int>((command - 900) % 4); }

bool ModeCommandAllowed(unsigned command, bool localMode, int localSide)
{
    if (localMode) {
        return true;
    }
    // Outside the local modes a local side 1 may use 904 to 906, while 907 and the other side's
    // 900 to 903 are refused.
    return ModeOfModeCommand(command) != 3 && localSide == SideOfModeCommand(command);
}

bool ModeCommandChecked(unsigned command, int aiMode, bool fogOfWar)
{
    switch (ModeOfModeCommand(command)) {
    case 0: return aiMode == 0;
    case 1: return aiMode == 1;
    // Modes 2 and 3 share the aiMode 2 and differ by the fog alone, so one of the two is checked
    // at a time.
    case 2: return aiMode == 2 && !fogOfWar;
    default: return aiMode == 2 && fogOfWar;
    }
}

bool PausesBeforeOpportunityFire(bool onMapTextShown, bool firstFire, bool sideManual, AIActionKind kind)
{
    return onMapTextShown && (!firstFire || (sideManual && kind != AIActionKind::AutoDefensiveFire));
}

bool PausesAfterOpportunityFire(bool sideManual, AIActionKind kind)
{
    return !sideManual || kind == AIActionKind::AutoDefensiveFire;
}

// The rules of the computer opponent's run that depend on no window: the kinds of
// action a run takes in turn, which side-mode commands are allowed and checked, the
// speeds, the suffixes of the status text and when opportunity fire pauses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the computer opponent does in the current part of its run.
enum class AIActionKind : int {
    Move = 0,
    Fire = 1,
    Melee = 2,
    // The fire of a run activated by hand; it stays only while automatic defensive
    // fire is pending.
    AutoDefensiveFire = 3,
    FireBeforeMove = 4,
};

// The kind a run begins with: by the phase in phase-based play, else fire before
// moving (melee alone in the melee phase under the optional melee resolution).
AIActionKind ChooseActionKind(AIActionKind current, bool autoFirePending, std::uint32_t rules, int phase);
// The kind that follows once a kind has no action left; none when the run is over.
// A turn without phases runs fire, move, fire, melee.
std::optional<AIActionKind> NextActionKind(AIActionKind kind, std::uint32_t rules);

// The step delay of a speed command (1609 Top .. 1612 Slow), in milliseconds.
std::optional<int> SpeedOfCommand(unsigned command);
// " (Speed: Top)" and the others for the four speeds; "" for any other delay.
const char* SpeedSuffix(int milliseconds);

// What the status text's suffixes depend on.
struct AIStatusState {
    bool sideManual = true; // the side to move is under manual control
    bool oneShot = false;   // a run was activated by hand for it
    bool autoFirePending = false;
    bool onMapResults = false;
    bool paused = false;
    int speed = 1000;
};
// What follows the engine's status text: nothing for a manual side without a run,
// else " (A/I Control)" for a manual side, " (Paused)" with on-map results, and
// the speed.
std::string AIStatusSuffix(const AIStatusState& state);

// The speed, pause and abort keys act only while a run can be active.
bool RunMayBeActive(bool oneShot, bool sideManual);
bool SpeedCommandsApply(bool oneShot, bool sideManual, bool autoFirePending);

// The side (0 or 1) of a side-mode command 900..907, and its mode there (0 manual,
// 1 command control, 2 automatic, 3 automatic with fog of war).
int SideOfModeCommand(unsigned command);
int ModeOfModeCommand(unsigned command);
// A mode command is allowed in the local modes, or for the local side unless it
// asks for fog of war.
bool ModeCommandAllowed(unsigned command, bool localMode, int localSide);
// The check mark of a mode command for the side's control mode and fog of war.
bool ModeCommandChecked(unsigned command, int aiMode, bool fogOfWar);

// Opportunity fire pauses for the report delay before a fire while an on-map text
// is shown, when this is not the first fire of the chain or a manual side's own
// action drew it; and once after the chain when the computer moves.
bool PausesBeforeOpportunityFire(bool onMapTextShown, bool firstFire, bool sideManual, AIActionKind kind);
bool PausesAfterOpportunityFire(bool sideManual, AIActionKind kind);

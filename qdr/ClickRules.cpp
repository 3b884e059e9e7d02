// The rules of the map clicks.
#include "ClickRules.h"

#include <optional>

namespace {

std::optional<ClickAction> Refusal(const ClickFacts& f)
{
    if (!f.localControl) {
        return ClickAction::RefuseRemote;
    }
    // The computer's units are not the player's while it runs its side.
    if (f.computerRuns) {
        return ClickAction::RefuseComputerRuns;
    }
    return std::nullopt;
}

ClickAction MeleeOrMove(const ClickFacts& f) { return f.meleeTarget ? ClickAction::Melee : ClickAction::Move; }

ClickAction InMeleePhase(const ClickFacts& f)
{
    if (f.selected == 0) {
        return ClickAction::BeginMelee;
    }
    if (!f.targetIsEnemy && f.allExtraMove) {
        return ClickAction::ExtraMove;
    }
    if (f.meleeTarget) {
        return ClickAction::Melee;
    }
    // Enemy units farther off cannot be attacked: that is the reason to give, not the phase.
    return f.targetIsEnemy && !f.adjacent ? ClickAction::RefuseNotAdjacent : ClickAction::RefuseOutsideMovement;
}

} // namespace

ClickAction RightClickAction(const ClickFacts& f)
{
    if (const auto refused = Refusal(f)) {
        return *refused;
    }
    if (f.editingOrder) {
        return ClickAction::SetObjective;
    }
    if (f.gunSelected) {
        return ClickAction::FireArtillery;
    }
    if (!f.moveMode) {
        return ClickAction::FireAtHex;
    }
    return f.meleePhase ? InMeleePhase(f) : MeleeOrMove(f);
}

ClickAction AltRightClickAction(const ClickFacts& f)
{
    if (const auto refused = Refusal(f)) {
        return *refused;
    }
    return f.moveMode ? MeleeOrMove(f) : ClickAction::AutoFire;
}

ClickAction DragAction(const ClickFacts& f)
{
    if (const auto refused = Refusal(f)) {
        return *refused;
    }
    if (f.selected == 0) {
        return ClickAction::SelectHex;
    }
    return f.moveMode ? MeleeOrMove(f) : ClickAction::FireAtHex;
}

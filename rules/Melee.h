// The Melee layer of the engine object: one melee at a time, a defending hex and the
// attackers committed to it from its neighbours. Melee.cpp begins a melee and adds attackers
// with every refusal text, MeleeForces.cpp sums the effective forces of both sides,
// MeleeOdds.cpp predicts the outcome, and MeleeResolution.cpp resolves the melee: seeded
// losses, the loser, the shares of the losses, disorder, leader casualties, retreats,
// captures and the report.
#pragma once

#include "HexPos.h"
#include "Rout.h"
#include "XCString.h"

#include <cstdint>

// The one current melee: what the map view marks and the windows reset.
struct MeleeState {
    // The hex attacked; (-1, -1) no melee.
    HexPos defendingHex{-1, -1};
    int defenderForce = 0;
    // Every counted defender is mounted cavalry.
    bool defendersAllMounted = true;
    int defenderCounterPoints = 0;
    // Men, guns counted by "Strength Point".
    int defenderActual = 0;
    // The defender loss was cut to a fifth.
    bool defenderLossReduced = false;
    int attackerForce = 0;
    bool attackersAllMounted = true;
    bool attackersAllSkirmishers = true;
    int attackerStackingStrength = 0;
    int attackerCounterPoints = 0;
    int attackerActual = 0;
    bool attackerLossReduced = false;
    // Nation slot of the first crewed attacker; -1 none.
    int attackerNation = -1;
    // Sums of the unit event seeds of the committed and of the defending records.
    std::uint32_t attackerSeed = 0;
    std::uint32_t defenderSeed = 0;
};

class Melee : public Rout {
public:
    Melee() = default;
    ~Melee() override = default;

    // ---- Begin, add and end (Melee.cpp) ----

    XCString& TryBeginMelee(XCString& out, int x, int y);
    XCString& TryAddToMelee(XCString& out, int x, int y, const int positions[], int count);
    bool CanUnitAttack(const UnitState& unit);
    // "" when the melee may be resolved; the forces are recomputed.
    XCString& ResolveRefusal(XCString& out);
    // Ends the melee: the committed marks around the defending hex go, every member resets.
    void ClearMelee();

    // ---- Resolution (MeleeResolution.cpp) ----

    // Resolves the melee and ends it: report gets the melee report; false, with the
    // refusal in report and nothing changed, when it may not be resolved.
    bool Resolve(XCString& report);
    // The enemy map pieces of the hex retreat (eliminated where they cannot, with the
    // eliminate flag) and the hex follows them; the retreat's text is appended to text.
    bool PushSkirmishers(HexPos& hex, bool eliminate, XCString& text);

    // ---- Odds (MeleeOdds.cpp) ----

    // The prediction text; code is OddsRefused, OddsOutcomeKnown or an advantage from -3
    // (strong, defender) to 3 (strong, attacker).
    XCString MeleeOdds(int& code);

    // The current melee: the map view marks its defending hex and the windows reset it.
    MeleeState _melee;

protected:
    // The answer of MeleeOdds that is no advantage: the melee may not be made.
    static constexpr int OddsRefused = -4;

    // Clears any earlier melee and makes the hex the defending hex when it may be attacked.
    bool CanBeginMelee(int x, int y, bool phaseTest);
    // Commits the unit of the attacking hex and adds it to the force when it may attack.
    bool CanAddAttacker(int x, int y, UnitState& unit);
    void RecomputeForces();
    void ComputeDefenderForce(int x, int y);
    bool IsChargingCavalry(const UnitState& unit, int x, int y, int defenderX, int defenderY, bool strict) const;
    bool AttackerHindered(const UnitState& unit, int x, int y) const;

    // The reason of the last refused melee check.
    const char* _refusal = "";

private:
    // The tests' view of the layer's helpers and state.
    template <typename Engine> friend class MeleeView;

    // Units of this strength or less cannot attack.
    static constexpr int SmallestAttacker = 24;
    // The answer of MeleeOdds when the outcome is known: no advantage either.
    static constexpr int OddsOutcomeKnown = 4;

    // Commits the selected units in order up to the first refused one.
    bool AddAttackers(int x, int y, const int positions[], int count);
    bool CheckAttackerPlacement(const UnitState& unit, int x, int y);
    bool IsBridgeMelee() const;
    bool AllDefendersMeleed() const;
    bool SurroundedByChargers() const;
    bool Refuse(const char* text);
    // The direction from the first hex to its neighbour, the second.
    static Direction DirectionTo(int fromX, int fromY, int toX, int toY);
    bool CanMakeMoveInto(const UnitState& unit, int x, int y) const;
    bool CanAttackBridge(int moverCount, Direction d) const;
    int CommittedNonLeaders(int x, int y) const;
    int CommittedStrength(int x, int y) const;
    // Calls visit(record, x, y) for the records of the defending hex's neighbours on the
    // map, from Up clockwise, each hex from the top.
    template <typename Visit> void ForEachAround(Visit visit) const { VisitAround(*this, visit); }
    template <typename Visit> void ForEachAround(Visit visit) { VisitAround(*this, visit); }

    // ---- Forces (MeleeForces.cpp) ----

    // A bridge melee: the bridge's capacity is what defends.
    void SetBridgeDefender(int x, int y);
    void AccumulateAttackers(int x, int y, bool leaderInHex);
    // The unit of the attacking hex joins the attacking force.
    void AddAttackerForce(const UnitState& unit, int x, int y, bool leaderInHex);
    void AddDefenderForce(const UnitState& unit, int x, int y);
    bool CountsAsDefender(const UnitState& unit) const;
    bool FlankAttack(int x, int y) const;
    int DefensiveFirePenalty(int x, int y) const;
    int HexsideMeleeModifier(int x, int y) const;
    bool ChargedInFlank(const UnitState& unit, int x, int y) const;
    bool CavalryAgainstSupport(const UnitState& unit, int x, int y) const;
    bool HasCommittedLeader(int x, int y) const;
    // A value that is not 0 becomes num x value / den, at least 1.
    static int ScaleMelee(int value, int num, int den);

    // ---- Resolution helpers (MeleeResolution.cpp) ----

    // The seeded losses of both sides.
    void LossPercents(int& defenderLoss, int& attackerLoss) const;
    void NormalResolution(XCString& report);
    void OverrunResolution(XCString& report);
    void SkirmisherEvasion(XCString& report);
    void BridgeMelee(XCString& report);
    // "Defending units captured and removed:\n" and a line per captured piece; "" none.
    XCString CaptureUnits();
    // n " supply units captured\n"; "" none.
    XCString CaptureWagons();
    // The advantage of the predicted losses of the two forces.
    int OddsShift(int attackerForce, int defenderForce) const;

    template <typename Self, typename Visit> static void VisitAround(Self& self, Visit visit)
    {
        const HexPos d = self._melee.defendingHex;
        for (Direction dir = Direction::Up; dir.IsHexside(); dir = dir.Next()) {
            HexPos n;
            if (!self.IsOnMap(d.x, d.y) || !self.Neighbour(dir, d.x, d.y, n))
                continue;
            for (auto* record : self.HexRecords(n.x, n.y))
                visit(*record, n.x, n.y);
        }
    }

    // Which attackers an aftermath disorders.
    enum AftermathDisorder {
        DisorderAll,
        DisorderSkirmishers,
        DisorderSkirmishersAndTerrain,
        DisorderByTerrain,
    };
    bool SkirmisherScreen() const;
    // Decides the loser (true: the defender), cutting the losses of a skirmisher screen.
    bool DefenderLoses(int& defenderLoss, int& attackerLoss, bool screen);
    // One unit's share of the loss, by its counter points among the side's.
    int LossShare(int loss, int sharedSoFar, int counters, int countersSoFar, int totalCounters) const;
    // The sum of the shares taken.
    int ApplyDefenderLosses(int loss, bool defenderLost);
    int ApplyAttackerLosses(int loss, bool attackerLost);
    void MarkDefendersMeleed();
    bool AftermathDisorders(const UnitState& unit, AftermathDisorder disorder) const;
    // Meleed marks, the going on of charging cavalry and disorder; true when cavalry goes on.
    bool AttackerAftermath(AftermathDisorder disorder, bool attackerLost);
    // The casualty line of one leader at its position in its hex; "" when it is not hit.
    XCString LeaderCasualtyLine(const UnitState& leader, int x, int y, int position);
    // The leaders of the hex (committed only, or all) roll; those hit leave the hex.
    XCString LeaderCasualtiesIn(int x, int y, bool committedOnly);
    XCString DefenderLeaderCasualties();
    XCString MeleeLeaderCasualties();
    // The lost defenders retreat or are captured, and the attackers take an emptied hex.
    XCString DriveOutDefenders();
    void OccupyDefendingHex();

    // The modifier of the unit's quality and fatigue, attacker's or defender's scale.
    int QualityFatigueModifier(const UnitState& unit, int tiredLoss, int exhaustedLoss, int maxLoss) const;
    static int Modified(int value, int modifier);
};

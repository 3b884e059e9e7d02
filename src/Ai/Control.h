// The Control layer, the most-derived class of the engine object: the one the main window
// creates. Each side's control mode, fog-of-war flag and command-control leaders; whether a
// side is under the computer and the status text; the heads of the chains that open a battle,
// enter a phase, reset and read and write the battle file (Control.cpp); and the computer
// opponent's order planning with its queue and objective list (ControlPlanning.cpp).
#pragma once

#include "AIMove.h"
#include "ObjectiveEntry.h"

#include <optional>
#include <string>
#include <vector>

class Control : public AIMove {
public:
    Control();
    ~Control() override = default;

    // "Manual", "Command Control" or "Automatic"; "Unknown" for any other mode.
    static const char* ModeName(int mode);

    // ---- The engine's virtual operations answered here ----
    bool IsComputerSide(int side) const override;
    const XCString& StatusText(XCString& out) const override;

    // ---- Modes ----
    void SetManual(int side);
    void SetCommandControl(int side, const XCList<Item*>& leaders);
    void SetAutomatic(int side, bool fog);
    void SetAutomaticWithFog(int side);
    void SetFogOfWar(int side, bool fog);

    // ---- Chains ----
    // The game's start of a battle: both sides' modes and fog of war come with the scenario.
    // It hides the lower layers' StartBattle, whose shape has no modes; a call of that one
    // through a lower layer's reference still runs this layer's step (the override below).
    bool StartBattle(std::istream& scenario, const int modes[2], const bool fog[2], XCString& report,
                     TurnNumbers& numbers, XCList<HexPos>& changedHexes, const std::string& source = "scenario file");
    const XCString& EnterPhase(XCString& report, XCList<HexPos>& changedHexes, XCList<HexPos>& secondHexes,
                               TurnNumbers& numbers) override;
    // The turn state and the computer opponent's state. It hides Forces::Reset (the battle
    // state cleared for a new load) and Map::Reset (a blank map), which are other operations
    // under the same name, not steps of this one.
    void Reset();
    // Reads a saved battle with every section of the computer opponent, this layer's last;
    // a file without them (a scenario as shipped) reads with both sides manual. A section
    // that cannot be used is refused with the file, the line and why (ReadError); the engine
    // is then left with no battle and both sides manual.
    bool ReadBattle(std::istream& battle, bool upgrade, const std::string& source = "battle file") override;
    bool WriteBattle(std::ostream& out) const override;

    // ---- Planning (ControlPlanning.cpp) ----
    void Prime();
    // Plans queued orders; true when an order of a command-control leader needs the player.
    bool PlanNext(AIOrder& order, XCList<AIOrder>& subOrders);
    void PlaceOrder(const AIOrder& order, const XCList<AIOrder>& subOrders);
    void RefreshGroups();
    // The orders waiting in the planning queue.
    const XCList<AIOrder>& QueuedOrders() const { return _need; }

    // Per side the leaders of command control, replaced by the leader dialog of a start.
    XCList<Item*> _leaders[2];

private:
    // The tests' view of the layer's helpers and state.
    template <typename Engine> friend class ControlLayerView;

    // What a status text of a side to move under the computer ends with.
    static constexpr const char* ComputerSuffix = " (A/I Control)";
    // The most orders the planning queue of a battle file may hold.
    static constexpr int MaxQueuedOrders = AIOrders::MaxSideOrders;

    // ---- Planning steps (ControlPlanning.cpp) ----
    void StoreOrder(const AIOrder& order);
    void StoreOrderFront(const AIOrder& order);

    // The objective ratings of the side to move, from the battle as it stands.
    void RateObjectives(int side);
    void BuildObjectives();
    void RateObjective(int side, ObjectiveEntry& entry) const;
    void NormaliseObjectives(int side);
    // The entry to attack or to defend for the side; null when there is none.
    ObjectiveEntry* ChooseAttackObjective(int side);
    ObjectiveEntry* ChooseDefendObjective(int side);
    AIOrder OrderFor(Item* item);
    void DeriveSubOrders(const AIOrder& order, XCList<AIOrder>& subOrders, bool& changed);
    void ApplyScript(AIOrder& order, bool& changed);
    void AdjustSubOrders(AIOrder& order, XCList<AIOrder>& subOrders, bool changed);
    void DistributeArmy(AIOrder& order, XCList<AIOrder>& subOrders, bool changed);
    void DistributeFormation(AIOrder& order, XCList<AIOrder>& subOrders, bool changed);
    bool IsEligibleReserve(const AIGroup& group, int kind) const;
    // Places one reserve: toward a flank hex of the order, or toward its objective.
    bool ReserveStep(XCList<AIOrder>& subOrders, XCList<AIOrder>& reserves, XCList<HexPos>& taken, const AIOrder& order,
                     int cx, int cy, bool allMounted, bool allGuns);
    void FlankHexes(const AIOrder& order, int cx, int cy, const XCList<HexPos>& taken, HexPos& first,
                    HexPos& second) const;
    void PlanArrivals();
    void WithdrawWeakGroups();
    bool IsWeakened(const AIGroup& group, int kind) const;
    HexPos WithdrawHex(int x, int y) const;
    void Counterattack();

    // The planning value of a piece: 0 when it cannot fight, else its men (guns count 25),
    // halved when disordered and halved again when tired.
    static int UnitValue(const UnitState& unit);

    // The planning queue and the objective list of the side to move.
    XCList<AIOrder> _need;
    XCList<ObjectiveEntry> _objectives;

    // A start through a lower layer's StartBattle: the sides keep their modes and fog of war.
    bool StartBattle(std::istream& scenario, XCString& report, TurnNumbers& numbers, XCList<HexPos>& changedHexes,
                     const std::string& source) override;

    // ---- Battle-file section (Control.cpp) ----
    bool ReadSection(std::istream& in, std::string& why);
    bool ReadSide(std::istream& in, int side, std::string& why);
    bool ReadQueue(std::istream& in, std::string& why);
    // Leaves no battle and no computer side after a refused section.
    void RefuseBattle(const FileError& error);
    // What a mode change of the side drops.
    void SetMode(int side, int mode, bool fog);
    // The side to move is under the computer: its maps are rebuilt and its planning begins.
    void BeginPlanning(int side);

    // ---- Planning helpers (ControlPlanning.cpp) ----
    // The group summaries of the side to move's pieces on the map and waiting to arrive,
    // without their roll-up.
    void CollectGroups();
    int SideBalance(int side, int x, int y) const;
    int DefenderReinforcement(int side, const HexPos& hex) const;
    ObjectiveEntry* NearestObjective(int holderSide, int fromSide);
    bool HasEnemyObjective(int side) const;
    bool NeedsNewOrder(const AIOrder* stored, const Item* item) const;
    AIOrder OrderFromGroup(const AIGroup& group, int kind, int x, int y) const;
    AIOrder NoOrderFor(Item* item);
    AIOrder AttackOrder(Item* item, int kind);
    AIOrder DefendOrder(Item* item, int kind);
    bool IsControlledLeader(const UnitState& leader, int side) const;
    bool IsUnderControlledLeader(const Item* item) const;
    void AttackAssign(const AIOrder& order, XCList<AIOrder>& subOrders, int side);
    void DefendAssign(const AIOrder& order, XCList<AIOrder>& subOrders, int side);
    void PlaceReserves(const AIOrder& order, XCList<AIOrder>& subOrders);
    void SplitSubOrders(const AIOrder& order, XCList<AIOrder>& subOrders, bool changed, const AIGroup& parent,
                        XCList<AIOrder>& reserves, XCList<HexPos>& taken);
    // The hex distance from the order's group centre; nothing for a group without strength.
    std::optional<int> GroupDistance(const AIOrder& order, const HexPos& hex);
    // The sub-order whose group (with strength) has its centre nearest the hex.
    XCList<AIOrder>::Node* NearestSubOrder(XCList<AIOrder>& subOrders, int kind, const HexPos& hex);
    XCList<AIOrder>::Node* NearestReserveToEither(XCList<AIOrder>& reserves, const HexPos& first, const HexPos& second,
                                                  HexPos& chosen);
    XCList<AIOrder>::Node* ReserveNearest(XCList<AIOrder>& reserves, const HexPos& hex);
    // The one of the two flank hexes with the smaller key; a draw decides between equal ones.
    template <typename Key> static HexPos PickFlank(const HexPos& first, const HexPos& second, Key key);
    int Frontage(const AIOrder& order) const;
    HexPos ClampToMap(const HexPos& hex) const;
    bool IsBlockedTerrain(const HexPos& hex) const;
    void ArrivalOrder(const AIGroup& group);
    int AttackOrdersAt(const HexPos& hex) const;
    AIOrder* NearestIdleBrigade(const HexPos& hex);
    bool HasStrength(Item* item);
    // The strength flags of an order from its group: the weak mark by the 66 % rule,
    // the crossing mark cleared.
    void MarkWeakness(AIOrder& order);
    // The hexes held by the side, x outer, y inner.
    std::vector<HexPos> HexesHeldBy(int side) const;
    int SideOfEntry(const ObjectiveEntry& entry) const;
    int SideOfItem(const Item* item) const;
};

// The Control layer, the most-derived class of the engine object: the one the main window
// creates. Each side's control mode, fog-of-war flag and command-control leaders; whether a
// side is under the computer and the status text; the heads of the chains that open a battle,
// enter a phase, reset and read and write the battle file (Control.cpp); and the computer
// opponent's order planning with its queue and objective list (ControlPlanning.cpp).
#pragma once

#include "AIMove.h"
#include "ObjectiveEntry.h"

class Control : public AIMove {
public:
    Control();
    ~Control() override = default;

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
    bool StartBattle(std::istream& scenario, const int modes[2], const bool fog[2], XCString& report,
                     TurnNumbers& numbers, XCList<HexPos>& changedHexes, const std::string& source = "scenario file");
    const XCString& EnterPhase(
        XCString& report, XCList<HexPos>& changedHexes, XCList<HexPos>& secondHexes, TurnNumbers& numbers);
    void Reset();
    bool ReadBattle(std::istream& battle, bool upgrade, const std::string& source = "battle file");
    bool WriteBattle(std::ostream& out) const;

    // ---- Planning (ControlPlanning.cpp) ----
    void Prime();
    // Plans queued orders; true when an order of a command-control leader needs the player.
    bool PlanNext(AIOrder& order, XCList<AIOrder>& subOrders);
    void PlaceOrder(const AIOrder& order, const XCList<AIOrder>& subOrders);
    void RefreshGroups();
    void StoreOrder(const AIOrder& order);
    void StoreOrderFront(const AIOrder& order);

    // ---- Members ----
    XCList<Item*> _leaders[2];
    XCList<AIOrder> _need;
    XCList<ObjectiveEntry> _objectives;
};

// The Replace layer: leader casualties, the elimination of units and stacks with their
// losses, and the replacement of fallen commanders at the start of a side's turn (by
// another leader of the formation, by the best subordinate commander, whose own command is
// filled in turn, or for a brigade by an anonymous colonel with its nearest unit).
#pragma once

#include "HexPos.h"
#include "Unknown.h"
#include "XCList.h"
#include "XCString.h"

class Replace : public Unknown {
public:
    Replace() = default;
    ~Replace() override = default;

protected:
    // Books the leader as a casualty where it fell, not yet processed.
    void AddCasualty(const UnitState& leader, int x, int y, int fate);
    // Every unit of the hex is lost and eliminated, every leader a casualty (fate 0); then
    // the hex is empty.
    void EliminateHex(int x, int y);
    // The selected units are lost and eliminated (the caller books selected leaders), then
    // every selected record leaves the hex.
    void EliminateSelection(int x, int y, const int positions[], int count);
    // Replaces the side's fallen commanders (side -1: the side to move); report gets one
    // block of lines, "" when nobody was replaced, and changedHexes the hexes of the new
    // commanders.
    const XCString& ReplaceLeaders(XCString& report, XCList<HexPos>& changedHexes, int side);

    // Calls visit(record, x, y) for each record of the hexes held by the side, columns outer.
    template <typename Visit> void ForEachRecordOfSide(int side, Visit visit)
    {
        ForEachRecord([&](UnitState& record, int x, int y) {
            if (SideOfHex(x, y) == side)
                visit(record, x, y);
        });
    }

private:
    template <typename Engine> friend class ReplaceView;

    // The header of the replacement report.
    static constexpr const char* ReplacedHeader = "***** Leaders that have been replaced *****\n";

    struct Found {
        UnitState* record = nullptr;
        HexPos hex;
    };

    // The line(s) replacing the fallen leader at hex; "" when nobody can take over.
    XCString Replacement(const UnitState& fallen, HexPos hex, XCList<HexPos>& changedHexes);
    // The brigade's anonymous colonel.
    XCString ColonelReplacement(const UnitState& fallen, HexPos hex, const Item* brigade, int side,
                                XCList<HexPos>& changedHexes);
    // The best subordinate commander, and whoever fills his own command.
    XCString SubordinateReplacement(const UnitState& fallen, HexPos hex, const Item* formation, int side,
                                    XCList<HexPos>& changedHexes);
    // The first leader of the side's hexes, columns then rows, other than the fallen one,
    // that belongs to the formation; it takes command.
    Found LeaderOfFormation(const Item* formation, const Item* fallen, int side);
    // The best-rated non-anonymous commander of a formation directly below formation.
    Found BestSubordinate(const Item* formation, HexPos hex, int side);
    // The new anonymous colonel at the head of the nearest hex with a unit of the brigade.
    Found PlaceAnonymousColonel(const UnitState& fallen, HexPos hex, const Item* brigade, int side);
    static XCString Line(const XCString& fallen, const XCString& successor, HexPos hex);
    static void TakeCommand(UnitState& leader);
};

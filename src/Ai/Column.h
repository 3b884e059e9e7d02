// The Column layer of the engine object: a whole body of troops moved with one player
// command. The player moves a selected stack one hex; then, one stack per call, either the
// other stacks of its formation move one hex the same way (formation mode, Column.cpp) or
// the stacks behind it each move into the hex the stack ahead has just left (follow mode,
// ColumnFollow.cpp). Every move is an ordinary move, checked and made by the Move layer.
#pragma once

#include "MinPath.h"

#include <vector>

class Column : public MinPath {
public:
    // The most units one column command selects, and the most unit moves it records.
    static constexpr int MaxColumnUnits = 128;
    // The refusal when two stacks could follow the same one.
    static constexpr const char* AmbiguousNextUnit = "Ambiguous next unit to move";

    Column() = default;
    ~Column() override = default;

    // Prepares the column move of the selected units of (fromX, fromY) into the adjacent
    // (toX, toY) and makes that first move. The refusal is "" when it was made.
    XCString& Begin(XCString& refusal, int fromX, int fromY, int toX, int toY, const int positions[], int count,
                    bool follow, bool withLeaders, XCString& report);
    // Makes the next move of the column. text: a refusal (the command stops) or "". When units
    // moved, moved is set, unitHex is the hex left and nextHex the hex entered; movedCount
    // grows by the units moved out of the first move's hex; done is set when nothing is left.
    XCString& Step(XCString& text, HexPos& unitHex, HexPos& nextHex, bool& moved, int& movedCount, bool& done,
                   XCString& report);

private:
    // The tests' view of the layer's helpers.
    template <typename Engine> friend class ColumnView;

    // Formation kinds of a column.
    enum ColumnKind : int {
        KindUndetermined = 0,
        KindColumn = 1,
        KindLine = 2,
        KindSkirmishers = 3,
        KindSquare = 4,
    };

    // An infantry or cavalry unit, not routed, of the formation kind.
    static bool MatchesType(const UnitState& record, int kind);
    // A bridge for 150 between the hexes, or a road of a's that leads to b.
    bool IsRoadStep(HexPos a, HexPos b) const;

    struct UnitMove {
        const Item* unit;
        HexPos destination;
    };
    using Selection = std::vector<int>;

    bool BelongsToColumn(const UnitState& record) const;
    bool IsColumnHead(HexPos hex) const;
    int FormationTypeAround(int x, int y, int side) const;
    void FloodFormation(int x, int y, int side, int kind);
    // False when the moves would go beyond the record table; the refusal then says so.
    bool RecordMoves(HexPos from, const Selection& selection, HexPos to, XCString& refusal);
    bool WasMoved(const Item* unit, HexPos destination) const;
    void AddLeaders(Selection& selection, bool strict) const;
    Selection TopStack(HexPos hex) const;
    void LeadersTakeFacing(HexPos hex);
    // The move with the Move layer; its refusal text, "" when made.
    XCString& MoveSelection(XCString& out, HexPos from, HexPos to, Selection& selection, XCString& report);

    XCString& FirstMove(XCString& refusal, const Selection& selected, XCString& report);
    XCString& FormationStep(XCString& text, HexPos& unitHex, HexPos& nextHex, bool& moved, int& movedCount, bool& done,
                            XCString& report);
    // ---- Follow mode (ColumnFollow.cpp) ----
    XCString& TrailStep(XCString& text, bool& moved, bool& done, XCString& report);
    XCString& RoadStep(XCString& text, bool& moved, bool& done, XCString& report);
    XCString& FollowStep(XCString& text, XCString& report);
    void FollowInto(HexPos choice);
    Selection CollectTravelUnits(HexPos hex, const Item* formation, bool topOnly) const;
    // The profile of a single unit's plain step cost.
    Move::StepProfile UnitProfile(const UnitState& record, bool column) const;
    static bool ListHolds(const XCList<HexPos>& list, HexPos hex);

    Item* _columnFormation = nullptr;
    Item* _groupFormation = nullptr;
    HexPos _current{-1, -1};
    HexPos _target{-1, -1};
    bool _followMode = false;
    Direction _facing{Direction::Up};
    Direction _stepDirection{Direction::Up};
    std::vector<UnitMove> _moves;
    int _type = KindUndetermined;
    XCList<HexPos> _trail;
    XCList<HexPos> _queue;
    XCList<HexPos> _seen;
};

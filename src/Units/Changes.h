// The Changes layer of the engine object: the changes of the units inside one hex that
// the rule layers have already allowed (facing, places, formations, detachments, moves,
// exits, arrivals, objective holders), the searches for detachment parents and extended
// line partners, and the hex and selection tests the rule layers ask before they change
// anything (ChangesQueries.cpp).
//
// A selection names records of a hex by their 1-based stacking positions (1 = the top).
// Selections come from the window and from the other player's messages: a position
// outside the stack, or one named a second time, is ignored. Every operation reads the
// records that the positions name in the hex as it was when the operation began; a hex
// off the map holds nothing and is not changed.
#pragma once

#include "Direction.h"
#include "Forces.h"
#include "FormationClasses.h"
#include "HexPos.h"
#include "UnitState.h"
#include "XCList.h"

#include <vector>

class Item;

class Changes : public Forces {
public:
    Changes() = default;
    ~Changes() override = default;

    // ---- Hex tests; every "only" and "no" test is false for an empty hex ----

    bool HasCommittedUnit(int x, int y) const;

    // ---- Selection tests; with nothing selected the "every" and "no" tests are true,
    // SelectionAllCharging and the "some" tests false ----

    // Every selected non-leader is charging, and there is one.
    bool SelectionAllCharging(int x, int y, const int positions[], int count) const;
    bool SelectionAllExtended(int x, int y, const int positions[], int count) const;
    bool SelectionAllLeaders(int x, int y, const int positions[], int count) const;
    bool SelectionAllSkirmishers(int x, int y, const int positions[], int count) const;

    // ---- State of one record ----

    // The record's strength, with its extended line partner's, is its item's strength.
    bool IsFullStrength(const UnitState& record, int x, int y) const;

protected:
    // ---- Hex tests; every "only" and "no" test is false for an empty hex ----

    // Every record is a leader, a wagon, a skirmisher or a gun.
    bool OnlySupportUnits(int x, int y) const;
    bool OnlyLeadersSkirmishersOrGuns(int x, int y) const;
    bool OnlyGuns(int x, int y) const;
    bool OnlyLeadersAndWagons(int x, int y) const;
    // Every record but the leaders is a skirmisher (a wagon makes it false).
    bool OnlySkirmishers(int x, int y) const;
    // Every record but leaders and wagons is a skirmisher, and a hex with such skirmishers
    // is not a Chateau.
    bool OnlySkirmishersOutsideChateau(int x, int y) const;
    bool OnlyWagons(int x, int y) const;
    bool OnlyUncrewedGuns(int x, int y) const;
    // Some record is in square, and every unit that is neither a gun nor a skirmisher is.
    bool FormedInSquare(int x, int y) const;
    bool FormedInSquareOrMounted(int x, int y) const;
    // Infantry neither in travel formation nor in square, or dismounted cavalry.
    bool HasLineInfantry(int x, int y) const;
    bool HasMountedCavalry(int x, int y) const;
    bool HasSkirmishers(int x, int y) const;
    // A gun neither limbered nor uncrewed.
    bool HasUnlimberedGuns(int x, int y) const;
    // Infantry skirmishers together with mounted cavalry.
    bool SkirmishersWithMountedCavalry(int x, int y) const;
    // The hex's own classes, taken with stacking 0, clash with themselves.
    bool HexHasClash(int x, int y) const;
    // Some gun of the side, unlimbered unless includeLimbered is set.
    bool HasGunsOfSide(int x, int y, int side, bool includeLimbered) const;
    // Enemy mounted cavalry stands in a neighbour across a hexside that lets contact through.
    bool EnemyCavalryAdjacent(int x, int y, int side) const;

    // ---- Selection tests; with nothing selected the "every" and "no" tests are true,
    // SelectionAllCharging and the "some" tests false ----

    bool SelectionOnlySupportUnits(int x, int y, const int positions[], int count) const;
    bool SelectionNoneInGoodOrder(int x, int y, const int positions[], int count) const;
    bool SelectionAllInColumn(int x, int y, const int positions[], int count) const;
    bool SelectionNoneInColumn(int x, int y, const int positions[], int count) const;
    bool SelectionAllInSquare(int x, int y, const int positions[], int count) const;
    bool SelectionLeadersCavalryWagons(int x, int y, const int positions[], int count) const;
    bool SelectionHasGuns(int x, int y, const int positions[], int count) const;
    bool SelectionHasCavalry(int x, int y, const int positions[], int count) const;
    bool SelectionHasDisorderedInfantry(int x, int y, const int positions[], int count) const;
    bool SelectionHasHorseArtillery(int x, int y, const int positions[], int count) const;
    bool SelectionHasMountedCavalry(int x, int y, const int positions[], int count) const;
    bool SelectionHasWagons(int x, int y, const int positions[], int count) const;

    // ---- Formation classes; stacking is the battle's Max Stacking, or 0 ----

    // One moving record against the hex.
    bool SelectionClashesWithHex(const UnitState& record, int x, int y, int stacking) const;
    // The selected records of the from hex against the to hex.
    bool MoveClashesWithHex(int fromX, int fromY, const int positions[], int count, int toX, int toY,
                            int stacking) const;

    // ---- Facing and places ----

    void AboutFace(int x, int y, const int positions[], int count);
    void TurnClockwise(int x, int y, const int positions[], int count);
    void TurnCounterClockwise(int x, int y, const int positions[], int count);
    // New position slots counted from the opposite of each record's facing.
    void ChangePosition(int x, int y, const int positions[], int count);
    // New position slots counted from each record's facing.
    void ReassignPositions(int x, int y, const int positions[], int count);
    // The selected records go to the top (the first selected on top) or to the bottom, in
    // selection order; then every record of the hex gets a new position slot.
    void MoveToTop(int x, int y, const int positions[], int count);
    void MoveToBottom(int x, int y, const int positions[], int count);

    // ---- Formation ----

    void ToggleColumn(int x, int y, const int positions[], int count);
    void ToggleSquare(int x, int y, const int positions[], int count);
    // Each selected extended unit merges back with its partner, whose hex flank receives;
    // each other selected unit splits, half its strength going to the bottom of flank.
    void ToggleExtendedLine(int x, int y, const int positions[], int count, HexPos& flank);
    // Recalls each selected detachment into its parent and sends out a squadron or
    // skirmishers from each selected cavalry or infantry unit. Unless keepSelection is
    // set, positions and count afterwards name the records the selection now stands for.
    // A fraction below 1 sends nothing out.
    void DeploySkirmishers(int x, int y, int positions[], int& count, bool keepSelection, int skirmisherFraction,
                           int squadronFraction, int twoRankLimit, int threeRankLimit);
    void DeclareCharge(int x, int y, const int positions[], int count);

    // ---- State of one record ----

    // Nothing for a leader or a routed unit.
    static void Disorder(UnitState& record, bool mark);
    static void Undisorder(UnitState& record);
    // Nothing for a leader; a unit not yet routed turns about.
    static void Rout(UnitState& record);
    static void Rally(UnitState& record);
    static void Uncrew(UnitState& record);
    static void Recrew(UnitState& record);

    // ---- Results in a hex ----

    // An objective hex that the hex's units can hold passes to their nation slot.
    void UpdateObjectiveHolder(int x, int y);
    // Moves the selection one step (see Forces::TransferUnits) and answers how many records
    // moved; positions then hold their new places in the to hex.
    int MoveUnits(int fromX, int fromY, int toX, int toY, int positions[], int count);
    // The selected records leave the map; an exit hex of their nation counts their value.
    void ExitUnits(int x, int y, const int positions[], int count);
    // Places an arrival group at the bottom of its hex at a cost per unit; false, nothing
    // placed, when the group's hex lies off the map.
    bool PlaceArrivalGroup(const UnitGroup& group, int cost);

    // ---- Searches; x, y is the hex of the given record ----

    // The first record of the item, scanning the map column by column and each hex from
    // the top, that is neither a skirmisher detachment nor the record itself; hex receives
    // where it stands. Null when there is none.
    UnitState* FindExtendedPartner(const UnitState& record, int x, int y, HexPos& hex);
    const UnitState* FindExtendedPartner(const UnitState& record, int x, int y, HexPos& hex) const;
    // The partner in a neighbour (from Up clockwise), else in the record's own hex.
    UnitState* FindExtendedPartnerNear(const UnitState& record, int x, int y, HexPos& hex);
    // The first record of the hex from the top with the item that is not a skirmisher detachment.
    UnitState* FindItemRecord(const Item* item, int x, int y);
    const UnitState* FindItemRecord(const Item* item, int x, int y) const;
    // The record itself when it is a parent; else the hex's first parent of its item that is
    // not extended or whose strength with the detachment's stays within limit.
    UnitState* FindParentRecord(UnitState& record, int x, int y, int limit);

    // ---- Records of a hex ----

    // The hex's unit list; null off the map.
    XCList<UnitState>* UnitList(int x, int y);
    const XCList<UnitState>* UnitList(int x, int y) const;
    // The records of the hex, top first.
    std::vector<UnitState*> HexRecords(int x, int y);
    std::vector<const UnitState*> HexRecords(int x, int y) const;
    // The records the positions name, in selection order, without positions outside the
    // stack and without repeats.
    std::vector<UnitState*> SelectedRecords(int x, int y, const int positions[], int count);
    std::vector<const UnitState*> SelectedRecords(int x, int y, const int positions[], int count) const;
    // The 1-based place of the record in the hex, 0 when it is not there.
    int PositionOf(int x, int y, const UnitState* record) const;
    // Removes the record (one of the hex's) from the hex.
    void RemoveRecord(int x, int y, const UnitState* record);

private:
    template <typename Engine> friend class ChangesView;

    // ---- Hex tests; every "only" and "no" test is false for an empty hex ----

    bool NoUnitInGoodOrder(int x, int y) const;
    bool NoGunsSkirmishersOrRouted(int x, int y) const;
    // Some record is neither a leader, a wagon nor routed, and is not detached while the
    // battle's rules forbid detached units to take objectives.
    bool CanHoldHex(int x, int y) const;

    // ---- Formation classes; stacking is the battle's Max Stacking, or 0 ----

    static FormationClasses RecordFormations(const UnitState& record, int stacking);
    // The classes of the records together (see ChangesQueries.cpp).
    static FormationClasses ClassesOf(const std::vector<const UnitState*>& records, int stacking);
    FormationClasses HexFormations(int x, int y, int stacking) const;
    FormationClasses SelectionFormations(int x, int y, const int positions[], int count, int stacking) const;

    // ---- Facing and places ----

    // The selected line infantry of (fromX, fromY) take the line facing of (x, y), if any.
    void AlignFacing(int fromX, int fromY, int x, int y, const int positions[], int count);
    // The facing of the topmost infantry not in travel formation; None when there is none.
    Direction LineFacing(int x, int y) const;
    void RenumberPositions(int x, int y);

    // ---- Results in a hex ----

    // When the hex has a clash, its formed infantry and its cavalry are disordered.
    void DisorderOnClash(int x, int y);

    // ---- Searches; x, y is the hex of the given record ----

    // Another record of the item somewhere on the map is a skirmisher or squadron detachment.
    bool HasDetachments(const UnitState& record, int x, int y) const;

    // ---- Helpers ----

    void AssignNewSlots(int x, int y, std::vector<UnitState*>& records, bool fromOpposite);
    // Takes the selected records out and puts them back on top or at the bottom.
    void Restack(int x, int y, const int positions[], int count, bool onTop);
    void MergeExtendedLine(UnitState& record, int x, int y, HexPos& flank, std::vector<const UnitState*>& removed);
    void SplitExtendedLine(UnitState& record, const HexPos& flank);
    // The record a recalled detachment's selection entry stands for afterwards; null when
    // nothing happened.
    UnitState* RecallDetachment(UnitState& detachment, int x, int y, int twoRankLimit, int threeRankLimit);
    UnitState* DeploySquadron(UnitState& record, int x, int y, int squadronFraction);
    UnitState* DeployInfantrySkirmishers(UnitState& record, int x, int y, int skirmisherFraction);
};

// The Retreat layer: where a stack retreats to, the move of pushed skirmishers out of the
// pusher's way, and the retreat of a stack defeated in melee, eliminating what cannot leave.
#pragma once

#include "Move.h"

#include <vector>

class Retreat : public Move {
public:
    Retreat() = default;
    ~Retreat() override = default;

protected:
    HexPos RetreatHex(int x, int y, const int positions[], int count, bool organisation, bool parent) override;
    // Moves the pushed units one hex; hex becomes where they went. False when they cannot.
    bool RetreatFromZoc(HexPos& hex, int positions[], int count);
    // The retreat of a defeated stack: report gets what was eliminated or lost.
    const XCString& RetreatOrEliminate(XCString& report, HexPos& hex, int positions[], int count, int steps,
                                       bool melee);
    // The average position of the formation's hexes within the radius; (-1, -1) none.
    HexPos OrgCentreNear(int x, int y, int radius, const Item* formation, int mode) const;
    HexPos BestRetreatStep(int x, int y, int side, DirectionSet directions) const;

private:
    // The tests' view of the layer's helpers.
    template <typename Engine> friend class RetreatView;

    // The distance within which the enemy makes a stack retreat, and the searches' radius.
    static constexpr int RetreatRange = 6;
    static constexpr int SearchRadius = 7;

    bool IsRetreatStep(int fromX, int fromY, int toX, int toY, const int positions[], int count, int side) const;
    // The formation of the hex's first unit (mode 0), first division or higher leader
    // (mode > 0) or first record that is no wagon (mode < 0); null when none.
    const Item* HexFormation(int x, int y, int mode) const;
    // 0 when the hex holds an enemy combat unit, else the distance to the nearest within 7.
    int EnemyDistance(int x, int y, int side) const;
    int StrengthBalance(int side, int x, int y, int radius) const;
    bool HasSafeStep(int x, int y, const int positions[], int count, int side) const;
    HexPos NearestParentHex(int x, int y, int radius, const int positions[], int count) const;
    DirectionSet StepsTowardHex(int x, int y, HexPos target, const int positions[], int count, int side, int d,
                                bool occupiedAllowed) const;
    DirectionSet StepsAwayFromEnemy(int x, int y, const int positions[], int count, int side, int d) const;
    DirectionSet StepsToRear(int x, int y, const int positions[], int count, int side, int d) const;
    DirectionSet RearDirections(int x, int y, const int positions[], int count) const;
    HexPos TowardTarget(int x, int y, HexPos target, const int positions[], int count, int side, int d,
                        bool occupiedAllowed) const;
    HexPos RetreatHexWithLosses(HexPos hex, int positions[], int& count, XCString& list, int& lost, bool melee);
    bool LoseRandomMan(HexPos hex, int positions[], int& count, XCString& list, int& lost);
    XCString EliminateTrapped(HexPos hex, const int positions[], int count);
    XCString UnableToLeave(HexPos hex, int positions[], int& count);
    // Removes the entry at index i of the selection and lowers the later positions by one.
    static void DropFromSelection(int positions[], int& count, int i);
};

// The dialog that asks on which flank units deploy into extended line: the
// direction of the first selected unit's facing, turned toward the hexes
// beside its front on the left or on the right.
#pragma once

#include "CSmartDialog.h"
#include "Direction.h"

class FlankDialog : public CSmartDialog {
    Q_OBJECT
public:
    static constexpr int LeftFlankButton = 101;
    static constexpr int RightFlankButton = 102;

    FlankDialog(QWidget* parent, Direction facing);

    // The facing given, or the flank chosen after OK.
    Direction Flank() const { return _direction; }
    // A front covers the facing's hexside and the next one clockwise: the left
    // flank lies one step counter-clockwise of it, the right one two steps
    // clockwise.
    static Direction LeftOf(Direction facing) { return facing.Rotate(-1); }
    static Direction RightOf(Direction facing) { return facing.Rotate(2); }

private:
    void Choose(Direction flank);

    Direction _direction;
};

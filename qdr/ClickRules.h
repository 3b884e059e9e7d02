// What a click on the map means: the rules of the main window's right click,
// Alt+right click and drag as plain functions of what the window knows at the
// moment of the click, the first rule that applies winning.
#pragma once

enum class ClickAction {
    RefuseRemote,          // "Invalid command while under Remote Control"
    RefuseComputerRuns,    // "Invalid command while under A/I Control"
    SetObjective,          // the order being edited gets the clicked hex
    FireArtillery,         // the Artillery dialog's gun fires at the clicked hex
    FireAtHex,             // the selected units fire at the clicked hex
    AutoFire,              // the computer proposes the firing hex
    BeginMelee,            // a melee against the clicked hex begins
    ExtraMove,             // the melee phase's extra move into the clicked hex
    Melee,                 // a melee from the current hex into the clicked one
    RefuseOutsideMovement, // "Cannot move units unless in Movement Phase"
    RefuseNotAdjacent,     // "Cannot attack from non-adjacent hex"
    Move,                  // a move toward the clicked hex
    SelectHex,             // the clicked hex becomes current
};

struct ClickFacts {
    bool localControl = true;
    bool computerRuns = false;
    bool editingOrder = false;
    bool gunSelected = false;
    bool moveMode = true;
    bool meleePhase = false;
    // Units selected in the current hex.
    int selected = 0;
    // The clicked hex shows units of another side than the one to move.
    bool targetIsEnemy = false;
    // The clicked hex is a neighbour of the current one.
    bool adjacent = false;
    // Every selected non-leader may still make its extra move to the clicked hex.
    bool allExtraMove = false;
    // The clicked hex is a melee target of the current one.
    bool meleeTarget = false;
};

ClickAction RightClickAction(const ClickFacts& facts);
ClickAction AltRightClickAction(const ClickFacts& facts);
ClickAction DragAction(const ClickFacts& facts);

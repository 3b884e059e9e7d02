// The melee layer of the main window: the Melee menu's commands and the melee
// and charge handling of map clicks.
#pragma once

#include "UnitsMenu.h"

class MeleeMenu : public UnitsMenu {
    Q_OBJECT
public:
    // The commands of the "Melee" menu.
    enum Command : unsigned {
        BeginMelee = 401,   // "Begin Melee\tCtrl+I"
        ClearMeleeId = 402, // "Clear Melee\tCtrl+L"
        AddToMelee = 403,   // "Add to Melee\tCtrl+J"
        ResolveMelee = 404, // "Resolve Melee\tCtrl+P"
        ShowMeleeOdds = 405 // "Show Melee Odds\tCtrl+O"
    };

    MeleeMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~MeleeMenu() override;

    // Begins a melee against hex (x, y).
    void BeginMeleeAt(int x, int y);
    // A click from one hex on an adjacent hex means melee.
    bool IsMeleeTarget(int fromX, int fromY, int toX, int toY);
    // The melee, charge or push-back of the current hex's selected units into the
    // clicked hex.
    void MeleeFromMap();
    // Begins the melee at the target hex when it is not the one defined, then commits the
    // selected units (1-based positions) of the attacking hex one by one: the refusal lines,
    // or the odds when every unit was accepted. joined tells whether units stay committed.
    XCString JoinMelee(int fromX, int fromY, const int positions[], int count, int toX, int toY, bool& joined);

    void OnBeginMelee();
    void OnClearMelee();
    void OnAddToMelee();
    void OnResolveMelee();
    void OnShowMeleeOdds();

protected:
    void RegisterCommands() override;

private:
    // The move of the selected units into the target hex, a melee defined before given up.
    void MoveInto(const HexPos& target);
    // The push-back of enemy skirmishers out of the target hex by the selection's move.
    void PushBackInto(const HexPos& from, const HexPos& target, int positions[], int count);
    void RedrawAround(const HexPos& hex);
};

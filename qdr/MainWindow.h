// The top of the main window's chain, the one that is made: the map view's
// mouse handlers, which turn a click into a selection, a move, a fire, a melee
// or an order's objective; the keys of every layer; the window's icons; and the
// help and log-level commands.
#pragma once

#include "ClickRules.h"
#include "FileMenu.h"

#include <string>

class MainWindow : public FileMenu {
    Q_OBJECT
public:
    enum Command : unsigned {
        GeneralHelp = 1401,
        CampaignNotes = 1403,
        UsersManual = 1404,
        GettingStarted = 1405,
        ChangesFile = 1406,
        About = 1407,
        FirstLogLevel = 1408, // Ctrl+Alt+0: log level 0 ...
        LastLogLevel = 1417,  // ... Ctrl+Alt+9: log level 9
    };

    static constexpr const char* RemoteRefusal = "Invalid command while under Remote Control";

    MainWindow(const char* startFile, MultiPlayerMode startMode, bool startIsBattle, bool campaign, int campaignSide,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // ---- The map view's callbacks ----
    // The view made another hex current.
    void OnHexSelected();
    void OnHexDoubleClicked();
    void OnHexRightClicked();
    // Alt+right click, or Shift+right click.
    void OnHexAltRightClicked();
    // The left button released on another hex than the one it was pressed on.
    void OnHexDragged();

    // The About box's text.
    static std::string AboutText();

protected:
    bool OnCreate() override;
    void RegisterCommands() override;

private:
    // What the window knows at the moment of a click.
    ClickFacts Facts(bool gunSelected);
    void Perform(ClickAction action, int gunPosition = 0, const HexPos& gun = HexPos{-1, -1});
    void SetIcons();
};

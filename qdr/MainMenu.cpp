// The main menu's table and its builder.
#include "MainMenu.h"

#include "CommandRegistry.h"
#include "Logging.h"

#include <QMenu>
#include <QMenuBar>

#include <map>
#include <string>

namespace {

// Holds the main menu as a flat table and builds the menu bar from it. BuildMenuBar walks the rows
// in order, MenuTree turns a row's path into nested menus when they are first needed, and the
// command registry supplies the action each row shows. Rows without a command are logged and left
// out, after which Tidy removes the separators and popups that have lost their purpose. The order
// of the table therefore decides the order of the menus and of their entries.
constexpr const char* View = "View";
// A path lists the parent menus, divided by slashes, and ends with the menu's own title, so no
// title can contain a slash.
constexpr const char* Highlight = "View/Highlight";
constexpr const char* Settings = "Settings";
// Its rows stand before those of the toolbar menu itself. Making this menu makes its parent first,
// so the Category popup becomes the parent's first entry and the separator and sizes follow below
// it.
constexpr const char* Category = "Settings/Toolbar/Category";
constexpr const char* Toolbar = "Settings/Toolbar";
constexpr const char* Cursor = "Settings/Cursor";
// Map Contours has no rows of its own; it comes into being as the parent of Colors and Widths.
constexpr const char* Colors = "Settings/Map Contours/Colors";
constexpr const char* Widths = "Settings/Map Contours/Widths";
constexpr const char* Symbols = "Settings/Unit Symbols";
constexpr const char* InitialView = "Settings/Initial View";
constexpr const char* HexInfoArea = "Settings/Hex Info Area";

// Id 0 is a separator and has no text. What follows a tab in a text is shown in the menu's
// shortcut column. With all commands present the bar reads File, Turn, Melee, Info, View, AI,
// Units, Command, Settings, Help, Modes, by first mention: the two early Info rows put Info before
// View, and the single early Help row puts Help before Modes. Later rows of a menu are appended to
// it, wherever they stand in the table.
constexpr MenuRow Rows[] = {
    {"File", 101, "New..."},
    {"File", 102, "Open..."},
    {"File", 103, "Save"},
    {"File", 104, "Save As..."},
    {"File", 0, nullptr},
    {"File", 105, "Selection..."},
    {"File", 0, nullptr},
    {"File", 106, "Snapshot..."},
    {"File", 107, "Replay..."},
    {"File", 0, nullptr},
    {"File", 108, "Exit"},
    // The one Next command: it answers to 202 in turn-based play (the frame renames it).
    {"Turn", 201, "Next"},
    {"Melee", 401, "Begin Melee\tCtrl+I"},
    {"Melee", 402, "Clear Melee\tCtrl+L"},
    {"Melee", 403, "Add to Melee\tCtrl+J"},
    {"Melee", 404, "Resolve Melee\tCtrl+P"},
    {"Melee", 405, "Show Melee Odds\tCtrl+O"},
    {"Info", 720, "Show Organization...\tAlt+Q"},
    {"Info", 721, "Find Leader or Units...\tAlt+\\"},
    {View, 701, "Units Off\tU"},
    {View, 702, "Unit Bases\tB"},
    {View, 703, "Unit Flags\tT"},
    {View, 704, "3D Carnage\tBackspace"},
    {View, 705, "Leaders On Top\tL"},
    {View, 724, "Division Colors\tZ"},
    {View, 706, "Objectives\tO"},
    {View, 707, "Supply Sources\tY"},
    {View, 723, "AI Orders\t;"},
    {View, 0, nullptr},
    {View, 708, "Reachable Hexes\tH"},
    {View, 709, "Visible Hexes\tV"},
    {View, 710, "Command Range\tC"},
    {View, 730, "Fire Range\tShift+F"},
    {Highlight, 808, "Fixed Units\tX"},
    {Highlight, 801, "Spotted Units\tE"},
    {Highlight, 812, "Low on or Out of Ammo, or Uncrewed\tA"},
    {Highlight, 802, "Fired/Fought Units\tF"},
    {Highlight, 803, "Moved Units\tM"},
    {Highlight, 804, "Routed Units\tNumpad /"},
    {Highlight, 805, "Disordered Units\tD"},
    {Highlight, 814, "Detached Units\tW"},
    {Highlight, 813, "High Fatigued Units\tG"},
    {Highlight, 815, "Extended Line Units\tNumpad +"},
    {Highlight, 809, "Isolated Units\tI"},
    {Highlight, 810, "Mixed Unit Stacks\tNumpad *"},
    {Highlight, 807, "Non-Full Strength Units\tNumpad -"},
    {Highlight, 806, "Supply Wagons\tS"},
    {Highlight, 811, "Organization\tQ"},
    {Highlight, 817, "Commanded Units\tK"},
    {View, 0, nullptr},
    {View, 712, "Map Labels\t`"},
    {View, 713, "Map Contours\t["},
    {View, 714, "2D Map Slopes\t]"},
    {View, 715, "Hex Outlines\t0"},
    {View, 0, nullptr},
    {View, 716, "Map Elevations\t."},
    {View, 717, "Map Coordinates\t,"},
    {View, 718, "Map Combat Modifiers\t/"},
    {View, 719, "Map Unit Strength\tTab"},
    {View, 0, nullptr},
    {View, 725, "2D Extreme Zoom-Out view\t1"},
    {View, 726, "2D Zoom-Out View\t2"},
    {View, 727, "2D Normal View\t3"},
    {View, 728, "3D Zoom-Out View\t4"},
    {View, 729, "3D Normal View\t5"},
    {View, 0, nullptr},
    {View, 711, "Full Screen Map\t\\"},
    {View, 722, "Jump Dialog\tJ"},
    {"AI", 900, "French (Manual)"},
    {"AI", 901, "French (Command Control)..."},
    {"AI", 902, "French (Automatic)"},
    {"AI", 903, "French (Automatic with Fog-of-War)"},
    {"AI", 0, nullptr},
    {"AI", 904, "Allied (Manual)"},
    {"AI", 905, "Allied (Command Control)..."},
    {"AI", 906, "Allied (Automatic)"},
    {"AI", 907, "Allied (Automatic with Fog-of-War)"},
    {"AI", 0, nullptr},
    {"AI", 908, "Set Advantage"},
    {"AI", 909, "Adjust Auto Defensive Fire\tAlt+F"},
    {"AI", 910, "Activate AI"},
    {"Units", 501, "Scheduled\tAlt+Z"},
    {"Units", 502, "Arrived\tAlt+N"},
    {"Units", 503, "Releases\tAlt+J"},
    {"Units", 504, "Withdrawals\tAlt+D"},
    {"Info", 601, "Strength...\tAlt+G"},
    {"Info", 602, "Objectives...\tAlt+O"},
    {"Info", 603, "Supply Sources...\tAlt+P"},
    {"Info", 604, "Leader Casualties...\tAlt+C"},
    {"Info", 605, "Removed Units...\tAlt+R"},
    {"Info", 606, "Victory...\tAlt+Y"},
    {"Info", 607, "Locations...\tAlt+L"},
    {"Info", 608, "Name of Music\tAlt+M"},
    {"Info", 609, "Weather Forecast\tAlt+W"},
    {"Command", 301, "To Top of Stack\tCtrl+Y"},
    {"Command", 302, "To Bottom of Stack\tCtrl+Z"},
    {"Command", 303, "Turn Clockwise\tCtrl+H"},
    {"Command", 304, "Turn Counterclockwise\tCtrl+F"},
    {"Command", 305, "About Face\tCtrl+G"},
    {"Command", 306, "Change Formation\tCtrl+C"},
    {"Command", 307, "Change Skirmish/Squadron\tCtrl+S"},
    {"Command", 308, "Deploy All Skirmish/Squadron\tCtrl+M"},
    {"Command", 309, "Change Square\tCtrl+D"},
    {"Command", 310, "Change Extended Line\tCtrl+E"},
    {"Command", 311, "Change to Charging\tCtrl+B"},
    {"Command", 312, "Repair Bridge\tCtrl+R"},
    {"Command", 313, "Remove From Map\tCtrl+X"},
    {"Command", 314, "Artillery Dialog...\tCtrl+A"},
    {"Command", 315, "Undo Last Movement\tCtrl+U"},
    {Settings, 1102, "Prompt for Scenario"},
    {Settings, 1114, "Ask Before Advancing"},
    {Settings, 1112, "Auto Save"},
    {Settings, 0, nullptr},
    {Settings, 1104, "Blink Hot Spot"},
    {Settings, 1106, "Auto Scroll"},
    {Settings, 1105, "Smooth Scroll"},
    {Settings, 1107, "Wheel Zoom"},
    {Category, 1151, "All"},
    {Category, 1152, "Unit"},
    {Category, 1153, "Combat"},
    {Category, 1154, "Report"},
    {Category, 1155, "Map"},
    {Category, 1156, "Highlight"},
    {Category, 0, nullptr},
    {Category, 1150, "Static All"},
    {Toolbar, 0, nullptr},
    {Toolbar, 1157, "None"},
    {Toolbar, 1158, "Small"},
    {Toolbar, 1159, "Medium"},
    {Toolbar, 1160, "Large"},
    {Cursor, 1161, "Small"},
    {Cursor, 1162, "Standard"},
    {Cursor, 1163, "Large"},
    {Settings, 0, nullptr},
    {Settings, 1123, "On Map Results"},
    {Settings, 1124, "Hand-Drawn 3D Map"},
    {Colors, 1125, "Brown"},
    {Colors, 1126, "Green"},
    {Colors, 1127, "Grey"},
    {Widths, 1128, "1"},
    {Widths, 1129, "2"},
    {Widths, 1130, "3"},
    {Symbols, 1116, "Nato"},
    {Symbols, 1117, "Alt."},
    {Symbols, 1118, "Block"},
    {Settings, 1119, "Alternative Outline Color"},
    {Settings, 1120, "Alternative Highlight Color"},
    {Settings, 1121, "Alternative Labels"},
    {Settings, 0, nullptr},
    {Settings, 1101, "Introduction"},
    {Settings, 1115, "PBEM Encryption"},
    {Settings, 1122, "PBEM No File Save"},
    {Settings, 0, nullptr},
    {Settings, 1103, "Beep on Error"},
    {Settings, 1108, "Sound Effects"},
    {Settings, 1109, "Background Music"},
    {Settings, 1110, "Background Sounds"},
    {Settings, 0, nullptr},
    {InitialView, 1201, "Last View"},
    {InitialView, 1202, "2D Extreme Zoom-Out View"},
    {InitialView, 1203, "2D Zoom-Out View"},
    {InitialView, 1204, "2D Normal View"},
    {InitialView, 1205, "3D Zoom-Out View"},
    {InitialView, 1206, "3D Normal View"},
    {HexInfoArea, 1301, "Left"},
    {HexInfoArea, 1302, "Right"},
    {HexInfoArea, 1303, "Top"},
    {HexInfoArea, 1304, "Bottom"},
    {Settings, 0, nullptr},
    {Settings, 1207, "Optional Rules..."},
    {Settings, 0, nullptr},
    {Settings, 40001, "Clear Settings..."},
    {"Help", 1401, "General Help (F1)"},
    {"Modes", 1001, "Direct-Play Host"},
    {"Modes", 1002, "Direct-Play Caller"},
    {"Modes", 1003, "Play by E-Mail"},
    {"Modes", 1004, "Two-Player Hot-Seat"},
    {"Modes", 1005, "Record Battle"},
    {"Modes", 0, nullptr},
    {"Modes", 1006, "New Encryption Key"},
    {"Modes", 1007, "Resync with Remote"},
    {"Modes", 1008, "Restart Replay"},
    {"Modes", 0, nullptr},
    {"Modes", 1009, "Place PBEM or AI Termination Bid"},
    {"Modes", 1010, "Respond to PBEM Termination Bid"},
    {"Modes", 0, nullptr},
    {"Modes", 1011, "Communication Dialog..."},
    {"Modes", 1012, "Set Multi-Player Timer"},
    {"Modes", 1013, "Multi-Player Dialog..."},
    {"Modes", 0, nullptr},
    {"Modes", 1014, "Scroll to View Enemy Action"},
    {"Help", 1402, "Parameter Data (F2)"},
    {"Help", 1403, "Campaign Notes (F3)"},
    {"Help", 1404, "Users Manual (F4)"},
    {"Help", 1405, "Getting Started"},
    {"Help", 1406, "Changes File"},
    {"Help", 1407, "About "},
};

// The menus by path, made on first use in the order the rows name them. Each
// brings the commands' states up to date as it opens, so that its marks show the
// battle as it stands.
class MenuTree {
public:
    // The tree is needed only while the bar is being built: the menus belong to the bar or to
    // their parent menu and outlive it.
    MenuTree(QMenuBar& bar, CommandRegistry& commands) : _bar(bar), _commands(commands) {}

    // Returns the menu of a path, making it and any parents still missing. For "Settings/Map
    // Contours/Colors" the call repeats itself with "Settings/Map Contours" and then "Settings",
    // which has no slash and goes on the bar. A new popup is placed at the present end of its
    // parent, below the rows already added there.
    QMenu* Menu(const std::string& path)
    {
        // Indexing enters a null pointer for an unknown path, which counts as not yet made until
        // the new menu is stored below.
        if (QMenu* known = _menus[path]) {
            return known;
        }
        const std::size_t slash = path.rfind('/');
        // "Settings/Cursor" gets the title "Cursor"; a path without a slash is its own title.
        const QString title = QString::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1));
        QMenu* menu = slash == std::string::npos ? _bar.addMenu(title) : Menu(path.substr(0, slash))->addMenu(title);
        // Connected for popups as well, because opening one emits that menu's own signal.
        QObject::connect(menu, &QMenu::aboutToShow, &_commands, &CommandRegistry::UpdateStates);
        _menus[path] = menu;
        return menu;
    }

private:
    QMenuBar& _bar;
    CommandRegistry& _commands;
    std::map<std::string, QMenu*> _menus;
};

// Drops the separators that divide nothing and the popups left empty; true when
// the menu holds something.
bool Tidy(QMenu& menu)
{
    // The last entry kept so far. While it is null, a separator would stand at the top and is
    // dropped.
    QAction* previous = nullptr;
    // actions() returns a list by value, so removing entries from the menu does not disturb the
    // loop.
    for (QAction* action : menu.actions()) {
        // Popups are tidied from the inside out. An empty one is taken off and never becomes the
        // previous entry, so the separators on either side of it meet and the second goes.
        if (QMenu* popup = action->menu(); popup && !Tidy(*popup)) {
            // This only takes the entry off the menu; the popup itself remains a child of its
            // parent menu.
            menu.removeAction(action);
            continue;
        }
        // Separator, New, separator, separator, Exit, separator becomes New, separator, Exit,
        // separator here; the last one is dealt with after the loop.
        if (action->isSeparator() && (!previous || previous->isSeparator())) {
            menu.removeAction(action);
            continue;
        }
        previous = action;
    }
    // Only at the end is it known that nothing follows a separator.
    if (previous && previous->isSeparator()) {
        menu.removeAction(previous);
    }
    // A menu that held nothing but separators is empty by now, and false tells the caller to take
    // it off.
    return !menu.actions().isEmpty();
}

} // namespace

// The span refers to the static table, so it stays valid for the whole run.
std::span<const MenuRow> MainMenuRows() { return Rows; }

// Collects the rows whose id the registry does not know, in table order. Separators are passed
// over, since their id 0 names no command.
std::vector<MenuRow> RowsWithoutCommand(std::span<const MenuRow> rows, const CommandRegistry& commands)
{
    std::vector<MenuRow> missing;
    for (const MenuRow& row : rows) {
        if (row.id != 0 && !commands.Has(row.id)) {
            missing.push_back(row);
        }
    }
    return missing;
}

// Commands must be registered before this call, as a row gets its entry only if its action exists
// at this moment.
void BuildMenuBar(QMenuBar& bar, std::span<const MenuRow> rows, CommandRegistry& commands)
{
    // Empties the bar first, so that building again does not show every menu twice.
    bar.clear();
    MenuTree tree(bar, commands);
    for (const MenuRow& row : rows) {
        if (row.id == 0) {
            // Separators go in whether or not their neighbours have commands, and this can create
            // a menu that stays without entries. The tidying at the end settles both.
            tree.Menu(row.path)->addSeparator();
        } else if (QAction* action = commands.Action(row.id)) {
            // The action's earlier text is overwritten, so renaming a command, as with Next, has
            // to come after the build to last.
            action->setText(QString::fromUtf8(row.text));
            // Adding an existing action does not hand over its ownership; the menu shows the
            // registry's own action and so follows its checked and enabled state.
            tree.Menu(row.path)->addAction(action);
        }
    }
    // Rows with id 0 never come back from this call, so the null text of a separator is not passed
    // to the log.
    for (const MenuRow& row : RowsWithoutCommand(rows, commands)) {
        logit(LogErrorAndEngine, false, SeverityError, 1033, __FILE__, __LINE__, __func__,
              "menu item %u \"%s\" of menu \"%s\" has no command and is left out", row.id, row.text, row.path);
    }
    // Runs once all rows are in, because a menu such as Info or Help is filled in separate
    // stretches. Each top menu is tidied with its popups and leaves the bar if nothing remains.
    for (QAction* top : bar.actions()) {
        if (QMenu* menu = top->menu(); menu && !Tidy(*menu)) {
            bar.removeAction(top);
        }
    }
}

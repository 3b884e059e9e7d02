// The main menu's table and its builder.
#include "MainMenu.h"

#include "CommandRegistry.h"

#include <QMenu>
#include <QMenuBar>

#include <map>
#include <string>

namespace {

constexpr const char* Settings = "Settings";
constexpr const char* Category = "Settings/Toolbar/Category";
constexpr const char* Toolbar = "Settings/Toolbar";
constexpr const char* Cursor = "Settings/Cursor";
constexpr const char* Colors = "Settings/Map Contours/Colors";
constexpr const char* Widths = "Settings/Map Contours/Widths";
constexpr const char* Symbols = "Settings/Unit Symbols";
constexpr const char* InitialView = "Settings/Initial View";
constexpr const char* HexInfoArea = "Settings/Hex Info Area";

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
    {"Turn", 201, "Next"},
    {"Turn", 202, "Next"},
    {"Display", 711, "Full Screen Map\t\\"},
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
    {"Help", 1402, "Parameter Data (F2)"},
};

// The menus by path, made on first use in the order the rows name them.
class MenuTree {
public:
    explicit MenuTree(QMenuBar& bar) : _bar(bar) {}

    QMenu* Menu(const std::string& path)
    {
        if (QMenu* known = _menus[path]) {
            return known;
        }
        const std::size_t slash = path.rfind('/');
        const QString title = QString::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1));
        QMenu* menu = slash == std::string::npos ? _bar.addMenu(title) : Menu(path.substr(0, slash))->addMenu(title);
        _menus[path] = menu;
        return menu;
    }

private:
    QMenuBar& _bar;
    std::map<std::string, QMenu*> _menus;
};

// Drops the separators that divide nothing and the popups left empty; true when
// the menu holds something.
bool Tidy(QMenu& menu)
{
    QAction* previous = nullptr;
    for (QAction* action : menu.actions()) {
        if (QMenu* popup = action->menu(); popup && !Tidy(*popup)) {
            menu.removeAction(action);
            continue;
        }
        if (action->isSeparator() && (!previous || previous->isSeparator())) {
            menu.removeAction(action);
            continue;
        }
        previous = action;
    }
    if (previous && previous->isSeparator()) {
        menu.removeAction(previous);
    }
    return !menu.actions().isEmpty();
}

} // namespace

std::span<const MenuRow> MainMenuRows() { return Rows; }

void BuildMenuBar(QMenuBar& bar, std::span<const MenuRow> rows, CommandRegistry& commands)
{
    bar.clear();
    MenuTree tree(bar);
    for (const MenuRow& row : rows) {
        if (row.id == 0) {
            tree.Menu(row.path)->addSeparator();
        } else if (QAction* action = commands.Action(row.id)) {
            action->setText(QString::fromUtf8(row.text));
            tree.Menu(row.path)->addAction(action);
        }
    }
    for (QAction* top : bar.actions()) {
        if (QMenu* menu = top->menu(); menu && !Tidy(*menu)) {
            bar.removeAction(top);
        }
    }
}

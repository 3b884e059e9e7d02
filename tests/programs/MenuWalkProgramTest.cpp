// Every item of the main window's menu bar chosen once by a player on a real X server, the
// bundled battle loaded: the menu opened with a click, the item reached with the arrow keys
// (the highlighted line read from the menu's picture, so that a greyed item the keys skip is
// told apart) and chosen with Return. A dialog or box that opens is kept as a screenshot and
// closed with Escape (Return when Escape leaves it); the next menu opening shows that the
// program still answers. The walk fails naming the item after which the program ended or
// stopped answering. The items that replace the battle or end the program, the side modes
// and the multi-player modes are walked in programs of their own; what each item opened is
// kept beside the screenshots.
#include "GameOnScreen.h"
#include "TempHome.h"
#include "XvfbRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const ChildMarker = "VELLMOOR_MENU_WALK_CHILD";
const fs::path Shots = fs::path(VELLMOOR_SCREENSHOTS) / "menuwalk";

using Clock = std::chrono::steady_clock;

int MillisecondsSince(Clock::time_point start)
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The menus as they show: "-" is a separator, a trailing ">" opens a submenu.
const std::vector<std::string> Bar = {"File",  "Turn",    "Melee",    "Info", "View", "AI",
                                      "Units", "Command", "Settings", "Help", "Modes"};
const std::map<std::string, std::vector<std::string>> Menus = {
    {"File",
     {"New...", "Open...", "Save", "Save As...", "-", "Selection...", "-", "Snapshot...", "Replay...", "-", "Exit"}},
    {"Turn", {"Next"}},
    {"Melee", {"Begin Melee", "Clear Melee", "Add to Melee", "Resolve Melee", "Show Melee Odds"}},
    {"Info",
     {"Show Organization...", "Find Leader or Units...", "Strength...", "Objectives...", "Supply Sources...",
      "Leader Casualties...", "Removed Units...", "Victory...", "Locations...", "Name of Music", "Weather Forecast"}},
    {"View",
     {"Units Off",
      "Unit Bases",
      "Unit Flags",
      "3D Carnage",
      "Leaders On Top",
      "Division Colors",
      "Objectives",
      "Supply Sources",
      "AI Orders",
      "-",
      "Reachable Hexes",
      "Visible Hexes",
      "Command Range",
      "Fire Range",
      "Highlight>",
      "-",
      "Map Labels",
      "Map Contours",
      "2D Map Slopes",
      "Hex Outlines",
      "-",
      "Map Elevations",
      "Map Coordinates",
      "Map Combat Modifiers",
      "Map Unit Strength",
      "-",
      "2D Extreme Zoom-Out view",
      "2D Zoom-Out View",
      "2D Normal View",
      "3D Zoom-Out View",
      "3D Normal View",
      "-",
      "Full Screen Map",
      "Jump Dialog"}},
    {"View/Highlight",
     {"Fixed Units", "Spotted Units", "Low on or Out of Ammo, or Uncrewed", "Fired/Fought Units", "Moved Units",
      "Routed Units", "Disordered Units", "Detached Units", "High Fatigued Units", "Extended Line Units",
      "Isolated Units", "Mixed Unit Stacks", "Non-Full Strength Units", "Supply Wagons", "Organization",
      "Commanded Units"}},
    {"AI",
     {"French (Manual)", "French (Command Control)...", "French (Automatic)", "French (Automatic with Fog-of-War)", "-",
      "Allies (Manual)", "Allies (Command Control)", "Allies (Automatic)", "Allies (Automatic with Fog-of-War)", "-",
      "Set Advantage", "Adjust Auto Defensive Fire", "Activate AI"}},
    {"Units", {"Scheduled", "Arrived", "Releases", "Withdrawals"}},
    {"Command",
     {"To Top of Stack", "To Bottom of Stack", "Turn Clockwise", "Turn Counterclockwise", "About Face",
      "Change Formation", "Change Skirmish/Squadron", "Deploy All Skirmish/Squadron", "Change Square",
      "Change Extended Line", "Change to Charging", "Repair Bridge", "Remove From Map", "Artillery Dialog...",
      "Undo Last Movement"}},
    {"Settings",
     {"Prompt for Scenario",
      "Ask Before Advancing",
      "Auto Save",
      "-",
      "Blink Hot Spot",
      "Auto Scroll",
      "Smooth Scroll",
      "Wheel Zoom",
      "Toolbar>",
      "Cursor>",
      "-",
      "On Map Results",
      "Hand-Drawn 3D Map",
      "Map Contours>",
      "Unit Symbols>",
      "Alternative Outline Color",
      "Alternative Highlight Color",
      "Alternative Labels",
      "-",
      "Introduction",
      "PBEM Encryption",
      "PBEM No File Save",
      "-",
      "Beep on Error",
      "Sound Effects",
      "Background Music",
      "Background Sounds",
      "-",
      "Initial View>",
      "Hex Info Area>",
      "-",
      "Optional Rules...",
      "-",
      "Clear Settings..."}},
    {"Settings/Toolbar", {"Category>", "-", "None", "Small", "Medium", "Large"}},
    {"Settings/Toolbar/Category", {"All", "Unit", "Combat", "Report", "Map", "Highlight", "-", "Static All"}},
    {"Settings/Cursor", {"Small", "Standard", "Large"}},
    {"Settings/Map Contours", {"Colors>", "Widths>"}},
    {"Settings/Map Contours/Colors", {"Brown", "Green", "Grey"}},
    {"Settings/Map Contours/Widths", {"1", "2", "3"}},
    {"Settings/Unit Symbols", {"Nato", "Alt.", "Block"}},
    {"Settings/Initial View",
     {"Last View", "2D Extreme Zoom-Out View", "2D Zoom-Out View", "2D Normal View", "3D Zoom-Out View",
      "3D Normal View"}},
    {"Settings/Hex Info Area", {"Left", "Right", "Top", "Bottom"}},
    {"Help",
     {"General Help (F1)", "Parameter Data (F2)", "Campaign Notes (F3)", "Users Manual (F4)", "Getting Started",
      "Changes File", "About Vellmoor"}},
    {"Modes",
     {"Direct-Play Host", "Direct-Play Caller", "Play by E-Mail", "Two-Player Hot-Seat", "Record Battle", "-",
      "New Encryption Key", "Resync with Remote", "Restart Replay", "-", "Place PBEM or AI Termination Bid",
      "Respond to PBEM Termination Bid", "-", "Communication Dialog...", "Set Multi-Player Timer",
      "Multi-Player Dialog...", "-", "Scroll to View Enemy Action"}},
};

bool IsSeparator(const std::string& line) { return line == "-"; }
bool IsSubmenu(const std::string& line) { return !line.empty() && line.back() == '>'; }

// An item of the bar: its menu's path and its text.
struct Item {
    std::string menu;
    std::string text;
    std::string Name() const { return menu + "/" + text; }
};

// Every item of the menu and its submenus, in the order they show.
void AddItems(const std::string& menu, std::vector<Item>& items)
{
    for (const std::string& line : Menus.at(menu))
        if (IsSubmenu(line))
            AddItems(menu + "/" + line.substr(0, line.size() - 1), items);
        else if (!IsSeparator(line))
            items.push_back({menu, line});
}

std::vector<Item> ItemsOf(const std::string& menu)
{
    std::vector<Item> items;
    AddItems(menu, items);
    return items;
}

std::vector<Item> Only(const std::string& menu, const std::vector<std::string>& texts)
{
    std::vector<Item> items;
    for (const std::string& text : texts)
        items.push_back({menu, text});
    return items;
}

std::vector<Item> Joined(std::initializer_list<std::vector<Item>> parts)
{
    std::vector<Item> items;
    for (const std::vector<Item>& part : parts)
        items.insert(items.end(), part.begin(), part.end());
    return items;
}

// The lines of a shown menu in pixels: every item is as high as the highlight, the
// separators share what is left of the window's height.
class MenuLayout {
public:
    MenuLayout(const std::vector<std::string>& lines, int windowHeight, int itemHeight)
    {
        const int items = int(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return !IsSeparator(l); }));
        const int separators = int(lines.size()) - items;
        const int left = windowHeight - items * itemHeight;
        const int separatorHeight = separators > 0 ? left / separators : 0;
        _fits = itemHeight > 0 && left >= 0 && (separators > 0 ? left % separators == 0 : left <= 4);
        int top = 0;
        for (const std::string& line : lines) {
            _tops.push_back(top);
            _items.push_back(!IsSeparator(line));
            top += IsSeparator(line) ? separatorHeight : itemHeight;
        }
    }
    // The menu's height agrees with its lines.
    bool Fits() const { return _fits; }
    // The item whose top is at y, if any (a separator's top lies only a little above).
    std::optional<int> LineAt(int y) const
    {
        for (std::size_t line = 0; line < _tops.size(); ++line)
            if (_items[line] && std::abs(_tops[line] - y) <= 3)
                return int(line);
        return std::nullopt;
    }

private:
    std::vector<int> _tops;
    std::vector<bool> _items;
    bool _fits = false;
};

// The highlight's band in a menu's picture: its top and height, read down a column just
// inside the frame.
struct Band {
    int top = -1;
    int height = 0;
};

bool IsHighlight(const GameOnScreen::Picture& picture, int x, int y)
{
    const std::size_t at = (std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 3;
    const int red = picture.rgb[at];
    const int blue = picture.rgb[at + 2];
    return blue >= 150 && blue - red >= 80;
}

std::optional<Band> HighlightOf(const GameOnScreen::Picture& picture)
{
    if (picture.width < 8)
        return std::nullopt;
    constexpr int Column = 3;
    Band band;
    for (int y = 0; y < picture.height; ++y) {
        if (!IsHighlight(picture, Column, y))
            continue;
        if (band.top < 0)
            band.top = y;
        ++band.height;
    }
    if (band.top < 0)
        return std::nullopt;
    return band;
}

// What became of a step.
enum class Reach { Chosen, Greyed, Lost };

// The player, walking the menu bar.
class MenuWalker {
public:
    MenuWalker(GameOnScreen& game, std::string group) : _game(game), _group(std::move(group))
    {
        fs::create_directories(Shots);
        _notes.open(Shots / (_group + ".txt"), std::ios::trunc);
    }

    // Waits for the battle's window, answers the start-up's questions and the phase banner.
    bool Start()
    {
        for (const auto start = Clock::now(); MillisecondsSince(start) < 120000 && _game.Running(); Pause(200)) {
            if (_game.WaitForWindow("AI Selection Dialog", 1)) {
                Settle("start-up");
                continue;
            }
            if (_game.MainTitle().find("Vaudrenne") != std::string::npos && !_game.AnswerPhaseBanner() &&
                Extras().empty()) {
                _main = _game.MainWindow();
                return _main.has_value() && Settle("start-up");
            }
            Settle("start-up");
        }
        ADD_FAILURE() << _group << ": the battle's window never showed; " << _game.EndReport();
        return false;
    }

    // Chooses the item once; false when the program ended or stopped answering.
    bool Walk(const Item& item)
    {
        const auto start = Clock::now();
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!Settle(_last))
                return false;
            const std::optional<Reach> reached = Choose(item);
            if (!reached)
                return false;
            if (*reached == Reach::Lost)
                continue;
            ++_walked;
            _last = item.Name();
            if (*reached == Reach::Greyed) {
                ++_greyed;
                Note(item.Name(), "greyed: the keys pass it by");
                GameOnScreen::Key("Escape Escape");
                return true;
            }
            // A dialog takes a moment to show; an item without one has nothing to wait for.
            WaitForAnyWindow(item.text.ends_with("...") ? 2500 : 400);
            Note(item.Name(), "chosen in " + std::to_string(MillisecondsSince(start)) + " ms");
            return true;
        }
        ADD_FAILURE() << item.Name() << ": the keys never reached it";
        return true;
    }

    // Chooses the item that ends the program; its exit code, nothing when it runs on. A box
    // that asks before the end gets Return.
    std::optional<int> End(const Item& item)
    {
        if (!Settle(_last))
            return std::nullopt;
        const std::optional<Reach> reached = Choose(item);
        if (reached != Reach::Chosen)
            return std::nullopt;
        ++_walked;
        _last = item.Name();
        for (const auto start = Clock::now(); MillisecondsSince(start) < 30000 && _game.Running(); Pause(100))
            for (const auto& [window, title] : Extras()) {
                Note(item.Name(), "asked \"" + title + "\", answered with Return");
                _game.Press(window, "Return");
            }
        Note(item.Name(), _game.Running() ? "the program runs on" : "the program ended");
        return _game.WaitForExit(1);
    }

    // Answers what the last item left open, then opens a menu once more: the program answers.
    bool Finish()
    {
        const bool answers = Settle(_last) && OpenBarMenu(0).has_value();
        GameOnScreen::Key("Escape Escape");
        std::cout << _group << ": " << _walked << " items walked (" << _greyed << " greyed)\n";
        return answers;
    }

    int Walked() const { return _walked; }
    const std::string& Last() const { return _last; }
    // Every window title an item opened, with the item.
    const std::vector<std::pair<std::string, std::string>>& Opened() const { return _opened; }

    // The titled windows of the program besides its main window, and the phase banner.
    std::vector<std::pair<std::string, std::string>> Extras() const
    {
        std::vector<std::pair<std::string, std::string>> extras;
        const std::optional<std::string> main = _main ? _main : _game.MainWindow();
        for (const auto& [window, title] : _game.Windows(true))
            if (window != main && title.rfind("Qt ", 0) != 0)
                extras.emplace_back(window, title);
        return extras;
    }

private:
    void Note(const std::string& item, const std::string& text)
    {
        _notes << item << ": " << text << '\n' << std::flush;
    }

    bool Ended(const std::string& after)
    {
        if (_game.Running())
            return false;
        GameOnScreen::Shoot(Shots / (_group + "-ended.png"));
        ADD_FAILURE() << _group << ": the program ended after " << after << " (exit code "
                      << _game.WaitForExit(1).value_or(-1) << ")";
        return true;
    }

    void WaitForAnyWindow(int milliseconds)
    {
        for (const auto start = Clock::now(); MillisecondsSince(start) < milliseconds; Pause(100))
            if (!Extras().empty() || !_game.Running())
                return;
    }

    // Every dialog, box or banner that shows is kept as a picture and closed: Escape, then
    // Return, then the window manager's close. False when the program ended or one stays.
    bool Settle(const std::string& after)
    {
        for (int round = 0; round < 12; ++round) {
            if (Ended(after))
                return false;
            if (_game.AnswerPhaseBanner()) {
                Note(after, "the phase banner");
                continue;
            }
            const auto extras = Extras();
            if (extras.empty())
                return true;
            const auto& [window, title] = extras.front();
            _opened.emplace_back(after, title);
            const std::string shot = Picture(after + " " + title);
            GameOnScreen::Shoot(Shots / shot);
            std::string how = CloseWindow(window, title);
            Note(after, "opened \"" + title + "\" (" + shot + "), " + how);
            if (how == "stays open") {
                ADD_FAILURE() << after << ": \"" << title << "\" does not close";
                return false;
            }
        }
        ADD_FAILURE() << after << ": the windows it opens never end";
        return false;
    }

    std::string CloseWindow(const std::string& window, const std::string& title)
    {
        for (const char* key : {"Escape", "Return", "alt+F4"}) {
            _game.Press(window, key);
            for (const auto start = Clock::now(); MillisecondsSince(start) < 1500; Pause(100))
                if (!Shows(window, title) || !_game.Running())
                    return std::string("closed by ") + key;
        }
        return "stays open";
    }

    bool Shows(const std::string& window, const std::string& title) const
    {
        for (const auto& [id, name] : _game.Windows(true))
            if (id == window && name == title)
                return true;
        return false;
    }

    std::string Picture(const std::string& name)
    {
        std::string file = _group + "-" + std::to_string(++_shots) + "-";
        for (const char c : name)
            file += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
        return file + ".png";
    }

    // Opens the bar's menu of the index with a click on the first one and Right; its popup,
    // or nothing when the program does not answer.
    std::optional<std::string> OpenBarMenu(int index)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            GameOnScreen::Key("Escape Escape");
            if (!Settle(_last))
                return std::nullopt;
            // Without --sync: xdotool waits long for a move to where the pointer already is.
            (void)std::system(("xdotool mousemove --window " + *_main + " 18 10 click 1 >/dev/null 2>&1").c_str());
            std::optional<std::string> menu = WaitForMenu({});
            if (!menu)
                continue;
            if (index > 0) {
                GameOnScreen::Key(Repeated("Right", index));
                menu = WaitForSettledMenu(*menu);
            }
            if (menu)
                return menu;
        }
        if (!Ended(_last)) {
            GameOnScreen::Shoot(Shots / (_group + "-no-answer.png"));
            ADD_FAILURE() << _group << ": no menu opens after " << _last << ": the program stopped answering";
        }
        return std::nullopt;
    }

    // A shown menu that is not one of the known ones; nothing after the time, or when a
    // window other than a menu shows instead.
    std::optional<std::string> WaitForMenu(const std::vector<std::string>& known, int milliseconds = 3000)
    {
        int polls = 0;
        for (const auto start = Clock::now(); MillisecondsSince(start) < milliseconds; Pause(50)) {
            for (const std::string& menu : _game.Menus())
                if (std::find(known.begin(), known.end(), menu) == known.end())
                    return menu;
            // A look for other windows now and then: it takes a call per window.
            if ((++polls % 4 == 0 && !Extras().empty()) || !_game.Running())
                return std::nullopt;
        }
        return std::nullopt;
    }

    // The menu the keys moved to from the first one: the one that shows twice running.
    std::optional<std::string> WaitForSettledMenu(const std::string& first)
    {
        std::optional<std::string> seen;
        for (const auto start = Clock::now(); MillisecondsSince(start) < 3000; Pause(100)) {
            const std::vector<std::string> menus = _game.Menus();
            if (menus.size() == 1 && menus.front() != first && seen == menus.front())
                return seen;
            seen = menus.size() == 1 ? std::optional(menus.front()) : std::nullopt;
        }
        return std::nullopt;
    }

    // The line of the menu's lines that is highlighted, once it is another than the one
    // before; the one before when it does not move in the time. With settled, the line must
    // also show in two pictures running: the keys of a jump may still be on their way.
    std::optional<int> Highlighted(const std::string& window, const std::vector<std::string>& lines,
                                   std::optional<int> before, int milliseconds, bool settled = false)
    {
        std::optional<int> line;
        std::optional<int> seen;
        for (const auto start = Clock::now(); MillisecondsSince(start) < milliseconds; Pause(40)) {
            const GameOnScreen::Picture picture = GameOnScreen::Capture(window);
            if (picture.rgb.empty())
                return std::nullopt;
            const std::optional<Band> band = HighlightOf(picture);
            line.reset();
            if (band) {
                // A picture taken while the menu paints may show a part of the band.
                const MenuLayout layout(lines, picture.height, band->height);
                _misfit = !layout.Fits();
                if (_misfit) {
                    seen.reset();
                    continue;
                }
                line = layout.LineAt(band->top);
            }
            if (line && line != before && (!settled || seen == line))
                break;
            seen = line;
        }
        return line;
    }

    // The presses of Down (Up when the target is above) that bring the highlight from the
    // line to the target when no greyed item lies between: one per item, none per separator.
    static int PressesBetween(const std::vector<std::string>& lines, std::optional<int> from, int target)
    {
        const int low = from ? std::min(*from, target) : -1;
        const int high = from ? std::max(*from, target) : target;
        int presses = 0;
        for (int line = low + 1; line <= high; ++line)
            presses += IsSeparator(lines[std::size_t(line)]) ? 0 : 1;
        return presses;
    }

    // Moves the highlight to the line with the arrow keys: first as many at once as there are
    // items between, then a key at a time, since the highlight passes over a greyed item.
    Reach MoveTo(const std::string& window, const std::vector<std::string>& lines, int target)
    {
        std::optional<int> current = Highlighted(window, lines, std::nullopt, 600);
        if (const int presses = PressesBetween(lines, current, target); current != target && presses > 1 && !_misfit) {
            const bool down = !current || *current < target;
            GameOnScreen::Key(Repeated(down ? "Down" : "Up", presses));
            current = Highlighted(window, lines, current, 3000, true);
        }
        return StepTo(window, lines, target, current);
    }

    // Moves the highlight from the current line to the target a key at a time.
    Reach StepTo(const std::string& window, const std::vector<std::string>& lines, int target,
                 std::optional<int> current)
    {
        for (std::size_t steps = 0; steps <= lines.size() + 1; ++steps) {
            if (current == target)
                return Reach::Chosen;
            if (_misfit || !Contains(_game.Menus(), window))
                return Reach::Lost;
            const bool down = !current || *current < target;
            GameOnScreen::Key(down ? "Down" : "Up");
            const std::optional<int> next = Highlighted(window, lines, current, 2000);
            if (current && next && next != current) {
                const bool over = down ? (*next > target || *next < *current) : (*next < target || *next > *current);
                if (over)
                    return Reach::Greyed;
            }
            current = next;
        }
        return Reach::Lost;
    }

    static bool Contains(const std::vector<std::string>& windows, const std::string& window)
    {
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    }

    static std::string Repeated(const std::string& key, int times)
    {
        std::string keys;
        for (int i = 0; i < times; ++i)
            keys += (i > 0 ? " " : "") + key;
        return keys;
    }

    // Opens the item's menu and its submenus and chooses it; nothing when the program
    // ended or stopped answering.
    std::optional<Reach> Choose(const Item& item)
    {
        const std::size_t slash = item.menu.find('/');
        const std::string top = item.menu.substr(0, slash);
        const auto index = std::find(Bar.begin(), Bar.end(), top) - Bar.begin();
        std::optional<std::string> window = OpenBarMenu(int(index));
        if (!window)
            return std::nullopt;
        _misfit = false;
        std::vector<std::string> open = {*window};
        std::string path = top;
        while (path != item.menu) {
            const std::size_t next = item.menu.find('/', path.size() + 1);
            const std::string name = item.menu.substr(path.size() + 1, next - path.size() - 1);
            const std::vector<std::string>& lines = Menus.at(path);
            const int line = int(std::find(lines.begin(), lines.end(), name + ">") - lines.begin());
            if (MoveTo(*window, lines, line) != Reach::Chosen)
                return Lost(item, path);
            GameOnScreen::Key("Right");
            window = WaitForMenu(open, 1500);
            if (!window)
                return Lost(item, path);
            open.push_back(*window);
            path = item.menu.substr(0, next);
        }
        const std::vector<std::string>& lines = Menus.at(item.menu);
        const int line = int(std::find(lines.begin(), lines.end(), item.text) - lines.begin());
        const Reach reached = MoveTo(*window, lines, line);
        if (reached == Reach::Lost)
            return Lost(item, item.menu);
        if (reached == Reach::Chosen)
            GameOnScreen::Key("Return");
        return reached;
    }

    Reach Lost(const Item& item, const std::string& menu)
    {
        if (_misfit)
            ADD_FAILURE() << item.Name() << ": the menu " << menu << " does not show the lines it should";
        GameOnScreen::Key("Escape Escape Escape");
        return Reach::Lost;
    }

    GameOnScreen& _game;
    std::string _group;
    std::ofstream _notes;
    std::optional<std::string> _main;
    std::string _last = "start-up";
    std::vector<std::pair<std::string, std::string>> _opened;
    int _walked = 0;
    int _greyed = 0;
    int _shots = 0;
    bool _misfit = false;
};

// A home of its own for the walk, with a document opener that only notes what it was asked to
// open: the manuals are not shown on the server.
class WalkHome {
public:
    WalkHome() : _home(VELLMOOR_HOME, _folders.Path() / "player")
    {
        _home.SetOptions({{"intro", 0}, {"sound", 0}, {"music", 0}, {"back", 0}, {"beep", 0}, {"save", 0}});
        const fs::path bin = _folders.Path() / "bin";
        fs::create_directories(bin);
        std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$@\" >> '" << Opened().string() << "'\n";
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        ::setenv("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str(), 1);
    }
    const PlayerHome& Home() const { return _home; }
    fs::path Opened() const { return _folders.Path() / "opened.txt"; }

private:
    TempHome _folders;
    PlayerHome _home;
};

// Starts the bundled battle and walks the items; the program still answers at the end.
// Then the walker and the home are handed to after, when given.
void WalkItems(const std::string& group, const std::vector<Item>& items,
               const std::function<void(MenuWalker&, const WalkHome&)>& after = {})
{
    const auto start = Clock::now();
    WalkHome home;
    GameOnScreen game(VELLMOOR_GAME, home.Home(), {"main.scn"});
    MenuWalker walker(game, group);
    ASSERT_TRUE(walker.Start());
    for (const Item& item : items)
        ASSERT_TRUE(walker.Walk(item)) << "walked " << walker.Walked() << " of " << items.size();
    EXPECT_TRUE(walker.Finish()) << "after " << walker.Last();
    EXPECT_EQ(walker.Walked(), int(items.size()));
    if (after)
        after(walker, home);
    std::cout << group << ": " << items.size() << " items in " << MillisecondsSince(start) / 1000 << " s\n";
}

void WalkReportsAndCommands()
{
    std::string documents;
    WalkItems(
        "reports",
        Joined({Only("File", {"Save", "Save As...", "Snapshot...", "Replay..."}), ItemsOf("Info"), ItemsOf("Units"),
                ItemsOf("Melee"), ItemsOf("Command"), ItemsOf("Help"), ItemsOf("Turn")}),
        [&documents](MenuWalker&, const WalkHome& home) { documents = TempHome::ReadFile(home.Opened().string()); });
    // The Help menu's manuals go to the desktop's document viewer.
    for (const char* manual :
         {"Manuals/qdr.pdf", "Manuals/Notes.pdf", "Manuals/user.pdf", "Manuals/Started.pdf", "Manuals/changelog.pdf"})
        EXPECT_NE(documents.find(manual), std::string::npos) << manual << " was not opened:\n" << documents;
}

// The options of the settings file, name and text of the value.
std::map<std::string, std::string> StoredOptions(const PlayerHome& home)
{
    std::map<std::string, std::string> options;
    std::istringstream in(TempHome::ReadFile((home.Settings() / "Kelvane LLC" / "Vellmoor.conf").string()));
    bool inOptions = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with('['))
            inOptions = line == "[Options]";
        else if (const std::size_t equals = line.find('='); inOptions && equals != std::string::npos)
            options[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return options;
}
void WalkView() { WalkItems("view", ItemsOf("View")); }

// Every toggle was chosen once and every choice of a submenu in turn, so the options the
// program stores as it ends tell whether each item did its own part: the toggles flipped
// from their start (the home's silent start and the defaults), the last choice of each
// submenu kept, the greyed hand-drawn map and the declined clearing changed nothing.
void WalkSettings()
{
    WalkItems("settings", ItemsOf("Settings"), [](MenuWalker& walker, const WalkHome& home) {
        ASSERT_EQ(walker.End({"File", "Exit"}), 0) << "Exit ends the program";
        const std::map<std::string, std::string> stored = StoredOptions(home.Home());
        const std::map<std::string, std::string> expected = {
            {"prompt", "0"},        {"ask", "1"},           {"save", "1"},    {"blink", "0"},
            {"auto", "0"},          {"smooth", "1"},        {"wheel", "0"},   {"toolbarcategory", "-1"},
            {"toolbartype", "5"},   {"cursorsize", "2"},    {"onmap", "0"},   {"drawn", "0"},
            {"contourscolor", "2"}, {"contourswidth", "2"}, {"units", "2"},   {"altoutline", "1"},
            {"highlight", "1"},     {"alt_labels", "1"},    {"intro", "1"},   {"encrypt", "1"},
            {"nosave", "1"},        {"beep", "1"},          {"sound", "1"},   {"music", "1"},
            {"back", "1"},          {"last", "0"},          {"initial", "4"}, {"info", "3"}};
        for (const auto& [name, value] : expected) {
            const auto found = stored.find(name);
            EXPECT_EQ(found == stored.end() ? std::string("(none)") : found->second, value) << "option " << name;
        }
    });
}

// The modes that change how the battle is played come after the others.
void WalkModes()
{
    const std::vector<Item> modes = ItemsOf("Modes");
    WalkItems("modes", Joined({{modes.begin() + 5, modes.end()}, {modes.begin(), modes.begin() + 5}}));
}

// The sides are handed to the computer and back; the French side, to move, is switched to
// fog of war and back to the player while the computer's run for it goes on.
void WalkSides()
{
    WalkItems("sides", Only("AI", {"Set Advantage", "Adjust Auto Defensive Fire", "Activate AI",
                                   "French (Command Control)...", "Allies (Command Control)", "Allies (Automatic)",
                                   "Allies (Automatic with Fog-of-War)", "Allies (Manual)", "French (Manual)",
                                   "French (Automatic)", "French (Automatic with Fog-of-War)", "French (Manual)"}));
}

// The choices that replace the battle are given up at their dialogs; Exit ends the program.
void WalkChoicesAndExit()
{
    WalkHome home;
    GameOnScreen game(VELLMOOR_GAME, home.Home(), {"main.scn"});
    MenuWalker walker(game, "exit");
    ASSERT_TRUE(walker.Start());
    for (const Item& item : Only("File", {"Selection...", "New...", "Open..."}))
        ASSERT_TRUE(walker.Walk(item));
    EXPECT_EQ(walker.End({"File", "Exit"}), 0) << "Exit ends the program";
    // Each asks in a dialog of its own first (the last one's was answered before Exit).
    for (const char* item : {"File/Selection...", "File/New...", "File/Open..."})
        EXPECT_TRUE(std::any_of(walker.Opened().begin(), walker.Opened().end(),
                                [item](const auto& opened) { return opened.first == item; }))
            << item << " opens nothing";
}

const XvfbRun Server{"MenuWalk", ChildMarker, "1280x800x24", "menu-walk-leaks.supp"};

#define WALK_ON_THE_SERVER(name, check)                                                            \
    TEST(MenuWalk, name)                                                                           \
    {                                                                                              \
        if (!GameOnScreen::HasScreenTools())                                                       \
            GTEST_SKIP() << "xdotool or import is missing (Debian packages xdotool, imagemagick)"; \
        OnTheServer(Server, #name, check);                                                         \
    }

WALK_ON_THE_SERVER(FileSaveInfoUnitsMeleeCommandHelpAndTurnItemsAnswer, WalkReportsAndCommands)
WALK_ON_THE_SERVER(ViewItemsAnswer, WalkView)
WALK_ON_THE_SERVER(SettingsItemsAnswer, WalkSettings)
WALK_ON_THE_SERVER(ModesItemsAnswer, WalkModes)
WALK_ON_THE_SERVER(SideItemsAnswerDuringTheComputersRun, WalkSides)
WALK_ON_THE_SERVER(ChoicesOfABattleAreGivenUpAndExitEndsTheProgram, WalkChoicesAndExit)

} // namespace

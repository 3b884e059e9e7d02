// Play by e-mail between two game programs, each in a home folder of its own, on a real X
// server: the French player starts the bundled battle by e-mail, moves a stack with the mouse,
// ends his phases with the Turn menu and writes the sealed turn file under a key of his own;
// the Allied player opens it, watches the replay, moves, plays and sends his file back; five
// turns each way, every file showing the moves. In his second turn the French player marches
// a battalion up to the Allied outpost and fires at it; the Allied player watches the fire
// in the replay and plays on from its losses. Files changed on the way (a byte, a dropped
// line) and a guessed key are refused with a message, and so are, by a program started afresh,
// a file re-signed under a forged key, one downgraded to plain, one without the receiver's key
// record and an older genuine turn; the game goes on and the player's files stay as they were.
// Each turn is announced only once its file is in place. The same turns at one screen end in
// the same battle, but for what chance decides at the fire. Screenshots are kept.
#include "../net/ChangedTurnFiles.h"
#include "GameOnScreen.h"
#include "PbemTurnFile.h"
#include "TempHome.h"
#include "XvfbRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const char* const ChildMarker = "VELLMOOR_PBEM_PROGRAM_CHILD";
const fs::path Shots = fs::path(VELLMOOR_SCREENSHOTS) / "pbem";
const char* const TurnFile = "battle.bte";

struct Side {
    int number;
    const char* name;
    const char* key;
};
const Side French{0, "french", "Eagle 1813"};
const Side Allies{1, "allies", "Lion of Nassau"};

std::string Contents(const fs::path& file) { return TempHome::ReadFile(file.string()); }

void WriteContents(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Every window seen and every answer given, kept beside the screenshots with the seconds
// since the test began, to show where a game spends its time.
void Note(const std::string& shot, const std::string& text)
{
    static const auto start = std::chrono::steady_clock::now();
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    fs::create_directories(Shots);
    std::ofstream(Shots / "steps.txt", std::ios::app) << seconds << " " << shot << ": " << text << '\n';
}

// Turn > Next, with the mouse, as a player ends the phase. The item is clicked only once its
// menu shows: a click that reached the toolbar below would choose another command.
void ChooseNext(const GameOnScreen& game)
{
    GameOnScreen::Click(57, 8);
    for (int waited = 0; waited < 3000 && !game.MenuShows(); waited += 200)
        Pause(200);
    if (game.MenuShows())
        GameOnScreen::Click(85, 29);
}

// What one run of the program showed while it opened or played a turn.
struct TurnSeen {
    bool written = false;   // the turn file was saved and announced
    int replayMessages = 0; // the replay question and the replay's end
    int refusals = 0;       // "PBEM Message" boxes before any save
    int keyQuestions = 0;
    int greetings = 0; // "Hot-Seat Play": a player is asked to the screen
};

// A hex of the map.
struct Hex {
    int x = -1;
    int y = -1;
    bool operator==(const Hex&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Hex& hex) { return out << hex.x << ',' << hex.y; }

// Where the game draws the centre of a hex in its main window in its most distant view, in
// which the whole battle's map fits into the window unscrolled: the view's top left corner
// in the window and the view's hex pitches.
std::pair<int, int> WindowPoint(const Hex& hex)
{
    // Beside the hex panel and below the menu and the three rows of the toolbar.
    constexpr int ViewLeft = 197;
    constexpr int ViewTop = 140;
    constexpr int ColumnPitch = 13;
    constexpr int RowPitch = 15;
    constexpr int HalfRow = 8;
    constexpr int TopOffset = 8;
    const int column = ColumnPitch * (hex.x + 1);
    const int row = (hex.x % 2 != 0 ? HalfRow : RowPitch) + hex.y * RowPitch + TopOffset;
    return {ViewLeft + column, ViewTop + row};
}

// A unit of each side that moves in every turn of its side between two neighbouring hexes:
// away in the odd turns and home again in the even ones, so that the same clicks serve.
struct Shuttle {
    const char* unit; // its place in the order of battle
    Hex home;
    Hex away;
    Hex After(int turn) const { return turn % 2 != 0 ? away : home; }
};
const Shuttle FrenchShuttle{"1.2.3.5", {14, 20}, {14, 21}};
const Shuttle AlliedShuttle{"3.2.3.2", {37, 23}, {37, 24}};

// The battle's window is the largest titled one: an untitled cover may lie above it.
std::optional<std::string> BattleWindow(const GameOnScreen& game)
{
    std::optional<std::string> window;
    int largest = 0;
    for (const auto& [id, title] : game.Windows())
        if (const auto [width, height] = game.Size(id); width * height > largest) {
            window = id;
            largest = width * height;
        }
    return window;
}

// The player's stack is clicked as a player clicks it: the hex is clicked, the whole stack
// chosen with a double click and the other hex clicked with the right button, which moves
// the stack there in move mode, or fires at it in fire mode. A stack that has just moved
// stays chosen: it is not chosen again, a double click would let it go.
void ClickStack(GameOnScreen& game, const Hex& from, const Hex& to, bool choose = true)
{
    const std::optional<std::string> window = BattleWindow(game);
    if (!window)
        return;
    game.Press(*window, "1");
    game.WaitUntilQuiet();
    const auto [fromX, fromY] = WindowPoint(from);
    const auto [toX, toY] = WindowPoint(to);
    if (choose) {
        game.ClickIn(*window, fromX, fromY);
        Pause(300);
        game.DoubleClickIn(*window, fromX, fromY);
        Pause(300);
    }
    game.ClickIn(*window, toX, toY, 3);
    game.WaitUntilQuiet();
}

// A fire the script makes in a turn of its side, after the shuttle's move: a stack goes
// hex by hex to where the target is in its sight and in reach of its muskets, and fires.
struct ScriptedFire {
    int side;
    int turn;
    std::vector<Hex> approach; // from the stack's hex to the firer's
    Hex target;
    const char* targetUnit; // its place in the order of battle
    const Hex& Firer() const { return approach.back(); }
};
// The battalion 1.2.2.2 fires at the Allied outpost across the river, the Jaeger.
const ScriptedFire FrenchFire{0, 2, {{25, 16}, {26, 16}, {27, 16}}, {30, 17}, "3.2.2.5"};

// The side's turn of the given number: its shuttle moves away or home again, and the
// scripted fire is made in its turn.
void MoveInTurn(GameOnScreen& game, int side, int turn)
{
    const Shuttle& shuttle = side == 0 ? FrenchShuttle : AlliedShuttle;
    ClickStack(game, shuttle.After(turn - 1), shuttle.After(turn));
    if (side != FrenchFire.side || turn != FrenchFire.turn)
        return;
    // The enemy may answer each step with its own fire, and the clicks given while it shows
    // are lost: every click waits for it.
    for (std::size_t step = 1; step < FrenchFire.approach.size(); ++step) {
        ClickStack(game, FrenchFire.approach[step - 1], FrenchFire.approach[step], step == 1);
        Pause(3000);
        GameOnScreen::Shoot(Shots / ("fire-step-" + std::to_string(step) + ".png"));
    }
    // The toolbar's first button switches between move and fire; the right button fires in
    // fire mode.
    GameOnScreen::Click(18, 37);
    Pause(500);
    ClickStack(game, FrenchFire.Firer(), FrenchFire.target, false);
    GameOnScreen::Shoot(Shots / "fire.png");
    GameOnScreen::Click(18, 37);
    Pause(500);
}

// Every unit on the map in a battle state: its records "1 <unit> <seven values> x y", the
// third value its strength.
struct UnitOnMap {
    Hex hex;
    int strength = 0;
};

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

std::map<std::string, UnitOnMap> UnitsOnMap(const std::vector<std::string>& state)
{
    std::map<std::string, UnitOnMap> units;
    for (const std::string& line : state) {
        const std::vector<std::string> words = Words(line);
        if (words.size() == 11 && words[0] == "1" && words[1].find('.') != std::string::npos)
            units[words[1]] = {{std::atoi(words[9].c_str()), std::atoi(words[10].c_str())},
                               std::atoi(words[4].c_str())};
    }
    return units;
}

std::map<std::string, Hex> UnitHexes(const std::vector<std::string>& state)
{
    std::map<std::string, Hex> hexes;
    for (const auto& [unit, onMap] : UnitsOnMap(state))
        hexes[unit] = onMap.hex;
    return hexes;
}

// The strength of the unit on the map; 0 when it is not there.
int StrengthOf(const std::vector<std::string>& state, const std::string& unit)
{
    const auto units = UnitsOnMap(state);
    const auto found = units.find(unit);
    return found == units.end() ? 0 : found->second.strength;
}

// The log's first message: the full state the program held when its player's turn began,
// after the replay of the turn it received.
std::vector<std::string> StateAtTurnStart(const std::vector<std::string>& log)
{
    std::vector<std::string> state;
    for (const std::string& line : log) {
        if (line.ends_with('|'))
            break;
        state.push_back(line);
    }
    return state;
}

// The lines that are kept, one after another, for a failure's message.
std::string Joined(const std::vector<std::string>& lines, const std::function<bool(const std::string&)>& kept)
{
    std::string text;
    for (const std::string& line : lines)
        if (kept(line))
            text += line + "\n";
    return text;
}

// The men the log's reports of fires at the hex say the target lost: each report is
// "B<x> <y> <report>", e.g. "2 Men", "2 Men, Leader casualty", "Fatigue" or "No Effect", and a
// "|" when it ends the message. Nothing when the log holds no report there, or one of another
// shape.
std::optional<int> ReportedLoss(const std::vector<std::string>& log, const Hex& target)
{
    const std::string start = "B" + std::to_string(target.x) + " " + std::to_string(target.y) + " ";
    std::optional<int> lost;
    for (const std::string& line : log) {
        if (!line.starts_with(start))
            continue;
        static const std::regex NoLoss("No Effect|Fatigue");
        static const std::regex Loss("(\\d+) M[ae]n(, Leader casualty)?");
        std::string report = line.substr(start.size());
        if (report.ends_with('|'))
            report.pop_back(); // the end of the message
        std::smatch men;
        if (std::regex_match(report, men, Loss))
            lost = lost.value_or(0) + std::stoi(men[1].str());
        else if (std::regex_match(report, NoLoss))
            lost = lost.value_or(0);
        else
            return std::nullopt;
    }
    return lost;
}

// The file written after the turn of the scripted fire: the target lost the men the fire's
// report gives, from its strength when the turn began to the strength the file holds. (The
// dice the fire draws come from the turn file received, so the loss itself is chance.)
void ExpectLossAsReported(const std::vector<std::string>& log, const std::vector<std::string>& state,
                          const std::string& what)
{
    const std::optional<int> lost = ReportedLoss(log, FrenchFire.target);
    ASSERT_TRUE(lost) << what << ": the fire's report is in the log; its lines:\n"
                      << Joined(log, [](const std::string& line) { return line.starts_with("B"); });
    const int before = StrengthOf(StateAtTurnStart(log), FrenchFire.targetUnit);
    EXPECT_GT(before, 0) << what << ": the target stood on the map when the turn began";
    EXPECT_EQ(before - StrengthOf(state, FrenchFire.targetUnit), *lost)
        << what << ": the target lost what the report says";
    Note("fire", what + ": the target lost " + std::to_string(*lost) + " of " + std::to_string(before));
}

// Both shuttles stand where the turns played so far have taken them.
void ExpectShuttlesAt(const std::vector<std::string>& state, int frenchTurns, int alliedTurns, const std::string& what)
{
    const std::map<std::string, Hex> hexes = UnitHexes(state);
    for (const auto& [shuttle, turns] :
         {std::pair{FrenchShuttle, frenchTurns}, std::pair{AlliedShuttle, alliedTurns}}) {
        const auto unit = hexes.find(shuttle.unit);
        ASSERT_NE(unit, hexes.end()) << what << ": " << shuttle.unit << " is on the map";
        EXPECT_EQ(unit->second, shuttle.After(turns)) << what << ": " << shuttle.unit << " after " << turns << " turns";
    }
}

// How long one run of the program may take to play its turn, and the game at one screen its
// ten; only a game that hangs takes that long.
constexpr std::chrono::minutes TurnTime{5};
constexpr std::chrono::minutes TurnsAtOneScreenTime{40};

// Answers each window of the game as a player does and ends phases while only the battle's
// window shows; stops once the turn file is written (or, when stopAtRefusal, at the first
// "PBEM Message" before any save, shot to a picture, or at the given greeting at one screen).
// The player's move is made once in each turn, in its first phase, the movement; it is told
// the greetings seen so far.
TurnSeen Play(GameOnScreen& game, const std::string& key, const std::string& shot, bool stopAtRefusal = false,
              int stopAtGreeting = 0, const std::function<void(int greetings)>& move = {})
{
    TurnSeen seen;
    bool movePending = static_cast<bool>(move);
    bool saving = false;
    bool replaying = false; // from the replay question to the replay's end
    // Only the battle's window showed at the last look: a box the game was about to open
    // would have shown by the next.
    bool battleAlone = false;
    const auto end = std::chrono::steady_clock::now() + (stopAtGreeting == 0 ? TurnTime : TurnsAtOneScreenTime);
    for (int step = 0; std::chrono::steady_clock::now() < end && game.Running(); ++step) {
        game.WaitUntilQuiet();
        bool answered = false;
        bool battleShows = false;
        for (const auto& [window, title] : game.Windows()) {
            const auto [width, height] = game.Size(window);
            if (title == "vellmoor" && (width > 1000 || game.IsMenu(window))) {
                continue; // the main window before a battle is loaded, or the Turn menu
            }
            answered = true;
            if (width <= 1000)
                Note(shot, std::to_string(step) + " " + title);
            if (title == "Hot-Seat Play") {
                // The next player sits down: his turn begins after the replay of the last.
                saving = false;
                movePending = static_cast<bool>(move);
                if (++seen.greetings == stopAtGreeting) {
                    GameOnScreen::Shoot(Shots / (shot + ".png"));
                    return seen;
                }
                game.Press(window, "Return");
            } else if (title == "New Scenario Dialog" || title == "Optional Rules Dialog" ||
                       title.ends_with("Command Report")) {
                game.Press(window, "Return");
            } else if (title == "Fire Report" || title == "Report") {
                // A fire's report, the player's own or the other side's in the replay; in
                // the game's numbers-only mode it shows on the map instead.
                GameOnScreen::Shoot(Shots / (shot + "-" + (title == "Report" ? "report" : "fire") + ".png"));
                game.Press(window, "Return");
            } else if (title == "Play by E-Mail" || title == "Save As") {
                // The end of the player's control: the turn file is written next.
                saving = true;
                game.Press(window, "Return");
            } else if (title == "Key Dialog") {
                ++seen.keyQuestions;
                game.Type(window, key);
                game.Press(window, "Return");
            } else if (title == "Replay Message") {
                ++seen.replayMessages;
                replaying = !replaying;       // the question, then the end of the replay
                game.Press(window, "Return"); // Yes: the sender's turn is shown first
                // at the top speed (F8), every message of it as at any other speed
                if (const auto battle = BattleWindow(game); replaying && battle)
                    game.Press(*battle, "F8");
            } else if (title == "PBEM Message") {
                GameOnScreen::Shoot(Shots / (shot + ".png"));
                game.Press(window, "Return");
                if (saving && stopAtGreeting == 0) {
                    seen.written = true;
                    return seen;
                }
                ++seen.refusals;
                if (stopAtRefusal)
                    return seen;
            } else if (title == "vellmoor") {
                game.ClickCentre(window); // the phase banner
            } else if (width > 1000) {
                answered = false;
                battleShows = true;
                continue; // the battle's window: a dialog above it is answered first
            } else {
                ADD_FAILURE() << "an unexpected window: " << title;
                GameOnScreen::Shoot(Shots / (shot + "-unexpected.png"));
                game.Press(window, "Escape");
            }
            break;
        }
        const bool playerActs = !answered && battleShows && !saving && !replaying;
        if (playerActs && !battleAlone) {
            battleAlone = true;
            continue;
        }
        battleAlone = false;
        if (playerActs && movePending) {
            Note(shot, std::to_string(step) + " move");
            movePending = false;
            move(seen.greetings);
        } else if (playerActs) {
            Note(shot, std::to_string(step) + " next");
            ChooseNext(game);
        } else if (!answered) {
            Note(shot, std::to_string(step) + " no window");
        }
    }
    return seen;
}

class Player {
public:
    Player(const Side& side, const fs::path& folder) : _side(side), _home(VELLMOOR_HOME, folder)
    {
        _home.SetOptions({{"intro", 0}, {"encrypt", 1}, {"save", 0}, {"sound", 0}, {"music", 0}, {"back", 0}});
    }
    fs::path File() const { return _home.Saves() / TurnFile; }
    // What a refused file must leave as it was: the player's own turn file, the state of the
    // turn he received last and the record of the game. (The action log starts afresh with
    // every start of the mode.)
    std::string KeptFiles() const
    {
        return Contents(File()) + "|" + Contents(_home.Saves() / "pbemail.xxx") + "|" +
               Contents(_home.Saves() / "pbemail.game");
    }
    // The digests of the turns the record of the game in this home holds, oldest first.
    std::vector<std::string> TurnsKept() const
    {
        std::vector<std::string> turns;
        for (const std::string& line : PbemTurnFile::SplitLines(Contents(_home.Saves() / "pbemail.game")))
            if (line.starts_with("turn "))
                turns.push_back(line.substr(5));
        return turns;
    }

    // Starts the battle (no file) or opens the received one, plays the turn and writes the file.
    TurnSeen PlayTurn(const std::string& received, int turn)
    {
        const std::string shot = std::string(_side.name) + "-turn-" + std::to_string(turn);
        std::vector<std::string> arguments = {"-e", "main.scn"};
        if (!received.empty()) {
            WriteContents(File(), received);
            arguments = {"-e", "-o", TurnFile};
        }
        GameOnScreen game(VELLMOOR_GAME, _home, arguments);
        const TurnSeen seen = Play(game, _side.key, shot, false, 0, [&](int) { MoveInTurn(game, _side.number, turn); });
        // The announcement shows once the file stands whole under its name.
        EXPECT_TRUE(!seen.written || Settled(received)) << shot << ": the file is announced before it is in place";
        if (!seen.written) {
            // What the program said, for the failure's reader.
            ADD_FAILURE() << shot << ": the game " << (game.Running() ? "still runs" : "has ended");
            fs::copy_file(_home.Path() / "out.txt", Shots / (shot + "-out.txt"), fs::copy_options::overwrite_existing);
            fs::copy(_home.Saves(), Shots / (shot + "-saves"), fs::copy_options::overwrite_existing);
        }
        return seen;
    }

    // Opens a file that must be refused, typing key when the key is asked.
    TurnSeen OpenRefused(const std::string& file, const std::string& key, const std::string& shot)
    {
        WriteContents(_home.Saves() / "received.bte", file);
        GameOnScreen game(VELLMOOR_GAME, _home, {"-e", "-o", "received.bte"});
        TurnSeen seen = Play(game, key, shot, true);
        Pause(1000);
        EXPECT_TRUE(game.Running()) << shot << ": the game goes on after the refusal";
        return seen;
    }

private:
    bool Settled(const std::string& received) const
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(_home.Saves()))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                return false;
        return Contents(File()) != received;
    }

    Side _side;
    PlayerHome _home;
};

// One changed character in the middle of the file.
std::string ByteChanged(std::string file)
{
    const std::size_t at = file.size() / 2;
    file[at] = file[at] == 'A' ? 'B' : 'A';
    return file;
}

// The file without one line of its middle.
std::string LineDropped(const std::string& file)
{
    std::vector<std::string> lines = PbemTurnFile::SplitLines(file);
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 2));
    return PbemTurnFile::JoinLines(lines);
}

struct Tampering {
    const char* name;
    std::function<std::string(const std::string&)> change;
    const char* key; // typed when the key is asked
};

// The battle state of a turn file, opened with the receiving side's key when it is sealed.
std::vector<std::string> StateOf(PbemTurn turn, const Side& receiver)
{
    std::string error;
    if (turn.stateSealed) {
        EXPECT_TRUE(PbemTurnFile::OpenState(turn, receiver.key, error)) << error;
    }
    return turn.stateLines;
}

// The record of the game in the player's home moved on with his turn: it holds the turn he
// read, when he read one, and ends with the one he wrote.
void ExpectRecordMovedOn(const Player& player, const std::string& received, const PbemTurn& written,
                         const std::string& what)
{
    const std::vector<std::string> turns = player.TurnsKept();
    ASSERT_FALSE(turns.empty()) << what;
    EXPECT_EQ(turns.back(), written.digest) << what << ": the record ends with the turn written";
    if (received.empty())
        return;
    std::string error;
    const auto read = PbemTurnFile::Read(received, error);
    ASSERT_TRUE(read) << error;
    ASSERT_GE(turns.size(), 2u) << what;
    EXPECT_EQ(turns[turns.size() - 2], read->digest) << what << ": the record holds the turn read before it";
}

// The French and Allied players' five turns each way by e-mail; end is the last Allied file
// as the French player opens it. Each file shows the moves of its writer's turn and of the
// turn it received.
void PlayByEmail(std::optional<PbemTurn>& end)
{
    TempHome folders;
    Player french(French, folders.Path() / "french");
    Player allies(Allies, folders.Path() / "allies");
    std::string file;
    std::string alliedFirst;           // the Allied file of the first turn
    std::vector<std::string> received; // the state of the file the French player opens
    for (int turn = 1; turn <= 5; ++turn) {
        const TurnSeen frenchTurn = french.PlayTurn(file, turn);
        ASSERT_TRUE(frenchTurn.written) << "French turn " << turn;
        EXPECT_EQ(frenchTurn.refusals, 0);
        EXPECT_EQ(frenchTurn.replayMessages, turn == 1 ? 0 : 2) << "the Allied turn is replayed first";
        const std::string frenchReceived = file;
        file = Contents(french.File());
        std::string error;
        const auto sent = PbemTurnFile::Read(file, error);
        ASSERT_TRUE(sent) << error;
        ExpectRecordMovedOn(french, frenchReceived, *sent, "French turn " + std::to_string(turn));
        EXPECT_EQ(sent->header, PbemHeader::Sealed);
        EXPECT_EQ(sent->info, PbemInfo::AfterHandOver(0, -1));
        const std::vector<std::string> sentState = StateOf(*sent, Allies);
        ExpectShuttlesAt(sentState, turn, turn - 1, "French file " + std::to_string(turn));
        const bool fired = turn == FrenchFire.turn;
        if (fired) {
            ExpectLossAsReported(sent->logLines, sentState, "the French file of the fire");
            // The fire's turn follows an Allied one: his turn began from the state he received.
            EXPECT_EQ(StrengthOf(StateAtTurnStart(sent->logLines), FrenchFire.targetUnit),
                      StrengthOf(received, FrenchFire.targetUnit))
                << "the French turn starts from the Allied file";
        }

        const TurnSeen alliedTurn = allies.PlayTurn(file, turn);
        ASSERT_TRUE(alliedTurn.written) << "Allied turn " << turn;
        EXPECT_EQ(alliedTurn.refusals, 0);
        EXPECT_EQ(alliedTurn.replayMessages, 2) << "the French turn is replayed first";
        // The Allied key is asked once, when his first file is written; later his own
        // key opens the French files sealed to him.
        EXPECT_EQ(alliedTurn.keyQuestions, 1);
        const std::string alliedReceived = file;
        file = Contents(allies.File());
        const auto back = PbemTurnFile::Read(file, error);
        ASSERT_TRUE(back) << error;
        ExpectRecordMovedOn(allies, alliedReceived, *back, "Allied turn " + std::to_string(turn));
        EXPECT_EQ(back->info, PbemInfo::AfterHandOver(1, -1));
        received = StateOf(*back, French);
        ExpectShuttlesAt(received, turn, turn, "Allied file " + std::to_string(turn));
        if (fired) {
            // The Allied program replayed the fire and went on from its result.
            EXPECT_EQ(StrengthOf(StateAtTurnStart(back->logLines), FrenchFire.targetUnit),
                      StrengthOf(sentState, FrenchFire.targetUnit))
                << "the Allied turn starts from the fire's losses";
        }
        if (turn == 5) {
            end = back;
            end->stateLines = StateOf(*back, French);
        }

        if (turn == 1)
            alliedFirst = file;
        if (turn == 2) {
            // A program started afresh knows the game from the French home: files that only
            // the game's own program would have refused before are refused before any key.
            std::vector<ChangedTurnFile> cases = ChangedTurnFiles(file, French.key, Allies.key);
            cases.push_back({"older-turn", alliedFirst, OlderTurnRefusal});
            for (const ChangedTurnFile& changed : cases) {
                const std::string before = french.KeptFiles();
                const TurnSeen refused = french.OpenRefused(changed.file, French.key, "refused-fresh-" + changed.name);
                EXPECT_EQ(refused.refusals, 1) << changed.name;
                EXPECT_EQ(refused.keyQuestions, 0) << changed.name << ": refused before the key is asked";
                EXPECT_EQ(refused.replayMessages, 0) << changed.name << ": nothing of the file is shown";
                EXPECT_TRUE(french.KeptFiles() == before) << changed.name << ": the player's files are kept";
            }
        }
        if (turn == 1) {
            const std::vector<Tampering> cases = {
                {"byte-changed", ByteChanged, French.key},
                {"line-dropped", LineDropped, French.key},
                {"key-guessed", [](const std::string& text) { return text; }, "Eagle 1814"},
            };
            for (const Tampering& tampering : cases) {
                const std::string before = french.KeptFiles();
                const TurnSeen refused =
                    french.OpenRefused(tampering.change(file), tampering.key, std::string("refused-") + tampering.name);
                EXPECT_EQ(refused.refusals, 1) << tampering.name;
                EXPECT_EQ(refused.replayMessages, 0) << tampering.name << ": nothing of the file is shown";
                EXPECT_TRUE(french.KeptFiles() == before) << tampering.name << ": the player's files are kept";
            }
        }
    }
}

// The same five turns each way at one screen: every hand-over writes the hot-seat file and
// reads it back for the other player, who sees the last turn replayed first.
void PlayAtOneScreen(std::optional<PbemTurn>& end)
{
    TempHome folders;
    PlayerHome home(VELLMOOR_HOME, folders.Path() / "hotseat");
    home.SetOptions({{"intro", 0}, {"save", 0}, {"sound", 0}, {"music", 0}, {"back", 0}});
    GameOnScreen game(VELLMOOR_GAME, home, {"-t", "main.scn"});
    // The French player at the start, then ten hand-overs: the French player's sixth turn.
    // Each player moves once in each of his turns; the greetings alternate from the French one.
    // The Allied player sits down after the French turn of the fire: the file of that
    // hand-over holds the turn's log.
    const int afterTheFire = 2 * FrenchFire.turn;
    bool fireChecked = false;
    const auto move = [&](int greetings) {
        if (greetings == afterTheFire) {
            std::string error;
            const auto file = PbemTurnFile::Read(Contents(home.Saves() / "battle.btt"), error);
            EXPECT_TRUE(file) << error;
            if (file)
                ExpectLossAsReported(file->logLines, file->stateLines, "the hot-seat file after the fire");
            fireChecked = true;
        }
        if (greetings > 0)
            MoveInTurn(game, greetings % 2 != 0 ? 0 : 1, (greetings + 1) / 2);
    };
    const TurnSeen seen = Play(game, "", "hotseat-french-turn-6", false, 11, move);
    ASSERT_EQ(seen.greetings, 11);
    EXPECT_EQ(seen.replayMessages, 18) << "each turn is replayed to the other player";
    std::string error;
    fs::copy_file(home.Saves() / "battle.btt", Shots / "hotseat-final.btt", fs::copy_options::overwrite_existing);
    const auto file = PbemTurnFile::Read(Contents(home.Saves() / "battle.btt"), error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->header, PbemHeader::Plain);
    EXPECT_EQ(file->info, PbemInfo::AfterHandOver(1, -1));
    ExpectShuttlesAt(file->stateLines, 5, 5, "the hot-seat file");
    EXPECT_TRUE(fireChecked) << "the fire was made at one screen too";
    end = file;
}

void CheckPlayByEmailOnTheServer()
{
    std::optional<PbemTurn> end;
    PlayByEmail(end);
}

void CheckHotSeatOnTheServer()
{
    std::optional<PbemTurn> end;
    PlayAtOneScreen(end);
}

using Lines = std::vector<std::string>;

// The whole-number fields of a line, nothing when it holds anything else.
std::optional<std::vector<int>> Numbers(const std::string& line)
{
    std::istringstream in(line);
    std::vector<int> numbers;
    for (int n = 0; in >> n;)
        numbers.push_back(n);
    if (!in.eof())
        return std::nullopt;
    return numbers;
}

// What the same turns may leave different in a line by e-mail and at one screen, and why.
struct AllowedDifference {
    const char* name;
    const char* reason;
    // The lines at index, in the text by e-mail and at one screen, differ only in this field.
    std::function<bool(const Lines& byEmail, const Lines& atOneScreen, std::size_t index)> holds;
};

// Both lines are as many whole numbers, the first the same, and they differ at most in the
// one at field.
bool DifferOnlyAt(const std::string& byEmail, const std::string& atOneScreen, std::size_t count, std::size_t field)
{
    auto a = Numbers(byEmail);
    auto b = Numbers(atOneScreen);
    if (!a || !b || a->size() != count || b->size() != count || field == 0 || field >= count)
        return false;
    (*a)[field] = (*b)[field];
    return *a == *b;
}

// Both lines have as many words and differ at most where mayDiffer allows, by the word's
// place (counted from 0) and its text by e-mail.
bool DifferOnlyWhere(const std::string& byEmail, const std::string& atOneScreen,
                     const std::function<bool(std::size_t place, const std::string& word)>& mayDiffer)
{
    const std::vector<std::string> a = Words(byEmail);
    const std::vector<std::string> b = Words(atOneScreen);
    if (a.size() != b.size())
        return false;
    for (std::size_t place = 0; place < a.size(); ++place)
        if (a[place] != b[place] && !mayDiffer(place, a[place]))
            return false;
    return true;
}

bool IsFireHex(int x, int y) { return Hex{x, y} == FrenchFire.Firer() || Hex{x, y} == FrenchFire.target; }

bool IsNumber(const std::string& word) { return Numbers(word).has_value() && !word.empty(); }

// What chance decides in the scripted fire, told apart from what the turns decide.
namespace FireChance {

// The record "1 <unit> facing slot strength fatigue moved flags flags x y" of a unit at a hex
// of the fire: its strength, fatigue, movement and marks.
bool UnitAtFireHex(const std::string& byEmail, const std::string& atOneScreen)
{
    const std::vector<std::string> words = Words(byEmail);
    return words.size() == 11 && words[0] == "1" &&
           IsFireHex(std::atoi(words[9].c_str()), std::atoi(words[10].c_str())) &&
           DifferOnlyWhere(byEmail, atOneScreen,
                           [](std::size_t place, const std::string&) { return place >= 4 && place <= 8; });
}

// A message's state of a hex of the fire ("h<x> <y> ..." or "g<x> <y> ..."): its numbers.
bool HexStateOfFireHex(const std::string& byEmail, const std::string& atOneScreen)
{
    int x = -1;
    int y = -1;
    char letter = 0;
    return std::sscanf(byEmail.c_str(), "%c%d %d", &letter, &x, &y) == 3 && (letter == 'h' || letter == 'g') &&
           IsFireHex(x, y) && DifferOnlyWhere(byEmail, atOneScreen, [](std::size_t place, const std::string& word) {
               return place >= 2 && IsNumber(word);
           });
}

// The battle's casualty totals, the header's twelfth line, eight numbers after the version
// line "14", the title and nine more; in the log also the end of the message of ammunition and
// losses ("v" with each nation's ammunition, then the eight totals).
bool CasualtyTotals(const Lines& byEmail, const Lines& atOneScreen, std::size_t i)
{
    const auto a = Numbers(byEmail[i]);
    const auto b = Numbers(atOneScreen[i]);
    if (i >= 11 && byEmail[i - 11] == "14" && atOneScreen[i - 11] == "14" && a && b && a->size() == 8 && b->size() == 8)
        return true;
    const std::size_t words = Words(byEmail[i]).size();
    return byEmail[i].starts_with('v') && atOneScreen[i].starts_with('v') && words > 8 &&
           DifferOnlyWhere(byEmail[i], atOneScreen[i],
                           [words](std::size_t place, const std::string&) { return place >= words - 8; });
}

// The records of a hex of the fire that chance may leave in one battle and not in the
// other: its hex state (6), spotted levels (8) and losses (9).
bool IsRecordOfFireHex(const std::string& line)
{
    const auto n = Numbers(line);
    return n && n->size() >= 3 && ((*n)[0] == 6 || (*n)[0] == 8 || (*n)[0] == 9) && IsFireHex((*n)[1], (*n)[2]);
}

} // namespace FireChance

// The lines without the records of the fire's hexes that chance decides.
Lines WithoutFireRecords(const char* part, const Lines& lines)
{
    Lines kept;
    for (const std::string& line : lines)
        if (FireChance::IsRecordOfFireHex(line))
            Note("compare", std::string(part) + " leaves out a record of the fire's hexes: " + line);
        else
            kept.push_back(line);
    return kept;
}

const std::vector<AllowedDifference>& AllowedDifferences()
{
    static const std::vector<AllowedDifference> allowed = {
        {"fog of war of a side",
         "at one screen every hand-over hides the side that waits from the player who sits down; each copy "
         "by e-mail keeps the fog its own player plays with",
         [](const Lines& byEmail, const Lines& atOneScreen, std::size_t i) {
             // The side's line "mode fog leaders".
             return DifferOnlyAt(byEmail[i], atOneScreen[i], 3, 1);
         }},
        {"the computer opponent's script",
         "one of the battle's scripts is drawn when the scenario starts, from dice the program seeds by the "
         "clock: two games started apart draw apart, and with people on both sides no script is played",
         [](const Lines& byEmail, const Lines& atOneScreen, std::size_t i) {
             // "count selected", after the "0" that ends the withdrawals.
             return i > 0 && byEmail[i - 1] == "0" && atOneScreen[i - 1] == "0" &&
                    DifferOnlyAt(byEmail[i], atOneScreen[i], 2, 1);
         }},
        {"a bridge's capacity",
         "random bridge damage at each movement phase's start is drawn from dice seeded by the clock in the "
         "first turn and later by the received turn file as it is stored; a sealed file's stored lines are "
         "not the plain ones of the file at one screen",
         [](const Lines& byEmail, const Lines& atOneScreen, std::size_t i) {
             // The bridge record "11 x y kind capacity".
             return byEmail[i].starts_with("11 ") && DifferOnlyAt(byEmail[i], atOneScreen[i], 5, 4);
         }},
        {"the chance of the scripted fire",
         "as the French stack marches up, the Jaeger may fire at it by opportunity or not: each hex in reach "
         "draws its chance, in an order shuffled from the platform's own random source, from the dice seeded by "
         "the received turn file as it is stored, and a sealed file's stored lines are not the plain ones at one "
         "screen; a fire's heavy-loss and leader rolls come from the same dice. The units at the fire's two hexes "
         "may differ in strength, fatigue, movement and marks, their hexes in losses and spotted levels, and the "
         "battle in its casualty totals; where they stand and everything else is what the turns made",
         [](const Lines& byEmail, const Lines& atOneScreen, std::size_t i) {
             return FireChance::UnitAtFireHex(byEmail[i], atOneScreen[i]) ||
                    FireChance::HexStateOfFireHex(byEmail[i], atOneScreen[i]) ||
                    FireChance::CasualtyTotals(byEmail, atOneScreen, i);
         }},
    };
    return allowed;
}

void ExpectSameLines(const char* part, const Lines& byEmail, const Lines& atOneScreen,
                     const std::vector<AllowedDifference>& allowed)
{
    ASSERT_EQ(byEmail.size(), atOneScreen.size()) << part << ": lines";
    for (std::size_t i = 0; i < byEmail.size(); ++i) {
        if (byEmail[i] == atOneScreen[i])
            continue;
        const auto field = std::find_if(allowed.begin(), allowed.end(),
                                        [&](const AllowedDifference& d) { return d.holds(byEmail, atOneScreen, i); });
        if (field != allowed.end())
            Note("compare", std::string(part) + " line " + std::to_string(i) + " differs: " + field->name);
        else
            ADD_FAILURE() << part << " line " << i << " differs\n  by e-mail:     " << byEmail[i]
                          << "\n  at one screen: " << atOneScreen[i];
    }
}

// The action log's messages: each ends with a line that ends in "|".
std::vector<Lines> LogRecords(const Lines& log)
{
    std::vector<Lines> records(1);
    for (const std::string& line : log) {
        records.back().push_back(line);
        if (line.ends_with('|'))
            records.emplace_back();
    }
    if (records.back().empty())
        records.pop_back();
    return records;
}

// The hexes of the battle's bridges: the state's records "11 x y kind capacity".
std::vector<Hex> Bridges(const Lines& state)
{
    std::vector<Hex> bridges;
    for (const std::string& line : state)
        if (const auto n = Numbers(line); n && n->size() == 5 && (*n)[0] == 11)
            bridges.push_back({(*n)[1], (*n)[2]});
    return bridges;
}

// Messages one log may hold and the other not, and why.
struct AllowedMessage {
    const char* name;
    const char* reason;
    bool byEmail;     // the e-mail log may hold them
    bool atOneScreen; // the log at one screen may hold them
    std::function<bool(const Lines& record, const std::vector<Hex>& bridges)> is;
};

const std::vector<AllowedMessage>& AllowedMessages()
{
    static const std::vector<AllowedMessage> allowed = {
        {"command reports",
         "at one screen the phase's command report goes into the log like every message to the other side; "
         "by e-mail it is never sent, each player's program makes its own",
         false, true, [](const Lines& record, const std::vector<Hex>&) { return record.front().starts_with('n'); }},
        {"a bridge hex's state",
         "a phase's start sends the hexes it changed, and a bridge hex with no unit on it changes only by the "
         "dice of the random bridge damage",
         true, true,
         [](const Lines& record, const std::vector<Hex>& bridges) {
             // "h<x> <y> 0 ...": no unit on the hex.
             Hex hex;
             int units = -1;
             return std::sscanf(record.front().c_str(), "h%d %d %d", &hex.x, &hex.y, &units) == 3 && units == 0 &&
                    std::find(bridges.begin(), bridges.end(), hex) != bridges.end();
         }},
    };
    return allowed;
}

// The log's lines without the messages the allowed list lets it hold alone; a message of a
// kind the log may not hold is a failure.
Lines WithoutAllowedMessages(const char* part, const Lines& log, const std::vector<Hex>& bridges, bool byEmail)
{
    Lines kept;
    for (const Lines& record : LogRecords(log)) {
        const auto message = std::find_if(AllowedMessages().begin(), AllowedMessages().end(),
                                          [&](const AllowedMessage& m) { return m.is(record, bridges); });
        if (message == AllowedMessages().end()) {
            kept.insert(kept.end(), record.begin(), record.end());
            continue;
        }
        EXPECT_TRUE(byEmail ? message->byEmail : message->atOneScreen)
            << part << ": " << message->name << " in the log " << (byEmail ? "by e-mail" : "at one screen") << ": "
            << record.front();
        Note("compare", std::string(part) + " leaves out " + message->name + ": " + record.front());
    }
    return kept;
}

// The same five turns each way by e-mail and at one screen end in the same battle: the last
// Allied files, as the French player opens them, hold the same state and the same turn.
void CheckTheSameTurnsEndInTheSameBattle()
{
    std::optional<PbemTurn> byEmail;
    PlayByEmail(byEmail);
    ASSERT_TRUE(byEmail);
    std::optional<PbemTurn> atOneScreen;
    PlayAtOneScreen(atOneScreen);
    ASSERT_TRUE(atOneScreen);
    // Both ends as plain text beside the screenshots, for the reader of a difference.
    for (const auto& [name, end] : {std::pair{"email", &*byEmail}, std::pair{"hotseat", &*atOneScreen}}) {
        WriteContents(Shots / (std::string("compare-") + name + "-state.txt"),
                      PbemTurnFile::JoinLines(end->stateLines));
        WriteContents(Shots / (std::string("compare-") + name + "-log.txt"), PbemTurnFile::JoinLines(end->logLines));
    }
    // Sealing: the e-mail file carries the side keys' records, the one at one screen none.
    EXPECT_EQ(byEmail->info, atOneScreen->info);
    ExpectSameLines("state", WithoutFireRecords("e-mail state", byEmail->stateLines),
                    WithoutFireRecords("one-screen state", atOneScreen->stateLines), AllowedDifferences());
    const std::vector<Hex> bridges = Bridges(byEmail->stateLines);
    EXPECT_FALSE(bridges.empty());
    ExpectSameLines(
        "log", WithoutFireRecords("e-mail log", WithoutAllowedMessages("e-mail log", byEmail->logLines, bridges, true)),
        WithoutFireRecords("one-screen log",
                           WithoutAllowedMessages("one-screen log", atOneScreen->logLines, bridges, false)),
        AllowedDifferences());
}

const XvfbRun Server{"PbemPrograms", ChildMarker, "1280x800x24", "pbem-program-leaks.supp"};

TEST(PbemPrograms, FiveTurnsEachWayBetweenTwoHomes)
{
    if (!GameOnScreen::HasScreenTools())
        GTEST_SKIP() << "xdotool or import is missing (Debian packages xdotool, imagemagick)";
    OnTheServer(Server, "FiveTurnsEachWayBetweenTwoHomes", CheckPlayByEmailOnTheServer);
}

TEST(PbemPrograms, FiveTurnsEachWayAtOneScreen)
{
    OnTheServer(Server, "FiveTurnsEachWayAtOneScreen", CheckHotSeatOnTheServer);
}

// It plays both games again (the games of the other two run in processes of their own),
// some twenty minutes under the sanitizers, more than the test command can give it on a
// small machine: run it with GTEST_ALSO_RUN_DISABLED_TESTS=1 in the environment.
TEST(PbemPrograms, DISABLED_TheSameTurnsByEmailAndAtOneScreenEndInTheSameBattle)
{
    if (!GameOnScreen::HasScreenTools())
        GTEST_SKIP() << "xdotool or import is missing (Debian packages xdotool, imagemagick)";
    OnTheServer(Server, "DISABLED_TheSameTurnsByEmailAndAtOneScreenEndInTheSameBattle",
                CheckTheSameTurnsEndInTheSameBattle);
}

} // namespace

// The protocol's messages: one row per letter, built and read back; the range checks that
// refuse what does not fit the battle; and who may send which letter.
#include "MessageAuthority.h"
#include "MessageBuilder.h"
#include "MessageParser.h"

#include <gtest/gtest.h>

#include <sstream>

// GoogleTest finds this printer through the argument's type, so it must stay outside the unnamed
// namespace; inside it, failures would no longer use it. Paths are only counted, so two messages
// that differ just in their paths print alike.
void PrintTo(const ProtocolMessage& m, std::ostream* out)
{
    *out << "'" << m.letter << "' numbers";
    for (long long n : m.numbers)
        *out << " " << n;
    *out << " hexes";
    for (const HexField& h : m.hexes)
        *out << " (" << h.column << "," << h.row << ")";
    *out << " player " << m.player << " text [" << m.text << "] payload [" << m.payload << "] paths " << m.paths.size();
}

namespace {

// The small battle that the ranges are tested against. Columns run from 0 to 39 and rows from 0 to
// 29. Side 0 has two players and side 1 has three, so "y3 1" is taken while "y3 0" is refused.
MessageLimits Battle()
{
    MessageLimits limits;
    limits.mapColumns = 40;
    limits.mapRows = 30;
    limits.weatherCount = 3;
    limits.withdrawalCount = 2;
    limits.releaseCount = 2;
    limits.reinforcementCount = 4;
    limits.arrivalCount = 2;
    limits.playerCounts = {2, 3};
    return limits;
}

// Everything after the letter has a default, so a row names only the fields its letter fills. The
// comparison still covers the rest, and a parser that fills a field too many fails.
ProtocolMessage Expect(char letter, std::vector<long long> numbers = {}, std::vector<HexField> hexes = {},
                       std::uint32_t player = 0, std::string text = {}, std::string payload = {},
                       std::vector<std::string> paths = {})
{
    ProtocolMessage m;
    m.letter = letter;
    m.numbers = std::move(numbers);
    m.hexes = std::move(hexes);
    m.player = player;
    m.text = std::move(text);
    m.payload = std::move(payload);
    m.paths = std::move(paths);
    return m;
}

// The text stands between builder and parser and is written out by hand. Without it, an error made
// alike in both would cancel out and go unseen.
struct Row {
    std::string built;
    std::string text;
    ProtocolMessage fields;
};

// The line break inside shows that a payload runs on to the message's end, unlike a player's name,
// which stops at the line end.
const std::string state = "3 1 0\n12 4 5 0 1";

TEST(MessageProtocol, EveryLetterIsBuiltAndReadBack)
{
    // Fields keep their kind rather than their place in the text. In "t0 3 2" the side 0 and the
    // count 2 are numbers and the 3 between them is the player. A fire leaves both its hexes in
    // the payload, and a move reads its first hex but leaves the second, because each of these
    // follows engine data that the parser does not take apart.
    const Row rows[] = {
        {MessageBuilder::Timer(5), "A5", Expect('A', {5})},
        {MessageBuilder::Report({3, 4}, "Volley at 200 yards"), "B3 4 Volley at 200 yards",
         Expect('B', {}, {{3, 4}}, 0, "Volley at 200 yards")},
        {MessageBuilder::Weather(2), "C2", Expect('C', {2})},
        {MessageBuilder::Withdrawal(1), "D1", Expect('D', {1})},
        {MessageBuilder::ResyncRequest(), "R", Expect('R')},
        {MessageBuilder::Melee({0, 29}), "a0 29", Expect('a', {}, {{0, 29}})},
        {MessageBuilder::ObjectiveValue({5, 6}, -3), "b5 6 -3", Expect('b', {-3}, {{5, 6}})},
        {MessageBuilder::Chat(true, false, "Bob: hold"), "c1 0 Bob: hold", Expect('c', {1, 0}, {}, 0, "Bob: hold")},
        {MessageBuilder::Player(1, 3, "Zoë K"), "d1 3 Zoë K", Expect('d', {1}, {}, 3, "Zoë K")},
        {MessageBuilder::Caller(4, 0, "Kai"), "e4 0 Kai", Expect('e', {0}, {}, 4, "Kai")},
        {MessageBuilder::Fire("U1 3", {1, 2}, "U9 1", {3, 4}), "fU1 3 1 2 U9 1 3 4",
         Expect('f', {}, {}, 0, {}, "U1 3 1 2 U9 1 3 4")},
        {MessageBuilder::Hex({7, 8}, state), "g7 8 " + state, Expect('g', {}, {{7, 8}}, 0, {}, state)},
        {MessageBuilder::HexRefresh({7, 8}, state), "h7 8 " + state, Expect('h', {}, {{7, 8}}, 0, {}, state)},
        {MessageBuilder::Arrival(2, {9, 9}), "i2 9 9", Expect('i', {2}, {{9, 9}})},
        {MessageBuilder::PlayerReady(2), "j2", Expect('j', {}, {}, 2)},
        {MessageBuilder::Key("s3cr et"), "ks3cr et", Expect('k', {}, {}, 0, "s3cr et")},
        {MessageBuilder::LeaderCasualties("2\n1 4\n"), "l2\n1 4\n", Expect('l', {}, {}, 0, {}, "2\n1 4\n")},
        {MessageBuilder::ReportText("Line 1\nLine 2"), "mLine 1\nLine 2", Expect('m', {}, {}, 0, "Line 1\nLine 2")},
        {MessageBuilder::CommandReport(1, "Orders\nreceived"), "n1 Orders\nreceived",
         Expect('n', {1}, {}, 0, "Orders\nreceived")},
        {MessageBuilder::UnitChange({1, 1}, state), "o1 1 " + state, Expect('o', {}, {{1, 1}}, 0, {}, state)},
        {MessageBuilder::PhaseAdvance(), "p", Expect('p')},
        {MessageBuilder::SideSwap(), "q", Expect('q')},
        {MessageBuilder::ArrivalPlaced(2), "r2", Expect('r', {2})},
        {MessageBuilder::FullState(1, "14\nTitle\n"), "s1\n14\nTitle\n", Expect('s', {1}, {}, 0, {}, "14\nTitle\n")},
        {MessageBuilder::Assignments(0, 3, {"1.2", "1.3.1"}), "t0 3 2\n1.2\n1.3.1",
         Expect('t', {0, 2}, {}, 3, {}, {}, {"1.2", "1.3.1"})},
        {MessageBuilder::SideChange(1, 5, "Ann"), "u1 5 Ann", Expect('u', {1}, {}, 5, "Ann")},
        {MessageBuilder::AmmoAndLosses("10 20\n30 40"), "v10 20\n30 40", Expect('v', {}, {}, 0, {}, "10 20\n30 40")},
        {MessageBuilder::Release(2), "w2", Expect('w', {2})},
        {MessageBuilder::Move({1, 2}, "a", {3, 4}, "b"), "x1 2 a 3 4 b", Expect('x', {}, {{1, 2}}, 0, {}, "a 3 4 b")},
        {MessageBuilder::Commander(3, 1), "y3 1", Expect('y', {3, 1})},
        {MessageBuilder::TurnExpired(), "z", Expect('z')},
    };
    // Guards against a letter being dropped from the table: there are 26 small letters and A, B,
    // C, D and R. A new letter needs its own row and a higher count here.
    EXPECT_EQ(std::size(rows), 31u);
    for (const Row& row : rows) {
        EXPECT_EQ(row.built, row.text);
        // The written text is parsed, not the built one, so a fault in the builder does not also
        // show up as one in the parser.
        const MessageParser::Result result = MessageParser::Parse(row.text, Battle());
        // This has to end the test, as the fields of a message that was not read mean nothing.
        ASSERT_EQ(result.status, MessageParser::Status::Ok) << row.text << ": " << result.error;
        EXPECT_EQ(result.message, row.fields) << row.text;
    }
}

TEST(MessageProtocol, FieldsOutOfRangeOrMissingAreRefusedWithAReason)
{
    // Each row pairs a message with a part of the reason expected for it. Bounds are tried one
    // step outside: column 40 on a map of 40, row 30 of 30, arrival 3 of 2, and player id
    // 4294967296, one more than 32 bits hold. A number too long for its type counts as missing and
    // is not cut down to fit.
    const std::pair<std::string, std::string> rows[] = {
        {"d7 2 Bob", "side out of range"},
        {"u-1 2 Bob", "side out of range"},
        {"s2\n14\n", "side out of range"},
        {"s0", "no battle after the side"},
        {"e0 1 Bob", "invalid player id"},
        {"j4294967296", "invalid player id"},
        {"y0 0", "player position out of range"},
        {"y3 0", "player position out of range"},
        {"y1 2", "side out of range"},
        {"C4", "weather out of range"},
        {"C-1", "weather out of range"},
        {"A1441", "timer minutes out of range"},
        {"A-5", "timer minutes out of range"},
        {"Aabc", "missing timer minutes"},
        {"g40 0 1", "hex off the map"},
        {"x0 -1 a 1 1 b", "hex off the map"},
        {"a12", "missing hex"},
        {"b3 4", "missing objective value"},
        {"i1 0 30", "hex off the map"},
        {"r3", "arrival position out of range"},
        {"r0", "arrival position out of range"},
        {"t0 3 2\n1.2", "fewer paths than counted"},
        {"t0 3 1\n1.2 1.3", "more paths than counted"},
        {"t0 3 5000", "invalid path count"},
        {"c1", "missing host-side flag"},
        {"c2 0 hi", "side-only flag out of range"},
        {"p1", "unexpected fields"},
        {"D99999999999999999999", "missing position"},
        // A number runs to a blank or the message's end; nothing follows a last number.
        {"A 3X", "timer minutes runs on into other characters"},
        {"A3 4", "unexpected bytes after the fields"},
        {"C2 ", "unexpected bytes after the fields"},
        {"D1x", "position runs on into other characters"},
        {"a1 2X", "hex runs on into other characters"},
        {"b1 2 30 junk", "unexpected bytes after the fields"},
        {"i1 2 3 4", "unexpected bytes after the fields"},
        {"j5X", "invalid player id"},
        {"r1|", "arrival position runs on into other characters"},
        {"y1 0 0", "unexpected bytes after the fields"},
        {"c0 1hi", "host-side flag runs on into other characters"},
        {"t0 3 1X\n1.2", "invalid path count"},
        {"s0 X\n14\n", "no battle after the side"},
    };
    for (const auto& [text, reason] : rows) {
        const MessageParser::Result result = MessageParser::Parse(text, Battle());
        EXPECT_EQ(result.status, MessageParser::Status::Malformed) << text;
        // Only a part of the reason is looked for, so the parser may add words around it.
        EXPECT_NE(result.error.find(reason), std::string::npos) << text << ": " << result.error;
    }
    // A letter the protocol does not have is told apart from a broken message; an empty text has
    // no letter at all and counts as broken.
    EXPECT_EQ(MessageParser::Parse("?", Battle()).status, MessageParser::Status::Unknown);
    EXPECT_EQ(MessageParser::Parse("", Battle()).status, MessageParser::Status::Malformed);
}

TEST(MessageProtocol, RemovalsNamingMissingEntriesChangeNothingYetAreNoFailure)
{
    // Positions count from 1, so with two withdrawals both D3 and D0 name nothing, as does i5 with
    // four reinforcements. These parse well and are only marked, whereas an arrival placed at a
    // missing position, such as r3, is refused as malformed.
    for (const std::string text : {"D3", "D0", "w9", "i5 1 1", "i-1 1 1"}) {
        const MessageParser::Result result = MessageParser::Parse(text, Battle());
        EXPECT_EQ(result.status, MessageParser::Status::Ok) << text;
        EXPECT_TRUE(result.message.missingEntry) << text;
    }
    // The last entry that exists is not marked, which fixes the upper bound at the count itself.
    EXPECT_FALSE(MessageParser::Parse("D2", Battle()).message.missingEntry);
}

TEST(MessageProtocol, NamesRunToTheLineEndAndHexesOfEngineDataAreCheckedToo)
{
    // The name keeps its inner blank but loses the carriage return, and what follows on the next
    // line is dropped.
    EXPECT_EQ(MessageParser::Parse("d0 2 Ann Lee\r\nrest", Battle()).message.text, "Ann Lee");
    // The three streams stand for a hex on the map, one in column 40 of 40, and one whose row is
    // missing.
    std::istringstream onMap(" 3 4 rest"), offMap(" 40 4"), cut(" 3");
    HexField hex;
    EXPECT_TRUE(MessageParser::ReadHex(onMap, Battle(), hex));
    EXPECT_EQ(hex, (HexField{3, 4}));
    EXPECT_FALSE(MessageParser::ReadHex(offMap, Battle(), hex));
    EXPECT_FALSE(MessageParser::ReadHex(cut, Battle(), hex));
}

TEST(MessageAuthority, TheSenderIdDecidesWhoMaySendWhat)
{
    // Player 3 commands the side to move and player 5 plays on it; the host, 1, plays the
    // other side.
    MessageAuthority::Session session;
    // The local player, 2, is not the host, so this part shows what a guest accepts. Players 2 and
    // 4 are in neither list.
    session.localId = 2;
    session.hostId = 1;
    session.gameCommanders = {3, 5};
    // One commander for each side: 1 for the host's side and 3 for the side to move. Player 5
    // plays on the moving side without commanding it.
    session.sideCommanders = {1, 3};
    session.commanderToMove = 3;
    struct Case {
        std::string text;
        std::uint32_t sender;
        // The player whose whole battle is being completed just now, or 0 when there is none.
        std::uint32_t stateSender;
        bool allowed;
    };
    // Pairs of rows differ in one thing, so that it alone decides. "h1 1 x" is taken from 1 or 5
    // while their battle is being completed, but not from 4, who neither hosts nor plays on the
    // moving side. "p" is taken from 3 but not from 5, though both may send a hex.
    const Case cases[] = {
        {"A5", 1, 0, true},
        {"A5", 3, 0, false},
        {"d1 2 Bob", 3, 0, false},
        {"t0 2 0", 4, 0, false},
        {"u1 2 Bob", 1, 0, true},
        {"y1 0", 4, 0, false},
        {"s0\nx", 3, 0, false},
        {"s0\nx", 1, 0, true},
        {"q", 3, 0, false},
        {"j3", 3, 0, true},
        {"j4", 3, 0, false},
        {"e4 0 Kai", 4, 0, false},
        {"k key", 3, 0, true},
        {"k key", 4, 0, false},
        {"g1 1 x", 3, 0, true},
        {"g1 1 x", 5, 0, true},
        {"g1 1 x", 4, 0, false},
        // Being host gives no say over the battle's course.
        {"x1 1 a 2 2 b", 1, 0, false},
        {"o1 1 x", 1, 0, false},
        {"l0", 1, 0, false},
        {"b1 1 -3", 1, 0, false},
        // Only the host's whole battle is completed by its hexes, lists and releases.
        {"h1 1 x", 1, 1, true},
        {"w1", 1, 1, true},
        {"o1 1 x", 1, 1, false},
        {"h1 1 x", 5, 5, true},
        {"h1 1 x", 4, 4, false},
        // The phase's course is the commander's.
        {"p", 3, 0, true},
        {"p", 5, 0, false},
        {"C1", 5, 0, false},
        {"z", 3, 0, true},
        {"z", 5, 0, false},
        {"p", 4, 0, false},
        {"c0 0 hi", 4, 0, true},
        {"A5", 2, 0, false},
        {"B1 1 hi", 4, 0, false},
        {"B1 1 hi", 5, 0, true},
    };
    for (const Case& c : cases) {
        const MessageParser::Result parsed = MessageParser::Parse(c.text, Battle());
        // The message must parse first, so that a refusal below can come only from the sender
        // check.
        ASSERT_EQ(parsed.status, MessageParser::Status::Ok) << c.text;
        session.stateSender = c.stateSender;
        // An empty reason means that the message is allowed.
        EXPECT_EQ(MessageAuthority::Refusal(parsed.message, c.sender, session).empty(), c.allowed)
            << c.text << " from " << c.sender;
    }
    // A caller's announcement counts only on the host, and only for the caller itself.
    session.localId = 1;
    // The same announcement from the same player was refused in the table above, where the local
    // player was a guest. Now the local player is the host, so it counts, but player 3 may still
    // not announce player 4.
    const ProtocolMessage caller = MessageParser::Parse("e4 0 Kai", Battle()).message;
    EXPECT_TRUE(MessageAuthority::Refusal(caller, 4, session).empty());
    EXPECT_FALSE(MessageAuthority::Refusal(caller, 3, session).empty());
}

} // namespace

// The message texts.
#include "MessageBuilder.h"

namespace {

// Builds each message as one string: the letter, then its fields in a fixed order that
// MessageParser reads back by position. Nothing is checked or escaped here, so values must already
// be in the ranges the parser accepts. Free text and battle data come last because they may hold
// blanks themselves, and the parser takes what remains as one field.
std::string HexText(HexField hex) { return std::to_string(hex.column) + " " + std::to_string(hex.row); }

// No blank goes between the letter and the first field: Timer(15) gives "A15".
std::string Letter(char letter, const std::string& fields) { return std::string(1, letter) + fields; }

} // namespace

std::string MessageBuilder::Timer(int minutes) { return Letter('A', std::to_string(minutes)); }
// The parser skips exactly one blank after the row, so blanks at the start of the text survive.
std::string MessageBuilder::Report(HexField hex, const std::string& text)
{
    return Letter('B', HexText(hex) + " " + text);
}
std::string MessageBuilder::Weather(int weather) { return Letter('C', std::to_string(weather)); }
std::string MessageBuilder::Withdrawal(int position) { return Letter('D', std::to_string(position)); }
std::string MessageBuilder::Melee(HexField hex) { return Letter('a', HexText(hex)); }

std::string MessageBuilder::ObjectiveValue(HexField hex, int value)
{
    return Letter('b', HexText(hex) + " " + std::to_string(value));
}

// The flags are written as 1 or 0, the only values the parser takes: a side-only text "hi" from
// the host's side gives "c1 1 hi".
std::string MessageBuilder::Chat(bool sideOnly, bool onHostSide, const std::string& text)
{
    return Letter('c', std::string(sideOnly ? "1" : "0") + " " + (onHostSide ? "1" : "0") + " " + text);
}

// The name is last because it may hold blanks. The parser ends it at the first line end and drops
// what follows.
std::string MessageBuilder::Player(int side, std::uint32_t id, const std::string& name)
{
    return Letter('d', std::to_string(side) + " " + std::to_string(id) + " " + name);
}

// Here the id comes before the side, the reverse of Player. Swapping them would make the parser
// range check the id as a side.
std::string MessageBuilder::Caller(std::uint32_t id, int side, const std::string& name)
{
    return Letter('e', std::to_string(id) + " " + std::to_string(side) + " " + name);
}

std::string MessageBuilder::Fire(const std::string& firer, HexField firerHex, const std::string& target,
                                 HexField targetHex)
{
    return Letter('f', firer + " " + HexText(firerHex) + " " + target + " " + HexText(targetHex));
}

std::string MessageBuilder::Hex(HexField hex, const std::string& state)
{
    return Letter('g', HexText(hex) + " " + state);
}

// Same layout as Hex; the letter alone tells them apart, and MessageAuthority lets 'h', but not
// 'g', complete a state the host has given.
std::string MessageBuilder::HexRefresh(HexField hex, const std::string& state)
{
    return Letter('h', HexText(hex) + " " + state);
}

// Carries the position and the hex, while ArrivalPlaced sends a position only.
std::string MessageBuilder::Arrival(int position, HexField hex)
{
    return Letter('i', std::to_string(position) + " " + HexText(hex));
}

std::string MessageBuilder::PlayerReady(std::uint32_t id) { return Letter('j', std::to_string(id)); }
std::string MessageBuilder::Key(const std::string& key) { return Letter('k', key); }
std::string MessageBuilder::LeaderCasualties(const std::string& list) { return Letter('l', list); }
std::string MessageBuilder::ReportText(const std::string& text) { return Letter('m', text); }

std::string MessageBuilder::CommandReport(int side, const std::string& text)
{
    return Letter('n', std::to_string(side) + " " + text);
}

std::string MessageBuilder::UnitChange(HexField hex, const std::string& state)
{
    return Letter('o', HexText(hex) + " " + state);
}

// Letters without fields stand alone; the parser refuses even a trailing blank after them.
std::string MessageBuilder::PhaseAdvance() { return "p"; }
std::string MessageBuilder::SideSwap() { return "q"; }
std::string MessageBuilder::ArrivalPlaced(int position) { return Letter('r', std::to_string(position)); }

// A line end, not a blank, separates the side from the battle, and the parser insists on it. The
// battle itself may span many lines.
std::string MessageBuilder::FullState(int side, const std::string& battle)
{
    return Letter('s', std::to_string(side) + "\n" + battle);
}

// The count lets the parser notice a list that was cut short or has extra entries. Two paths for
// player 7 on side 0 give "t0 7 2", then each path on its own line.
std::string MessageBuilder::Assignments(int side, std::uint32_t id, const std::vector<std::string>& paths)
{
    std::string text =
        Letter('t', std::to_string(side) + " " + std::to_string(id) + " " + std::to_string(paths.size()));
    // A path must be non-empty and free of white space, since the parser splits the list at blanks
    // as well as at line ends.
    for (const std::string& path : paths)
        text += "\n" + path;
    return text;
}

std::string MessageBuilder::SideChange(int side, std::uint32_t id, const std::string& name)
{
    return Letter('u', std::to_string(side) + " " + std::to_string(id) + " " + name);
}

std::string MessageBuilder::AmmoAndLosses(const std::string& list) { return Letter('v', list); }
std::string MessageBuilder::Release(int position) { return Letter('w', std::to_string(position)); }

// The two states are joined by blanks without a length, so the parser checks the first hex and
// passes the rest on unsplit.
std::string MessageBuilder::Move(HexField from, const std::string& fromState, HexField to, const std::string& toState)
{
    return Letter('x', HexText(from) + " " + fromState + " " + HexText(to) + " " + toState);
}

// The position comes first, although the parser can check it only once it knows the side.
std::string MessageBuilder::Commander(int position, int side)
{
    return Letter('y', std::to_string(position) + " " + std::to_string(side));
}

std::string MessageBuilder::TurnExpired() { return "z"; }

std::string MessageBuilder::ResyncRequest() { return "R"; }

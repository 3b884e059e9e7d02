// The checked reading of the protocol's messages.
#include "MessageParser.h"

#include <initializer_list>
#include <istream>
#include <limits>

namespace {

// Reads a received text from left to right into the fields of a ProtocolMessage. Parse checks the
// letter and hands the rest to a Reader, whose switch picks the field readers for that letter;
// these pull values from one shared Fields cursor and append them to the message. Within Reader an
// empty string means success, and the first error is the one reported. Fields read before an error
// stay in the message, so the status must be looked at first. ReadHex stands apart and takes its
// hex from a stream.
bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// A cursor over the fields; numbers skip white space before them, as a stream read does.
class Fields {
public:
    explicit Fields(std::string_view text) : _text(text) {}

    // Accepts an optional '-' and decimal digits, no '+'. On failure value is untouched, but the
    // cursor stays where reading stopped.
    bool Integer(long long& value)
    {
        SkipBlanks();
        // Reset on each call, so that Glued speaks of the latest number and not of an earlier one.
        _glued = false;
        bool negative = false;
        if (_at < _text.size() && _text[_at] == '-') {
            negative = true;
            ++_at;
        }
        const std::size_t start = _at;
        unsigned long long magnitude = 0;
        while (_at < _text.size() && _text[_at] >= '0' && _text[_at] <= '9') {
            // At most 18 digits, leading zeros included: the largest result, 999999999999999999,
            // fits a long long, so neither the sum nor the negation can overflow. A 19th digit
            // fails.
            if (_at - start >= 18)
                return false;
            magnitude = magnitude * 10 + static_cast<unsigned>(_text[_at] - '0');
            ++_at;
        }
        // No digit at all: an empty field, a lone '-' or a letter. Glued stays false, so this is
        // reported as missing.
        if (_at == start)
            return false;
        // "3X" is no number: a number ends at a blank or at the end of the message.
        _glued = _at < _text.size() && !IsBlank(_text[_at]);
        if (_glued)
            return false;
        value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
        return true;
    }
    // The last number read ran on into other characters.
    bool Glued() const { return _glued; }
    // The range is tested on the wide value before the cast, so 3000000000 is refused instead of
    // wrapping.
    bool Int(int& value, long long low = std::numeric_limits<int>::min(),
             long long high = std::numeric_limits<int>::max())
    {
        long long number = 0;
        if (!Integer(number) || number < low || number > high)
            return false;
        value = static_cast<int>(number);
        return true;
    }
    // Zero is refused because it stands for no player in the session's ids.
    bool PlayerId(std::uint32_t& id)
    {
        long long number = 0;
        if (!Integer(number) || number <= 0 || number > std::numeric_limits<std::uint32_t>::max())
            return false;
        id = static_cast<std::uint32_t>(number);
        return true;
    }
    // The row isn't read if the column fails, so Glued describes the number that failed.
    bool Hex(HexField& hex) { return Int(hex.column) && Int(hex.row); }
    // The one blank between the numbers and a text.
    void SkipOne()
    {
        if (_at < _text.size())
            ++_at;
    }
    std::string Rest()
    {
        std::string rest(_text.substr(_at));
        _at = _text.size();
        return rest;
    }
    // Returns the text up to the first line end, without a '\r' before it, and moves the cursor to
    // the end of the message: later lines are dropped.
    std::string Line()
    {
        // With no line end, find gives npos and the minimum turns that into the end of the text.
        const std::size_t end = std::min(_text.find('\n', _at), _text.size());
        std::string line(_text.substr(_at, end - _at));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        _at = _text.size();
        return line;
    }
    // An empty word means that the text ran out.
    bool Word(std::string& word)
    {
        SkipBlanks();
        const std::size_t start = _at;
        while (_at < _text.size() && !IsBlank(_text[_at]))
            ++_at;
        word = std::string(_text.substr(start, _at - start));
        return !word.empty();
    }
    // The battle after the sender's side: everything after the line end that ends its line,
    // which may hold blanks before it but nothing else.
    bool AfterLineEnd(std::string& rest)
    {
        // The line end counts as a blank too, so it is excluded by name; otherwise the loop would
        // run past it into the battle. A '\r' before it is skipped.
        while (_at < _text.size() && _text[_at] != '\n' && IsBlank(_text[_at]))
            ++_at;
        if (_at == _text.size() || _text[_at] != '\n')
            return false;
        ++_at;
        rest = Rest();
        return true;
    }
    bool OnlyBlanksLeft()
    {
        SkipBlanks();
        return _at == _text.size();
    }
    // Stricter than OnlyBlanksLeft: a trailing blank counts as something left, so "A15 " is
    // refused.
    bool AtEnd() const { return _at == _text.size(); }

private:
    void SkipBlanks()
    {
        while (_at < _text.size() && IsBlank(_text[_at]))
            ++_at;
    }

    // A view, not a copy: the received text must outlive the cursor.
    std::string_view _text;
    std::size_t _at = 0;
    bool _glued = false;
};

// Reads one message, once, since the cursor only moves forward. It keeps references to the limits
// and the message, which must outlive it.
class Reader {
public:
    Reader(std::string_view fields, const MessageLimits& limits, ProtocolMessage& message)
        : _in(fields), _limits(limits), _m(message)
    {
    }

    // Empty when the fields are sound, else what is wrong.
    std::string Read(char letter)
    {
        switch (letter) {
        case 'A': return Ended(Number(0, MessageParser::MaxTimerMinutes, "timer minutes"));
        case 'B': return HexThen(&Reader::Text);
        case 'C': return Ended(Number(0, _limits.weatherCount, "weather")); // 1-based; 0 is the default
        case 'D': return Ended(Position(_limits.withdrawalCount));
        case 'a': return Ended(HexOnMap());
        case 'b':
            return Ended(First({HexOnMap(), Number(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                                   "objective value")}));
        case 'c': return First({Number(0, 1, "side-only flag"), Number(0, 1, "host-side flag"), TextToEnd()});
        // Parameters of one kind share a vector, so their order there is the order on the wire:
        // numbers[0] is the side-only flag and numbers[1] the host-side flag.
        case 'd':
        case 'u': return First({Side(), Id(), NameToEnd()});
        case 'e': return First({Id(), Side(), NameToEnd()});
        case 'f':
        case 'l':
        case 'v': return Payload();
        case 'g':
        case 'h':
        case 'o':
        case 'x': return HexThen(&Reader::Payload);
        case 'i': return Ended(First({Position(_limits.reinforcementCount), HexOnMap()}));
        case 'j': return Ended(Id());
        case 'k':
        case 'm': return Text();
        case 'n': return First({Side(), TextToEnd()});
        case 'R':
        case 'p':
        case 'q':
        case 'z': return _in.AtEnd() ? "" : "unexpected fields";
        case 'r': return Ended(Number(1, _limits.arrivalCount, "arrival position"));
        // The side is read first by the braced order, which leaves the cursor where AfterLineEnd
        // expects it.
        case 's': return First({Side(), _in.AfterLineEnd(_m.payload) ? "" : "no battle after the side"});
        case 't': return First({Side(), Id(), Paths()});
        case 'w': return Ended(Position(_limits.releaseCount));
        case 'y': return Ended(Commander());
        default: return "unknown letter";
        }
    }

private:
    // The first error of fields read in order (a braced list is evaluated left to right).
    static std::string First(std::initializer_list<std::string> errors)
    {
        // All the reads have already run when this looks at them, even those after a failed one.
        // In "d5 7 Bob" the side is out of range, yet player is still set to 7.
        for (const std::string& error : errors)
            if (!error.empty())
                return error;
        return "";
    }
    // The fields of a letter that ends with a number: nothing may follow them.
    std::string Ended(const std::string& error) const
    {
        if (!error.empty())
            return error;
        return _in.AtEnd() ? "" : "unexpected bytes after the fields";
    }
    // Why a number could not be read.
    std::string Missing(const char* what) const
    {
        return _in.Glued() ? std::string(what) + " runs on into other characters" : std::string("missing ") + what;
    }
    // The value is stored only if it is in range; an error leaves numbers as it was.
    std::string Number(long long low, long long high, const char* what)
    {
        long long value = 0;
        if (!_in.Integer(value))
            return Missing(what);
        if (value < low || value > high)
            return std::string(what) + " out of range";
        _m.numbers.push_back(value);
        return "";
    }
    std::string Side() { return Number(0, 1, "side"); }
    // A position outside 1 to count is no error here: it is stored and missingEntry is set, so the
    // message still parses as Ok. With a count of 5, "w7" gives the number 7 and the flag.
    std::string Position(int count)
    {
        long long value = 0;
        if (!_in.Integer(value))
            return Missing("position");
        _m.numbers.push_back(value);
        // Once set, the flag stays set for the message.
        _m.missingEntry = _m.missingEntry || value < 1 || value > count;
        return "";
    }
    std::string Id() { return _in.PlayerId(_m.player) ? "" : "missing or invalid player id"; }
    std::string HexOnMap()
    {
        HexField hex;
        if (!_in.Hex(hex))
            return Missing("hex");
        if (!_limits.IsOnMap(hex))
            return "hex off the map";
        _m.hexes.push_back(hex);
        return "";
    }
    // Takes a member function so that letters starting with a hex share its check. Only one blank
    // is skipped, so further blanks belong to what follows.
    std::string HexThen(std::string (Reader::*rest)())
    {
        const std::string error = HexOnMap();
        if (!error.empty())
            return error;
        _in.SkipOne();
        return (this->*rest)();
    }
    std::string TextToEnd()
    {
        _in.SkipOne();
        return Text();
    }
    std::string Text()
    {
        _m.text = _in.Rest();
        return "";
    }
    std::string NameToEnd()
    {
        _in.SkipOne();
        _m.text = _in.Line();
        return "";
    }
    std::string Payload()
    {
        _m.payload = _in.Rest();
        return "";
    }
    std::string Paths()
    {
        long long count = 0;
        // The count is bounded before the loop, so a huge number can't drive it.
        if (!_in.Integer(count) || count < 0 || count > MessageParser::MaxAssignedPaths)
            return "missing or invalid path count";
        _m.numbers.push_back(count);
        for (long long i = 0; i < count; ++i) {
            std::string path;
            if (!_in.Word(path))
                return "fewer paths than counted";
            _m.paths.push_back(std::move(path));
        }
        // Blanks and line ends may trail the list; another word means the count was wrong.
        return _in.OnlyBlanksLeft() ? "" : "more paths than counted";
    }
    // The upper bound of the position depends on the side, which comes after it, so the position
    // is held back until the side is read.
    std::string Commander()
    {
        long long position = 0;
        if (!_in.Integer(position))
            return Missing("position");
        const std::string side = Side();
        if (!side.empty())
            return side;
        // Side has just appended a value of 0 or 1, so back() is that side and a valid index.
        const int count = _limits.playerCounts[static_cast<std::size_t>(_m.numbers.back())];
        if (position < 1 || position > count)
            return "player position out of range";
        // Put in front to restore the order of the wire: "y3 1" gives the numbers 3 and 1.
        _m.numbers.insert(_m.numbers.begin(), position);
        return "";
    }

    Fields _in;
    const MessageLimits& _limits;
    ProtocolMessage& _m;
};

// This set must match the cases of Reader::Read. A letter listed here without a case there would
// come out as malformed instead of unknown, and MessageGate ignores unknown letters but refuses
// malformed ones.
bool IsLetter(char letter)
{
    static const std::string letters = "ABCDRabcdefghijklmnopqrstuvwxyz";
    return letter != 0 && letters.find(letter) != std::string::npos;
}

} // namespace

MessageParser::Result MessageParser::Parse(std::string_view text, const MessageLimits& limits)
{
    Result result;
    // Must come first, since front() needs at least one character.
    if (text.empty()) {
        result.error = "empty message";
        return result;
    }
    // Set before the letter is checked, so that a caller can see it even when the message can't be
    // read.
    result.message.letter = text.front();
    if (!IsLetter(text.front())) {
        result.status = Status::Unknown;
        result.error = "unknown message letter";
        return result;
    }
    result.error = Reader(text.substr(1), limits, result.message).Read(text.front());
    result.status = result.error.empty() ? Status::Ok : Status::Malformed;
    // The letter is put in front of the reason, as in "message 'A': timer minutes out of range".
    if (!result.error.empty())
        result.error = std::string("message '") + text.front() + "': " + result.error;
    return result;
}

// Columns run from 0 to mapColumns - 1 and rows from 0 to mapRows - 1. hex is written only on
// success, but the stream has moved on either way.
bool MessageParser::ReadHex(std::istream& in, const MessageLimits& limits, HexField& hex)
{
    long long column = 0, row = 0;
    // Reading wide values lets the limits be tested before the casts. A number too large even for
    // these makes the extraction fail and is refused as well.
    if (!(in >> column >> row) || column < 0 || row < 0 || column >= limits.mapColumns || row >= limits.mapRows)
        return false;
    hex = {static_cast<int>(column), static_cast<int>(row)};
    return true;
}

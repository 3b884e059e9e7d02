// Keying, stepping and the character transform of the rotor scrambler, and the global
// scrambler of map files.
#include "RotorScrambler.h"

#include "RandomSC.h"

#include <algorithm>
#include <cstdint>

RotorScrambler _mapScrambler(2);

int SignedByteSum(const char* text)
{
    std::uint32_t sum = 0;
    for (const char* c = text; c && *c; ++c)
        sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*c)));
    return static_cast<int>(sum);
}

namespace {

bool IsPrintable(unsigned char c) { return c >= Rotor::FirstChar && c < Rotor::FirstChar + Rotor::CharCount; }

} // namespace

RotorScrambler::RotorScrambler(int count) : _rotors(static_cast<std::size_t>(std::max(count, 1))) { BuildMaps(); }

void RotorScrambler::Key(Random& generator)
{
    for (Rotor& rotor : _rotors)
        rotor.Key(generator);
    _reflector.KeyReflector(generator);
    BuildMaps();
    _keyedSeed.reset();
}

// A rotor at position p maps place c as it maps place c + p at the blank, shifted back by
// p: every row of its tables is its first row turned, with no position arithmetic per entry.
void RotorScrambler::BuildMaps()
{
    _maps.resize(_rotors.size());
    for (std::size_t r = 0; r < _rotors.size(); ++r) {
        Rotor atBlank = _rotors[r];
        atBlank.TurnTo(Rotor::FirstChar);
        CharMap forward{};
        CharMap backward{};
        for (int c = 0; c < Rotor::CharCount; ++c) {
            const auto printable = static_cast<unsigned char>(Rotor::FirstChar + c);
            forward[c] = static_cast<unsigned char>(atBlank.Forward(printable) - Rotor::FirstChar);
            backward[c] = static_cast<unsigned char>(atBlank.Backward(printable) - Rotor::FirstChar);
        }
        for (int p = 0; p < Rotor::CharCount; ++p) {
            TurnRow(forward, p, _maps[r].forward[p]);
            TurnRow(backward, p, _maps[r].backward[p]);
        }
    }
    for (int c = 0; c < Rotor::CharCount; ++c)
        _reflectorMap[c] = static_cast<unsigned char>(
            _reflector.Forward(static_cast<unsigned char>(Rotor::FirstChar + c)) - Rotor::FirstChar);
    const RotorMaps& last = _maps.back();
    for (int p = 0; p < Rotor::CharCount; ++p)
        for (int c = 0; c < Rotor::CharCount; ++c)
            _turnMaps[p][c] = last.backward[p][_reflectorMap[last.forward[p][c]]];
    _prepared.clear();
    _middleAt.fill(-1);
}

const RotorScrambler::PreparedValues& RotorScrambler::Prepare(const CharValues& values)
{
    for (const PreparedValues& made : _prepared)
        if (made.values == values)
            return made;
    // The few tables of one file type; a scrambler that meets more makes them again.
    constexpr std::size_t Kept = 4;
    if (_prepared.size() == Kept)
        _prepared.pop_front();
    PreparedValues& made = _prepared.emplace_back();
    made.values = values;
    if (std::any_of(values.begin(), values.end(), [](std::int16_t value) { return value >= Refused; }))
        return made;
    made.rows.resize(Rotor::CharCount);
    for (int p = 0; p < Rotor::CharCount; ++p) {
        for (int c = 0; c < Rotor::CharCount; ++c) {
            const std::int16_t value = values[_maps[0].backward[p][c] + Rotor::FirstChar];
            made.rows[p][c] = value < 0 ? Refused : static_cast<std::uint8_t>(value);
        }
    }
    return made;
}

void RotorScrambler::TurnRow(const CharMap& atBlank, int position, CharMap& row)
{
    const auto shifted = [position](int place) {
        const int back = place - position;
        return static_cast<unsigned char>(back < 0 ? back + Rotor::CharCount : back);
    };
    const int split = Rotor::CharCount - position;
    for (int c = 0; c < split; ++c)
        row[c] = shifted(atBlank[c + position]);
    for (int c = split; c < Rotor::CharCount; ++c)
        row[c] = shifted(atBlank[c - split]);
}

void RotorScrambler::KeyFromSeed(int seed)
{
    if (_keyedSeed == seed) {
        _rotors = _keyedRotors;
        return;
    }
    RandomSC generator(seed);
    Key(generator);
    _keyedSeed = seed;
    _keyedRotors = _rotors;
}

void RotorScrambler::KeyFromText(const char* text) { KeyFromSeed(SignedByteSum(text)); }

void RotorScrambler::Step()
{
    _rotors[0].Step();
    for (std::size_t j = 0; _rotors[j].IsAtTurnover() && j + 1 < _rotors.size(); ++j)
        _rotors[j + 1].Step();
}

unsigned char RotorScrambler::Transform(unsigned char c) const
{
    for (const Rotor& rotor : _rotors)
        c = rotor.Forward(c);
    c = _reflector.Forward(c);
    for (auto rotor = _rotors.rbegin(); rotor != _rotors.rend(); ++rotor)
        c = rotor->Backward(c);
    return c;
}

unsigned char RotorScrambler::TransformPrintable(unsigned char c) const
{
    // A printable character stays printable at every stage of the machine.
    int at = c - Rotor::FirstChar;
    for (std::size_t r = 0; r < _rotors.size(); ++r)
        at = _maps[r].forward[_rotors[r].Position() - Rotor::FirstChar][at];
    at = _reflectorMap[at];
    for (std::size_t r = _rotors.size(); r-- > 0;)
        at = _maps[r].backward[_rotors[r].Position() - Rotor::FirstChar][at];
    return static_cast<unsigned char>(at + Rotor::FirstChar);
}

char RotorScrambler::Scramble(char c)
{
    Step();
    const auto byte = static_cast<unsigned char>(c);
    return static_cast<char>(IsPrintable(byte) ? TransformPrintable(byte) : Transform(byte));
}

// The characters of a run in which only rotor 0 turns: character k meets rotor 0 in rows
// forward[k] and backward[k] and the rest of the machine in inner (with no inner, forward[k]
// is the whole machine). The count passed before the first character that is not printable
// or that the sink stops at. The sink is worked on as a local copy, so that its stores, which
// may alias anything, do not make its own state load anew for every character.
template <typename Sink>
std::size_t RotorScrambler::PassRun(const unsigned char* text, std::size_t run, const CharMap* forward,
                                    const unsigned char* inner, const CharMap* backward, Sink& sink)
{
    Sink local = sink;
    std::size_t k = 0;
    for (; k < run; ++k) {
        const unsigned place = text[k] - unsigned{Rotor::FirstChar};
        if (place >= unsigned{Rotor::CharCount})
            break;
        unsigned out = forward[k][place];
        if (inner)
            out = backward[k][inner[out]];
        if (!local.Printable(static_cast<int>(out)))
            break;
    }
    sink = local;
    return k;
}

// The rotors' positions are kept as places in locals while a text passes, and handed back
// to the rotors where the slow path needs them and at the end. The tables are reached through
// local pointers: a store into the text may alias anything, and would otherwise make every
// character load the tables' addresses anew. The sink takes each character in turn:
// Printable(place) the place that a printable one comes out at, Other(byte) any other byte,
// with the rotors stepped for it; either answers false to stop before the character, which
// leaves the rotors as after the characters before it.
template <std::size_t Count, typename Sink>
std::size_t RotorScrambler::PassWithMaps(const char* text, std::size_t size, Sink sink)
{
    constexpr int Last = Rotor::CharCount - 1;
    std::array<int, Count> at{};
    std::array<int, Count> turnover{};
    std::array<const RotorMaps*, Count> maps{};
    for (std::size_t r = 0; r < Count; ++r) {
        at[r] = _rotors[r].Position() - Rotor::FirstChar;
        turnover[r] = _rotors[r].Turnover() - Rotor::FirstChar;
        maps[r] = &_maps[r];
    }
    const CharMap* const turnMaps = _turnMaps.data();
    const auto handBack = [&] {
        for (std::size_t r = 0; r < Count; ++r)
            _rotors[r].TurnTo(at[r] + Rotor::FirstChar);
    };
    // A byte that is not printable, the rotors stepped for it; false when the sink stops
    // before it, with the rotors handed back as they stood before it.
    const auto other = [&](unsigned char byte, const std::array<int, Count>& before) {
        handBack();
        if (sink.Other(byte))
            return true;
        at = before;
        handBack();
        return false;
    };
    // The way of a printable character's place through rotors 1.. and back, with those
    // rotors where they stand.
    const auto middle = [&](int place) {
        for (std::size_t r = 1; r + 1 < Count; ++r)
            place = maps[r]->forward[static_cast<std::size_t>(at[r])][static_cast<std::size_t>(place)];
        place = turnMaps[at[Count - 1]][static_cast<std::size_t>(place)];
        for (std::size_t r = Count - 1; r-- > 1;)
            place = maps[r]->backward[static_cast<std::size_t>(at[r])][static_cast<std::size_t>(place)];
        return place;
    };
    const auto passOne = [&](std::size_t i) {
        const std::array<int, Count> before = at;
        at[0] = at[0] == Last ? 0 : at[0] + 1;
        for (std::size_t j = 0; j + 1 < Count && at[j] == turnover[j]; ++j)
            at[j + 1] = at[j + 1] == Last ? 0 : at[j + 1] + 1;
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!IsPrintable(byte))
            return other(byte, before);
        int place = byte - Rotor::FirstChar;
        if constexpr (Count == 1) {
            place = turnMaps[at[0]][static_cast<std::size_t>(place)];
        } else {
            place = maps[0]->forward[static_cast<std::size_t>(at[0])][static_cast<std::size_t>(place)];
            place = middle(place);
            place = maps[0]->backward[static_cast<std::size_t>(at[0])][static_cast<std::size_t>(place)];
        }
        if (sink.Printable(place))
            return true;
        at = before;
        handBack();
        return false;
    };
    // Between its wrap and its turnover rotor 0 turns alone: the characters of such a run
    // meet the other rotors at the same positions, composed once into one row.
    std::size_t i = 0;
    while (i < size) {
        const int toWrap = Last - at[0];
        const int toTurnover = Count > 1 ? (turnover[0] - at[0] - 1 + Rotor::CharCount) % Rotor::CharCount : toWrap;
        const std::size_t run = std::min<std::size_t>(size - i, static_cast<std::size_t>(std::min(toWrap, toTurnover)));
        if (run == 0) {
            if (!passOne(i))
                return i;
            ++i;
            continue;
        }
        const unsigned char* inner = nullptr;
        if constexpr (Count == 2) {
            inner = turnMaps[at[1]].data();
        } else if constexpr (Count > 2) {
            static_assert(Count <= MiddleRotors + 1);
            if (!std::equal(at.begin() + 1, at.end(), _middleAt.begin())) {
                for (int c = 0; c < Rotor::CharCount; ++c)
                    _middleRow[static_cast<std::size_t>(c)] = static_cast<unsigned char>(middle(c));
                std::copy(at.begin() + 1, at.end(), _middleAt.begin());
            }
            inner = _middleRow.data();
        }
        const int first = at[0] + 1;
        const unsigned char* const bytes = reinterpret_cast<const unsigned char*>(text) + i;
        std::size_t k = 0;
        for (;;) {
            if constexpr (Count == 1)
                k += PassRun(bytes + k, run - k, turnMaps + first + k, nullptr, nullptr, sink);
            else if constexpr (Count == 2 && Sink::TakesRuns)
                k += sink.Run(bytes + k, run - k, maps[0]->forward.data() + first + k, turnMaps[at[1]],
                              static_cast<std::size_t>(first) + k);
            else
                k += PassRun(bytes + k, run - k, maps[0]->forward.data() + first + k, inner,
                             maps[0]->backward.data() + first + k, sink);
            if (k == run)
                break;
            const int p = first + static_cast<int>(k);
            std::array<int, Count> before = at;
            before[0] = p - 1;
            if (IsPrintable(bytes[k])) {
                at = before;
                handBack();
                return i + k;
            }
            at[0] = p;
            if (!other(bytes[k], before))
                return i + k;
            ++k;
        }
        at[0] = first + static_cast<int>(run) - 1;
        i += run;
    }
    handBack();
    return size;
}

namespace {

// The scrambled characters written over the text.
class InPlaceSink {
public:
    static constexpr bool TakesRuns = false;
    InPlaceSink(const RotorScrambler& scrambler, char* text) : _scrambler(&scrambler), _at(text) {}
    bool Printable(int place)
    {
        *_at++ = static_cast<char>(place + Rotor::FirstChar);
        return true;
    }
    bool Other(unsigned char byte)
    {
        *_at++ = static_cast<char>(_scrambler->Transform(byte));
        return true;
    }

private:
    const RotorScrambler* _scrambler;
    char* _at;
};

// The value that a table gives each scrambled character, stored stride apart; a character
// the table refuses (a negative value) or one that is not printable stops the pass.
class TableSink {
public:
    static constexpr bool TakesRuns = false;
    TableSink(const RotorScrambler::CharValues& values, std::uint8_t* out, std::size_t stride)
        : _values(values.data() + Rotor::FirstChar), _out(out), _stride(stride)
    {
    }
    bool Printable(int place)
    {
        const std::int16_t value = _values[place];
        if (value < 0)
            return false;
        *_out = static_cast<std::uint8_t>(value);
        _out += _stride;
        return true;
    }
    bool Other(unsigned char) { return false; }

protected:
    const std::int16_t* _values;
    std::uint8_t* _out;
    std::size_t _stride;
};

// TableSink for two rotors, which also takes whole runs: a printable byte's value is three
// lookups in a row, the last of them in rotor 0's backward rows composed with the values.
class RunValueSink : public TableSink {
public:
    static constexpr bool TakesRuns = true;
    RunValueSink(const RotorScrambler::CharValues& values, const std::vector<RotorScrambler::ValueRow>& rows,
                 std::uint8_t* out, std::size_t stride)
        : TableSink(values, out, stride), _rows(rows.data())
    {
    }
    // The run's bytes from rotor 0's position first (forward starting at its row); the count
    // taken before the first that is not printable or that the table refuses. The values go
    // through a local pointer, which their stores cannot alias.
    std::size_t Run(const unsigned char* text, std::size_t run, const RotorScrambler::CharMap* forward,
                    const RotorScrambler::CharMap& inner, std::size_t first)
    {
        const RotorScrambler::ValueRow* const rows = _rows + first;
        const std::size_t stride = _stride;
        std::uint8_t* at = _out;
        std::size_t k = 0;
        // The bytes of a block are all looked up before any is tested, so that one test serves
        // the block; a block that holds a byte that is not printable or that the table refuses
        // is taken again one byte at a time below, up to that byte.
        constexpr std::size_t Block = 4;
        for (; k + Block <= run; k += Block) {
            std::array<std::uint8_t, Block> values{};
            bool stop = false;
            for (std::size_t j = 0; j < Block; ++j) {
                const unsigned place = text[k + j] - unsigned{Rotor::FirstChar};
                const bool printable = place < unsigned{Rotor::CharCount};
                // A byte that is not printable looks up the first place: the lookup stays in the row.
                values[j] = rows[k + j][inner[forward[k + j][printable ? place : 0]]];
                stop |= !printable || values[j] == RotorScrambler::Refused;
            }
            if (stop)
                break;
            for (const std::uint8_t value : values) {
                *at = value;
                at += stride;
            }
        }
        for (; k < run; ++k) {
            const unsigned place = text[k] - unsigned{Rotor::FirstChar};
            if (place >= unsigned{Rotor::CharCount})
                break;
            const std::uint8_t value = rows[k][inner[forward[k][place]]];
            if (value == RotorScrambler::Refused)
                break;
            *at = value;
            at += stride;
        }
        _out = at;
        return k;
    }

private:
    const RotorScrambler::ValueRow* _rows;
};

} // namespace

void RotorScrambler::ScrambleInPlace(char* text, std::size_t size)
{
    const InPlaceSink sink(*this, text);
    switch (_rotors.size()) {
    case 1: PassWithMaps<1>(text, size, sink); return;
    case 2: PassWithMaps<2>(text, size, sink); return;
    case 3: PassWithMaps<3>(text, size, sink); return;
    default:
        for (std::size_t i = 0; i < size; ++i)
            text[i] = Scramble(text[i]);
    }
}

std::size_t RotorScrambler::ScrambleIntoValues(const char* text, std::size_t size, const CharValues& values,
                                               std::uint8_t* out, std::size_t stride)
{
    return ScrambleIntoValues(text, size, Prepare(values), out, stride);
}

std::size_t RotorScrambler::ScrambleIntoValues(const char* text, std::size_t size, const PreparedValues& prepared,
                                               std::uint8_t* out, std::size_t stride)
{
    const CharValues& values = prepared.values;
    const TableSink sink(values, out, stride);
    switch (_rotors.size()) {
    case 1: return PassWithMaps<1>(text, size, sink);
    case 2:
        if (prepared.rows.empty())
            return PassWithMaps<2>(text, size, sink);
        return PassWithMaps<2>(text, size, RunValueSink(values, prepared.rows, out, stride));
    case 3: return PassWithMaps<3>(text, size, sink);
    default: break;
    }
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::vector<Rotor> before = _rotors;
        const char scrambled = Scramble(text[i]);
        if (!IsPrintable(byte) || values[static_cast<unsigned char>(scrambled)] < 0) {
            _rotors = before;
            return i;
        }
        out[i * stride] = static_cast<std::uint8_t>(values[static_cast<unsigned char>(scrambled)]);
    }
    return size;
}

std::string RotorScrambler::ScrambleText(const std::string& text)
{
    std::string output = text;
    ScrambleInPlace(output.data(), output.size());
    return output;
}

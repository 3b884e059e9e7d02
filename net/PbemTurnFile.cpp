// Writing and reading the turn file line by line, with one scrambler whose position runs on
// over every scrambled line in file order, so that writer and reader walk the same lines.
#include "PbemTurnFile.h"

#include "PbemSideKey.h"
#include "RotorScrambler.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <span>

namespace {

// Any fixed text: it only disguises the lines; the keys and the signature protect them.
constexpr const char* ScramblerKey = "Vellmoor turn file of the Kelvane river";
constexpr int ScramblerRotors = 3;
constexpr std::size_t SealLineLength = 64;

std::unique_ptr<RotorScrambler> ScramblerFor(PbemHeader header)
{
    if (header == PbemHeader::Plain)
        return nullptr;
    // Keyed once: every file starts from the same keyed machine, a copy of this one.
    static const RotorScrambler keyed = [] {
        RotorScrambler scrambler(ScramblerRotors);
        scrambler.KeyFromText(ScramblerKey);
        return scrambler;
    }();
    return std::make_unique<RotorScrambler>(keyed);
}

bool IsPrintable(char c) { return c >= 0x20 && c < 0x7F; }

// The rotors map printable characters among themselves only; any other byte (a name in
// UTF-8) passes unchanged and does not move the key position, so every line comes back.
std::string Pass(RotorScrambler* scrambler, std::string_view line)
{
    std::string text(line);
    if (!scrambler)
        return text;
    if (std::all_of(text.begin(), text.end(), IsPrintable)) {
        scrambler->ScrambleInPlace(text.data(), text.size());
        return text;
    }
    for (char& c : text)
        if (IsPrintable(c))
            c = scrambler->Scramble(c);
    return text;
}

std::string_view HeaderText(PbemHeader header)
{
    switch (header) {
    case PbemHeader::Plain: return PbemTurnFile::PlainHeader;
    case PbemHeader::Sealed: return PbemTurnFile::SealedHeader;
    case PbemHeader::SealedNoSave: return PbemTurnFile::NoSaveHeader;
    }
    return PbemTurnFile::PlainHeader;
}

std::optional<PbemHeader> HeaderOf(std::string_view line)
{
    for (const PbemHeader header : {PbemHeader::Plain, PbemHeader::Sealed, PbemHeader::SealedNoSave})
        if (line == HeaderText(header))
            return header;
    return std::nullopt;
}

std::string InfoLine(const PbemInfo& info)
{
    return std::to_string(info.replay) + " " + std::to_string(info.receivingSide) + " " +
           std::to_string(info.otherBid) + " " + std::to_string(info.ownBid);
}

std::optional<PbemInfo> ParseInfo(std::string_view line)
{
    std::array<int, 4> values{};
    const char* at = line.data();
    const char* end = line.data() + line.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0 && (at == end || *at++ != ' '))
            return std::nullopt;
        const auto [next, error] = std::from_chars(at, end, values[i]);
        if (error != std::errc())
            return std::nullopt;
        at = next;
    }
    const auto isSide = [](int value) { return value == 0 || value == 1; };
    const auto isBid = [](int value) { return value >= -1 && value <= 4; };
    if (at != end || !isSide(values[0]) || !isSide(values[1]) || !isBid(values[2]) || !isBid(values[3]))
        return std::nullopt;
    return PbemInfo{values[0], values[1], values[2], values[3]};
}

std::vector<std::string> Chunks(const std::string& text)
{
    std::vector<std::string> chunks;
    for (std::size_t at = 0; at < text.size(); at += SealLineLength)
        chunks.push_back(text.substr(at, SealLineLength));
    return chunks;
}

bool IsMarker(std::string_view line)
{
    return HeaderOf(line) || line == PbemTurnFile::Middle || line == PbemTurnFile::Trailer;
}

// A line the file can carry: no line end in it, not too long, not taken for a marker.
bool IsCarried(const std::string& line)
{
    return line.size() <= PbemTurnFile::MaxLineLength && line.find('\r') == std::string::npos &&
           line.find('\n') == std::string::npos && !IsMarker(line);
}

// The lines, each followed by a line end.
std::string Joined(std::span<const std::string> lines)
{
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 1;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

std::optional<PbemTurn> Refuse(std::string& error, const char* why)
{
    error = why;
    return std::nullopt;
}

} // namespace

PbemInfo PbemInfo::DuringTurn(int writerSide, int opponentBid, int ownBid)
{
    return {0, writerSide, opponentBid, ownBid};
}

PbemInfo PbemInfo::AfterHandOver(int writerSide, int ownBid) { return {1, 1 - writerSide, ownBid, -1}; }

std::optional<std::string> PbemTurnFile::Write(const PbemTurn& turn, const std::string& writerKey, std::string& error)
{
    for (const auto* lines : {&turn.stateLines, &turn.logLines})
        for (const std::string& line : *lines)
            if (!IsCarried(line)) {
                error = "A line of the turn is too long or looks like a marker of the turn file";
                return std::nullopt;
            }
    const int writer = turn.info.WriterSide();
    const auto scrambler = ScramblerFor(turn.header);
    std::vector<std::string> lines{std::string(HeaderText(turn.header))};
    const auto scrambled = [&](std::string_view line) { lines.push_back(Pass(scrambler.get(), line)); };
    if (turn.IsSealed())
        for (const std::string& record : turn.keyRecords)
            scrambled(record);
    scrambled(InfoLine(turn.info));
    const std::string& receiver = turn.keyRecords[turn.info.receivingSide];
    if (turn.IsSealed() && !receiver.empty()) {
        const auto sealed = PbemSideKey::SealFor(receiver, JoinLines(turn.stateLines));
        if (!sealed) {
            error = "The battle state could not be sealed to the receiving side";
            return std::nullopt;
        }
        for (const std::string& chunk : Chunks(*sealed))
            scrambled(chunk);
    } else {
        for (const std::string& line : turn.stateLines)
            scrambled(line);
    }
    lines.emplace_back(Middle);
    for (const std::string& line : turn.logLines)
        scrambled(line);
    lines.emplace_back(Trailer);
    std::string text = JoinLines(lines);
    if (turn.IsSealed()) {
        const auto signature = PbemSideKey::Sign(turn.keyRecords[writer], writerKey, text);
        if (!signature) {
            // Signing fails only when the key does not open the writer's record.
            error = "The key does not match the key of your side";
            return std::nullopt;
        }
        text += *signature + '\n';
    }
    return text;
}

std::optional<PbemTurn> PbemTurnFile::Read(std::string_view text, std::string& error)
{
    const std::vector<std::string> lines = SplitLines(text);
    for (const std::string& line : lines)
        if (line.size() > MaxLineLength)
            return Refuse(error, "A line of the turn file is longer than 10239 characters");
    std::size_t at = 0;
    PbemTurn turn;
    for (; at < lines.size(); ++at)
        if (const auto header = HeaderOf(lines[at])) {
            turn.header = *header;
            break;
        }
    if (at == lines.size())
        return Refuse(error, "The turn file has no header line");
    const std::size_t first = at++;
    const auto scrambler = ScramblerFor(turn.header);
    const auto next = [&]() -> std::optional<std::string> {
        if (at == lines.size() || IsMarker(lines[at]))
            return std::nullopt;
        return Pass(scrambler.get(), lines[at++]);
    };
    if (turn.IsSealed())
        for (std::string& record : turn.keyRecords) {
            auto line = next();
            if (!line || !PbemSideKey::IsWellFormed(*line))
                return Refuse(error, "The side keys of the turn file are damaged");
            record = std::move(*line);
        }
    const auto infoLine = next();
    const auto info = infoLine ? ParseInfo(*infoLine) : std::nullopt;
    if (!info)
        return Refuse(error, "The info line of the turn file is missing or damaged");
    turn.info = *info;
    for (; at < lines.size() && lines[at] != Middle; ++at) {
        turn.seed = static_cast<int>(static_cast<unsigned>(turn.seed) +
                                     static_cast<unsigned>(SignedByteSum(lines[at].c_str())));
        turn.stateLines.push_back(Pass(scrambler.get(), lines[at]));
    }
    if (at++ == lines.size())
        return Refuse(error, "The turn file has no middle line");
    for (; at < lines.size() && lines[at] != Trailer; ++at)
        turn.logLines.push_back(Pass(scrambler.get(), lines[at]));
    if (at == lines.size())
        return Refuse(error, "The turn file has no trailer line");
    for (const auto* carried : {&turn.stateLines, &turn.logLines})
        if (!std::all_of(carried->begin(), carried->end(), IsCarried))
            return Refuse(error, "The turn file has a marker or a carriage return out of place");
    if (!turn.IsSealed())
        return turn;
    const std::string& writer = turn.keyRecords[turn.info.WriterSide()];
    if (writer.empty() || at + 1 == lines.size())
        return Refuse(error, "The turn file is not signed by the key of its writer");
    const std::span<const std::string> signedLines(lines.begin() + static_cast<std::ptrdiff_t>(first), at + 1 - first);
    if (!PbemSideKey::Verify(writer, Joined(signedLines), lines[at + 1]))
        return Refuse(error, "The turn file was changed after its writer signed it");
    turn.stateSealed = !turn.keyRecords[turn.info.receivingSide].empty();
    return turn;
}

std::string PbemTurnFile::JoinLines(const std::vector<std::string>& lines) { return Joined(lines); }

std::vector<std::string> PbemTurnFile::SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

bool PbemTurnFile::CheckSideKey(const PbemTurn& turn, int side, const std::string& key)
{
    return !turn.IsSealed() || turn.keyRecords[side].empty() || PbemSideKey::Matches(turn.keyRecords[side], key);
}

bool PbemTurnFile::MatchesKnownKeys(const PbemTurn& turn, const std::array<std::string, 2>& known)
{
    for (std::size_t side = 0; side < known.size(); ++side)
        if (!known[side].empty() && turn.keyRecords[side] != known[side])
            return false;
    return true;
}

bool PbemTurnFile::OpenState(PbemTurn& turn, const std::string& key, std::string& error)
{
    if (!turn.stateSealed)
        return true;
    std::size_t size = 0;
    for (const std::string& line : turn.stateLines)
        size += line.size();
    std::string sealed;
    sealed.reserve(size);
    for (const std::string& line : turn.stateLines)
        sealed += line;
    const auto state = PbemSideKey::Open(turn.keyRecords[turn.info.receivingSide], key, sealed);
    if (!state) {
        error = "The battle state does not open with this key";
        return false;
    }
    turn.stateLines = SplitLines(*state);
    turn.stateSealed = false;
    return true;
}

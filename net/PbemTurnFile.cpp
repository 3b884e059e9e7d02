// Writing and reading the turn file line by line, with one scrambler whose position runs on
// over every scrambled line in file order, so that writer and reader walk the same lines.
#include "PbemTurnFile.h"

#include "LineReader.h"
#include "PbemSideKey.h"
#include "RotorScrambler.h"

#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <streambuf>

namespace {

// Any fixed text: it only disguises the lines; the keys and the signature protect them.
constexpr const char* ScramblerKey = "Vellmoor turn file of the Kelvane river";
constexpr int ScramblerRotors = 3;
// Sealed text is one long string of hex and spaces; pieces of 64 characters keep it far below
// MaxLineLength.
constexpr std::size_t SealLineLength = 64;

// Each file needs its own copy, because scrambling moves the position on. Null stands for a plain
// file, and Pass then leaves the lines as they are.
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

// Bytes from 0x80 up fail the test whether char is signed or not: they are negative in one case
// and above 0x7F in the other.
bool IsPrintable(char c) { return c >= 0x20 && c < 0x7F; }

// The rotors map printable characters among themselves only; any other byte (a name in
// UTF-8) passes unchanged and does not move the key position, so every line comes back.
std::string Pass(RotorScrambler* scrambler, std::string_view line)
{
    std::string text(line);
    if (!scrambler)
        return text;
    // Printable characters stay printable, so a line takes the same path when written and when
    // read. Both paths must move the scrambler on by the same amount, or the lines after this one
    // would not come back.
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

// The whole line must match; a header with so much as a space after it is not found.
std::optional<PbemHeader> HeaderOf(std::string_view line)
{
    for (const PbemHeader header : {PbemHeader::Plain, PbemHeader::Sealed, PbemHeader::SealedNoSave})
        if (line == HeaderText(header))
            return header;
    return std::nullopt;
}

// Bid -1 is written with its sign: DuringTurn(1, -1, 3) gives "0 1 -1 3".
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
        // Exactly one space may stand between numbers. from_chars skips no spaces, so "0  1 -1 3"
        // is refused at the second one.
        if (i > 0 && (at == end || *at++ != ' '))
            return std::nullopt;
        const auto [next, error] = std::from_chars(at, end, values[i]);
        if (error != std::errc())
            return std::nullopt;
        at = next;
    }
    const auto isSide = [](int value) { return value == 0 || value == 1; };
    const auto isBid = [](int value) { return value >= -1 && value <= 4; };
    // Text after the fourth number is refused. replay shares the 0 or 1 test with the side, and
    // that range is what lets Read index keyRecords by receivingSide and WriterSide.
    if (at != end || !isSide(values[0]) || !isSide(values[1]) || !isBid(values[2]) || !isBid(values[3]))
        return std::nullopt;
    return PbemInfo{values[0], values[1], values[2], values[3]};
}

// 150 characters give pieces of 64, 64 and 22. A piece may begin or end with a space, so OpenState
// joins them with nothing between.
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

// Gives 64 lower-case digits, or an empty string when the digest fails.
std::string Sha256Hex(std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return {};
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned i = 0; i < length; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

std::optional<PbemTurn> Refuse(std::string& error, const char* why)
{
    error = why;
    return std::nullopt;
}

// With a smaller cap in the reader, Write could produce a line that Read refuses.
static_assert(LineReader::MaxLineLength == PbemTurnFile::MaxLineLength);

// The lines of a turn file from the other player, with the caps on its length and lines.
class CappedLines {
public:
    explicit CappedLines(std::istream& in) : _lines(in, "turn file") {}

    // The next line; false at the end of the file or, with error set, for damage.
    bool Next(std::string& line, std::string& error)
    {
        if (!_lines.ReadLine(line)) {
            // ReadLine returns false both at the end and for a failure, and only Error tells them
            // apart. The choice of message hangs on the words "longer than" in the reader's own
            // text.
            if (_lines.Error().IsSet())
                error = _lines.Error().what.find("longer than") != std::string::npos
                            ? "A line of the turn file is longer than 10239 characters"
                            : "The turn file cannot be read";
            return false;
        }
        // Each line counts one byte more for its line end. Lines before the header and the
        // signature line go through here too, so they count towards both caps.
        _bytes += line.size() + 1;
        if (_bytes > PbemTurnFile::MaxFileBytes || ++_count > PbemTurnFile::MaxLines) {
            error = "The turn file is larger than 64 MiB or longer than 2097152 lines";
            return false;
        }
        return true;
    }

private:
    LineReader _lines;
    std::size_t _bytes = 0;
    std::size_t _count = 0;
};

// The text seen as a stream, without a copy.
class ViewBuffer : public std::streambuf {
public:
    explicit ViewBuffer(std::string_view text)
    {
        // setg takes a non-const pointer, but just a read area is set, so nothing is written
        // through it. The text must outlive the buffer; at its end the base class reports the end
        // of the stream.
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

} // namespace

// The writer stands as receiving side, since the file comes back to it; with replay 0, WriterSide
// returns that side unchanged.
PbemInfo PbemInfo::DuringTurn(int writerSide, int opponentBid, int ownBid)
{
    return {0, writerSide, opponentBid, ownBid};
}

// For writer 0 this is {1, 1, ownBid, -1}, and WriterSide gives 1 - 1 = 0 again. The writer's bid
// moves to otherBid because the info is now seen from the other side.
PbemInfo PbemInfo::AfterHandOver(int writerSide, int ownBid) { return {1, 1 - writerSide, ownBid, -1}; }

std::optional<std::string> PbemTurnFile::Write(const PbemTurn& turn, const std::string& writerKey, std::string& error,
                                               std::string* digest)
{
    // Tested before anything is scrambled; Read puts its lines to the same test once they are
    // unscrambled.
    for (const auto* lines : {&turn.stateLines, &turn.logLines})
        for (const std::string& line : *lines)
            if (!IsCarried(line)) {
                error = "A line of the turn is too long or looks like a marker of the turn file";
                return std::nullopt;
            }
    std::vector<std::string> body;
    // Both records go in, an absent one as an empty line, so Read can count on two lines here.
    if (turn.IsSealed())
        body.insert(body.end(), turn.keyRecords.begin(), turn.keyRecords.end());
    body.push_back(InfoLine(turn.info));
    // receivingSide must be 0 or 1. During a turn the receiver is the writer, so the state is then
    // sealed to the writer's own key.
    const std::string& receiver = turn.keyRecords[turn.info.receivingSide];
    if (turn.IsSealed() && !receiver.empty()) {
        const auto sealed = PbemSideKey::SealFor(receiver, JoinLines(turn.stateLines));
        if (!sealed) {
            error = "The battle state could not be sealed to the receiving side";
            return std::nullopt;
        }
        for (std::string& chunk : Chunks(*sealed))
            body.push_back(std::move(chunk));
    } else {
        body.insert(body.end(), turn.stateLines.begin(), turn.stateLines.end());
    }
    body.emplace_back(Middle);
    body.insert(body.end(), turn.logLines.begin(), turn.logLines.end());
    // Assemble uses the writer's record and key for a sealed file alone; a plain one returns
    // before signing.
    auto text = Assemble(turn.header, body, turn.keyRecords[turn.info.WriterSide()], writerKey, digest);
    // Signing fails only when the key does not open the writer's record.
    if (!text)
        error = "The key does not match the key of your side";
    return text;
}

std::optional<std::string> PbemTurnFile::Assemble(PbemHeader header, const std::vector<std::string>& body,
                                                  std::string_view writerRecord, const std::string& writerKey,
                                                  std::string* digest)
{
    // One scrambler runs through the whole body, so adding, dropping or moving a line changes how
    // the later ones are scrambled.
    const auto scrambler = ScramblerFor(header);
    // The 2 is for the line ends of header and trailer. The signature is left out, as the size is
    // just a reservation.
    std::size_t size = HeaderText(header).size() + Trailer.size() + 2;
    for (const std::string& line : body)
        size += line.size() + 1;
    std::string text;
    text.reserve(size);
    text += HeaderText(header);
    text += '\n';
    for (const std::string& line : body) {
        // A marker does not move the scrambler. Read likewise stops at the middle line and trailer
        // without passing them through it.
        text += IsMarker(line) ? line : Pass(scrambler.get(), line);
        text += '\n';
    }
    text += Trailer;
    text += '\n';
    // Taken before the signature is added, so it matches the digest Read makes of the lines from
    // header to trailer.
    if (digest)
        *digest = Sha256Hex(text);
    if (header == PbemHeader::Plain)
        return text;
    const auto signature = PbemSideKey::Sign(writerRecord, writerKey, text);
    if (!signature)
        return std::nullopt;
    // The signature goes in unscrambled and outside the text it signs.
    text += *signature + '\n';
    return text;
}

std::optional<PbemTurn> PbemTurnFile::Read(std::string_view text, std::string& error)
{
    ViewBuffer buffer(text);
    std::istream in(&buffer);
    return Read(in, error);
}

std::optional<PbemTurn> PbemTurnFile::Read(std::istream& in, std::string& error)
{
    // A non-empty error is the sign of failed reading in the tests below, so an old message must
    // not remain.
    error.clear();
    CappedLines lines(in);
    std::string line;
    PbemTurn turn;
    // Lines before the header (an e-mail's) are only counted.
    bool found = false;
    // found is tested first, so no line is read past the header, and line still holds it for
    // signedText.
    while (!found && lines.Next(line, error))
        if (const auto header = HeaderOf(line)) {
            turn.header = *header;
            found = true;
        }
    if (!error.empty())
        return std::nullopt;
    if (!found)
        return Refuse(error, "The turn file has no header line");
    // Every line from the header to the trailer, as the writer signed it.
    std::string signedText = line + '\n';
    const auto scrambler = ScramblerFor(turn.header);
    bool pending = false; // line holds a line read but not taken yet
    const auto read = [&]() {
        // A line that is still pending is not read again, so a marker that stopped field is there
        // for the next loop. Each line enters signedText once, as stored and still scrambled,
        // which is the form that was signed.
        if (pending)
            return true;
        if (!lines.Next(line, error))
            return false;
        signedText += line;
        signedText += '\n';
        pending = true;
        return true;
    };
    // The next field line; nothing at a marker or the end.
    const auto field = [&]() -> std::optional<std::string> {
        if (!read() || IsMarker(line))
            return std::nullopt;
        pending = false;
        return Pass(scrambler.get(), line);
    };
    if (turn.IsSealed())
        for (std::string& record : turn.keyRecords) {
            auto value = field();
            // Damage met while reading is tested first, so that its message is not replaced by the
            // one about the keys.
            if (!error.empty())
                return std::nullopt;
            if (!value || !PbemSideKey::IsWellFormed(*value))
                return Refuse(error, "The side keys of the turn file are damaged");
            record = std::move(*value);
        }
    const auto infoLine = field();
    if (!error.empty())
        return std::nullopt;
    const auto info = infoLine ? ParseInfo(*infoLine) : std::nullopt;
    if (!info)
        return Refuse(error, "The info line of the turn file is missing or damaged");
    turn.info = *info;
    // pending is cleared after each line taken, but not when the middle line stops the loop. It is
    // therefore true after a marker and false at the end of the file.
    for (; read() && line != Middle; pending = false) {
        // The sum runs over the stored line, before Pass. It is done in unsigned because signed
        // overflow is undefined; 2147483647 + 1 wraps to -2147483648.
        turn.seed =
            static_cast<int>(static_cast<unsigned>(turn.seed) + static_cast<unsigned>(SignedByteSum(line.c_str())));
        turn.stateLines.push_back(Pass(scrambler.get(), line));
    }
    if (!error.empty())
        return std::nullopt;
    if (!pending)
        return Refuse(error, "The turn file has no middle line");
    // Takes the middle line, so that the next read goes on to the log.
    pending = false;
    for (; read() && line != Trailer; pending = false)
        turn.logLines.push_back(Pass(scrambler.get(), line));
    if (!error.empty())
        return std::nullopt;
    if (!pending)
        return Refuse(error, "The turn file has no trailer line");
    // The loops stop at one marker each, so in a plain file a second header among the state lines
    // gets this far and is refused here.
    for (const auto* carried : {&turn.stateLines, &turn.logLines})
        if (!std::all_of(carried->begin(), carried->end(), IsCarried))
            return Refuse(error, "The turn file has a marker or a carriage return out of place");
    // A plain file has its digest too, and nothing after its trailer is read.
    turn.digest = Sha256Hex(signedText);
    if (!turn.IsSealed())
        return turn;
    const std::string& writer = turn.keyRecords[turn.info.WriterSide()];
    std::string signature;
    // Read straight from lines, not through read, so that the signature does not enter the text it
    // is checked against.
    const bool signatureRead = lines.Next(signature, error);
    if (!error.empty())
        return std::nullopt;
    if (writer.empty() || !signatureRead)
        return Refuse(error, "The turn file is not signed by the key of its writer");
    if (!PbemSideKey::Verify(writer, signedText, signature))
        return Refuse(error, "The turn file was changed after its writer signed it");
    // The same condition under which Write seals the state, so stateLines now holds the pieces of
    // the seal.
    turn.stateSealed = !turn.keyRecords[turn.info.receivingSide].empty();
    return turn;
}

// Each line gets a line end, the last one too: "a" and an empty line give "a\n\n", and SplitLines
// turns that back into the same two lines.
std::string PbemTurnFile::JoinLines(const std::vector<std::string>& lines)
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

std::vector<std::string> PbemTurnFile::SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // One carriage return at most is dropped from each line, so "a\r\nb" gives "a" and "b".
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        // Text that ends in a line end gives no extra empty line, and a last line without one is
        // still taken.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

bool PbemTurnFile::CheckSideKey(const PbemTurn& turn, int side, const std::string& key)
{
    // The order spares the slow key derivation for a plain file and for a side without a record.
    return !turn.IsSealed() || turn.keyRecords[side].empty() || PbemSideKey::Matches(turn.keyRecords[side], key);
}

bool PbemTurnFile::MatchesKnownKeys(const PbemTurn& turn, const std::array<std::string, 2>& known)
{
    // Records are compared as text, so a new record made from the same key differs by its salt and
    // is refused. A plain file has empty records and fails as soon as one known record is set.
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
    // On failure the turn is left as it was, so another key can be tried.
    const auto state = PbemSideKey::Open(turn.keyRecords[turn.info.receivingSide], key, sealed);
    if (!state) {
        error = "The battle state does not open with this key";
        return false;
    }
    // Undoes the JoinLines that Write applied before sealing. seed and digest keep the values of
    // the file as stored, and with the flag cleared a second call returns at once.
    turn.stateLines = SplitLines(*state);
    turn.stateSealed = false;
    return true;
}

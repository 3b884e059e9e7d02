// The play-by-e-mail and hot-seat turn file: a plain header, for sealed files the two side-key
// records, the info line, the battle state, the middle marker, the action log and the
// trailer. The header decides whether the lines between the markers are scrambled; a sealed
// file ends in its writer's signature over every line above it, and carries its state
// encrypted to the receiving side once that side has a key. A file comes from the other
// player: it is read line by line, at most MaxFileBytes and MaxLines of it.
#pragma once

#include <array>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class PbemHeader { Plain, Sealed, SealedNoSave };

// "replay receivingSide otherBid ownBid": bids are victory levels 0 to 4, -1 for none.
struct PbemInfo {
    int replay = 0;
    int receivingSide = 0;
    int otherBid = -1;
    int ownBid = -1;
    bool operator==(const PbemInfo&) const = default;

    // While the writer still has the turn: 0, its side, the opponent's bid, its own bid.
    static PbemInfo DuringTurn(int writerSide, int opponentBid, int ownBid);
    // Once the turn has passed: 1, the other side, the writer's own bid, -1.
    static PbemInfo AfterHandOver(int writerSide, int ownBid);
    int WriterSide() const { return replay == 1 ? 1 - receivingSide : receivingSide; }
};

struct PbemTurn {
    PbemHeader header = PbemHeader::Plain;
    // Side-key records (PbemSideKey); empty for a side without a key. Sealed files only.
    std::array<std::string, 2> keyRecords;
    PbemInfo info;
    // The battle state's lines; after a read of a file sealed to the receiver, the sealed
    // lines until OpenState replaces them.
    std::vector<std::string> stateLines;
    bool stateSealed = false;
    std::vector<std::string> logLines;
    // The wrapping sum of the stored state lines' characters taken as signed bytes.
    int seed = 0;
    // The SHA-256 (hex) of the lines from the header to the trailer, each followed by a line
    // end: the same file gives the same digest whatever line ends it travelled with.
    std::string digest;

    bool IsSealed() const { return header != PbemHeader::Plain; }
};

class PbemTurnFile {
public:
    static constexpr std::string_view PlainHeader = "----- PEM Header -----";
    static constexpr std::string_view SealedHeader = "----- PEMX Header -----";
    static constexpr std::string_view NoSaveHeader = "----- PEMY Header -----";
    static constexpr std::string_view Middle = "----- PEM Middle -----";
    static constexpr std::string_view Trailer = "----- PEM Trailer -----";
    static constexpr std::size_t MaxLineLength = 10239;
    static constexpr std::size_t MaxFileBytes = 64u << 20;
    static constexpr std::size_t MaxLines = 1u << 21;

    // The file's text. A sealed file needs the writer's key matching its record; the state is
    // encrypted to the receiving side when that side has a record. Nothing, and error says
    // why, when the key does not match or a line is too long. digest, when given, takes the
    // digest a read of the file gives.
    static std::optional<std::string> Write(const PbemTurn& turn, const std::string& writerKey, std::string& error,
                                            std::string* digest = nullptr);
    // The file of the header, the body lines (scrambled under the header, the marker lines
    // plain) and the trailer; a sealed file is signed with the key of writerRecord. Nothing
    // when the key does not open the record.
    static std::optional<std::string> Assemble(PbemHeader header, const std::vector<std::string>& body,
                                               std::string_view writerRecord, const std::string& writerKey,
                                               std::string* digest = nullptr);
    // Everything read into a turn that the caller commits only when the player goes on; the
    // header is searched past any lines before it while reading, and a sealed file must carry
    // its writer's valid signature. Nothing, and error says why, for any damage and for a file
    // longer than MaxFileBytes or MaxLines.
    static std::optional<PbemTurn> Read(std::istream& in, std::string& error);
    static std::optional<PbemTurn> Read(std::string_view text, std::string& error);
    // The receiving side's key check: true for a plain file or a side without a record,
    // else only for the key of its record.
    static bool CheckSideKey(const PbemTurn& turn, int side, const std::string& key);
    // The file's key records agree with those the game already knows (an empty known record
    // takes any): a file re-signed under a substituted writer's record is refused here.
    static bool MatchesKnownKeys(const PbemTurn& turn, const std::array<std::string, 2>& known);
    // The lines of a text without their line ends (and a carriage return before one), and
    // lines joined back, each followed by a line end.
    static std::vector<std::string> SplitLines(std::string_view text);
    static std::string JoinLines(const std::vector<std::string>& lines);
    // Replaces sealed state lines by the state, opened with the receiving side's key.
    static bool OpenState(PbemTurn& turn, const std::string& key, std::string& error);
};

// What a play-by-e-mail game has established in one home, kept in "Saves/pbemail.game" beside
// the work files: whether its turns are sealed, the key records of both sides, the side that
// begins each turn, the battle's position in the last turn read and in the last one written,
// and the digests of the turns read and written. Every turn file is judged against it before
// it is taken, so a program started afresh refuses what the game's own program would: a plain
// turn of a sealed game, a turn with a side's key record changed or dropped, and a turn older
// than the last one read or written. A file that cannot be a turn of the kept game at all (its
// keys are all others, or it is older and nothing binds it to the game) may begin a new game,
// when the player says so.
#pragma once

#include "PbemTurnFile.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Where a battle stands: its turn, the side to move and the phase.
struct PbemPosition {
    int turn = 0;
    int side = 0;
    int phase = 0;
    bool operator==(const PbemPosition&) const = default;

    // From the battle's phase line (its third); nothing when that line does not read.
    static std::optional<PbemPosition> Of(const std::vector<std::string>& stateLines);
};

class PbemGameRecord {
public:
    static constexpr const char* FileName = "pbemail.game";
    // The digests kept at most; the oldest go first.
    static constexpr std::size_t MaxTurnsKept = 4096;

    enum class Verdict {
        Accept,    // the turn continues the game (or there is no game yet)
        Refuse,    // the turn cannot belong to the game: why says what is wrong
        AskNewGame // the turn is none of the kept game's: it may begin another one
    };
    struct Judgement {
        Verdict verdict = Verdict::Accept;
        std::string why;
    };

    // Reads the record; a missing file is no game at all. False, and error says why, for a
    // damaged one.
    bool Load(const std::filesystem::path& file, std::string& error);
    // Writes it safely (the earlier record stays when that fails).
    bool Save(const std::filesystem::path& file, std::string& error) const;
    bool IsEmpty() const { return _turns.empty(); }

    // The turn file against the game. While the state is still sealed only the keys and the
    // digest are judged: the caller asks again once the receiving side's key opened it.
    Judgement Judge(const PbemTurn& turn) const;
    // A turn read and taken (its state open), a turn written (its digest that of the file).
    void NoteRead(const PbemTurn& turn);
    void NoteWritten(const PbemTurn& turn);
    // The side that begins each turn of the battle, once the battle is known.
    void SetFirstSide(int side) { _firstSide = side == 1 ? 1 : 0; }
    void Clear() { *this = PbemGameRecord(); }

    std::string Text() const;
    bool ReadText(std::istream& in, std::string& error);

private:
    enum class Order { Earlier, Same, Later, Unknown };
    // Where the position stands against the one kept; Unknown within one turn while the first
    // side is not known.
    Order Compare(const PbemPosition& position, const std::optional<PbemPosition>& kept) const;
    Judgement JudgeKeys(const PbemTurn& turn) const;
    Judgement JudgeOrder(const PbemTurn& turn, bool bound) const;
    void Note(const PbemTurn& turn, std::optional<PbemPosition>& last);

    bool _sealed = false;
    std::array<std::string, 2> _keys;
    int _firstSide = -1;
    std::optional<PbemPosition> _lastRead;
    std::optional<PbemPosition> _lastWritten;
    std::vector<std::string> _turns; // digests, oldest first: the last is the latest turn
};

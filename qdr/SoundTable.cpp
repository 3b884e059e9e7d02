// The sound table and its reader.
#include "SoundTable.h"

#include "Auxiliary.h"
#include "DataFileOpener.h"
#include "Logging.h"
#include "XCString.h"

#include <algorithm>
#include <locale>
#include <memory>

namespace {

// The index of a letter 'A' to 'Z'; -1 for any other character.
int LetterIndex(char letter) { return letter >= 'A' && letter <= 'Z' ? letter - 'A' : -1; }

// Fills the elements from the front and returns how many were stored. It stops at the first number
// it can't read, leaving that element and the later ones as they were.
template <typename Values> int ReadCounts(std::istream& in, Values& counts)
{
    int read = 0;
    for (auto& count : counts) {
        // The number goes into a local first because a failed extraction can write 0 to its
        // target, which would wipe out the default.
        int value = 0;
        if (!(in >> value)) {
            return read;
        }
        count = std::max(value, 0);
        ++read;
    }
    return read;
}

} // namespace

SoundTable::SoundTable()
{
    _weaponCounts.fill(1);
    _meleeCounts.fill(1);
    _movementCounts.fill(0);
    _letters.fill(NoLetter);
}

// The delegated constructor sets the defaults first, so each early return below leaves a complete
// table.
SoundTable::SoundTable(const std::string& folder, const char* name) : SoundTable()
{
    std::string path;
    std::string error;
    std::unique_ptr<std::istream> in;
    if (ResolveGameFile(XCString(folder.c_str()), name, path, error)) {
        if (!FileExists(path))
            return;
        in = OpenDataFile(path, "sound table", error);
    }
    if (!in) {
        logit(LogErrorAndEngine, false, SeverityWarning, 1031, __FILE__, __LINE__, __func__,
              "%s; the sounds keep their defaults", error.c_str());
        return;
    }
    const int read = Read(*in);
    if (read < FieldCount) {
        // The count of fields read plus one is the 1-based number of the field that failed: 28
        // fields read means field 29, the first movement count.
        logit(LogErrorAndEngine, false, SeverityWarning, 1031, __FILE__, __LINE__, __func__,
              "%s: field %d cannot be read; it and the later fields keep their defaults", path.c_str(), read + 1);
    }
}

int SoundTable::Read(std::istream& in)
{
    // The classic locale keeps a global locale's digit grouping out of the numbers. It stays set
    // on the caller's stream afterwards.
    in.imbue(std::locale::classic());
    int read = ReadCounts(in, _weaponCounts);
    if (read == LetterCount) {
        read += ReadCounts(in, _meleeCounts);
    }
    // Each group is read only when the ones before it are complete, at totals of 26, 28 and 54. If
    // the second melee count fails, read is 27, both remaining checks let nothing more be read,
    // and 27 is returned.
    if (read == LetterCount + 2) {
        read += ReadCounts(in, _movementCounts);
    }
    if (read != 2 * LetterCount + 2) {
        return read;
    }
    for (char& letter : _letters) {
        char value = 0;
        // Extracting a char skips whitespace and takes one character, so "AB" fills two fields
        // just as "A B" does.
        if (!(in >> value)) {
            return read;
        }
        letter = value;
        ++read;
    }
    return read;
}

char SoundTable::SoundLetter(char weaponLetter) const
{
    const int i = LetterIndex(weaponLetter);
    return i < 0 ? NoLetter : _letters[static_cast<std::size_t>(i)];
}

int SoundTable::WeaponCount(char letter) const
{
    const int i = LetterIndex(letter);
    return i < 0 ? 0 : _weaponCounts[static_cast<std::size_t>(i)];
}

int SoundTable::MovementCount(char letter) const
{
    const int i = LetterIndex(letter);
    return i < 0 ? 0 : _movementCounts[static_cast<std::size_t>(i)];
}

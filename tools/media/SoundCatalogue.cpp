// The game's effect sounds and the table that counts them.
#include "SoundCatalogue.h"

#include "AmbientSounds.h"
#include "EffectSounds.h"

#include <fstream>
#include <string_view>

namespace media {

namespace {

// Variants of each sound letter that fires: volleys, skirmishers, rifles, carbines, guns,
// heavy guns and howitzers.
constexpr std::string_view FiringLetters = "ISRKAHX";
// One variant per kind of mover.
constexpr std::string_view MoverLetters = "GBLUACSI";

// Maps 'A' to 0 and 'I' to 8. Only capitals A to Z are valid; nothing checks the range.
int Index(char letter) { return letter - 'A'; }

// Makes one line of the table, values parted by single spaces: {2, 2} gives "2 2" and a newline.
template <typename Values> std::string Fields(const Values& values)
{
    std::string line;
    for (const auto value : values) {
        if (!line.empty())
            line += ' ';
        // Characters are added as they are; to_string would turn '0' into 48. The type compared is
        // const char because value is declared const.
        if constexpr (std::is_same_v<decltype(value), const char>)
            line += value;
        else
            line += std::to_string(value);
    }
    return line + "\n";
}

// Sets error to the path that failed, which main prints; on success error is left alone.
bool Save(const Clip& clip, const std::filesystem::path& path, std::string& error)
{
    if (clip.Save(path.string()))
        return true;
    error = path.string();
    return false;
}

// Stops at the first failure; clips saved before it stay on disk.
bool SaveAll(const std::vector<NamedClip>& clips, const std::filesystem::path& folder, std::string& error)
{
    for (const NamedClip& named : clips) {
        if (!Save(named.clip, folder / named.name, error))
            return false;
    }
    return true;
}

// Letter 'A', kind "weapon" and variant 1 give "Aweapon1.wav"; variants count from 0.
std::string Numbered(char letter, const char* kind, int variant)
{
    return std::string(1, letter) + kind + std::to_string(variant) + ".wav";
}

} // namespace

SoundCatalogue::SoundCatalogue()
{
    _letters.fill('0');
    for (const char letter : FiringLetters)
        _weaponCounts[Index(letter)] = 1;
    // These must follow the loop, which would set them back to 1.
    _weaponCounts[Index('I')] = 2;
    _weaponCounts[Index('S')] = 2;
    _weaponCounts[Index('A')] = 2;
    // Foot melee first, then cavalry, the order in which WriteEffects reads them.
    _meleeCounts = {2, 2};
    for (const char letter : MoverLetters)
        _movementCounts[Index(letter)] = 1;
    // The weapons of the parameter data: foot and horse guns sound as guns, the 12-pounder
    // and the howitzer have their own; rifles and carbines theirs. Muskets, lances and
    // sabres keep '0', so the mover decides: skirmishers, guns or a volley.
    _letters[Index('C')] = 'A';
    _letters[Index('W')] = 'A';
    _letters[Index('H')] = 'H';
    _letters[Index('X')] = 'X';
    _letters[Index('R')] = 'R';
    _letters[Index('K')] = 'K';
}

// Four lines in fixed order: weapon, melee and movement counts, then the letters. WriteEffects
// loops over the same counts, so table and files agree.
std::string SoundCatalogue::TableText() const
{
    return Fields(_weaponCounts) + Fields(_meleeCounts) + Fields(_movementCounts) + Fields(_letters);
}

bool SoundCatalogue::WriteEffects(const std::filesystem::path& media, std::string& error) const
{
    for (int i = 0; i < 26; ++i) {
        const char letter = static_cast<char>('A' + i);
        // One count serves both the shot and its hit, so each weapon variant has a matching
        // explosion file. A count of 0 writes nothing for the letter.
        for (int k = 0; k < _weaponCounts[i]; ++k) {
            if (!Save(WeaponSound(letter, k), media / Numbered(letter, "weapon", k), error) ||
                !Save(ExplosionSound(letter, k), media / Numbered(letter, "explosion", k), error))
                return false;
        }
        for (int k = 0; k < _movementCounts[i]; ++k) {
            if (!Save(MovementSound(letter, k), media / Numbered(letter, "Movement", k), error))
                return false;
        }
    }
    for (int k = 0; k < _meleeCounts[0]; ++k) {
        // The lower-case 'i' and 'c' tell foot from cavalry in the names, as in "imelee0.wav".
        if (!Save(MeleeSound(false, k), media / Numbered('i', "melee", k), error))
            return false;
    }
    for (int k = 0; k < _meleeCounts[1]; ++k) {
        if (!Save(MeleeSound(true, k), media / Numbered('c', "melee", k), error))
            return false;
    }
    return Save(CoverSound(), media / "cover.wav", error);
}

bool SoundCatalogue::WriteAll(const std::filesystem::path& home, std::string& error) const
{
    for (const char* folder : {"Data", "Media", "Music", "Background"}) {
        // A folder that cannot be made is not reported here; writing a file into it fails later
        // and names that file.
        std::error_code ignored;
        std::filesystem::create_directories(home / folder, ignored);
    }
    const std::filesystem::path table = home / "Data" / "sounds.dat";
    // Binary mode keeps newlines as single bytes on every platform.
    std::ofstream out(table, std::ios::binary);
    out << TableText();
    // Closing before the test flushes the buffer, so a late write error is caught as well as a
    // failed open.
    out.close();
    if (!out) {
        error = table.string();
        return false;
    }
    // The first group that fails ends the run, with error naming its file.
    return WriteEffects(home / "Media", error) && SaveAll(BackgroundSounds(), home / "Background", error) &&
           SaveAll(MusicPieces(), home / "Music", error);
}

} // namespace media

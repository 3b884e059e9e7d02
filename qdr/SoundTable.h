// The sound table "Data/sounds.dat": how many variants of each weapon, explosion,
// melee and movement sound the game has, and the sound letter of each weapon
// letter of the parameter data.
#pragma once

#include <array>
#include <istream>
#include <string>

class SoundTable {
public:
    static constexpr int LetterCount = 26;
    // The fields of a full table: weapon counts, melee counts, movement counts and
    // sound letters.
    static constexpr int FieldCount = LetterCount + 2 + LetterCount + LetterCount;
    // A weapon letter without a sound letter of its own.
    static constexpr char NoLetter = '0';

    // One weapon and explosion variant per letter, one melee variant each, no
    // movement sounds, no sound letters.
    SoundTable();
    // The defaults, then the fields of the file name in the folder of the game's home, found
    // and opened as every data file is (whatever the case of its name, only a regular file,
    // never through a link out of the home). A missing file keeps the defaults; one that
    // cannot be opened or is damaged keeps them too and is named in the error log.
    SoundTable(const std::string& folder, const char* name);

    // Reads the whitespace-separated fields in their order; the first field that
    // cannot be read, and every later one, keeps its default. The number of fields
    // read. A count below 0 counts as 0.
    int Read(std::istream& in);

    // The sound letter of a weapon letter 'A' to 'Z', else NoLetter.
    char SoundLetter(char weaponLetter) const;
    // The weapon and explosion variants of a sound letter 'A' to 'Z', else 0.
    int WeaponCount(char letter) const;
    // The movement variants of a sound letter 'A' to 'Z', else 0.
    int MovementCount(char letter) const;
    // The foot (false) or cavalry (true) melee variants.
    int MeleeCount(bool cavalry) const { return _meleeCounts[cavalry ? 1 : 0]; }

private:
    std::array<int, LetterCount> _weaponCounts;
    std::array<int, 2> _meleeCounts;
    std::array<int, LetterCount> _movementCounts;
    std::array<char, LetterCount> _letters;
};

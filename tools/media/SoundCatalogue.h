// SoundCatalogue: which effect sounds the game has — the variants per sound letter, melee
// and mover that the sound table "Data/sounds.dat" lists, and the sound letter of each
// weapon letter — and the writing of that table and every sound into a game home folder.
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace media {

class SoundCatalogue {
public:
    SoundCatalogue();

    // The text of "sounds.dat": 26 weapon counts, the foot and cavalry melee counts,
    // 26 movement counts and 26 sound letters of the weapon letters A to Z.
    std::string TableText() const;

    // Writes the table, the effects (folder "Media"), the cover sound, the background
    // sounds ("Background") and the music ("Music") below home; on failure names the file
    // that could not be written in error.
    bool WriteAll(const std::filesystem::path& home, std::string& error) const;

private:
    bool WriteEffects(const std::filesystem::path& media, std::string& error) const;

    std::array<int, 26> _weaponCounts{};
    std::array<int, 2> _meleeCounts{};
    std::array<int, 26> _movementCounts{};
    std::array<char, 26> _letters{};
};

} // namespace media

// Tests of the game's generated sounds: the sound table that the build wrote into its home
// folder reads back in the table's format, every sound it names is a playable wave file, the
// weapons of the bundled parameter data all have a sound, and making the sounds again gives
// the same bytes.
#include "SoundCatalogue.h"
#include "XCWaveFile.h"

#include "SourceTree.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path BuildHome = VELLMOOR_MEDIA_HOME;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fields of "sounds.dat" in the order the game reads them.
struct SoundTableFields {
    std::array<int, 26> weaponCounts{};
    std::array<int, 2> meleeCounts{};
    std::array<int, 26> movementCounts{};
    std::array<char, 26> letters{};
};

bool Parse(const std::string& text, SoundTableFields& fields)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    for (int& count : fields.weaponCounts)
        in >> count;
    for (int& count : fields.meleeCounts)
        in >> count;
    for (int& count : fields.movementCounts)
        in >> count;
    for (char& letter : fields.letters)
        in >> letter;
    std::string rest;
    return !in.fail() && !(in >> rest);
}

// Every file the table names, in the sounds folder.
std::vector<std::string> NamedFiles(const SoundTableFields& fields)
{
    std::vector<std::string> names = {"cover.wav"};
    for (int i = 0; i < 26; ++i) {
        const std::string letter(1, static_cast<char>('A' + i));
        for (int k = 0; k < fields.weaponCounts[i]; ++k) {
            names.push_back(letter + "weapon" + std::to_string(k) + ".wav");
            names.push_back(letter + "explosion" + std::to_string(k) + ".wav");
        }
        for (int k = 0; k < fields.movementCounts[i]; ++k)
            names.push_back(letter + "Movement" + std::to_string(k) + ".wav");
    }
    for (int k = 0; k < fields.meleeCounts[0]; ++k)
        names.push_back("imelee" + std::to_string(k) + ".wav");
    for (int k = 0; k < fields.meleeCounts[1]; ++k)
        names.push_back("cmelee" + std::to_string(k) + ".wav");
    return names;
}

// A wave file the game's player takes: mono 16-bit PCM at 22,050 samples a second, with
// between a tenth of a second and 15 seconds of sound.
void ExpectPlayableWave(const fs::path& path)
{
    SCOPED_TRACE(path.string());
    std::uint32_t size = 0;
    std::unique_ptr<WaveFormat> format;
    std::vector<std::uint8_t> data;
    ASSERT_EQ(WaveLoad(path.string().c_str(), size, format, data), 0);
    EXPECT_EQ(format->formatTag, WaveFormatPcm);
    EXPECT_EQ(format->channels, 1);
    EXPECT_EQ(format->samplesPerSec, 22050u);
    EXPECT_EQ(format->bitsPerSample, 16);
    EXPECT_GE(size, 22050u / 10 * 2);
    EXPECT_LE(size, 22050u * 15 * 2);
}

SoundTableFields BuildTable()
{
    SoundTableFields fields;
    EXPECT_TRUE(Parse(ReadBytes(BuildHome / "Data" / "sounds.dat"), fields));
    return fields;
}

TEST(GameSounds, TableReadsBackAndEveryNamedSoundIsPlayable)
{
    const SoundTableFields fields = BuildTable();
    for (const int count : fields.weaponCounts)
        EXPECT_GE(count, 0);
    EXPECT_GE(fields.meleeCounts[0], 1);
    EXPECT_GE(fields.meleeCounts[1], 1);
    for (const char mover : std::string("GBLUACSI"))
        EXPECT_GE(fields.movementCounts[mover - 'A'], 1) << mover;
    for (const std::string& name : NamedFiles(fields))
        ExpectPlayableWave(BuildHome / "Media" / name);
    for (const char* folder : {"Music", "Background"}) {
        int pieces = 0;
        for (const auto& entry : fs::directory_iterator(BuildHome / folder)) {
            ExpectPlayableWave(entry.path());
            ++pieces;
        }
        EXPECT_GE(pieces, 2) << folder;
    }
}

// Each weapon of the bundled battle's parameter data fires with a sound: its own letter, or
// for '0' the mover's (skirmishers S, guns A, else I), with at least one variant.
TEST(GameSounds, EveryBundledWeaponHasASound)
{
    const SoundTableFields fields = BuildTable();
    for (const char fallback : std::string("SAI"))
        EXPECT_GE(fields.weaponCounts[fallback - 'A'], 1) << fallback;
    std::istringstream weapons(ReadBytes(SourcePath("data/Data/weapon.dat")));
    std::string line;
    std::set<char> seen;
    while (std::getline(weapons, line)) {
        if (line.empty())
            continue;
        const char weapon = line[0];
        ASSERT_GE(weapon, 'A');
        ASSERT_LE(weapon, 'Z');
        seen.insert(weapon);
        const char letter = fields.letters[weapon - 'A'];
        if (letter != '0') {
            ASSERT_GE(letter, 'A') << weapon;
            ASSERT_LE(letter, 'Z') << weapon;
            EXPECT_GE(fields.weaponCounts[letter - 'A'], 1) << weapon;
        }
    }
    EXPECT_FALSE(seen.empty());
}

TEST(GameSounds, MakingThemAgainGivesTheSameBytes)
{
    TempHome home;
    std::string error;
    ASSERT_TRUE(media::SoundCatalogue().WriteAll(home.Path(), error)) << error;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(home.Path())) {
        if (!entry.is_regular_file())
            continue;
        const fs::path relative = fs::relative(entry.path(), home.Path());
        EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(BuildHome / relative)) << relative;
        ++files;
    }
    EXPECT_GT(files, 30);
}

TEST(GameSounds, AnUnwritableHomeIsNamed)
{
    TempHome home;
    home.WriteFile("Data", "a file where the folder should be");
    std::string error;
    EXPECT_FALSE(media::SoundCatalogue().WriteAll(home.Path(), error));
    EXPECT_EQ(error, (home.Path() / "Data" / "sounds.dat").string());
}

} // namespace

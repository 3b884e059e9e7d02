// The sound table and the choice of the game's sound files: the reader on whole,
// cut and damaged tables, the sound letter of each firer and mover, the melee
// kind of a hex, reproducible variants and the choice of the next track.
#include "GameSounds.h"

#include "GameSoundsTestSupport.h"

#include "Auxiliary.h"
#include "Logging.h"
#include "RandomSC.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

// 26 weapon counts, 2 melee counts, 26 movement counts, 26 sound letters.
std::string Fields(const std::string& weapons, const std::string& melee, const std::string& movement,
                   const std::string& letters)
{
    return weapons + "\n" + melee + "\n" + movement + "\n" + letters + "\n";
}

std::string Repeat(const std::string& field, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += (i ? " " : "") + field;
    }
    return text;
}

SoundTable TableOf(const std::string& text, int* read = nullptr)
{
    SoundTable table;
    std::istringstream in(text);
    const int fields = table.Read(in);
    if (read) {
        *read = fields;
    }
    return table;
}

// Every weapon letter but R has no sound letter; R sounds as R; the counts are 3
// for I and R, 0 for S, 1 for the rest; melee 2 and 0; movement 1 for C and I.
// One field for each letter A to Z.
std::string PerLetter(const std::function<const char*(char)>& field)
{
    std::string fields;
    for (char l = 'A'; l <= 'Z'; ++l) {
        fields += std::string(l == 'A' ? "" : " ") + field(l);
    }
    return fields;
}

std::string SampleTable()
{
    return Fields(PerLetter([](char l) { return l == 'I' || l == 'R' ? "3"
                                                : l == 'S'           ? "0"
                                                                     : "1"; }), "2 0",
                  PerLetter([](char l) { return l == 'C' || l == 'I' ? "1" : "0"; }), PerLetter([](char l) {
                      return l == 'R' ? "R" : l == 'X' ? "x" : "0";
                  }));
}

TEST(SoundTable, DefaultsWholeCutAndDamagedTables)
{
    const SoundTable defaults;
    EXPECT_EQ(defaults.WeaponCount('A'), 1);
    EXPECT_EQ(defaults.WeaponCount('Z'), 1);
    EXPECT_EQ(defaults.MeleeCount(false), 1);
    EXPECT_EQ(defaults.MeleeCount(true), 1);
    EXPECT_EQ(defaults.MovementCount('I'), 0);
    EXPECT_EQ(defaults.SoundLetter('M'), '0');

    int read = 0;
    const SoundTable whole = TableOf(SampleTable(), &read);
    EXPECT_EQ(read, SoundTable::FieldCount);
    EXPECT_EQ(whole.WeaponCount('I'), 3);
    EXPECT_EQ(whole.WeaponCount('S'), 0);
    EXPECT_EQ(whole.MeleeCount(false), 2);
    EXPECT_EQ(whole.MeleeCount(true), 0);
    EXPECT_EQ(whole.MovementCount('C'), 1);
    EXPECT_EQ(whole.SoundLetter('R'), 'R');
    EXPECT_EQ(whole.SoundLetter('X'), 'x');

    // Cut after the melee counts: those 28 fields read, the rest keep their defaults.
    const SoundTable cut = TableOf(Repeat("4", 26) + "\n5 6\n", &read);
    EXPECT_EQ(read, 28);
    EXPECT_EQ(cut.WeaponCount('B'), 4);
    EXPECT_EQ(cut.MeleeCount(true), 6);
    EXPECT_EQ(cut.MovementCount('B'), 0);
    EXPECT_EQ(cut.SoundLetter('B'), '0');

    // A field that is no number ends the reading there; a negative count is none.
    const SoundTable damaged = TableOf("2 -7 x 9", &read);
    EXPECT_EQ(read, 2);
    EXPECT_EQ(damaged.WeaponCount('A'), 2);
    EXPECT_EQ(damaged.WeaponCount('B'), 0);
    EXPECT_EQ(damaged.WeaponCount('C'), 1);
    const SoundTable overflow = TableOf("99999999999999999999 3", &read);
    EXPECT_EQ(read, 0);
    EXPECT_EQ(overflow.WeaponCount('A'), 1);

    for (const char other : {'a', '0', '@', '[', ' '}) {
        EXPECT_EQ(whole.WeaponCount(other), 0) << other;
        EXPECT_EQ(whole.MovementCount(other), 0) << other;
        EXPECT_EQ(whole.SoundLetter(other), '0') << other;
    }
}

TEST(SoundTable, FilesMissingDamagedOrNotPlainFilesKeepTheDefaultsAndAreNamed)
{
    TempHome home;
    TempHome outside;
    _GameHomeDirectory = home.Path().string();
    const SoundTable missing("Data", "sounds.dat");
    EXPECT_EQ(missing.WeaponCount('I'), 1);
    EXPECT_EQ(missing.MovementCount('I'), 0);

    // Found whatever the case of its name, as every data file is.
    const std::string damaged = home.WriteFile("data/SOUNDS.DAT", Repeat("2", 10) + " y");
    const auto logged = [](const std::function<void()>& make) {
        const std::string before = TempHome::ReadFile(LogFilePath(LogFile::Error));
        make();
        return TempHome::ReadFile(LogFilePath(LogFile::Error)).substr(before.size());
    };
    std::string log = logged([] {
        const SoundTable table("Data", "sounds.dat");
        EXPECT_EQ(table.WeaponCount('J'), 2);
        EXPECT_EQ(table.WeaponCount('K'), 1);
    });
    EXPECT_NE(log.find(damaged + ": field 11 cannot be read"), std::string::npos) << log;

    // A FIFO is not waited on, and a link out of the home is not followed.
    std::filesystem::remove(damaged);
    ASSERT_EQ(::mkfifo(damaged.c_str(), 0600), 0);
    log = logged([] { EXPECT_EQ(SoundTable("Data", "sounds.dat").WeaponCount('J'), 1); });
    EXPECT_NE(log.find("is not a regular file"), std::string::npos) << log;
    std::filesystem::remove(damaged);
    std::filesystem::create_symlink(outside.WriteFile("sounds.dat", Repeat("3", 26)), damaged);
    log = logged([] { EXPECT_EQ(SoundTable("Data", "sounds.dat").WeaponCount('J'), 1); });
    EXPECT_NE(log.find("leads out of the game folder through a link"), std::string::npos) << log;
}

TEST(GameSounds, FireLetterByWeaponAndFirer)
{
    const SoundTable table = TableOf(SampleTable());
    const GameSounds sounds(table);
    Pieces p;
    struct Case {
        UnitState unit;
        char letter;
    };
    const Case cases[] = {
        {Pieces::On(p.musket.get()), 'I'},
        {Pieces::On(p.musket.get(), UnitFlag::Skirmishers), 'S'},
        {Pieces::On(p.gun.get()), 'A'},
        {Pieces::On(p.rifle.get()), 'R'},
        {Pieces::On(p.rifle.get(), UnitFlag::Skirmishers), 'R'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sounds.FireLetter(c.unit), c.letter) << c.unit.item->Name().Text();
    }
}

TEST(GameSounds, SeededVariantsAreReproducibleAndSilentLettersPlayNothing)
{
    const SoundTable table = TableOf(SampleTable());
    GameSounds sounds(table);
    Pieces p;
    sounds.Seed(1);
    // Draws 0.514, 0.176, 0.309, 0.535 of the generator seeded with 1, times 3.
    EXPECT_EQ(sounds.FireSoundFile(Pieces::On(p.musket.get()), true), "Iweapon1.wav");
    EXPECT_EQ(sounds.FireSoundFile(Pieces::On(p.musket.get()), false), "Iexplosion0.wav");
    EXPECT_EQ(sounds.FireSoundFile(Pieces::On(p.rifle.get()), true), "Rweapon0.wav");
    EXPECT_EQ(sounds.FireSoundFile(Pieces::On(p.rifle.get()), false), "Rexplosion1.wav");
    // Skirmishers have no variant here; a weapon whose letter is not upper case has none.
    EXPECT_EQ(sounds.FireSoundFile(Pieces::On(p.musket.get(), UnitFlag::Skirmishers), true), "");
    std::unique_ptr<Item> odd = MakeItem("U 100 4 I X 0 5 Odd");
    EXPECT_EQ(sounds.FireSoundFile(Pieces::On(odd.get()), true), "");
    // Melee and movement draw from generators of their own; cavalry melee has no
    // variant here.
    const XCList<UnitState> noCombatUnit;
    EXPECT_EQ(sounds.MeleeSoundFile(&noCombatUnit), "");
    EXPECT_EQ(sounds.MeleeSoundFile(nullptr), "imelee1.wav");
    EXPECT_EQ(sounds.MovementSoundFile('I'), "IMovement0.wav");
    EXPECT_EQ(sounds.MovementSoundFile('L'), "");

    GameSounds again(table);
    again.Seed(1);
    EXPECT_EQ(again.FireSoundFile(Pieces::On(p.musket.get()), true), "Iweapon1.wav");
}

TEST(GameSounds, MeleeKindOfAHex)
{
    Pieces p;
    const auto hex = [](std::initializer_list<UnitState> units) {
        XCList<UnitState> list;
        for (const UnitState& unit : units) {
            list.Append(unit);
        }
        return list;
    };
    const UnitState mounted = Pieces::On(p.hussars.get(), UnitFlag::Travel);
    const UnitState dismounted = Pieces::On(p.hussars.get());
    const UnitState foot = Pieces::On(p.musket.get());
    const UnitState leader = Pieces::On(p.leader.get(), UnitFlag::Travel);
    EXPECT_TRUE(GameSounds::IsCavalryMelee(hex({mounted, leader})));
    EXPECT_TRUE(GameSounds::IsCavalryMelee(hex({leader})));
    EXPECT_TRUE(GameSounds::IsCavalryMelee(hex({})));
    EXPECT_FALSE(GameSounds::IsCavalryMelee(hex({mounted, foot})));
    EXPECT_FALSE(GameSounds::IsCavalryMelee(hex({dismounted})));

    const SoundTable defaults;
    GameSounds sounds(defaults);
    const XCList<UnitState> cavalry = hex({mounted});
    const XCList<UnitState> infantry = hex({foot});
    EXPECT_EQ(sounds.MeleeSoundFile(&cavalry), "cmelee0.wav");
    EXPECT_EQ(sounds.MeleeSoundFile(&infantry), "imelee0.wav");
}

TEST(GameSounds, MovementLetterOfEachMover)
{
    Pieces p;
    struct Case {
        UnitState unit;
        bool onWater;
        char letter;
    };
    const Case cases[] = {
        {Pieces::On(p.ship.get()), false, 'G'},
        {Pieces::On(p.musket.get(), UnitFlag::CarriesBoats), true, 'B'},
        {Pieces::On(p.musket.get(), UnitFlag::CarriesBoats), false, 'I'},
        {Pieces::On(p.leader.get(), UnitFlag::CarriesBoats), true, 'B'},
        {Pieces::On(p.leader.get()), false, 'L'},
        {Pieces::On(p.wagons.get()), false, 'U'},
        {Pieces::On(p.gun.get()), false, 'A'},
        {Pieces::On(p.hussars.get()), false, 'C'},
        {Pieces::On(p.musket.get(), UnitFlag::Skirmishers), false, 'S'},
        {Pieces::On(p.musket.get()), false, 'I'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameSounds::MovementLetter(c.unit, c.onWater), c.letter) << c.unit.item->Name().Text();
    }
}

TEST(GameSounds, NextTrackDiffersFromTheLastWhileItCan)
{
    RandomSC random(7);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(ChooseTrack({"a.wav", "b.wav"}, "a.wav", random), "b.wav");
        EXPECT_EQ(ChooseTrack({"a.wav"}, "a.wav", random), "a.wav");
    }
    EXPECT_EQ(ChooseTrack({}, "", random), "");
    EXPECT_EQ(ChooseTrack({}, "gone.wav", random), "gone.wav");
    // Every candidate is chosen now and then.
    std::set<std::string> chosen;
    for (int i = 0; i < 200; ++i) {
        chosen.insert(ChooseTrack({"a.wav", "b.wav", "c.wav", "d.wav"}, "d.wav", random));
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"a.wav", "b.wav", "c.wav"}));
}

TEST(GameSounds, JoinFolderAddsOneSeparator)
{
    EXPECT_EQ(JoinFolder("Media", "x.wav"), "Media/x.wav");
    EXPECT_EQ(JoinFolder("Media/", "x.wav"), "Media/x.wav");
    EXPECT_EQ(JoinFolder("Media\\", "x.wav"), "Media\\x.wav");
    EXPECT_EQ(JoinFolder("", "x.wav"), "x.wav");
}

} // namespace

// Which sound file each game event plays: the weapon and explosion sounds of a
// firing unit, the melee sound of a hex and the movement sound of a mover, each
// chosen among the variants the sound table counts by a generator of its own;
// and the choice of the next piece of music or background sound.
#pragma once

#include "Random.h"
#include "RandomSC.h"
#include "SoundTable.h"
#include "UnitState.h"
#include "XCList.h"

#include <optional>
#include <string>
#include <vector>

class GameSounds {
public:
    explicit GameSounds(const SoundTable& table) : _table(table) {}

    // Makes every later choice reproducible: the three generators start from seed.
    void Seed(int seed);

    // The sound letter of a firing unit: its weapon's own, else S for skirmishers,
    // A for a gun and I for any other.
    char FireLetter(const UnitState& unit) const;
    // "<L>weapon<k>.wav" (weapon) or "<L>explosion<k>.wav"; empty when the letter has
    // no variant.
    std::string FireSoundFile(const UnitState& unit, bool weapon);

    // A cavalry melee: every combat unit of the hex is mounted cavalry (a hex with
    // none counts too).
    static bool IsCavalryMelee(const XCList<UnitState>& units);
    // "cmelee<k>.wav" or "imelee<k>.wav"; empty when there is no variant.
    std::string MeleeSoundFile(const XCList<UnitState>* units);

    // The movement sound letter of a mover: G ship, B boats on water, L leader,
    // U wagon, A gun, C cavalry, S skirmishers, I any other.
    static char MovementLetter(const UnitState& unit, bool onWater);
    // "<L>Movement<k>.wav"; empty when the letter has no variant.
    std::string MovementSoundFile(char letter);

private:
    // The generator, made on first use from the clock unless a seed was given.
    static int Variant(std::optional<RandomSC>& random, int count);

    const SoundTable& _table;
    std::optional<RandomSC> _fire;
    std::optional<RandomSC> _melee;
    std::optional<RandomSC> _movement;
};

// One of the files that differs from last, each equally likely (the i-th
// candidate replaces the choice when a draw is below 1/i); last when none does.
std::string ChooseTrack(const std::vector<std::string>& files, const std::string& last, Random& random);

// The name in the folder, joined with "/" unless the folder is empty or already
// ends with one.
std::string JoinFolder(const std::string& folder, const std::string& name);

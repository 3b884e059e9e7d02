// The choice of the game's sound files.
#include "GameSounds.h"

#include "Item.h"
#include "ItemTypes.h"

namespace {

bool IsMountedCavalry(const UnitState& unit)
{
    // The item is used without a test, so callers must rule out a null one first.
    return unit.item->Arm() == ArmCavalry && (unit.flags & UnitFlag::Travel) != 0;
}

// For example, 'A', "weapon" and 2 give "Aweapon2.wav".
std::string Numbered(char letter, const char* kind, int variant)
{
    return std::string(1, letter) + kind + std::to_string(variant) + ".wav";
}

} // namespace

void GameSounds::Seed(int seed)
{
    // All three start from the same seed but advance separately, so an extra fire sound does not
    // change which melee or movement sounds follow.
    _fire.emplace(seed);
    _melee.emplace(seed);
    _movement.emplace(seed);
}

int GameSounds::Variant(std::optional<RandomSC>& random, int count)
{
    if (!random) {
        random.emplace();
    }
    // The product is cut to a whole number, so variants count from 0: a draw of 0.7 with 4
    // variants gives 2.8 and so variant 2. Callers return early for a count below 1, which also
    // leaves the generator unadvanced.
    return static_cast<int>(random->Next() * count);
}

char GameSounds::FireLetter(const UnitState& unit) const
{
    // A unit without an item has no weapon letter and falls through to the skirmisher flag, then
    // to 'I'.
    const char own = unit.item ? _table.SoundLetter(unit.item->Weapon()) : SoundTable::NoLetter;
    if (own != SoundTable::NoLetter) {
        return own;
    }
    if ((unit.flags & UnitFlag::Skirmishers) != 0) {
        return 'S';
    }
    return unit.item && unit.item->IsGun() ? 'A' : 'I';
}

std::string GameSounds::FireSoundFile(const UnitState& unit, bool weapon)
{
    const char letter = FireLetter(unit);
    const int count = _table.WeaponCount(letter);
    if (count < 1) {
        return {};
    }
    return Numbered(letter, weapon ? "weapon" : "explosion", Variant(_fire, count));
}

bool GameSounds::IsCavalryMelee(const XCList<UnitState>& units)
{
    for (const auto* node = units.First(); node; node = node->_next) {
        const UnitState& unit = node->_item;
        // Entries without an item and those of other kinds, such as leaders, are passed over and
        // do not decide the matter.
        if (unit.item && unit.item->Kind() == KindUnit && !IsMountedCavalry(unit)) {
            return false;
        }
    }
    return true;
}

std::string GameSounds::MeleeSoundFile(const XCList<UnitState>* units)
{
    // A null list means an infantry melee, whereas an empty list counts as cavalry.
    const bool cavalry = units != nullptr && IsCavalryMelee(*units);
    const int count = _table.MeleeCount(cavalry);
    if (count < 1) {
        return {};
    }
    return Numbered(cavalry ? 'c' : 'i', "melee", Variant(_melee, count));
}

// The order of the tests decides where several apply: boats on water come before the unit's own
// kind, a gun is 'A' even if its arm is cavalry, and cavalry skirmishers are 'C', not 'S'.
char GameSounds::MovementLetter(const UnitState& unit, bool onWater)
{
    const Item* item = unit.item;
    if (item == nullptr) {
        return 'I';
    }
    if (item->Kind() == KindShip) {
        return 'G';
    }
    if ((unit.flags & UnitFlag::CarriesBoats) != 0 && onWater) {
        return 'B';
    }
    if (item->Kind() == KindLeader) {
        return 'L';
    }
    if (item->Kind() == KindSupply) {
        return 'U';
    }
    if (item->IsGun()) {
        return 'A';
    }
    if (item->Arm() == ArmCavalry) {
        return 'C';
    }
    return (unit.flags & UnitFlag::Skirmishers) != 0 ? 'S' : 'I';
}

std::string GameSounds::MovementSoundFile(char letter)
{
    const int count = _table.MovementCount(letter);
    if (count < 1) {
        return {};
    }
    return Numbered(letter, "Movement", Variant(_movement, count));
}

std::string ChooseTrack(const std::vector<std::string>& files, const std::string& last, Random& random)
{
    std::string chosen = last;
    int candidates = 0;
    for (const std::string& file : files) {
        if (file == last) {
            continue;
        }
        ++candidates;
        // With files a, b, c and last b, a is taken at 1/1, then c replaces it with chance 1/2, so
        // each ends up with 1/2. One pass does it without counting the candidates beforehand.
        if (random.Next() < 1.0 / candidates) {
            chosen = file;
        }
    }
    return chosen;
}

std::string JoinFolder(const std::string& folder, const std::string& name)
{
    // The empty test must come first, since back() needs a character; adding "/" to an empty
    // folder would also point the name at the root.
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') {
        return folder + name;
    }
    return folder + "/" + name;
}

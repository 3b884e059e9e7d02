// The names of the weapon letters, from the text file "weapon.dat" in the "Data"
// folder, read once per run on the first lookup.
#pragma once

#include "WeaponTable.h"
#include "XCString.h"

#include <array>
#include <istream>

inline constexpr char WeaponNamesFile[] = "weapon.dat";

using WeaponNameList = std::array<XCString, WeaponTable::LetterCount>;

// Reads lines of a letter (leading white space skipped), one separator character and
// the name (a trailing "\r" dropped) into names; a line whose first character is no
// letter "A" to "Z" or "a" to "z" is passed over.
void ReadWeaponNames(std::istream& in, WeaponNameList& names);

// The name of a weapon letter; "" for any other character, for a letter the file does
// not name and for every letter when the file is missing. The first call reads
// "Data/weapon.dat"; later calls read nothing.
const XCString& WeaponNameOf(char letter);

// Forgets the names read, so that the next lookup reads "Data/weapon.dat" again; for tests.
void ForgetWeaponNames();

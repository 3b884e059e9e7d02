// Order-of-battle files on disk: reading one named by a battle file (kept inside the
// game's "OOBs" folder), reading one at a given path, and writing one safely.
#pragma once

#include "FileError.h"

#include <string>

class OrderOfBattle;

// The folder of order-of-battle files below the game's home folder.
inline constexpr const char* OrderOfBattleFolder = "OOBs";

// The error of a name that a battle file gives for its order of battle and that is refused
// for the problem given.
FileError OrderOfBattleRefusal(const char* name, const std::string& problem);
// Reads the file that a battle file names: name is taken below "OOBs" and refused when
// it is absolute or leaves the game folder. On failure oob is unchanged and error names
// the file, the line (0 for the file as a whole) and what was wrong.
[[nodiscard]] bool ReadOrderOfBattleFile(const char* name, OrderOfBattle& oob, FileError& error);
// Reads the file at path as it is given (a file a designer names on the command line).
[[nodiscard]] bool ReadOrderOfBattlePath(const std::string& path, OrderOfBattle& oob, FileError& error);
// ReadOrderOfBattlePath for a reader that keeps nothing of oob when the read fails: oob is
// emptied once the file is open, so that the new items take the memory the old ones gave
// back. On failure oob is empty, unless the file could not be opened.
[[nodiscard]] bool ReadOrderOfBattleInPlace(const std::string& path, OrderOfBattle& oob, FileError& error);
// Writes oob to path through a temporary file that replaces path only when every line
// was written; a failure leaves an earlier file at path as it was.
bool WriteOrderOfBattlePath(const std::string& path, const OrderOfBattle& oob, std::string& error);

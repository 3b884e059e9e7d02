// The data tool's work on the game's files, over the engine's own readers and writers:
// converting maps between the plain and the scrambled version, checking maps, orders of
// battle, parameter data, the computer opponent's tuning and battles (with every file a
// battle names and the tuning the game loads with it), and rewriting a
// battle in the current version. Each operation answers whether it succeeded and leaves
// in report a short summary, or the first error with its file and line.
#pragma once

#include <string>

// The kinds of file the tool knows, told by the file name's extension.
enum class DataFileKind {
    Unknown,       // none of the extensions below
    Map,           // ".map", a map file of "Maps"
    OrderOfBattle, // ".oob", an order-of-battle file of "OOBs"
    Parameters,    // ".par", a parameter data file of "Data"
    Battle,        // ".scn" or ".btl", a scenario of "Scenarios" or a saved battle of "Saves"
    Tuning,        // ".ai", the computer opponent's tuning values, "Data/main.ai"
};

// The kind of a file from its extension, without regard to case.
DataFileKind DataFileKindOf(const std::string& path);

// Reads the map at inPath and writes it to outPath in version 2 (plain) or 3 (scrambled);
// outPath may be inPath. A map that takes its hexes from a sub-map is written out whole.
// outPath is replaced only once the new file is complete.
bool ConvertMap(const std::string& inPath, const std::string& outPath, int version, std::string& report);

bool CheckMap(const std::string& path, std::string& report);
bool CheckOrderOfBattle(const std::string& path, std::string& report);
// A parameter data file on its own is checked for a battle of one nation slot; checking
// the battle checks it for the battle's order of battle.
bool CheckParameters(const std::string& path, std::string& report);
// The computer opponent's tuning values ("Data/main.ai").
bool CheckTuning(const std::string& path, std::string& report);
// Reads the battle as the game opens it, with its map and order of battle, then its
// parameter data, "Data/weapon.dat" and "Data/main.ai", all found below the game's home folder.
// A saved battle is read again with the computer opponent's sections; a scenario's text after
// its scripts is its designer's closing lines (the designer, then the description).
bool CheckBattle(const std::string& path, std::string& report);
// Checks a file of any kind above; an unknown kind is an error.
bool CheckDataFile(const std::string& path, std::string& report);

// Reads the battle at inPath with its map and order of battle and writes it in the
// current version to outPath (which may be inPath), replacing outPath only once the new
// file is complete. A scenario's closing lines go over as they stand; a saved battle that
// holds sections after the computer-opponent scripts is refused, since they would be lost; so is a rewrite in place of
// a battle whose load drops or changes records, unless allowDrop is set. The report lists such records.
bool RewriteBattle(const std::string& inPath, const std::string& outPath, bool allowDrop, std::string& report);

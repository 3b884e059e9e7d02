// Where the File menu finds scenarios and saved battles: the folder rules of the
// names given on the command line or chosen in a list, and the test that keeps
// every chosen file inside the game's home folder.
#pragma once

#include <string>

// The game's folders of scenarios and saved battles.
inline constexpr const char* ScenariosFolderName = "Scenarios";
inline constexpr const char* SavesFolderName = "Saves";

// The name with "/" for every "\".
std::string WithForwardSlashes(const std::string& name);
// The name without a leading "Scenarios" folder (a whole first component, whatever
// its case); any other name as it is.
std::string WithoutScenariosFolder(const std::string& name);
// The name below "Saves" unless its first component already is that folder or it names
// a folder of its own.
std::string InSavesFolder(const std::string& name);
// A saved battle's start name as the battle file to open: out of "Scenarios", into
// "Saves" ("Scenarios\a.btl" and "a.btl" give "Saves/a.btl"; "/x/a.btl" stays).
std::string StartBattleFile(const std::string& startFile);
// A scenario's start name as the file to open: below "Scenarios" unless it names a
// folder already.
std::string StartScenarioFile(const std::string& startFile);
// True when path (relative to the current folder, or absolute) lies inside folder
// once both are resolved, links and ".." included; whole components are compared.
bool IsInsideFolder(const std::string& path, const std::string& folder);

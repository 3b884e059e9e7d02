// The texts of the composite records of battle files and messages (unit groups,
// reinforcements, leader casualties, releases, withdrawals): readers that say why a text
// was refused, the limits that keep counts read from a file in bounds, and the
// locale-independent number helpers the battle file shares.
#pragma once

#include "ForcesRecords.h"

#include <cstdint>
#include <initializer_list>
#include <istream>
#include <ostream>
#include <string>

class OrderOfBattle;

namespace RecordText {

// Largest counts a text may give; a larger one is refused before anything is read.
inline constexpr int MaxGroupUnits = 10000;
inline constexpr int MaxReinforcementEntries = 1000;
inline constexpr int MaxHexRecords = 1000;
inline constexpr int MaxLeaderCasualties = 100000;
inline constexpr int MaxScripts = 1000;
inline constexpr int MaxScriptEntries = 100000;
// A chance or share of a roll is a percentage.
inline constexpr int MaxPercent = 100;
// A reinforcement's bonus grows by one a failed turn up to this.
inline constexpr int MaxBonus = 10;

// The first version whose texts carry each field.
inline constexpr int FateVersion = 2;            // leader casualty fate and flag
inline constexpr int UnitLineGroupVersion = 4;   // group texts of unit lines; unscaled numbers
inline constexpr int ReleaseFlagsVersion = 9;    // release flags
inline constexpr int EntriesVersion = 10;        // reinforcement entries
inline constexpr int BonusVersion = 12;          // reinforcement bonus
inline constexpr int SecondFlagWordVersion = 14; // the second flag word of unit lines

// One unsigned 32-bit decimal number after white space, whatever the stream's locale;
// anything else fails the stream.
std::istream& ReadUnsigned(std::istream& in, std::uint32_t& value);
void WriteUnsigned(std::ostream& out, std::uint32_t value);
// The values separated by one blank, without a blank before or a line end after.
void WriteInts(std::ostream& out, std::initializer_list<int> values);

// A unit line of the file's version. A path that names no item gives a record without
// item (the caller decides); false, with why, for a line that cannot be read.
// pathRead, when given, receives the path as the line gave it.
[[nodiscard]] bool ReadUnitLine(std::istream& in, const OrderOfBattle& oob, int version, UnitState& unit,
                                std::string& why, XCString* pathRead = nullptr);
// The flag word of a record read from a file: leaders, supply wagons and skirmisher
// detachments are always in travel formation.
void AddTravelFlag(UnitState& unit);

// Each reads the text of Write into a fresh record; on failure why tells what was wrong.
// The hexes they read are not checked against a map here.
bool ReadGroup(std::istream& in, const OrderOfBattle& oob, int version, UnitGroup& group, std::string& why);
bool ReadReinforcement(std::istream& in, const OrderOfBattle& oob, int version, Reinforcement& reinforcement,
                       std::string& why);
bool ReadLeaderCasualty(std::istream& in, const OrderOfBattle& oob, int version, LeaderCasualty& casualty,
                        std::string& why);
bool ReadRelease(std::istream& in, const OrderOfBattle& oob, int version, Release& release, std::string& why);
bool ReadWithdrawal(std::istream& in, const OrderOfBattle& oob, int version, Withdrawal& withdrawal, std::string& why);

} // namespace RecordText

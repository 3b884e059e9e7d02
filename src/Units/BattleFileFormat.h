// The layout of the battle file: its record kinds, the version that brought each part,
// the bounds of its values and the small helpers its reader, its writer and the message
// texts of the same records share.
#pragma once

#include "Forces.h"
#include "HexPos.h"
#include "TextHelpers.h"

#include <limits>
#include <string>

namespace BattleFileFormat {

// The record kinds of the battle file; each record is a line beginning with its number.
enum BattleRecordKind : int {
    RecordEnd = 0,            // ends the records
    RecordUnit = 1,           // a unit record in a hex
    RecordReinforcement = 2,  // a scheduled reinforcement
    RecordLeaderCasualty = 3, // a leader lost and not yet replaced
    RecordRelease = 4,        // a scheduled release or fixing
    RecordArrival = 5,        // an arrived group waiting to be placed
    RecordHexState = 6,       // the per-turn state of a hex
    RecordObjective = 7,      // the objective value and holder of a hex
    RecordSpotted = 8,        // a spotted level of a hex
    RecordLosses = 9,         // the losses in a hex
    RecordBreastworks = 10,   // the breastworks of a hex
    RecordBridge = 11,        // the bridge of a hex
    RecordExited = 12,        // a unit that left the map
    RecordEliminated = 13,    // an eliminated unit
    RecordFortification = 14, // the fortifications of a hex
    RecordSupplySource = 15,  // a supply source hex
    RecordStoredUnit = 16,    // a stored unit record
    RecordWithdrawal = 17,    // a scheduled withdrawal
};
inline constexpr int LastRecordKind = RecordWithdrawal;

inline constexpr const char* RecordNames[] = {
    "end",           "unit",          "reinforcement", "leader casualty", "release", "arrival",     "hex state",
    "objective",     "spotted level", "losses",        "breastworks",     "bridge",  "exited unit", "eliminated unit",
    "fortification", "supply source", "stored unit",   "withdrawal",
};

// The first version that carries each part of the file.
inline constexpr int FirstVersion = 1;
inline constexpr int RulesVersion = 2;
inline constexpr int HexStateBridgeVersion = 2;
inline constexpr int ScriptNameVersion = 3;
inline constexpr int NewFormatVersion = 3;
inline constexpr int PathVersion = 4;
inline constexpr int UnconvertedVersion = 5;
inline constexpr int SeasonVersion = 6;
inline constexpr int WeatherVersion = 7;
inline constexpr int WagonVersion = 8;
inline constexpr int AutoFireVersion = 11;
inline constexpr int SpottedSideVersion = 13;

inline constexpr const char* MapFolder = "Maps";
inline constexpr const char* ParameterFolder = "Data";

// Bounds of values that index tables or stand for a fixed set of meanings.
inline constexpr int LastOrderKind = 4; // AIOrderKind "DX" to "AX"
inline constexpr int LastSeason = SeasonAutumn;
inline constexpr int LastAutoFireRange = 2; // full range
inline constexpr int LastSpottedLevel = 2;  // contact
inline constexpr int AllHexsides = 0x3F;    // the six direction bits
inline constexpr int LargestHexState =
    HexStateBits::ArrivalMovement | HexStateBits::KnownOccupied | HexStateBits::Meleed;
inline constexpr int LargestHexLoss = Forces::MaxHexLoss | Forces::LossMarker;
inline constexpr std::uint32_t AllFortifications = FortificationBits::Abatis | FortificationBits::Trench;
// The longest item path of a script entry.
inline constexpr int MaxScriptPathLength = 255;
// Before version 4 strengths and capacities were counted in these units.
inline constexpr int OldMenPerStrength = 25;
inline constexpr int OldWagonsPerStrength = 50;
inline constexpr int OldFatigueUnit = 100;

inline constexpr auto WholeLine = std::numeric_limits<std::streamsize>::max();

inline std::string HexText(const HexPos& hex) { return ::HexText(hex.x, hex.y); }

} // namespace BattleFileFormat

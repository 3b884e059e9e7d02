// The texts of the protocol's one-letter messages, one builder per letter. The first field
// follows the letter, further fields are separated by one blank; battle data (hex states, unit
// lines, lists, the battle) is given as the engine wrote it.
#pragma once

#include "ProtocolMessage.h"

#include <cstdint>
#include <string>
#include <vector>

class MessageBuilder {
public:
    static std::string Timer(int minutes);                                            // A
    static std::string Report(HexField hex, const std::string& text);                 // B
    static std::string Weather(int weather);                                          // C
    static std::string Withdrawal(int position);                                      // D
    static std::string Melee(HexField hex);                                           // a
    static std::string ObjectiveValue(HexField hex, int value);                       // b
    static std::string Chat(bool sideOnly, bool onHostSide, const std::string& text); // c
    static std::string Player(int side, std::uint32_t id, const std::string& name);   // d
    static std::string Caller(std::uint32_t id, int side, const std::string& name);   // e
    static std::string Fire(const std::string& firer, HexField firerHex, const std::string& target,
                            HexField targetHex);                                                       // f
    static std::string Hex(HexField hex, const std::string& state);                                    // g
    static std::string HexRefresh(HexField hex, const std::string& state);                             // h
    static std::string Arrival(int position, HexField hex);                                            // i
    static std::string PlayerReady(std::uint32_t id);                                                  // j
    static std::string Key(const std::string& key);                                                    // k
    static std::string LeaderCasualties(const std::string& list);                                      // l
    static std::string ReportText(const std::string& text);                                            // m
    static std::string CommandReport(int side, const std::string& text);                               // n
    static std::string UnitChange(HexField hex, const std::string& state);                             // o
    static std::string PhaseAdvance();                                                                 // p
    static std::string SideSwap();                                                                     // q
    static std::string ArrivalPlaced(int position);                                                    // r
    static std::string FullState(int side, const std::string& battle);                                 // s
    static std::string Assignments(int side, std::uint32_t id, const std::vector<std::string>& paths); // t
    static std::string SideChange(int side, std::uint32_t id, const std::string& name);                // u
    static std::string AmmoAndLosses(const std::string& list);                                         // v
    static std::string Release(int position);                                                          // w
    static std::string Move(HexField from, const std::string& fromState, HexField to,
                            const std::string& toState);  // x
    static std::string Commander(int position, int side); // y
    static std::string TurnExpired();                     // z
    // A computer that could not apply a message asks the host for the whole battle again.
    static std::string ResyncRequest(); // R
};

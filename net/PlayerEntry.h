// One player of a network game: the transport's id, the name, the formations assigned to it
// and its flags (bit 0: ready for the next phase).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PlayerEntry {
    static constexpr int ReadyFlag = 1;

    std::uint32_t id = 0;
    std::string name;
    std::vector<int> organisations; // order-of-battle items by their ids
    int flags = 0;
    bool operator==(const PlayerEntry&) const = default;
};

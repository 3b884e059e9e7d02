// The in-process stand-in for a network: the fake transports of one test meet here, get their
// player ids and pass messages, without sockets.
#pragma once

#include <cstdint>
#include <map>

class FakeTransport;

class FakeSession {
public:
    FakeSession() = default;
    FakeSession(const FakeSession&) = delete;
    FakeSession& operator=(const FakeSession&) = delete;

    std::uint32_t HostId() const { return _hostId; }
    bool HasHost() const { return _hostId != 0; }

private:
    friend class FakeTransport;
    std::uint32_t Add(FakeTransport* transport);
    void Remove(std::uint32_t id);

    std::map<std::uint32_t, FakeTransport*> _members;
    std::uint32_t _nextId = 1;
    std::uint32_t _hostId = 0;
};

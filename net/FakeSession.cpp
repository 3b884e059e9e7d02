// The fake network's member table.
#include "FakeSession.h"

#include "FakeTransport.h"

#include <algorithm>

std::uint32_t FakeSession::Add(FakeTransport* transport)
{
    const std::uint32_t id = _nextId++;
    _members[id] = transport;
    if (_hostId == 0)
        _hostId = id;
    return id;
}

void FakeSession::Remove(std::uint32_t id)
{
    _members.erase(id);
    if (id != _hostId)
        return;
    // The oldest remaining member hosts next, as on the network.
    _hostId = _members.empty() ? 0 : _members.begin()->first;
}

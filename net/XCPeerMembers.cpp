// The transport's members: the first sealed frames of a connection (join, welcome and the
// mesh), admission, the frames of members, losing a member and the host migration after it.
#include "XCPeer.h"

#include "PeerText.h"

#include <algorithm>

using peerwire::Message;
using peerwire::Purpose;
using peerwire::Type;
using peerwire::Typed;

bool XCPeer::HandleKeyed(PeerLink& link, const Message& message)
{
    // Direction and purpose together allow one opening frame each: the host or peer that was
    // called takes Join or MeshHello, the caller takes Welcome or MeshAccept.
    const bool incoming = !link.Outgoing();
    const bool join = link.Purpose() == Purpose::Join;
    if (incoming && join && message.type == Type::Join)
        return AcceptJoin(link, message);
    if (incoming && !join && message.type == Type::MeshHello)
        return AcceptMeshHello(link, message);
    if (!incoming && join && message.type == Type::Welcome)
        return AcceptWelcome(link, message);
    if (!incoming && !join && message.type == Type::MeshAccept)
        return AcceptMeshAccept(link, message);
    if (message.type == Type::KeepAlive)
        return true;
    Refuse(link, "unexpected frame before joining");
    return false;
}

bool XCPeer::AcceptJoin(PeerLink& link, const Message& message)
{
    if (!_isHost) {
        Refuse(link, "join asked of a peer that does not host");
        return false;
    }
    // Ids only go up and are not given again: if 3 leaves a session of 1, 2 and 3, the next joiner
    // is 4. So the lowest id is the longest-standing member, which Lose relies on.
    const PlayerId id = ++_highestId;
    Message added = Typed(Type::PlayerAdded);
    added.id = id;
    added.name = message.name;
    Message welcome = Typed(Type::Welcome);
    welcome.id = id;
    welcome.hostId = _localId;
    welcome.name = _name;
    // Members learn of the newcomer while the welcome learns of them. The newcomer's link is still
    // only keyed, so it is not in its own list; the host is named by hostId instead.
    for (const auto& member : _links) {
        if (member->stage != PeerLink::Stage::Member)
            continue;
        member->SendSealed(added);
        welcome.peers.push_back(
            {member->id, Utf8(member->name), Utf8(AddressText(member->Socket()->peerAddress())), member->listenPort});
    }
    // Kept for the welcome of later joiners, who call this member on that port.
    link.listenPort = message.port;
    if (!link.SendSealed(welcome)) {
        Refuse(link, "cannot welcome");
        return false;
    }
    // Admitted only after the welcome is sent: until then the joiner's end would refuse a member's
    // frame.
    Admit(link, id, FromUtf8(message.name));
    return true;
}

bool XCPeer::AcceptWelcome(PeerLink& link, const Message& message)
{
    if (message.id == message.hostId) {
        Refuse(link, "welcome with the host's own id");
        return false;
    }
    _localId = message.id;
    _hostId = message.hostId;
    // With own id 4, host 1 and peers 2 and 3, the highest id is 4 and two mesh connections are
    // opened. Each peer keeps this count, as it may have to host later.
    _highestId = std::max(message.id, message.hostId);
    Admit(link, message.hostId, FromUtf8(message.name));
    for (const peerwire::PeerEntry& peer : message.peers) {
        _highestId = std::max(_highestId, peer.id);
        const QHostAddress address(FromUtf8(peer.address));
        if (peer.id == _localId || peer.id == _hostId || address.isNull())
            continue;
        PeerLink* mesh = OpenLink(address, peer.port, Purpose::Mesh);
        mesh->expectedId = peer.id;
        // Counted within the same frame that sets _localId, so the wait in Connect cannot see an
        // id without its pending mesh. AcceptMeshAccept or Lose counts it down again.
        ++_meshPending;
    }
    return true;
}

bool XCPeer::AcceptMeshHello(PeerLink& link, const Message& message)
{
    if (message.id == _localId || message.id == _hostId || MemberLink(message.id) != nullptr) {
        Refuse(link, "forged sender: mesh hello with a player id already in use");
        return false;
    }
    link.listenPort = message.port;
    const auto announced = _announced.find(message.id);
    if (announced != _announced.end()) {
        // A copy, because AdmitMesh erases the entry that announced points to while it still needs
        // the name.
        const QString name = announced->second;
        AdmitMesh(link, message.id, name);
        return true;
    }
    if (_isHost) {
        Refuse(link, "forged sender: mesh hello with a player id the host never gave");
        return false;
    }
    // The link stays keyed until AcceptPlayerAdded finds this id; if no announcement comes, the
    // handshake time limit in Tick ends it.
    link.claimedId = message.id; // the host's announcement may still be on its way
    return true;
}

bool XCPeer::AcceptMeshAccept(PeerLink& link, const Message& message)
{
    if (message.id != link.expectedId || MemberLink(message.id) != nullptr) {
        Refuse(link, "forged sender: a peer answered for another player id");
        return false;
    }
    // Counted down here because Lose does so only for links that never became members. A refusal
    // above is counted by Lose, so each link counts once.
    --_meshPending;
    Admit(link, message.id, FromUtf8(message.name));
    return true;
}

void XCPeer::AdmitMesh(PeerLink& link, PlayerId id, const QString& name)
{
    Message accept = Typed(Type::MeshAccept);
    accept.id = _localId;
    accept.name = _name;
    // An announcement serves for one admission.
    _announced.erase(id);
    // The accept goes out before Admit, since the caller's end must see it ahead of any member's
    // frame.
    if (!link.SendSealed(accept)) {
        Refuse(link, "cannot accept the mesh connection");
        return;
    }
    Admit(link, id, name);
}

void XCPeer::Admit(PeerLink& link, PlayerId id, const QString& name)
{
    // Id and name are set before the stage, which is what makes MemberLink and Send take the link
    // into account.
    link.id = id;
    link.name = name;
    link.stage = PeerLink::Stage::Member;
    _highestId = std::max(_highestId, id);
    Post({Event::Kind::Joined, id, name, {}, false});
}

bool XCPeer::HandleMember(PeerLink& link, const Message& message)
{
    switch (message.type) {
    case Type::Data: return DeliverData(link, message);
    case Type::KeepAlive: return true;
    // A goodbye is an ordinary departure: listeners hear that the player left, but no refusal is
    // noted.
    case Type::Bye: Lose(link, true); return false;
    case Type::PlayerAdded: return AcceptPlayerAdded(link, message);
    default: Refuse(link, "unexpected frame from a member"); return false;
    }
}

bool XCPeer::DeliverData(PeerLink& link, const Message& message)
{
    if (message.id != link.id) {
        Refuse(link, "forged sender id in a message");
        return false;
    }
    if (message.target != AllPlayers && message.target != _localId) {
        Refuse(link, "message addressed to another player");
        return false;
    }
    // The payload is copied into the event, as ReadAll uses the same message again for the next
    // frame.
    Post({Event::Kind::Message,
          link.id,
          {},
          QByteArray(reinterpret_cast<const char*>(message.payload.data()),
                     static_cast<qsizetype>(message.payload.size())),
          false});
    return true;
}

bool XCPeer::AcceptPlayerAdded(PeerLink& link, const Message& message)
{
    // Only the present host may announce players, and after a migration that is the new one.
    if (link.id != _hostId || _isHost) {
        Refuse(link, "player announcement from a peer that does not host");
        return false;
    }
    if (message.id == _localId || MemberLink(message.id) != nullptr) {
        Refuse(link, "announcement of a player id already in use");
        return false;
    }
    // Recorded first for a hello still to come; if the newcomer's hello was faster, the loop below
    // admits its waiting link and uses the entry up.
    _announced[message.id] = FromUtf8(message.name);
    _highestId = std::max(_highestId, message.id);
    for (const auto& pending : _links)
        if (pending->stage == PeerLink::Stage::Keyed && pending->claimedId == message.id)
            AdmitMesh(*pending, message.id, FromUtf8(message.name));
    return true;
}

void XCPeer::Lose(PeerLink& link, bool graceful)
{
    if (link.stage == PeerLink::Stage::Closed)
        return;
    if (!link.Outgoing())
        _gate.Close(link.Handle());
    // Read before Shut, after which the stage no longer tells. The link object itself stays until
    // Sweep, so the caller's reference remains good.
    const bool wasMember = link.stage == PeerLink::Stage::Member;
    // A mesh call that fails no longer holds up the wait in Connect.
    if (link.Outgoing() && link.Purpose() == Purpose::Mesh && !wasMember && link.expectedId != 0)
        --_meshPending;
    link.Shut(graceful);
    if (!wasMember)
        return;
    Post({Event::Kind::Left, link.id, link.name, {}, false});
    if (link.id != _hostId)
        return;
    // The oldest remaining member hosts next: every peer reaches the same answer alone.
    PlayerId next = _localId;
    // The lost link is already closed and does not count. If host 1 leaves 2, 3 and 4, each of
    // them arrives at 2, and 2 finds itself the host.
    for (const auto& member : _links)
        if (member->stage == PeerLink::Stage::Member)
            next = std::min(next, member->id);
    _hostId = next;
    _isHost = next == _localId;
    // Queued after the departure, so listeners hear that the old host left before they hear who
    // hosts now.
    Post({Event::Kind::Migrated, next, {}, {}, _isHost});
}

PeerLink* XCPeer::MemberLink(PlayerId id) const
{
    // Null for the player's own id and for a link that is not yet, or no longer, a member.
    for (const auto& link : _links)
        if (link->stage == PeerLink::Stage::Member && link->id == id)
            return link.get();
    return nullptr;
}

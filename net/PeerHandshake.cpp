// The handshake's steps: hello, challenge, proof and acceptance, at either end.
#include "PeerHandshake.h"

using peerwire::Message;
using peerwire::Purpose;
using peerwire::Type;
using peerwire::Typed;

// Runs the password handshake as a state machine that takes one frame and answers one Step,
// leaving all sending and closing to the caller. The calling end begins with Start, answers the
// challenge in Prove and ends in CheckAcceptance; the accepting end goes through Greet and
// CheckProof. Both meet in Keyed, which derives the connection's keys. The nonces _own and _peer
// carry over from step to step and enter every proof and key, so one object serves one connection
// only.
PeerHandshake::PeerHandshake(End end, Purpose purpose) : _end(end), _purpose(purpose) {}

PeerHandshake::Step PeerHandshake::Refuse(Outcome outcome, const char* why)
{
    // Closing the stage here makes Receive refuse whatever frame comes next.
    _stage = Stage::Closed;
    Step step;
    step.outcome = outcome;
    step.why = why;
    return step;
}

PeerHandshake::Step PeerHandshake::Start()
{
    Step step;
    const int hellos = _purpose == Purpose::Probe ? 4 : 1;
    for (int i = 0; i < hellos; ++i) {
        // Each hello of a probe draws a new nonce and _own keeps the last, which does not matter
        // because a probe never goes on to a proof.
        if (!SessionKey::Random(_own))
            return Refuse(Outcome::Refused, "no random numbers");
        Message hello = Typed(Type::Hello);
        hello.applicationId = peerwire::ApplicationId;
        hello.version = peerwire::ProtocolVersion;
        hello.purpose = _purpose;
        hello.nonce = _own;
        step.send.push_back(hello);
    }
    return step;
}

PeerHandshake::Step PeerHandshake::Receive(const Message& message, const Session& session)
{
    const bool accepting = _end == End::Accepting;
    // Only the calling end can be turned away. At the accepting end such a frame goes to the
    // current stage and is refused there as unexpected.
    if (!accepting && message.type == Type::Refused && _stage != Stage::Keyed && _stage != Stage::Closed) {
        _stage = Stage::Closed;
        return {Outcome::TurnedAway, {}, {}, {}};
    }
    switch (_stage) {
    case Stage::Greeting: return accepting ? Greet(message, session) : Prove(message, session);
    case Stage::Proving: return accepting ? CheckProof(message, session) : CheckAcceptance(message, session);
    case Stage::Keyed:
    case Stage::Closed: break;
    }
    return Refuse(Outcome::Refused, "frame after the handshake ended");
}

PeerHandshake::Step PeerHandshake::Greet(const Message& hello, const Session& session)
{
    if (hello.type != Type::Hello)
        return Refuse(Outcome::Refused, "unexpected frame before the hello");
    if (hello.applicationId != peerwire::ApplicationId || hello.version != peerwire::ProtocolVersion)
        return Refuse(Outcome::Refused, "not a peer of this program or of this version");
    if (hello.purpose == Purpose::Probe) {
        if (!session.hosting) {
            _stage = Stage::Closed;
            return {Outcome::Quiet, {}, {}, {}};
        }
        // The stage stays at Greeting, so the further hellos of the same probe are answered too.
        Message answer = Typed(Type::ProbeAnswer);
        answer.instance = session.instance;
        answer.name = session.name;
        return {Outcome::Continue, {answer}, {}, {}};
    }
    // Only a join needs a host here; other connections may also be accepted by a member that does
    // not host.
    if (hello.purpose == Purpose::Join && !session.hosting)
        return Refuse(Outcome::Refused, "join asked of a peer that does not host");
    if (!session.key.IsSet() || !SessionKey::Random(_own))
        return Refuse(Outcome::Refused, "no session keys");
    _purpose = hello.purpose;
    _peer = hello.nonce;
    Message challenge = Typed(Type::Challenge);
    challenge.instance = session.instance;
    challenge.salt = session.key.SessionSalt();
    challenge.nonce = _own;
    _stage = Stage::Proving;
    return {Outcome::Continue, {challenge}, {}, {}};
}

PeerHandshake::Step PeerHandshake::Prove(const Message& challenge, const Session& session)
{
    // The stage does not move on a probe answer, so answers to the other hellos are still taken.
    if (_purpose == Purpose::Probe) {
        if (challenge.type == Type::ProbeAnswer)
            return {Outcome::ProbeAnswered, {}, {}, {}};
        return Refuse(Outcome::Refused, "unexpected frame in answer to a probe");
    }
    if (challenge.type != Type::Challenge)
        return Refuse(Outcome::Refused, "unexpected frame before the challenge");
    // Checked before the salt, so that a challenge from another session never replaces the session
    // key.
    if (challenge.instance != session.instance)
        return Refuse(Outcome::Refused, "challenge of another session");
    // The session is const but holds a reference to the key, so Derive below changes the session's
    // own key, which later connections then use.
    SessionKey& key = session.key;
    const bool sameSalt = key.IsSet() && key.SessionSalt() == challenge.salt;
    // A joiner learns the salt here; a newcomer's mesh connections must meet the same one.
    if (_purpose == Purpose::Join && !sameSalt && !key.Derive(session.password, challenge.salt))
        return Refuse(Outcome::Refused, "cannot derive the session key");
    // For anything but a join nothing was derived above, so this is where a missing key or a
    // different salt ends the handshake.
    if (!key.IsSet() || key.SessionSalt() != challenge.salt)
        return Refuse(Outcome::Refused, "challenge with another session's salt");
    _peer = challenge.nonce;
    const auto proof = key.ClientProof(session.instance, _own, _peer);
    if (!proof)
        return Refuse(Outcome::Refused, "cannot make the proof");
    Message answer = Typed(Type::Proof);
    answer.proof = *proof;
    _stage = Stage::Proving;
    return {Outcome::Continue, {answer}, {}, {}};
}

PeerHandshake::Step PeerHandshake::CheckProof(const Message& proof, const Session& session)
{
    if (proof.type != Type::Proof)
        return Refuse(Outcome::Refused, "unexpected frame in the handshake");
    // The proofs take the calling end's nonce first. Here that is _peer, while Prove passes its
    // _own, so both ends compute over the same order.
    const auto expected = session.key.ClientProof(session.instance, _peer, _own);
    if (!expected || !SessionKey::SameProof(*expected, proof.proof))
        return Refuse(Outcome::WrongPassword, "wrong session password");
    // Made only after the caller's proof has held, so a caller with a wrong password gets no proof
    // back.
    const auto own = session.key.ServerProof(session.instance, _peer, _own);
    if (!own)
        return Refuse(Outcome::Refused, "cannot accept");
    Message accepted = Typed(Type::Accepted);
    accepted.proof = *own;
    Step step = Keyed(session.key);
    // The acceptance goes out as a plain frame, because the calling end derives its keys only
    // after checking it.
    step.send.insert(step.send.begin(), accepted);
    return step;
}

PeerHandshake::Step PeerHandshake::CheckAcceptance(const Message& accepted, const Session& session)
{
    if (accepted.type != Type::Accepted)
        return Refuse(Outcome::Refused, "unexpected frame in the handshake");
    const auto expected = session.key.ServerProof(session.instance, _own, _peer);
    if (!expected || !SessionKey::SameProof(*expected, accepted.proof))
        return Refuse(Outcome::Refused, "the host did not prove the session password");
    return Keyed(session.key);
}

PeerHandshake::Step PeerHandshake::Keyed(const SessionKey& key)
{
    const bool calling = _end == End::Calling;
    // Names the nonces by role and not by side, so that both ends derive the same pair of keys.
    const SessionKey::Nonce& clientNonce = calling ? _own : _peer;
    const SessionKey::Nonce& serverNonce = calling ? _peer : _own;
    const auto toServer = key.ClientToServerKey(clientNonce, serverNonce);
    const auto toClient = key.ServerToClientKey(clientNonce, serverNonce);
    if (!toServer || !toClient)
        return Refuse(Outcome::Refused, "cannot derive the connection keys");
    _stage = Stage::Keyed;
    Step step;
    step.outcome = Outcome::Keyed;
    // Keys holds the sending key first. The calling end sends with toServer and the accepting end
    // receives with it; toClient goes the other way.
    step.keys = calling ? Keys{*toServer, *toClient} : Keys{*toClient, *toServer};
    return step;
}

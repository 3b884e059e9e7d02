// One connection's password handshake apart from its socket: the frames each end sends and
// answers until the connection is keyed, and why it refuses. The accepting end is the host or
// a member that a newcomer meets; the calling end a joiner, a newcomer's mesh connection or a
// probe. Plain C++ over libcrypto, so that the fuzz target drives it frame by frame.
#pragma once

#include "PeerWire.h"
#include "SessionKey.h"

#include <optional>
#include <string>
#include <vector>

class PeerHandshake {
public:
    enum class End {
        Accepting, // answers a hello with a challenge and checks the proof
        Calling,   // sends the hello and proves the password
    };
    enum class Stage {
        Greeting, // accepting: waiting for the hello; calling: for the challenge or probe answers
        Proving,  // accepting: waiting for the proof; calling: for the acceptance
        Keyed,    // both ends proved the password: the rest of the connection is sealed
        Closed,   // refused or turned away
    };
    // What the session lends to a step.
    struct Session {
        SessionKey& key;                      // a joiner derives it from the challenge's salt
        const std::string& password;          // what a joiner derives the key from
        const SessionKey::Instance& instance; // the session the calling end asks for
        bool hosting;                         // answers probes and joins
        const std::string& name;              // the session's name, in probe answers
    };
    enum class Outcome {
        Continue,      // send what the step holds and wait for the next frame
        Keyed,         // the far end proved the password: key the connection with the step's keys
        ProbeAnswered, // a host answered this probe: its instance and name are in the frame
        Quiet,         // close without a word (a probe asked of a peer that does not host)
        Refused,       // refuse the connection: why says what was wrong
        WrongPassword, // the far end's proof was wrong (refused too)
        TurnedAway,    // the far end refused this connection: its frame says why
    };
    struct Keys {
        SessionKey::Key send{};
        SessionKey::Key receive{};
    };
    struct Step {
        Outcome outcome = Outcome::Continue;
        std::vector<peerwire::Message> send; // plain frames, in order
        std::string why;                     // for Refused and WrongPassword
        std::optional<Keys> keys;            // for Keyed
    };

    PeerHandshake(End end, peerwire::Purpose purpose);

    // The calling end's opening: its hello, four of them for a probe (as the enumeration of
    // hosts asks four times).
    Step Start();
    // The answer to the next frame from the far end.
    Step Receive(const peerwire::Message& message, const Session& session);

    End WhichEnd() const { return _end; }
    Stage CurrentStage() const { return _stage; }
    // An accepting end learns it from the hello.
    peerwire::Purpose LinkPurpose() const { return _purpose; }

private:
    Step Greet(const peerwire::Message& hello, const Session& session);
    Step Prove(const peerwire::Message& challenge, const Session& session);
    Step CheckProof(const peerwire::Message& proof, const Session& session);
    Step CheckAcceptance(const peerwire::Message& accepted, const Session& session);
    Step Keyed(const SessionKey& key);
    Step Refuse(Outcome outcome, const char* why);

    End _end;
    peerwire::Purpose _purpose;
    Stage _stage = Stage::Greeting;
    SessionKey::Nonce _own{};
    SessionKey::Nonce _peer{};
};

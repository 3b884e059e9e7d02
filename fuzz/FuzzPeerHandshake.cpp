// Fuzz target of the peer handshake and the gate in front of it. The input plays the far end
// of one connection and knows the test session's password: step by step it hands the near end
// the genuine next frame of a peer, that frame with a byte changed, bytes of its own or, once
// keyed, a frame of its own sealed under the connection's keys, and it moves the clock and
// opens other connections at the gate. Nothing crashes; the near end is keyed only by the
// genuine proof and then with the far end's keys; what it sends decodes back; the gate keeps
// its slots and waits.
#include "PeerGate.h"
#include "PeerHandshake.h"
#include "PeerStream.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <span>
#include <string>
#include <vector>

namespace {

using peerwire::Message;
using peerwire::Purpose;
using peerwire::Type;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "peer handshake: %s\n", what);
    std::abort();
}

// The test session: the key is derived once, as its derivation is slow on purpose.
struct TestSession {
    std::string password = "musket";
    std::string name = "Vellmoor";
    SessionKey::Instance instance{7, 7, 7};
    SessionKey key;
    TestSession()
    {
        if (!key.Derive(password, SessionKey::Salt{1, 8, 1, 3}))
            Fail("no key for the test session");
    }
};

const TestSession& Test()
{
    static const TestSession session;
    return session;
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    bool More() const { return _at < _size; }
    std::uint8_t Byte() { return More() ? _data[_at++] : 0; }
    std::span<const std::uint8_t> Bytes(std::size_t count)
    {
        count = std::min(count, _size - _at);
        const std::span<const std::uint8_t> bytes(_data + _at, count);
        _at += count;
        return bytes;
    }

private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _at = 0;
};

// One end of the connection: its handshake, its stream and its own copy of the session.
struct End {
    End(PeerHandshake::End end, Purpose purpose, bool hosting)
        : handshake(end, purpose), stream(4096), key(Test().key), hosting(hosting)
    {
    }
    PeerHandshake::Session Session() { return {key, Test().password, Test().instance, hosting, Test().name}; }

    PeerHandshake handshake;
    PeerStream stream;
    SessionKey key;
    bool hosting;
    std::optional<PeerHandshake::Keys> keys;
};

class Connection {
public:
    Connection(Input& input, PeerGate& gate) : _input(input), _gate(gate), _near(NearEnd(input)), _far(FarEnd(input))
    {
        _admitted = _near.handshake.WhichEnd() == PeerHandshake::End::Calling || _gate.Open(1, "far", 0).admitted;
        Play(_near.handshake.WhichEnd() == PeerHandshake::End::Calling ? _near : _far, true);
    }

    void Run()
    {
        while (_input.More() && _near.handshake.CurrentStage() != PeerHandshake::Stage::Closed && _admitted)
            Next(_input.Byte() % 8);
    }

private:
    static End NearEnd(Input& input)
    {
        const std::uint8_t choice = input.Byte();
        const auto purpose = static_cast<Purpose>(choice % 3);
        return End((choice & 4) != 0 ? PeerHandshake::End::Calling : PeerHandshake::End::Accepting, purpose,
                   (choice & 8) == 0);
    }
    // The far end is the other end of the same kind of connection, as a genuine peer plays it.
    End FarEnd(const Input&) const
    {
        const bool nearCalls = _near.handshake.WhichEnd() == PeerHandshake::End::Calling;
        return End(nearCalls ? PeerHandshake::End::Accepting : PeerHandshake::End::Calling,
                   _near.handshake.LinkPurpose(), true);
    }

    void Next(int choice)
    {
        switch (choice) {
        case 0: DeliverGenuine(false); break;
        case 1: DeliverGenuine(true); break;
        case 2: DeliverBytes(_input.Bytes(_input.Byte())); break;
        case 3: DeliverSealed(); break;
        case 4:
            if (!_fromFar.empty())
                _fromFar.pop_front();
            break;
        case 5: _now += _input.Byte() * 20; break;
        case 6: OpenAnother(); break;
        default: Expire(); break;
        }
    }

    // Starts an end, or lets it answer what it received.
    void Play(End& end, bool start, const Message* received = nullptr)
    {
        const PeerHandshake::Step step =
            start ? end.handshake.Start() : end.handshake.Receive(*received, end.Session());
        if (step.outcome == PeerHandshake::Outcome::Keyed) {
            if (!step.keys)
                Fail("keyed without keys");
            end.keys = step.keys;
        }
        if (&end == &_far) {
            for (const Message& message : step.send)
                _fromFar.push_back(PeerStream::Plain(message));
            return;
        }
        for (const Message& message : step.send) {
            const std::vector<std::uint8_t> frame = PeerStream::Plain(message);
            const auto decoded = peerwire::Decode(std::span(frame).subspan(FrameReader::HeaderLength));
            if (!decoded || *decoded != message)
                Fail("a frame the handshake sent does not decode back");
            HandToFar(message);
        }
        Judge(step);
    }

    void HandToFar(const Message& message)
    {
        if (_far.handshake.CurrentStage() == PeerHandshake::Stage::Closed ||
            _far.handshake.CurrentStage() == PeerHandshake::Stage::Keyed)
            return;
        Play(_far, false, &message);
    }

    void Judge(const PeerHandshake::Step& step)
    {
        using Outcome = PeerHandshake::Outcome;
        const bool accepting = _near.handshake.WhichEnd() == PeerHandshake::End::Accepting;
        switch (step.outcome) {
        case Outcome::Keyed:
            if (!_genuineProof)
                Fail("keyed without the genuine proof");
            _near.stream.Key(step.keys->send, step.keys->receive, 1u << 16);
            if (accepting) {
                _gate.Close(1);
                _gate.Proved("far");
            }
            break;
        case Outcome::WrongPassword:
            if (!accepting)
                Fail("a calling end judged a proof");
            _gate.WrongProof("far", _now);
            break;
        default: break;
        }
        if (step.outcome != Outcome::Continue && step.outcome != Outcome::ProbeAnswered &&
            step.outcome != Outcome::Keyed && _near.handshake.CurrentStage() != PeerHandshake::Stage::Closed)
            Fail("a refusal left the handshake open");
    }

    void DeliverGenuine(bool altered)
    {
        if (_fromFar.empty())
            return;
        std::vector<std::uint8_t> frame = std::move(_fromFar.front());
        _fromFar.pop_front();
        if (altered) {
            const std::size_t at =
                FrameReader::HeaderLength + _input.Byte() % (frame.size() - FrameReader::HeaderLength);
            frame[at] ^= static_cast<std::uint8_t>(_input.Byte() | 1);
        }
        const auto message = peerwire::Decode(std::span(frame).subspan(FrameReader::HeaderLength));
        // A joiner derives the key afresh for a challenge of another salt, slowly on purpose.
        if (message && message->type == Type::Challenge && message->salt != Test().key.SessionSalt() &&
            _near.handshake.LinkPurpose() == Purpose::Join)
            return;
        _genuineProof = !altered && message && (message->type == Type::Proof || message->type == Type::Accepted);
        Deliver(frame);
    }

    void DeliverBytes(std::span<const std::uint8_t> bytes)
    {
        _genuineProof = false;
        Deliver({bytes.begin(), bytes.end()});
    }

    // A frame of the input's own, sealed under the far end's keys once both ends are keyed.
    void DeliverSealed()
    {
        if (!_far.keys || !_near.keys)
            return;
        if (!_sealer) {
            _sealer.emplace(4096);
            _sealer->Key(_far.keys->send, _far.keys->receive, 1u << 16);
        }
        Message message = peerwire::Typed(static_cast<Type>(10 + _input.Byte() % 8));
        message.id = 1 + _input.Byte();
        const auto name = _input.Bytes(_input.Byte() % 16);
        message.name.assign(name.begin(), name.end());
        const std::vector<std::uint8_t> frame = _sealer->Sealed(message);
        if (frame.empty())
            Fail("the far end could not seal");
        Message opened;
        std::string why;
        const PeerStream::Read read = _near.stream.Next(frame, opened, why);
        if (read == PeerStream::Read::Refused && why != "malformed frame")
            Fail("a frame sealed under the connection's keys did not open");
        // Only the fields of the type travel.
        if (read == PeerStream::Read::Message && peerwire::Encode(opened) != peerwire::Encode(message))
            Fail("a sealed frame opened to another message");
    }

    void Deliver(const std::vector<std::uint8_t>& bytes)
    {
        if (_near.keys)
            return; // past the handshake only sealed frames count
        Message message;
        std::string why;
        for (std::span<const std::uint8_t> rest(bytes);; rest = {}) {
            const PeerStream::Read read = _near.stream.Next(rest, message, why);
            if (read != PeerStream::Read::Message)
                return;
            if (!Admitted(message))
                return;
            Play(_near, false, &message);
            if (_near.handshake.CurrentStage() == PeerHandshake::Stage::Closed || _near.keys)
                return;
        }
    }

    // The transport's gate before the near end looks at a frame: a proof of an address that
    // waits is not looked at.
    bool Admitted(const Message& message)
    {
        if (_near.handshake.WhichEnd() != PeerHandshake::End::Accepting)
            return true;
        _gate.Heard(1);
        if (message.type == Type::Proof && _gate.WaitLeft("far", _now) > 0)
            _admitted = false; // turned away unread
        return _admitted;
    }

    void OpenAnother()
    {
        const std::string address = "other " + std::to_string(_input.Byte() % 4);
        const PeerGate::Admission admission = _gate.Open(_nextHandle++, address, _now);
        if (admission.admitted && _gate.PendingFrom(address) > PeerGate::Limits{}.pendingPerAddress)
            Fail("more handshakes from one address than its share");
        if (_gate.Pending() > PeerGate::Limits{}.pending)
            Fail("more handshakes than slots");
        if (admission.reason == peerwire::RefusalReason::Waiting && !admission.admitted &&
            _gate.WaitLeft(address, _now) != admission.waitMs)
            Fail("a waiting address was told another wait");
        if (_input.Byte() % 2 == 0) {
            const std::int64_t wait = _gate.WrongProof(address, _now);
            if (wait <= 0 || wait > PeerGate::Limits{}.longestWaitMs)
                Fail("a wrong proof earned no wait or more than the longest");
        }
    }

    void Expire()
    {
        for (const PeerGate::Expiry& expiry : _gate.Expired(_now))
            if (expiry.handle == 1)
                _admitted = false;
        if (!_gate.Overdue(_now).empty())
            Fail("a connection outlived its time");
    }

    Input& _input;
    PeerGate& _gate;
    End _near;
    End _far;
    std::deque<std::vector<std::uint8_t>> _fromFar;
    std::optional<PeerStream> _sealer;
    bool _genuineProof = false;
    bool _admitted = true;
    PeerGate::Clock _now = 0;
    PeerGate::Handle _nextHandle = 2;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Test();
    Input input(data, size);
    PeerGate gate{PeerGate::Limits{}};
    Connection connection(input, gate);
    connection.Run();
    return 0;
}

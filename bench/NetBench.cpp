// The peer transport on loopback: a message's round trip and the transfer of the large
// generated battle's full state (built, sent, received and read as a message), each beside
// the same traffic over bare TCP sockets as the baseline; and the replay of a recorded
// battle on the bundled scenario (read, checked and applied, without the pacing's pauses).
#include "Auxiliary.h"
#include "BattleMessages.h"
#include "EventLoopWait.h"
#include "Forces.h"
#include "GeneratedBattle.h"
#include "MessageBuilder.h"
#include "MessageParser.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "ReplayPacer.h"
#include "ScriptedBattle.h"
#include "XCPeer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Prepare, handed to RunBenchmarks by main, fills g_battle and g_record, and the benchmarks from
// then on only read them. The four socket benchmarks build a connected pair first, then in each
// timed pass send from one end and turn the event loop in RunUntil until the bytes or the message
// have come through. Arrival is noted in locals that the lambdas capture by reference. The replay
// uses no sockets: it reads g_record from memory and rebuilds the battle message by message.
std::string g_battle; // the large battle as the full state carries it

// Waiting has to run events rather than block, because both ends of a bare socket pair live in
// this one thread: a blocked thread could neither echo nor receive.
void RunUntil(const std::function<bool()>& done) { RunEventsUntil(done, 60000); }

PeerSettings Loopback()
{
    PeerSettings settings;
    // Port 0 lets the system pick a free port; Pair therefore asks the host for ListenPort() when
    // it builds the caller's address.
    settings.port = 0;
    settings.loopbackOnly = true;
    settings.timeoutMs = 60000;
    return settings;
}

// A host and one joined caller.
struct Pair {
    XCPeer host{Loopback()};
    XCPeer caller{Loopback()};
    bool ok = false;
    Pair()
    {
        host.SetPassword("bench");
        caller.SetPassword("bench");
        // The order matters: the host must be listening before its port can go into the address,
        // and the caller looks for hosts before it connects. The first step that fails skips the
        // rest and leaves ok false.
        ok = host.Host("Vellmoor") && caller.FindHosts(QString("127.0.0.1:%1").arg(host.ListenPort())) &&
             caller.Connect();
    }
};

// A bare socket pair on loopback.
struct RawPair {
    QTcpServer server;
    QTcpSocket client;
    // Owned by server, which deletes it as its child, so it must not be deleted here.
    QTcpSocket* accepted = nullptr;
    RawPair()
    {
        server.listen(QHostAddress::LocalHost, 0);
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        // nextPendingConnection returns null while nothing is pending, so the wait comes first.
        RunUntil([&] { return server.hasPendingConnections(); });
        accepted = server.nextPendingConnection();
        // The server can have the connection before the client's own state has changed; waiting
        // for both keeps the connecting out of the timed loops.
        RunUntil([&] { return client.state() == QAbstractSocket::ConnectedState; });
    }
};

void PeerRoundTrip(benchmark::State& state)
{
    Pair pair;
    if (!pair.ok) {
        state.SkipWithError("the peers did not connect");
        return;
    }
    int echoed = 0;
    // The host sends each message straight back to its sender, so one pass of the loop carries two
    // messages through the transport.
    QObject::connect(&pair.host, &PeerTransport::messageReceived,
                     [&](std::uint32_t sender, const QByteArray& message) { pair.host.Send(sender, message); });
    QObject::connect(&pair.caller, &PeerTransport::messageReceived,
                     [&](std::uint32_t, const QByteArray&) { ++echoed; });
    // Built once ahead of the loop, so the timing covers the transport and not the making of the
    // message.
    const QByteArray move =
        QByteArray::fromStdString(MessageBuilder::Move({10, 12}, "1 0 0\n4 2 1 0 1", {11, 12}, "2 0 0"));
    for (auto _ : state) {
        const int before = echoed;
        pair.caller.Send(pair.host.LocalPlayerId(), move);
        RunUntil([&] { return echoed > before; });
    }
}
BENCHMARK(PeerRoundTrip)->Unit(benchmark::kMicrosecond);

void BareTcpRoundTrip(benchmark::State& state)
{
    RawPair pair;
    QObject::connect(pair.accepted, &QTcpSocket::readyRead, [&] { pair.accepted->write(pair.accepted->readAll()); });
    const QByteArray move =
        QByteArray::fromStdString(MessageBuilder::Move({10, 12}, "1 0 0\n4 2 1 0 1", {11, 12}, "2 0 0"));
    for (auto _ : state) {
        pair.client.write(move);
        qint64 got = 0;
        // TCP keeps no message boundaries: the echo may come back in several pieces, so their
        // sizes are summed until the whole length of move is there.
        RunUntil([&] {
            got += pair.client.readAll().size();
            return got >= move.size();
        });
    }
}
BENCHMARK(BareTcpRoundTrip)->Unit(benchmark::kMicrosecond);

void PeerFullStateOfLargeBattle(benchmark::State& state)
{
    Pair pair;
    if (!pair.ok) {
        state.SkipWithError("the peers did not connect");
        return;
    }
    MessageLimits limits;
    bool received = false;
    QObject::connect(&pair.caller, &PeerTransport::messageReceived, [&](std::uint32_t, const QByteArray& message) {
        const auto result =
            MessageParser::Parse(std::string_view(message.constData(), std::size_t(message.size())), limits);
        // Only the payload's size is compared with the battle's, not its text; a message that
        // fails the test leaves received false and the wait goes on.
        received = result.status == MessageParser::Status::Ok && result.message.payload.size() == g_battle.size();
    });
    for (auto _ : state) {
        // Without this reset the true left by the previous pass would end the wait before the new
        // message arrived.
        received = false;
        const QByteArray full = QByteArray::fromStdString(MessageBuilder::FullState(0, g_battle));
        pair.host.Send(pair.caller.LocalPlayerId(), full);
        RunUntil([&] { return received; });
    }
    state.counters["battle_bytes"] = static_cast<double>(g_battle.size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(g_battle.size()));
}
BENCHMARK(PeerFullStateOfLargeBattle)->Unit(benchmark::kMillisecond);

void BareTcpTransferOfLargeBattle(benchmark::State& state)
{
    RawPair pair;
    const QByteArray bytes = QByteArray::fromStdString(g_battle);
    for (auto _ : state) {
        // The write only queues the bytes; they go out while RunUntil runs the event loop.
        pair.client.write(bytes);
        qint64 got = 0;
        RunUntil([&] {
            got += pair.accepted->readAll().size();
            return got >= bytes.size();
        });
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(g_battle.size()));
}
BENCHMARK(BareTcpTransferOfLargeBattle)->Unit(benchmark::kMillisecond);

std::string g_record; // a scripted battle on the bundled scenario, recorded

void ReplayRecordedBundledBattle(benchmark::State& state)
{
    if (g_record.empty()) {
        state.SkipWithError("the bundled battle could not be recorded");
        return;
    }
    long long pauses = 0;
    for (auto _ : state) {
        // Applying messages changes the battle, so each pass starts again from an empty one.
        Forces replayed;
        std::istringstream in(g_record);
        RecordReader reader(in);
        ReplayPacer pacer;
        pacer.Start();
        pacer.SetSpeed(ReplayPacer::Speed::Top);
        pauses = 0;
        std::string message;
        while (reader.Next(message) == RecordReader::Status::Message) {
            // Worked out anew for each message, since the one applied before it may have changed
            // the battle the limits come from.
            const MessageLimits limits = BattleMessages::LimitsOf(replayed, 4);
            const MessageParser::Result parsed = MessageParser::Parse(message, limits);
            if (parsed.status != MessageParser::Status::Ok ||
                BattleMessages::Apply(replayed, parsed.message, limits, false) == BattleMessages::Applied::Failed) {
                state.SkipWithError("the record did not replay");
                return;
            }
            // The delay is added up instead of waited for; the reset before the loop makes the
            // counter that of one replay, not the sum of all passes.
            pauses += pacer.DelayAfter(parsed.message.letter);
        }
        benchmark::DoNotOptimize(replayed);
    }
    // What the replay waits at top speed on top of the work measured here.
    state.counters["top_speed_pauses_ms"] = static_cast<double>(pauses);
}
BENCHMARK(ReplayRecordedBundledBattle)->Unit(benchmark::kMillisecond);

void RecordBundledBattle()
{
    _GameHomeDirectory = VELLMOOR_DATA_HOME;
    std::ifstream scenario(std::string(VELLMOOR_DATA_HOME) + "/Scenarios/main.scn", std::ios::binary);
    Forces played;
    if (!scenario || !played.Read(scenario, true, "Scenarios/main.scn"))
        return;
    const std::string path = (std::filesystem::temp_directory_path() / "vellmoor-net-bench.btr").string();
    RecordWriter writer;
    // The record is closed before it is read back, so that everything written is in the file. A
    // failure here leaves g_record empty, which the replay benchmark takes as its sign to skip.
    if (!writer.Open(path) || PlayScriptedBattle(played, writer, 1000) == 0 || !writer.Close())
        return;
    std::ifstream in(path, std::ios::binary);
    g_record.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
}

void Prepare()
{
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are static like the application itself.
    static int argc = 1;
    static char name[] = "vellmoor_net_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    Forces forces;
    if (!ReadBattle(forces))
        std::fprintf(stderr, "the large battle could not be read\n");
    std::ostringstream out;
    forces.WriteBattle(out);
    g_battle = out.str();
    RecordBundledBattle();
}

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Prepare); }

// Two machines in one process over UDP on 127.0.0.1, each with its
// peer-message layer, receive thread and rollback tunnel, as in an online
// battle.
//
// BM_ReceiveLatency: from the moment a rollback input message (52 bytes, one
// fragment) is sent until the receiving game thread can take it whole from
// its tunnel. The receive thread sleeps 1 ms when idle, so this is about a
// millisecond. Goal: p99 at most 2 ms.
//
// BM_SteadyBattleTraffic: two peer-to-peer sessions with 16-byte inputs
// playing 60 frames a second of real time with a network tick every frame;
// the bytes each side puts on the wire per second (UDP payloads), once both
// are running.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "loopback_peers.h"
#include "net_machine.h"
#include "tiny_game.h"

namespace {

constexpr uint64_t kIds[2] = {1, 2};

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

void BM_ReceiveLatency(benchmark::State& state) {
    LoopbackPeers peers({kIds[0], kIds[1]});
    NetMachine a(peers[0]), b(peers[1]);
    b.tunnel.AllowPeer(kIds[0]);
    uint8_t message[52] = {3};
    uint8_t received[kTunnelMaxMessageBytes];
    std::vector<double> latencies_ms;
    for (auto _ : state) {
        const Clock::time_point sent = Clock::now();
        a.tunnel.Send(kIds[1], message, sizeof message);
        uint64_t sender = 0;
        size_t size = 0;
        while (!b.tunnel.Receive(&sender, received, sizeof received, &size)) {
        }
        latencies_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        a.tunnel.Tick();
        b.tunnel.Tick();
    }
    state.counters["p50_ms"] = Percentile(latencies_ms, 0.50);
    state.counters["p99_ms"] = Percentile(latencies_ms, 0.99);
    state.counters["max_ms"] = Percentile(latencies_ms, 1.0);
}
BENCHMARK(BM_ReceiveLatency)->Iterations(2000)->Unit(benchmark::kMillisecond);

void BM_SteadyBattleTraffic(benchmark::State& state) {
    constexpr auto kFrame = std::chrono::microseconds(16667);
    const int32_t frames = int32_t(state.range(0));
    for (auto _ : state) {
        LoopbackPeers peers({kIds[0], kIds[1]});
        NetMachine a(peers[0]), b(peers[1]);
        NetMachine* machines[2] = {&a, &b};
        TinyGame games[2];
        for (int32_t side = 0; side < 2; ++side) {
            machines[side]->tunnel.AllowPeer(kIds[1 - side]);
            games[side].Start(machines[side]->tunnel, side, kIds[1 - side], 16);
        }
        Clock::time_point next = Clock::now();
        auto frame = [&](bool play) {
            next += kFrame;
            std::this_thread::sleep_until(next);
            for (int32_t side = 0; side < 2; ++side) {
                if (play)
                    games[side].Frame();
                else
                    games[side].session->DoPoll(0, 0);
                machines[side]->tunnel.Tick();
            }
        };
        while (games[0].session->IsSynchronizing() || games[1].session->IsSynchronizing()) frame(false);
        for (int32_t i = 0; i < 60; ++i) frame(true);
        const uint64_t before[2] = {peers[0].Stats().bytes_sent, peers[1].Stats().bytes_sent};
        const Clock::time_point start = Clock::now();
        for (int32_t i = 0; i < frames; ++i) frame(true);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["a_to_b_bytes_per_s"] = double(peers[0].Stats().bytes_sent - before[0]) / seconds;
        state.counters["b_to_a_bytes_per_s"] = double(peers[1].Stats().bytes_sent - before[1]) / seconds;
        state.counters["frames_a"] = games[0].frame;
    }
}
BENCHMARK(BM_SteadyBattleTraffic)->Arg(300)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

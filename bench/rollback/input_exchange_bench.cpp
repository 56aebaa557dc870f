// The per-frame input exchange of a running peer-to-peer session, without a
// rollback: the poll between frames, the local input in, both inputs out and
// the frame's end (its save and poll). Two sessions play each other over the
// in-memory pipe on virtual time with inputs that never change, so every
// prediction holds; the game's own work is a counter, so what is measured is
// the session's. Goal: at most 0.2 ms a frame.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>

#include "fake_clock.h"
#include "memory_pipe.h"
#include "rollback/backends/p2p_backend.h"

namespace {

constexpr uint64_t kIds[2] = {1, 2};

class TinyGame {
public:
    GGPOSessionCallbacks Callbacks() {
        GGPOSessionCallbacks callbacks;
        callbacks.context = this;
        callbacks.save_game_state = [](void* context, uint8_t** buffer, int32_t* length, int32_t* checksum, int32_t) {
            const int32_t frame = static_cast<TinyGame*>(context)->frame;
            *buffer = new uint8_t[sizeof frame];
            std::memcpy(*buffer, &frame, sizeof frame);
            *length = sizeof frame;
            *checksum = frame;
            return true;
        };
        callbacks.load_game_state = [](void* context, const uint8_t* buffer, int32_t, int32_t, int32_t) {
            std::memcpy(&static_cast<TinyGame*>(context)->frame, buffer, sizeof(int32_t));
            return true;
        };
        callbacks.free_buffer = [](void*, uint8_t* buffer) { delete[] buffer; };
        callbacks.advance_frame = [](void* context, int32_t) {
            static_cast<TinyGame*>(context)->Step();
            return true;
        };
        return callbacks;
    }
    void Start(DatagramPort& port, int32_t side, int32_t input_size) {
        size = input_size;
        session = std::make_unique<Peer2PeerBackend>(Callbacks(), "bench", &port, input_size, schedule);
        for (int32_t number = 1; number <= 2; ++number) {
            GGPOPlayer player;
            player.player_num = number;
            player.type = number == side + 1 ? GGPO_PLAYERTYPE_LOCAL : GGPO_PLAYERTYPE_REMOTE;
            player.peer_id = kIds[2 - number];
            int32_t handle = 0;
            session->AddPlayer(player, &handle);
        }
        handle = side + 1;
    }
    void Step() {
        session->SyncInput(inputs.data(), 2 * size, nullptr);
        frame++;
        session->IncrementFrame();
    }
    bool Frame() {
        session->DoPoll(0, 0);
        const uint8_t input[16] = {0x12, 0, 0, 0x34};
        if (session->AddLocalInput(handle, input, size) != GGPO_OK) return false;
        Step();
        return true;
    }

    std::unique_ptr<Peer2PeerBackend> session;
    FrameStallSchedule schedule;
    std::array<uint8_t, 32> inputs{};
    int32_t handle = 0;
    int32_t size = 0;
    int32_t frame = 0;
};

void BM_InputExchange(benchmark::State& state) {
    FakeClock clock;
    MemoryPipe pipe;
    for (uint64_t id : kIds) pipe.End(id);
    TinyGame games[2];
    for (int32_t side = 0; side < 2; ++side) games[side].Start(pipe.End(kIds[side]), side, int32_t(state.range(0)));
    while (games[0].session->IsSynchronizing() || games[1].session->IsSynchronizing()) {
        clock.AdvanceMs(1000.0 / 60);
        for (TinyGame& game : games) game.session->DoPoll(0, 0);
    }
    int64_t frames = 0;
    for (auto _ : state) {
        clock.AdvanceMs(1000.0 / 60);
        for (TinyGame& game : games) frames += game.Frame();
    }
    state.counters["frames"] = double(frames);
    // Seconds per frame of one side.
    state.counters["per_frame"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InputExchange)->Arg(4)->Arg(16);

}  // namespace

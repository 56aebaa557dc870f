// Rollback sessions of a tiny game, over an in-memory pipe on virtual time:
// the fixture of the session tests. The game's state is the number of frames
// it has run and a running sum of every input byte, so a wrong prediction
// shows until a rollback puts it right.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "fake_clock.h"
#include "memory_pipe.h"
#include "platform/os/process_random.h"
#include "rollback/backends/p2p_backend.h"
#include "rollback/backends/spectator_backend.h"

constexpr int32_t kTestInputSize = 4;

class CounterGame {
public:
    struct State {
        int32_t frame = 0;
        uint32_t sum = 0;
    };
    struct Load {
        int32_t frames_back;
        int32_t cause;
        bool operator==(const Load&) const = default;
    };

    GGPOSessionCallbacks Callbacks() {
        GGPOSessionCallbacks callbacks;
        callbacks.context = this;
        callbacks.save_game_state = [](void* context, uint8_t** buffer, int32_t* length, int32_t* checksum, int32_t) {
            auto& game = *static_cast<CounterGame*>(context);
            *buffer = new uint8_t[sizeof(State)];
            std::memcpy(*buffer, &game.state, sizeof(State));
            *length = sizeof(State);
            *checksum = int32_t(game.state.sum);
            return true;
        };
        callbacks.load_game_state = [](void* context, const uint8_t* buffer, int32_t, int32_t frames_back,
                                       int32_t cause) {
            auto& game = *static_cast<CounterGame*>(context);
            std::memcpy(&game.state, buffer, sizeof(State));
            game.loads.push_back({frames_back, cause});
            return true;
        };
        callbacks.free_buffer = [](void*, uint8_t* buffer) { delete[] buffer; };
        callbacks.advance_frame = [](void* context, int32_t) {
            auto& game = *static_cast<CounterGame*>(context);
            // Only ever called inside a rollback: the session takes no input
            // and its poll does nothing then.
            game.input_in_rollback = game.session->AddLocalInput(game.local_handle, game.last_input, kTestInputSize);
            game.session->DoPoll(0, 0);
            game.Advance();
            return true;
        };
        callbacks.on_event = [](void* context, const GGPOEvent& event) {
            static_cast<CounterGame*>(context)->events.push_back(event);
            return true;
        };
        return callbacks;
    }

    // A player of a two-player match through port: local_player is this
    // side's number, remote_id the other player's peer id, spectators the
    // ids of the parties that watch this side.
    void StartPlayer(DatagramPort& port, int32_t local_player, uint64_t remote_id,
                     const std::vector<uint64_t>& spectator_ids = {}) {
        auto p2p = std::make_unique<Peer2PeerBackend>(Callbacks(), "counter", &port, kTestInputSize, schedule);
        peer = p2p.get();
        session = std::move(p2p);
        session->SetDisconnectTimeout(8000);
        session->SetDisconnectNotifyStart(1000);
        for (int32_t number = 1; number <= 2; ++number) {
            GGPOPlayer player;
            player.player_num = number;
            player.type = number == local_player ? GGPO_PLAYERTYPE_LOCAL : GGPO_PLAYERTYPE_REMOTE;
            player.peer_id = remote_id;
            int32_t handle = 0;
            ASSERT_EQ(session->AddPlayer(player, &handle), GGPO_OK);
            if (number == local_player) local_handle = handle;
        }
        for (uint64_t id : spectator_ids) {
            GGPOPlayer spectator;
            spectator.type = GGPO_PLAYERTYPE_SPECTATOR;
            spectator.peer_id = id;
            int32_t handle = 0;
            ASSERT_EQ(session->AddPlayer(spectator, &handle), GGPO_OK);
        }
    }
    void StartSpectator(DatagramPort& port, uint64_t host_id) {
        session = std::make_unique<SpectatorBackend>(Callbacks(), "counter", &port, kTestInputSize, host_id);
    }

    // The game's frame: its input in, everyone's inputs out, one step.
    GGPOErrorCode Frame(uint8_t input) {
        std::memset(last_input, 0, sizeof last_input);
        last_input[0] = input;
        if (GGPOErrorCode result = session->AddLocalInput(local_handle, last_input, kTestInputSize);
            result != GGPO_OK) {
            return result;
        }
        return Advance();
    }
    GGPOErrorCode Advance() {
        uint8_t inputs[2 * kTestInputSize];
        if (GGPOErrorCode result = session->SyncInput(inputs, sizeof inputs, &disconnect_flags); result != GGPO_OK) {
            return result;
        }
        state.frame++;
        for (uint8_t byte : inputs) state.sum = state.sum * 31 + byte;
        frame_inputs.resize(size_t(state.frame));
        std::memcpy(frame_inputs.back().data(), inputs, sizeof inputs);
        return session->IncrementFrame();
    }
    std::vector<GGPOEventCode> EventCodes() const {
        std::vector<GGPOEventCode> codes;
        for (const GGPOEvent& event : events) codes.push_back(event.code);
        return codes;
    }

    std::unique_ptr<GGPOSession> session;
    Peer2PeerBackend* peer = nullptr;  // the same session, when it is a player's
    FrameStallSchedule schedule;
    int32_t local_handle = 0;
    State state;
    std::vector<GGPOEvent> events;
    std::vector<Load> loads;
    // The inputs each frame ran with, as the last run of it had them.
    std::vector<std::array<uint8_t, 2 * kTestInputSize>> frame_inputs;
    int32_t disconnect_flags = 0;
    uint8_t last_input[kTestInputSize] = {};
    GGPOErrorCode input_in_rollback = GGPO_OK;
};

constexpr uint64_t kPlayerIds[2] = {1, 2};
constexpr uint64_t kSpectatorId = 3;
constexpr double kTickMs = 1000.0 / 60.0;

// Two players (and a spectator of player 1 when asked) on one pipe. Player 1
// expects its spectator from the start; the spectator's own session starts
// with the match unless start_spectator is false.
class SessionMatch {
public:
    explicit SessionMatch(bool with_spectator = false, bool start_spectator = true) {
        Os_SeedRandom(3);
        std::vector<uint64_t> watching;
        if (with_spectator) watching.push_back(kSpectatorId);
        players[0].StartPlayer(pipe.End(kPlayerIds[0]), 1, kPlayerIds[1], watching);
        players[1].StartPlayer(pipe.End(kPlayerIds[1]), 2, kPlayerIds[0]);
        if (with_spectator && start_spectator) spectator.StartSpectator(pipe.End(kSpectatorId), kPlayerIds[0]);
    }

    void Poll() {
        for (CounterGame& player : players) player.session->DoPoll(0, 0);
        if (spectator.session) spectator.session->DoPoll(0, 0);
    }
    // One sixtieth of a second: every session polls, the players whose
    // session runs try a frame with the inputs given.
    void Tick(uint8_t input0, uint8_t input1) {
        clock.AdvanceMs(kTickMs);
        Poll();
        const uint8_t inputs[2] = {input0, input1};
        for (int32_t i = 0; i < 2; ++i) {
            if (!players[i].session->IsSynchronizing()) players[i].Frame(inputs[i]);
        }
    }
    // Ticks until every session runs; false after max_ticks.
    bool RunUntilRunning(int32_t max_ticks = 600) {
        for (int32_t tick = 0; tick < max_ticks; ++tick) {
            clock.AdvanceMs(kTickMs);
            Poll();
            bool running = !players[0].session->IsSynchronizing() && !players[1].session->IsSynchronizing();
            if (spectator.session) running = running && !spectator.session->IsSynchronizing();
            if (running) return true;
        }
        return false;
    }

    FakeClock clock;
    MemoryPipe pipe;
    CounterGame players[2];
    CounterGame spectator;
};

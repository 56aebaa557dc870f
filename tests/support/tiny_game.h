// A two-player game whose whole state is a frame counter, run by a
// peer-to-peer rollback session: what the benchmarks measure is the session
// and what carries its messages, never the game. Every frame the same input,
// so every prediction holds.
#pragma once
#include <array>
#include <cstring>
#include <memory>

#include "rollback/backends/p2p_backend.h"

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
    // side 0 or 1 of a two-player session with the peer of that id.
    void Start(DatagramPort& port, int32_t side, uint64_t peer_id, int32_t input_size) {
        size = input_size;
        session = std::make_unique<Peer2PeerBackend>(Callbacks(), "bench", &port, input_size, schedule);
        for (int32_t number = 1; number <= 2; ++number) {
            GGPOPlayer player;
            player.player_num = number;
            player.type = number == side + 1 ? GGPO_PLAYERTYPE_LOCAL : GGPO_PLAYERTYPE_REMOTE;
            player.peer_id = peer_id;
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

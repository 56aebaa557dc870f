// A rollback session as the game sees it. Each frame the game adds its local
// input, asks for the inputs of all players (confirmed or predicted), runs the
// frame and ends it with IncrementFrame; the session saves the state after
// every frame and, when a prediction was wrong, rolls the game back through
// its callbacks (session_types.h) and has it run the frames again.
//
// Three kinds implement it: the peer-to-peer session between the two players
// (backends/p2p_backend.h), the spectator that replays what a host forwards
// (backends/spectator_backend.h) and the single-machine sync test
// (backends/synctest_backend.h). An operation a kind does not take answers
// the code given here.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "rollback/session_types.h"

class GGPOSession {
public:
    virtual ~GGPOSession() = default;

    // Receives, sends, runs the endpoints' timers and rolls back when a late
    // input showed a prediction wrong. cause goes to load_game_state; a
    // timeout other than 0 sleeps 1 ms afterwards.
    virtual GGPOErrorCode DoPoll(int32_t /*timeout*/, int32_t /*cause*/) { return GGPO_OK; }
    virtual GGPOErrorCode AddPlayer(const GGPOPlayer& player, int32_t* handle) = 0;
    virtual GGPOErrorCode AddLocalInput(int32_t player, const void* values, int32_t size) = 0;
    // Fills values (size bytes) with every player's input of the current
    // frame; disconnect_flags (may be null) gets bit i for each dropped
    // player i.
    virtual GGPOErrorCode SyncInput(void* values, int32_t size, int32_t* disconnect_flags) = 0;
    virtual GGPOErrorCode IncrementFrame() { return GGPO_OK; }
    virtual GGPOErrorCode DisconnectPlayer(int32_t /*handle*/) { return GGPO_OK; }
    virtual GGPOErrorCode GetNetworkStats(GGPONetworkStats* /*stats*/, int32_t /*handle*/) { return GGPO_OK; }
    virtual GGPOErrorCode Logv(const char* /*format*/, va_list /*args*/) { return GGPO_OK; }
    virtual GGPOErrorCode SetFrameDelay(int32_t /*player*/, int32_t /*delay*/) { return GGPO_ERRORCODE_UNSUPPORTED; }
    virtual GGPOErrorCode SetDisconnectTimeout(int32_t /*ms*/) { return GGPO_ERRORCODE_UNSUPPORTED; }
    virtual GGPOErrorCode SetDisconnectNotifyStart(int32_t /*ms*/) { return GGPO_ERRORCODE_UNSUPPORTED; }
    // How long a party may take to finish its handshake (0: no limit).
    virtual GGPOErrorCode SetSyncTimeout(int32_t /*ms*/) { return GGPO_ERRORCODE_UNSUPPORTED; }
    virtual bool IsSynchronizing() { return false; }
};

/*
 * Passes each call on to a method of a GGPOSession once it has checked that the pointer is set.
 * The three start calls check their arguments first, then hand back a new backend through the
 * session argument without touching ggpo_session, so the calls that work on the global do nothing
 * useful until the caller has stored the pointer there. Closing deletes that stored object and
 * clears the global.
 */
#include "rollback/session_api.h"

#include "rollback/backends/p2p_backend.h"
#include "rollback/backends/spectator_backend.h"

GGPOSession* ggpo_session = nullptr;

namespace {

// Both players' inputs must fit one record, for the spectators.
bool ValidInputSize(int32_t input_size) {
    // With two players, 17 bytes each make a record of 34 and pass, while 18 would need 36. The
    // lower bound has to be tested as well, since a negative size gives a negative product that
    // would pass the upper one.
    return input_size >= 1 && input_size * kGGPOMaxPlayers <= GameInput::kMaxBytes;
}

// The required callbacks: the session calls them without looking.
bool ValidCallbacks(const GGPOSessionCallbacks& callbacks) {
    // The other callbacks may be null and are left out of this test.
    return callbacks.save_game_state && callbacks.load_game_state && callbacks.free_buffer && callbacks.advance_frame;
}

}  // namespace

GGPOErrorCode ggpo_start_session(GGPOSession** session, const GGPOSessionCallbacks& callbacks, const char* game,
                                 int32_t input_size, DatagramPort* port) {
    // A refusal leaves *session as it was, so the caller should go by the returned code and not by
    // the pointer.
    if (!ValidInputSize(input_size) || !ValidCallbacks(callbacks)) return GGPO_ERRORCODE_INVALID_REQUEST;
    *session = new Peer2PeerBackend(callbacks, game, port, input_size);
    return GGPO_OK;
}

GGPOErrorCode ggpo_start_spectating(GGPOSession** session, const GGPOSessionCallbacks& callbacks, const char* game,
                                    int32_t input_size, DatagramPort* port, uint64_t host_peer_id) {
    if (!ValidInputSize(input_size)) return GGPO_ERRORCODE_INVALID_REQUEST;
    *session = new SpectatorBackend(callbacks, game, port, input_size, host_peer_id);
    return GGPO_OK;
}

GGPOErrorCode ggpo_start_synctest(GGPOSession** session, const GGPOSessionCallbacks& callbacks, const char* game,
                                  const SyncTestOptions& options) {
    if (!ValidCallbacks(callbacks)) return GGPO_ERRORCODE_INVALID_REQUEST;
    *session = new SyncTestBackend(callbacks, game, options);
    return GGPO_OK;
}

GGPOErrorCode ggpo_add_player(GGPOSession* session, const GGPOPlayer& player, int32_t* handle) {
    // Without a session the handle is not written.
    return session ? session->AddPlayer(player, handle) : GGPO_ERRORCODE_INVALID_SESSION;
}

GGPOErrorCode ggpo_add_local_input(int32_t player, const void* values, int32_t size) {
    return ggpo_session ? ggpo_session->AddLocalInput(player, values, size) : GGPO_ERRORCODE_INVALID_SESSION;
}

GGPOErrorCode ggpo_synchronize_input(GGPOSession* session, void* values, int32_t size, int32_t* disconnect_flags) {
    return session ? session->SyncInput(values, size, disconnect_flags) : GGPO_ERRORCODE_INVALID_SESSION;
}

GGPOErrorCode ggpo_advance_frame(GGPOSession* session) {
    return session ? session->IncrementFrame() : GGPO_ERRORCODE_INVALID_SESSION;
}

GGPOErrorCode ggpo_idle() {
    // The idle cause goes with the poll to tell it apart from the one that ends a frame.
    return ggpo_session ? ggpo_session->DoPoll(0, GGPO_ROLLBACK_IDLE) : GGPO_ERRORCODE_INVALID_SESSION;
}

GGPOErrorCode ggpo_set_frame_delay(GGPOSession* session, int32_t player, int32_t frames) {
    return session ? session->SetFrameDelay(player, frames) : GGPO_ERRORCODE_INVALID_SESSION;
}

GGPOErrorCode ggpo_set_disconnect_timeout(GGPOSession* session, int32_t ms) {
    return session ? session->SetDisconnectTimeout(ms) : GGPO_ERRORCODE_INVALID_SESSION;
}

GGPOErrorCode ggpo_set_disconnect_notify_start(GGPOSession* session) {
    return session ? session->SetDisconnectNotifyStart(1000) : GGPO_ERRORCODE_INVALID_SESSION;
}

GGPOErrorCode ggpo_set_sync_timeout(int32_t ms) {
    return ggpo_session ? ggpo_session->SetSyncTimeout(ms) : GGPO_ERRORCODE_INVALID_SESSION;
}

bool ggpo_is_synchronizing() { return ggpo_session && ggpo_session->IsSynchronizing(); }

GGPOErrorCode ggpo_close_session() {
    if (!ggpo_session) return GGPO_ERRORCODE_INVALID_SESSION;
    // The object came from new in a start call. Copies of the pointer held elsewhere dangle from
    // here on.
    delete ggpo_session;
    // Clearing the global makes a second close return an error instead of deleting twice.
    ggpo_session = nullptr;
    return GGPO_OK;
}

GGPOErrorCode ggpo_log(GGPOSession* session, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The result is held in a local because va_end has to run in this function before it returns.
    const GGPOErrorCode result = ggpo_logv(session, format, args);
    va_end(args);
    return result;
}

GGPOErrorCode ggpo_logv(GGPOSession* session, const char* format, va_list args) {
    // Logging without a session counts as success and writes nothing, unlike the operations above.
    return session ? session->Logv(format, args) : GGPO_OK;
}

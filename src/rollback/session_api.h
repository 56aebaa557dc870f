// The rollback session's thin public entry points around one process-wide
// session, ggpo_session. The game glue creates a session through one of the
// ggpo_start_ calls, stores it in ggpo_session and mostly calls the
// session's operations directly; the entry points that take no session act
// on ggpo_session. Every entry point answers GGPO_ERRORCODE_INVALID_SESSION
// when the session it would use is missing.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "rollback/backends/synctest_backend.h"
#include "rollback/network/datagram_port.h"
#include "rollback/session.h"

extern GGPOSession* ggpo_session;

// A peer-to-peer session whose messages go through port. input_size: bytes
// per player, 1 to 17; anything else is refused (INVALID_REQUEST).
GGPOErrorCode ggpo_start_session(GGPOSession** session, const GGPOSessionCallbacks& callbacks, const char* game,
                                 int32_t input_size, DatagramPort* port);
// A spectator of the host with that store id.
GGPOErrorCode ggpo_start_spectating(GGPOSession** session, const GGPOSessionCallbacks& callbacks, const char* game,
                                    int32_t input_size, DatagramPort* port, uint64_t host_peer_id);
GGPOErrorCode ggpo_start_synctest(GGPOSession** session, const GGPOSessionCallbacks& callbacks, const char* game,
                                  const SyncTestOptions& options = SyncTestOptions());

GGPOErrorCode ggpo_add_player(GGPOSession* session, const GGPOPlayer& player, int32_t* handle);
// On ggpo_session, with the caller's own input size.
GGPOErrorCode ggpo_add_local_input(int32_t player, const void* values, int32_t size);
GGPOErrorCode ggpo_synchronize_input(GGPOSession* session, void* values, int32_t size, int32_t* disconnect_flags);
GGPOErrorCode ggpo_advance_frame(GGPOSession* session);
// A poll of ggpo_session between frames.
GGPOErrorCode ggpo_idle();
GGPOErrorCode ggpo_set_frame_delay(GGPOSession* session, int32_t player, int32_t frames);
GGPOErrorCode ggpo_set_disconnect_timeout(GGPOSession* session, int32_t ms);
// The game's one notice time, 1000 ms.
GGPOErrorCode ggpo_set_disconnect_notify_start(GGPOSession* session);
GGPOErrorCode ggpo_set_sync_timeout(int32_t ms);
// false without a session.
bool ggpo_is_synchronizing();
// Destroys ggpo_session.
GGPOErrorCode ggpo_close_session();
GGPOErrorCode ggpo_log(GGPOSession* session, const char* format, ...) __attribute__((format(printf, 2, 3)));
GGPOErrorCode ggpo_logv(GGPOSession* session, const char* format, va_list args);

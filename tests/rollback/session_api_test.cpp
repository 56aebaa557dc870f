/*
 * Checks the C-style entry points around the global ggpo_session: their answer when no session
 * exists, the arguments that starting refuses, and the life of a player session followed by a sync
 * test session. Starting fills the caller's pointer, and the test then stores it in ggpo_session
 * itself, because calls such as ggpo_idle take no session argument.
 */
#include "rollback/session_api.h"

#include <gtest/gtest.h>

#include "session_fixture.h"

namespace {

TEST(SessionApi, EveryEntryPointWithoutASessionSaysSo) {
    // The test needs an empty global, so any test that sets it has to close its session again.
    ASSERT_EQ(ggpo_session, nullptr);
    GGPOPlayer player;
    int32_t handle = 0;
    uint8_t bytes[8] = {};
    const GGPOErrorCode results[] = {
        ggpo_add_player(nullptr, player, &handle),
        ggpo_add_local_input(1, bytes, 4),
        ggpo_synchronize_input(nullptr, bytes, 8, nullptr),
        ggpo_advance_frame(nullptr),
        ggpo_idle(),
        ggpo_set_frame_delay(nullptr, 1, 2),
        ggpo_set_disconnect_timeout(nullptr, 8000),
        ggpo_set_disconnect_notify_start(nullptr),
        ggpo_set_sync_timeout(3000),
        ggpo_close_session(),
    };
    for (GGPOErrorCode result : results) EXPECT_EQ(result, GGPO_ERRORCODE_INVALID_SESSION);
    EXPECT_FALSE(ggpo_is_synchronizing());
    EXPECT_EQ(ggpo_log(nullptr, "ignored %d", 1), GGPO_OK);
}

TEST(SessionApi, StartsAndClosesTheProcessSession) {
    FakeClock clock;
    MemoryPipe pipe;
    CounterGame game;
    const GGPOSessionCallbacks callbacks = game.Callbacks();
    GGPOSession* session = nullptr;
    // Input sizes of 0 and 18 bytes are refused, as is a missing callback, and session stays null
    // after each refusal.
    EXPECT_EQ(ggpo_start_session(&session, callbacks, "counter", 0, &pipe.End(1)), GGPO_ERRORCODE_INVALID_REQUEST);
    EXPECT_EQ(ggpo_start_session(&session, callbacks, "counter", 18, &pipe.End(1)), GGPO_ERRORCODE_INVALID_REQUEST);
    GGPOSessionCallbacks without_save = callbacks;
    without_save.save_game_state = nullptr;
    EXPECT_EQ(ggpo_start_session(&session, without_save, "counter", 4, &pipe.End(1)), GGPO_ERRORCODE_INVALID_REQUEST);
    EXPECT_EQ(session, nullptr);

    ASSERT_EQ(ggpo_start_session(&session, callbacks, "counter", 4, &pipe.End(1)), GGPO_OK);
    ggpo_session = session;
    GGPOPlayer remote;
    remote.player_num = 2;
    remote.type = GGPO_PLAYERTYPE_REMOTE;
    remote.peer_id = 2;
    int32_t handle = 0;
    EXPECT_EQ(ggpo_add_player(session, remote, &handle), GGPO_OK);
    EXPECT_EQ(handle, 2);
    EXPECT_TRUE(ggpo_is_synchronizing());
    EXPECT_EQ(ggpo_idle(), GGPO_OK);
    const uint8_t input[4] = {};
    // The remote player has answered nothing on the pipe, so local input is turned away.
    EXPECT_EQ(ggpo_add_local_input(1, input, 4), GGPO_ERRORCODE_NOT_SYNCHRONIZED);
    EXPECT_EQ(ggpo_close_session(), GGPO_OK);
    // Closing clears the global but not the local session pointer, which stays unusable until the
    // next start fills it.
    EXPECT_EQ(ggpo_session, nullptr);

    ASSERT_EQ(ggpo_start_synctest(&session, callbacks, "counter"), GGPO_OK);
    ggpo_session = session;
    // A sync test has no peer to wait for.
    EXPECT_FALSE(ggpo_is_synchronizing());
    EXPECT_EQ(ggpo_set_frame_delay(session, 0, 1), GGPO_ERRORCODE_UNSUPPORTED);
    EXPECT_EQ(ggpo_close_session(), GGPO_OK);
}

}  // namespace

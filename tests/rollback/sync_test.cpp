/*
 * Drives Sync directly, without a network, through a game whose state is just its frame count.
 * RunFrame adds a local input and steps the game, AddRemote supplies the other player's input, and
 * CheckSimulation or AdjustSimulation may roll back. During a rollback Sync calls back into the
 * same Step to run frames again. The recorded saves, loads, frees and advances are what the tests
 * compare.
 */
#include "rollback/sync.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

constexpr int32_t kInputSize = 4;

// A game whose whole state is the number of frames it has run, recording
// every call the synchroniser makes. Each saved buffer holds the state it
// was saved with.
class RecordingGame {
public:
    RecordingGame() : sync(status.data()) {
        SyncConfig config;
        // The callbacks find the game through this pointer, so a RecordingGame must stay at its
        // address once built.
        config.callbacks.context = this;
        config.callbacks.save_game_state = [](void* context, uint8_t** buffer, int32_t* length, int32_t* checksum,
                                              int32_t frame) {
            // The state is stored in one byte, so a load restores it only below 256 frames. The
            // buffer is released later through free_buffer.
            auto& game = *static_cast<RecordingGame*>(context);
            *buffer = new uint8_t[1]{uint8_t(game.state)};
            *length = 1;
            *checksum = game.state;
            game.saves.push_back(frame);
            return true;
        };
        config.callbacks.load_game_state = [](void* context, const uint8_t* buffer, int32_t, int32_t frames_back,
                                              int32_t cause) {
            auto& game = *static_cast<RecordingGame*>(context);
            game.state = buffer[0];
            game.loads.push_back({frames_back, cause});
            return true;
        };
        config.callbacks.free_buffer = [](void* context, uint8_t* buffer) {
            // A null buffer is left out of the record, and delete[] accepts it.
            if (buffer) static_cast<RecordingGame*>(context)->freed.push_back(buffer[0]);
            delete[] buffer;
        };
        config.callbacks.advance_frame = [](void* context, int32_t) {
            auto& game = *static_cast<RecordingGame*>(context);
            // RunFrame calls Step directly, so advances counts only the frames Sync asks for while
            // rolling back.
            game.advances++;
            game.Step();
            return true;
        };
        config.callbacks.rollback_finished = [](void* context) {
            static_cast<RecordingGame*>(context)->rollbacks_finished++;
        };
        config.num_players = 2;
        config.input_size = kInputSize;
        sync.Init(config);
    }

    // The game's frame: both inputs, one step, the frame's end.
    void Step() {
        uint8_t inputs[2 * kInputSize];
        sync.SynchronizeInputs(inputs, sizeof inputs);
        // The state must change before IncrementFrame, which saves the new frame. That way the
        // save for frame n holds state n.
        state++;
        sync.IncrementFrame();
    }
    // A frame with the local player (queue 0) holding value.
    bool RunFrame(uint8_t value = 0) {
        GameInput input;
        const uint8_t bytes[kInputSize] = {value};
        // A local input carries no frame number of its own, unlike a remote one, which names its
        // frame.
        input.Init(GameInput::NullFrame, bytes, kInputSize);
        // At the prediction barrier the input is refused and the game does not step, so state and
        // frame count stay as they were.
        if (!sync.AddLocalInput(0, input)) return false;
        Step();
        return true;
    }
    void AddRemote(int32_t frame, uint8_t value) {
        GameInput input;
        const uint8_t bytes[kInputSize] = {value};
        input.Init(frame, bytes, kInputSize);
        // Adding an input does not roll back by itself. A wrong prediction is only acted on in
        // CheckSimulation.
        sync.AddRemoteInput(1, input);
    }

    struct Load {
        int32_t frames_back;
        int32_t cause;
        bool operator==(const Load&) const = default;
    };
    // Sync holds a pointer to these words, so a test drops a player by writing here. Zero means
    // nobody has dropped.
    std::array<ConnectStatus, kGGPOConnectStatusWords> status{};
    int32_t state = 0;
    std::vector<int32_t> saves;
    std::vector<int32_t> freed;  // the states of the freed buffers
    std::vector<Load> loads;
    int32_t advances = 0;
    int32_t rollbacks_finished = 0;
    // Last, so that it hands its buffers back while the records still exist.
    Sync sync;
};

TEST(Sync, FrameZeroIsSavedBeforeItsInputAndEveryFrameAfterIt) {
    RecordingGame game;
    ASSERT_TRUE(game.RunFrame());
    EXPECT_EQ(game.saves, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(game.sync.GetLastSavedFrame().frame, 1);
    EXPECT_EQ(game.sync.GetLastSavedFrame().checksum, 1);
}

TEST(Sync, TheEighteenthSaveFreesTheOldest) {
    RecordingGame game;
    // Frame 0 is saved before the first step and each step saves one more, so kMaxSavedFrames - 1
    // steps exactly fill the ring. Confirming each frame keeps the prediction barrier out of the
    // way.
    for (int32_t frame = 0; frame < Sync::kMaxSavedFrames - 1; ++frame) {
        game.AddRemote(frame, 0);
        game.sync.SetLastConfirmedFrame(frame);
        ASSERT_TRUE(game.RunFrame());
    }
    EXPECT_EQ(game.saves.size(), size_t(Sync::kMaxSavedFrames));
    EXPECT_TRUE(game.freed.empty());
    game.AddRemote(Sync::kMaxSavedFrames - 1, 0);
    ASSERT_TRUE(game.RunFrame());
    EXPECT_EQ(game.freed, (std::vector<int32_t>{0}));
}

TEST(Sync, AWrongPredictionRollsBackAndRunsTheFramesAgain) {
    RecordingGame game;
    for (int32_t frame = 0; frame < 10; ++frame) game.AddRemote(frame, 0);
    for (int32_t frame = 0; frame < 13; ++frame) ASSERT_TRUE(game.RunFrame());
    game.AddRemote(10, 1);  // frames 10 to 12 ran on a prediction of 0
    ASSERT_TRUE(game.sync.CheckSimulation(GGPO_ROLLBACK_FRAME_END));
    // The game stands at frame 13 and the first wrong frame is 10, so it goes back 3. Running 10,
    // 11 and 12 again brings the loaded state 10 back to 13.
    EXPECT_EQ(game.loads, (std::vector<RecordingGame::Load>{{3, GGPO_ROLLBACK_FRAME_END}}));
    EXPECT_EQ(game.advances, 3);
    EXPECT_EQ(game.sync.GetFrameCount(), 13);
    EXPECT_EQ(game.state, 13);
    EXPECT_EQ(game.rollbacks_finished, 1);
    EXPECT_FALSE(game.sync.InRollback());
}

TEST(Sync, LoadingTheCurrentFrameDoesNothing) {
    RecordingGame game;
    for (int32_t frame = 0; frame < 3; ++frame) ASSERT_TRUE(game.RunFrame());
    EXPECT_TRUE(game.sync.LoadFrame(3, GGPO_ROLLBACK_IDLE));
    EXPECT_TRUE(game.loads.empty());
}

// A frame that is no longer in the ring cannot be loaded: the rollback is
// refused and nothing is read.
TEST(Sync, ARollbackToAFrameNoLongerSavedIsRefused) {
    RecordingGame game;
    for (int32_t frame = 0; frame < 30; ++frame) {
        game.AddRemote(frame, 0);
        game.sync.SetLastConfirmedFrame(frame);
        ASSERT_TRUE(game.RunFrame());
    }
    // The saves ran from frame 0 to 30 and the ring keeps the newest 17, frames 14 to 30, so frame
    // 2 is gone.
    EXPECT_FALSE(game.sync.AdjustSimulation(2, GGPO_ROLLBACK_IDLE));
    EXPECT_TRUE(game.loads.empty());
    EXPECT_EQ(game.advances, 0);
    EXPECT_EQ(game.sync.GetFrameCount(), 30);
    EXPECT_FALSE(game.sync.InRollback());
}

TEST(Sync, ADroppedPlayerGetsZeroInputAfterItsLastFrame) {
    RecordingGame game;
    for (int32_t frame = 0; frame < 20; ++frame) {
        game.AddRemote(frame, 5);
        game.sync.SetLastConfirmedFrame(frame);
        ASSERT_TRUE(game.RunFrame());
    }
    game.AddRemote(20, 5);
    // Marks player 1 as dropped, with frame 20 as the last one that has real input.
    game.status[1] = {true, 20};
    uint8_t inputs[2 * kInputSize];
    EXPECT_EQ(game.sync.SynchronizeInputs(inputs, sizeof inputs), 0);  // frame 20 still has its input
    EXPECT_EQ(inputs[kInputSize], 5);
    game.sync.IncrementFrame();
    // Frame 21 is past the last real input. The result has the bit of player 1 set, and its bytes
    // are zero instead of a repeat of 5.
    EXPECT_EQ(game.sync.SynchronizeInputs(inputs, sizeof inputs), 1 << 1);
    EXPECT_EQ(inputs[kInputSize], 0);
}

TEST(Sync, ThePredictionBarrierStopsFifteenFramesAhead) {
    RecordingGame game;
    for (int32_t frame = 0; frame < kGGPOMaxPredictionFrames; ++frame) ASSERT_TRUE(game.RunFrame()) << frame;
    EXPECT_FALSE(game.RunFrame());
    EXPECT_EQ(game.sync.GetFrameCount(), kGGPOMaxPredictionFrames);
    // With frame 1 confirmed, frame 15 is only 14 ahead, so one more frame may run.
    game.sync.SetLastConfirmedFrame(1);
    EXPECT_TRUE(game.RunFrame());
}

}  // namespace

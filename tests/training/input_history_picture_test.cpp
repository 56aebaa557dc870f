// Both fighters' input histories drawn on the headless OpenGL stack from a
// battle of the sample fighters that takes scripted inputs through the
// battle's own input path (as a replay feeds them), with the monitor picture
// the sample game paints. The screen is halved and compared with a stored
// golden.
#include <algorithm>
#include <memory>
#include <string>

#include "chara/state/online_input_state.h"
#include "chara/state/replay_state.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "gfx/golden_image.h"
#include "support/battle_harness.h"
#include "support/gl_picture.h"
#include "player_battle_picture.h"
#include "support/input_history_builder.h"
#include "training/battle_input_display.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 720;

class InputHistoryPicture : public PlayerBattlePicture {
protected:
    void SetUp() override {
        PlayerBattlePicture::SetUp();
        if (HasFatalFailure()) return;
        monitor = DxTex_LoadFromFile("./grpdat/System/monitor");
        ASSERT_NE(monitor, nullptr);
        BattleInputDisp_Setup(&monitor);
        g_BtlReplayState.playback = 1;
        g_BtlReplayState.inputDisplay = 1;  // the viewer's toggle on
    }
    void TearDown() override {
        g_BtlReplayState.playback = 0;
        g_BtlReplayState.inputDisplay = 0;
        g_BtlOnlineInputState = BtlOnlineInputState{};
        BtlInputDisp_Clear(g_BtlInputHistoryDisp);
        DxTex_Release(monitor);
        PlayerBattlePicture::TearDown();
    }
    // Plays both sides' written frames (the shorter one holds its last).
    void Play(const std::string& side0, const std::string& side1) {
        const std::vector<TestKeyFrame> frames[2] = {KeyFramesOf(side0), KeyFramesOf(side1)};
        const size_t count = std::max(frames[0].size(), frames[1].size());
        for (size_t f = 0; f < count; ++f) {
            for (int32_t side = 0; side < 2; ++side) {
                const TestKeyFrame& frame = frames[side][std::min(f, frames[side].size() - 1)];
                g_BtlOnlineInputState.dir[side] = frame.direction;
                g_BtlOnlineInputState.buttons[side] = uint16_t(frame.buttons);
            }
            battle->Step();
            DrawList_Reset(DrawList_Default());
            BattleInputDisp_Overlay(true);
        }
    }

    DxTexHandle monitor = nullptr;
};

int32_t Digits(int32_t n) { return n >= 1000 ? 4 : n >= 100 ? 3 : n >= 10 ? 2 : 1; }

TEST_F(InputHistoryPicture, BothColumnsShowTheFightersInputsWithTheirHeldFrames) {
    ASSERT_TRUE(battle->StepIntoFight(0));
    Play("5*10 2*4 3*2 6A*3 5*5 4*20 1B*2 5 8C*6 9 6*12 3D 2*3 5*2 AB*4",
         "5*6 6*30 5*3 4A*2 7*8 5 2C*5 1 4 4B*9 6*3 2D*2 5*4");
    BtlInputDisp& disp = g_BtlInputHistoryDisp;
    for (const BtlInputDispSide& side : disp.sides) {
        ASSERT_EQ(side.mode, kInputDispOn);
        ASSERT_GT(side.entries[side.head].frames, 0) << "the column shows the fight's inputs";
    }
    // One input held far longer than a round, as training allows: the
    // count stops at 9999.
    disp.sides[1].entries[disp.sides[1].head].frames = 20000;

    DxDevice_SetRenderTarget(0, nullptr);
    DxDevice_Clear(kDxClearTarget, 0xFF000000u);
    DrawList_Reset(DrawList_Default());
    BattleInputDisp_Overlay(false);
    size_t expected = 0;
    for (const BtlInputDispSide& side : disp.sides)
        for (int32_t i = 0; i < side.rows; ++i) {
            const BtlInputDispEntry& entry = side.entries[(side.head - i + kInputDispEntries) % kInputDispEntries];
            if (entry.frames == 0) break;
            expected += 2 + size_t(Digits(std::min(entry.frames, 9999)));
        }
    size_t queued = 0;
    const DxDrawList& list = *DrawList_Default();
    for (const DrawNode* node = list.layers[kInputDispLayer].next; node && node->kind != kDrawCmdHead; node = node->next)
        queued += node->kind == kDrawCmdQuad;
    EXPECT_EQ(queued, expected);
    ASSERT_EQ(DrawList_Flush(nullptr), 1);
    ExpectMatchesGolden(ImageHalved(ReadBackBuffer(kWidth, kHeight)),
                        std::string(TALVORIN_TRAINING_GOLDENS) + "/input_history_columns.png");
}

}  // namespace

// The training displays drawn on the headless OpenGL stack over a battle of
// the sample fighters: the frame-data and damage rows after a sample combo
// that reaches the battle through its own input path (as a replay feeds
// it), and the dummy's recording status line. Each screen is halved and
// compared with a stored golden.
#include <memory>
#include <string>
#include <vector>

#include "chara/state/online_input_state.h"
#include "chara/state/replay_state.h"
#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/golden_image.h"
#include "scene/sys_string.h"
#include "support/battle_harness.h"
#include "support/gl_picture.h"
#include "player_battle_picture.h"
#include "support/input_history_builder.h"
#include "battle/input/dummy_recording.h"
#include "training/dummy_recorder.h"
#include "training/training_mode.h"
#include "training/training_settings.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 720;

// One slot of frames for the recording's status line.
std::vector<uint8_t> g_slot(6553);
uint32_t g_slotLength = 0;

class TrainingDisplaysPicture : public PlayerBattlePicture {
protected:
    void SetUp() override {
        PlayerBattlePicture::SetUp();
        if (HasFatalFailure()) return;
        LangPath_StartUp();
        BMFont_LoadLanguageSet(0);
        ASSERT_EQ(SysString_Load(), 1);
        TrainingSettings_Reset();
        TrainingMode_Init();
        g_Training.damage.shown = 1;
        g_Training.frameData.disp.visible = 1;
        g_BtlReplayState.playback = 1;
    }
    void TearDown() override {
        DummyRec_Stop();
        g_BtlReplayState.playback = 0;
        g_BtlOnlineInputState = BtlOnlineInputState{};
        TrainingMode_Release();
        TrainingSettings_Reset();
        BMFont_ReleaseAll();
        PlayerBattlePicture::TearDown();
    }
    // Plays side 0's written frames (side 1 stands), updating the displays
    // after each frame as the battle's training overlay does.
    void Play(const std::string& frames) {
        for (const TestKeyFrame& frame : KeyFramesOf(frames)) {
            g_BtlOnlineInputState.dir[0] = frame.direction;
            g_BtlOnlineInputState.buttons[0] = uint16_t(frame.buttons);
            g_BtlOnlineInputState.dir[1] = 5;
            g_BtlOnlineInputState.buttons[1] = 0;
            battle->Step();
            BtlDamageDisp_Update(g_Training.damage, TrainingMode_ComboView(0), false);
            BtlFrameDataDisp_Update(g_Training.frameData.disp, TrainingMode_Probe(0));
        }
    }
    ImagePixels Screen(void (*draw)()) {
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
        DrawList_Reset(DrawList_Default());
        draw();
        EXPECT_EQ(DrawList_Flush(nullptr), 1);
        return ImageHalved(ReadBackBuffer(kWidth, kHeight));
    }
    static std::string Golden(const std::string& name) { return std::string(TALVORIN_TRAINING_GOLDENS) + "/" + name; }
};

TEST_F(TrainingDisplaysPicture, FrameDataAndDamageAfterASampleCombo) {
    ASSERT_TRUE(battle->StepIntoFight(0));
    Play("6*80 A*2 5*6 B*2 5*8 C*2 5*60");
    const BtlDamageDisp& damage = g_Training.damage;
    ASSERT_GT(damage.bestDamage, 0) << "the combo landed";
    ASSERT_GT(damage.comboDamage, damage.hitDamage) << "more than one hit";
    const BtlFrameDataDisp& frames = g_Training.frameData.disp;
    ASSERT_GT(frames.shownStartup, 0);
    ASSERT_NE(frames.advantage, kFrameDataNoAdvantage);
    const size_t lit = ExpectMatchesGolden(Screen([] {
        DisplayText_Draw(BtlDamageDisp_Texts(g_Training.damage));
        DisplayText_Draw(BtlFrameDataDisp_Texts(g_Training.frameData.disp));
    }),
                                           Golden("training_frame_data_damage.png"));
    EXPECT_GT(lit, 0u);
}

TEST_F(TrainingDisplaysPicture, TheRecordingStatusLine) {
    DummySlotStorage storage;
    storage.frames = [](int32_t) { return g_slot.data(); };
    storage.room = [](int32_t) { return g_slot.size(); };
    storage.length = [](int32_t) { return g_slotLength; };
    storage.setLength = [](int32_t, uint32_t bytes) { g_slotLength = bytes; };
    DummyRec_SetStorage(storage);
    DummyRec_Attach();
    g_BtlReplayState.playback = 0;  // the dummy records outside replays only
    DummyRec_StartRecording(2);
    for (int32_t i = 0; i < 123; ++i) BtlInput_PlaybackStep();
    ASSERT_EQ(DummyRec_Frame(), 123);
    ExpectMatchesGolden(Screen(DummyRec_DrawStatus), Golden("training_recording_status.png"));
    DummyRec_SetStorage(DummySlotStorage{});
}

}  // namespace

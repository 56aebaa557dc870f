// The sound's part of every display frame, as the shell runs it after the
// scene: queued sound effects sound, and the fades step there unless a
// battle is open, whose own frames step them.
#include "sound_test_support.h"

#include "sound/sound_frame.h"
#include "sound/sound_shell_hooks.h"

namespace {

class SoundFrameTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        CSEff_ElementList* list = SoundEffect_GetManager().AddList("frame_se");
        ASSERT_TRUE(list);
        std::unique_ptr<CSoundEffect_Element> element = CSoundEffect_Element::Create(&SoundEffect_GetManager());
        const std::vector<uint8_t> file = MonoWave16(std::vector<int16_t>(4410, 8000));
        ASSERT_EQ(element->LoadFromMemory(file.data(), uint32_t(file.size())), 1);
        list->SetElement(0, std::move(element));
        SoundSetting_ApplySeVolume();
    }
    void TearDown() override {
        SoundEffect_GetManager().DropLists();
        SoundTest::TearDown();
    }
};

TEST_F(SoundFrameTest, TheSceneTailPlaysQueuedSoundsAndStepsTheFadesOutsideABattle) {
    const ShellHooks hooks = Sound_ShellHooks();
    ASSERT_TRUE(hooks.sceneSwitcher.afterScene);
    struct Case {
        const char* name;
        bool battle;
        std::vector<int32_t> percents;  // after each display frame, then after a battle frame
    };
    const Case cases[] = {
        {"no battle: the tail steps the fades", false, {40, 40, 40, 40}},
        {"a battle: only its frames step them", true, {100, 100, 100, 40}},
    };
    for (const Case& c : cases) {
        SeFade_ResetAll();
        SoundEffect_GetManager().StopAll();
        if (c.battle) SoundBattle_Open();
        SeFade_Start(0, 0, 40);
        ASSERT_EQ(SoundEffect_GetManager().Play("frame_se", 0), 1);
        EXPECT_FALSE(SoundEffect_GetManager().GetElement("frame_se", 0)->IsPlaying()) << c.name << ": queued";
        std::vector<int32_t> percents;
        for (int frame = 0; frame < 3; ++frame) {
            hooks.sceneSwitcher.afterScene();
            percents.push_back(SeFade_Get(0)->current);
        }
        EXPECT_TRUE(SoundEffect_GetManager().GetElement("frame_se", 0)->IsPlaying()) << c.name;
        SoundBattle_EndFrame();
        percents.push_back(SeFade_Get(0)->current);
        SoundBattle_Close();
        EXPECT_EQ(percents, c.percents) << c.name;
    }
}

TEST_F(SoundFrameTest, ADeferredClearDropsWhatWasQueuedBeforeTheTailPlaysIt) {
    const ShellHooks hooks = Sound_ShellHooks();
    // Queued, then a clear deferred: the tail drops the play, once.
    ASSERT_EQ(SoundEffect_GetManager().Play("frame_se", 0), 1);
    SoundFrame_DeferClear();
    EXPECT_TRUE(SoundFrame_ClearDeferred());
    hooks.sceneSwitcher.afterScene();
    EXPECT_FALSE(SoundFrame_ClearDeferred());
    EXPECT_FALSE(SoundEffect_GetManager().GetElement("frame_se", 0)->IsPlaying());
    EXPECT_TRUE(SoundEffect_GetManager().pending.empty());
    // Without one, a play queued later sounds as usual.
    ASSERT_EQ(SoundEffect_GetManager().Play("frame_se", 0), 1);
    hooks.sceneSwitcher.afterScene();
    EXPECT_TRUE(SoundEffect_GetManager().GetElement("frame_se", 0)->IsPlaying());
}

}  // namespace

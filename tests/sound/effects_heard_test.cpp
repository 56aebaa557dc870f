// What lets an effect be heard in the mix. The demo mute follows the
// demo-scene flag the moment the flag changes: the game's start-up raises it
// before the sound starts (whose effect volumes then mute the effects) and
// clears it when play begins. A list loaded after the volumes were applied
// (a fighter's, at the end of character select) plays at its type's volume,
// also as overlapping duplicates, whose buffers take the element's volume.
#include "sound_test_support.h"

#include <cstdlib>

namespace {

enum class Step { RaiseFlag, ClearFlag, ApplyVolumes };

class EffectsHeardTest : public SoundTest {
protected:
    // Asks for element 0 of the list as the battle does, runs the frame's
    // update and answers the loudest sample of the next tenth of a second.
    int PlayAndListen(const char* list) {
        SoundEffect_GetManager().Play(list, 0);
        SoundEffect_Update();
        int peak = 0;
        for (int16_t sample : PullLeft(kTestRate / 10)) peak = std::max(peak, std::abs(int(sample)));
        return peak;
    }

    static std::vector<uint8_t> Tone() { return MonoWave16(std::vector<int16_t>(kTestRate / 10, 8000)); }
};

TEST_F(EffectsHeardTest, AnEffectIsHeardExactlyWhileTheFlagAllowsIt) {
    CSEff_ElementList* list = SoundEffect_GetManager().AddList("battle_se");
    ASSERT_TRUE(list);
    std::unique_ptr<CSoundEffect_Element> element = CSoundEffect_Element::Create(&SoundEffect_GetManager());
    const std::vector<uint8_t> file = Tone();
    ASSERT_EQ(element->LoadFromMemory(file.data(), uint32_t(file.size())), 1);
    list->SetElement(0, std::move(element));

    const struct {
        const char* name;
        int32_t demoSound;
        std::vector<Step> steps;
        bool heard;
    } cases[] = {
        {"start-up: flag raised, sound started, flag cleared as play begins", 0,
         {Step::RaiseFlag, Step::ApplyVolumes, Step::ClearFlag}, true},
        {"the flag still raised after the sound started", 0, {Step::RaiseFlag, Step::ApplyVolumes}, false},
        {"the flag raised again after play began", 0,
         {Step::RaiseFlag, Step::ApplyVolumes, Step::ClearFlag, Step::RaiseFlag}, false},
        {"the flag raised after the volumes were applied", 0, {Step::ApplyVolumes, Step::RaiseFlag}, false},
        {"the demo sound setting on", 1, {Step::RaiseFlag, Step::ApplyVolumes, Step::RaiseFlag}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DemoSound = c.demoSound;
        Sound_SetDemoSceneFlag(0);
        SoundEffect_GetManager().StopAll();
        for (Step step : c.steps) {
            switch (step) {
            case Step::RaiseFlag: Sound_SetDemoSceneFlag(1); break;
            case Step::ClearFlag: Sound_SetDemoSceneFlag(0); break;
            case Step::ApplyVolumes: SoundSetting_ApplySeVolume(); break;
            }
        }
        const int peak = PlayAndListen("battle_se");
        if (c.heard)
            EXPECT_GT(peak, 4000);
        else
            EXPECT_EQ(peak, 0);
    }
}

TEST_F(EffectsHeardTest, AListLoadedAfterTheVolumesPlaysAtItsTypesVolume) {
    WriteGameFile("se/late/swing.wav", Tone());
    SoundSetting_ApplySeVolume();
    for (int32_t type : {0, 1}) {
        SCOPED_TRACE(type == 1 ? "duplicates" : "its own buffer");
        CSEff_ElementList* list = SoundEffect_GetManager().AddList("late");
        ASSERT_TRUE(list);
        std::unique_ptr<CSoundEffect_Element> element = CSoundEffect_Element::Create(&SoundEffect_GetManager());
        element->type = int16_t(type);
        element->SetPath("./se/late/swing");
        list->SetElement(0, std::move(element));
        ASSERT_EQ(SoundEffect_GetManager().ReloadList("late"), 1);
        EXPECT_GT(PlayAndListen("late"), 4000);
        SoundEffect_GetManager().StopAll();
        SoundEffect_GetManager().RemoveList("late");
    }
}

}  // namespace

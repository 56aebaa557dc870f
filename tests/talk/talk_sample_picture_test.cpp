// The sample talks of the staged game played by the talk engine on the
// headless OpenGL stack, in Japanese and in English: each fighter's
// pre-battle talk from its begin to its end with scripted presses, the key
// wait of its first page against stored goldens, and the talk that meets
// every stop of the language.
#include "gfx/gfx_fixture.h"
#include "gfx/golden_image.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/records/mode_info.h"
#include "input/input_lock.h"
#include "input/pad_state.h"
#include "scene/scene_resource_thread.h"
#include "script/scene_vm.h"
#include "talk/talk_engine.h"
#include "talk/talk_entry.h"
#include "talk/talk_services.h"
#include "talk_staged_game.h"

namespace {
constexpr int32_t kSampleWidth = 1280;
constexpr int32_t kSampleHeight = 720;
constexpr int32_t kSampleFrameLimit = 3000;
constexpr uint8_t kSamplePressed = kPadHeld | kPadPressed;
constexpr int32_t kSampleDecideButton = 2;

std::string g_sampleFighter;

class TalkSampleTest : public TalkStagedEngineTest {
protected:
    void SetUp() override {
        TalkStagedEngineTest::SetUp();
        TalkServices services;
        services.talkPrefix = GameMode_GetTalkPrefix;
        services.category = [] { return int32_t(kCategoryPlain); };
        services.characterName = [] { return g_sampleFighter; };
        services.stagePosition = [] { return 0; };
        Talk_SetServices(services);
    }

    // One frame of the talk; a key wait is answered with advance, an open
    // choice with decide on its first answer.
    void AnsweredFrame() {
        TalkEngine& engine = *Talk_Engine();
        for (uint8_t& button : pads.pads[0].buttons) button = 0;
        TalkKeys_Clear(engine.keys);
        if (engine.state == kTalkKeyWait) engine.keys.pressed[kTalkKeyAdvance] = 1;
        if (engine.state == kTalkChoice && engine.choiceDlg.phase == kDlgPhaseInput)
            pads.pads[0].buttons[kSampleDecideButton] = kSamplePressed;
        engine.StepFrame();
    }

    // Each fighter's pre-battle talk in the language, from its begin to its
    // end, the first key wait of the first fighter against the golden.
    void PlayPreBattleTalks(int32_t language, const char* golden) {
        TalkStage_UseLanguage(language, kArcadeTalkMessageConfig);
        for (const char* fighter : {"kesra", "ombrel"}) {
            SCOPED_TRACE(fighter);
            g_sampleFighter = fighter;
            ASSERT_EQ(Talk_StartArcadeTalk40(0), 1);
            TalkEngine& engine = *Talk_Engine();
            EXPECT_EQ(engine.state, kTalkBegin);
            EXPECT_NE(std::string(engine.scriptPath).find("_40_01.txt"), std::string::npos) << engine.scriptPath;
            std::vector<int32_t> states{engine.state};
            for (int32_t frame = 0; frame < kSampleFrameLimit && engine.state != kTalkFinished; ++frame) {
                if (engine.state == kTalkKeyWait && golden) {
                    ExpectGolden(golden);
                    golden = nullptr;
                }
                AnsweredFrame();
                if (states.back() != engine.state) states.push_back(engine.state);
            }
            EXPECT_EQ(engine.state, kTalkFinished);
            EXPECT_TRUE(engine.companion.loaded) << "the talk's companion script";
            EXPECT_EQ(engine.chosen, 0);
            for (const int32_t state : {kTalkLoading, kTalkKeyWait, kTalkWaitScript, kTalkChoice, kTalkFinishing})
                EXPECT_NE(std::find(states.begin(), states.end(), state), states.end()) << "state " << state;
            Talk_Release();
        }
    }

    void MeetEveryStop(int32_t language) {
        g_TalkMessageOptions.unattended = true;
        TalkStage_UseLanguage(language, kArcadeTalkMessageConfig);
        ASSERT_EQ(Talk_StartScript(0, "BattleRes/talk/script/sample/talk_sample_01.txt"), 1);
        TalkEngine& engine = *Talk_Engine();
        std::set<int32_t> stops;
        int32_t lastState = engine.state;
        for (int32_t frame = 0; frame < kSampleFrameLimit && engine.state != kTalkFinished; ++frame) {
            TalkKeys_Clear(engine.keys);
            if (engine.state == kTalkKeyWait) engine.keys.pressed[kTalkKeyAdvance] = 1;
            int32_t pictures = 0;
            for (bool more = true; more;) {
                more = engine.Step(&pictures);
                if (engine.state != lastState && lastState == kTalkRun) stops.insert(engine.stopCode);
                lastState = engine.state;
            }
            engine.sceneFade.Step();
        }
        EXPECT_EQ(engine.state, kTalkFinished);
        EXPECT_EQ(stops, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        g_TalkMessageOptions = TalkMessageOptions{};
    }

    // Kesra's talks as whole scenes at four moments, each against a
    // half-size golden of the language: her entry into the pre-battle talk,
    // its choice, the loser's portrait with the name plate after the fight,
    // and the temple's event picture in the course's start talk.
    void SceneMoments(int32_t language, const std::string& suffix) {
        TalkStage_UseLanguage(language, kArcadeTalkMessageConfig);
        g_sampleFighter = "kesra";
        using Start = int32_t (*)();
        using At = bool (*)(const TalkEngine&);
        struct Moment {
            const char* name;
            Start start;
            At at;
        };
        const Moment moments[] = {
            {"entry", [] { return Talk_StartArcadeTalk40(0); },
             [](const TalkEngine& e) { return e.charas[0].HasTexture() && e.charas[0].sprite.move.counter == 15; }},
            {"choice", [] { return Talk_StartArcadeTalk40(0); },
             [](const TalkEngine& e) { return e.state == kTalkChoice && e.choiceDlg.phase == kDlgPhaseInput; }},
            {"speaker", [] { return Talk_StartArcadeTalk60(0, 1); },
             [](const TalkEngine& e) {
                 return e.state == kTalkKeyWait && e.speaker.HasTexture() && !e.speaker.IsBusy() &&
                        !e.namePlate.text.empty();
             }},
            {"event", [] { return Talk_StartArcadeTalk00(0); },
             [](const TalkEngine& e) {
                 return e.state == kTalkKeyWait && e.eventCgs[0].HasTexture() && !e.eventCgs[0].IsBusy();
             }},
        };
        for (const Moment& moment : moments) {
            SCOPED_TRACE(moment.name);
            ASSERT_EQ(moment.start(), 1);
            TalkEngine& engine = *Talk_Engine();
            bool seen = false;
            for (int32_t frame = 0; frame < kSampleFrameLimit && engine.state != kTalkFinished && !seen; ++frame) {
                seen = moment.at(engine);
                if (!seen) AnsweredFrame();
            }
            ASSERT_TRUE(seen);
            // A frame of its own: the list drawn for the last moment goes.
            DrawList_Reset(DrawList_Default());
            DxDevice_SetRenderTarget(0, nullptr);
            DxDevice_Clear(kDxClearTarget, 0xFF000000u);
            Talk_Draw();
            DrawList_Flush(nullptr);
            const std::string golden = std::string(TALVORIN_TALK_GOLDENS) + "/talk_scene_" + moment.name + "_" + suffix;
            ExpectMatchesGolden(ImageHalved(ReadBackBuffer(kSampleWidth, kSampleHeight)), golden + ".png");
            Talk_Release();
        }
    }

    void ExpectGolden(const char* name) {
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
        Talk_Draw();
        DrawList_Flush(nullptr);
        const size_t lit = TalkStage_ExpectGolden(name, kSampleWidth, kSampleHeight);
        EXPECT_GT(lit, size_t(kSampleWidth) * kSampleHeight / 1000) << "the page was drawn";
    }

};

TEST_F(TalkSampleTest, EachFightersPreBattleTalkRunsToItsEndInJapanese) { PlayPreBattleTalks(0, "talk_keywait_jp"); }

TEST_F(TalkSampleTest, EachFightersPreBattleTalkRunsToItsEndInEnglish) { PlayPreBattleTalks(1, "talk_keywait_en"); }

TEST_F(TalkSampleTest, KesrasScenesMatchTheirGoldensAtFourMomentsInJapanese) { SceneMoments(0, "jp"); }

TEST_F(TalkSampleTest, KesrasScenesMatchTheirGoldensAtFourMomentsInEnglish) { SceneMoments(1, "en"); }

// The talk of every stop meets each of them, states stepped one by one so
// that a stop acted on within a frame is seen too.
TEST_F(TalkSampleTest, TheSampleTalkOfEveryStopMeetsEachOfThemInJapanese) { MeetEveryStop(0); }

TEST_F(TalkSampleTest, TheSampleTalkOfEveryStopMeetsEachOfThemInEnglish) { MeetEveryStop(1); }

}  // namespace

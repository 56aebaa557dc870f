// The talk before Kesra's first fight in the running game, in English and in
// Japanese: the battle stays under black until the talk has hidden the
// fighters and loaded the referee, a battle actor in Ombrel's form, who
// stands alone on the stage beside the message window (its first page
// against a stored golden: the window behind the text, Kesra's name plate
// on it); the narrated page names nobody; he takes his win pattern, bows by
// a move named by the talk, leaves with the talk's release and gives the
// stage back to the fighters, who are on screen when the round starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle/camera/object_drawing.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/talk_actor_slots.h"
#include "gfx/golden_image.h"
#include "gfx/image_file.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/temp_folder.h"
#include "talk/talk_engine.h"
#include "talk/talk_entry.h"
#include "talk/talk_services.h"
#include "talk_single_play_walk.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kActorRunLimit = 60000;
constexpr int32_t kRefereeSlot = 4;
constexpr int32_t kRefereeWinPattern = 25;

const PLAYER_DATA& Referee() { return g_BtlPlayerPool[kRefereeSlot]; }
bool InActorRunScene(int32_t scene) { return g_SceneState.scene == scene; }
bool TalkWaitsForAKey() {
    const TalkEngine* engine = Talk_Engine();
    return InActorRunScene(kSceneBattle) && engine && engine->state == kTalkKeyWait;
}

// What the run saw of the referee and the fighters.
struct ActorRunSeen {
    // Before the first page: a frame whose fighters stood on the black of a
    // stage not shown yet, with nothing over them.
    bool fightersOnBlack = false;
    bool aloneOnStage = false;   // the first page: the referee drawn, the fighters not
    bool windowBehindText = false;
    bool narrationNamesNobody = false;
    bool tookHisPattern = false;
    bool bowed = false;          // his move by name
    bool leftWithTheTalk = false;
    bool fightersBack = false;
};

ImagePixels ActorRunShot(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    ImagePixels picture;
    EXPECT_TRUE(Png_Decode(bytes.data(), uint32_t(bytes.size()), &picture)) << file;
    return picture;
}

class TalkActorRunTest : public ::testing::TestWithParam<const char*> {
protected:
    TempFolder temp{"talvorin-talk-actor-run"};
};

TEST_P(TalkActorRunTest, TheRefereeStandsAloneOnTheStageAndLeavesItToTheFighters) {
    const std::string language = GetParam();
    const GameRunOptions options = TalkWalk_Options(temp.Path(), language);
    const fs::path& user = options.userFolder;
    ActorRunSeen seen;
    const int status = GameRun::Play(options, [&](GameRun& game) {
        TalkWalk_ChooseKesra(game);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(game.StepUntil(
            [&] {
                TalkWalk_Undrawn();
                if (InActorRunScene(kSceneBattle) && Talk_Engine() && !g_BtlStageShown && Talk_Overlay() == 0 &&
                    BtlChara_IsDrawn(g_BtlPlayerPool[0]))
                    seen.fightersOnBlack = true;
                return TalkWaitsForAKey() && Referee().inUse;
            },
            kActorRunLimit))
            << "scene " << g_SceneState.scene;
        seen.aloneOnStage = g_BtlCharaHideFlag != 0 && BtlChara_IsDrawn(Referee()) &&
                            !BtlChara_IsDrawn(g_BtlPlayerPool[0]) && !BtlChara_IsDrawn(g_BtlPlayerPool[1]);
        seen.windowBehindText = Talk_Engine()->window.state == TalkWindowFrame::kIdle &&
                                !Talk_Engine()->nameText.empty() && Talk_Overlay() == 0;
        g_FrameLoop.skipMode = kSkipNone;
        game.Screenshot();
        game.Step();
        ASSERT_TRUE(game.StepUntil(
            [&] {
                TalkWalk_Undrawn();
                if (Referee().inUse && Referee().anim.action == kRefereeWinPattern) seen.tookHisPattern = true;
                const TalkEngine* engine = Talk_Engine();
                if (seen.tookHisPattern && TalkWaitsForAKey() && engine->namePlateDisabled && !seen.bowed)
                    seen.narrationNamesNobody = engine->namePlate.steps == 0;
                if (Referee().inUse && Referee().move.mvName == "Mv_GetUp") seen.bowed = true;
                return seen.tookHisPattern && !Referee().inUse;
            },
            kActorRunLimit));
        seen.leftWithTheTalk = g_BtlCharaHideFlag == 0 && Talk_Engine() != nullptr;
        ASSERT_TRUE(game.StepUntil(
            [] {
                TalkWalk_Undrawn();
                return InActorRunScene(kSceneBattle) && BtlRoundFlow_IsPastFadeIn() && g_BtlRoundIntroState == 0;
            },
            kActorRunLimit));
        seen.fightersBack = !Talk_Engine() && g_BtlCharaHideFlag == 0 && BtlChara_IsDrawn(g_BtlPlayerPool[0]) &&
                            BtlChara_IsDrawn(g_BtlPlayerPool[1]) && !Referee().inUse;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(seen.fightersOnBlack);
    EXPECT_TRUE(seen.aloneOnStage);
    EXPECT_TRUE(seen.windowBehindText);
    EXPECT_TRUE(seen.narrationNamesNobody);
    EXPECT_TRUE(seen.tookHisPattern);
    EXPECT_TRUE(seen.bowed);
    EXPECT_TRUE(seen.leftWithTheTalk);
    EXPECT_TRUE(seen.fightersBack);
    for (const std::string& entry : Hook_EmptyReached())
        EXPECT_TRUE(entry.find("talk/") != 0 || entry.find("ctor") == std::string::npos) << "left empty: " << entry;
    const std::string suffix = language == "Japanese" ? "jp" : "en";
    ExpectMatchesGolden(ImageHalved(ActorRunShot(user / "ScreenShot" / "00000000.png")),
                        std::string(TALVORIN_TALK_GOLDENS) + "/talk_actor_referee_" + suffix + ".png");
}

INSTANTIATE_TEST_SUITE_P(Languages, TalkActorRunTest, ::testing::Values("English", "Japanese"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace

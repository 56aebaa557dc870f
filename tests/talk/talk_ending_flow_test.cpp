// The ending flow of the talk engine on the recording device: an ending
// talk's script, staff roll and last pictures in their order, the closing
// talk of a story ending, the roll left out after the last talk, the menu's
// way out, a missing picture, and a broken ending information file.
#include "talk_engine_fixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Plays ending talks frame by frame in a temporary game folder and checks the order in which the
// engine passes through its states. SetUp writes the scripts, pictures and ending information,
// StartEnding starts an ending on them, and PlayToEnd presses the keys and returns the states it
// saw, which Has and At then search. A test that needs another setup changes the flag or the files
// before it starts the talk.
constexpr const char* kRio90 = "BattleRes/talk/script/rio/talk_rio_90.txt";
constexpr const char* kRio95 = "BattleRes/talk/script/rio/talk_rio_95.txt";
constexpr const char* kFastInfo =
    "[def]\r\n1\r\n94\r\n8192\r\n256\r\n-500000\r\n-1\r\n"
    "[ed_info]\r\ned_rio,1,94,0\r\n-1\r\n[ed_list]\r\nnormal,rio,0,ed_rio\r\n-1\r\n";

// At namespace scope because the lambda in SetUp captures nothing. It is read when the service is
// called, so a test can still set it after SetUp.
int32_t g_staffRollFlag = 0;

class TalkEndingFlowTest : public TalkEngineTest {
protected:
    void SetUp() override {
        // Must come first: the base resets the talk services, which would drop the ones set below.
        TalkEngineTest::SetUp();
        g_staffRollFlag = 0;
        TalkServices services;
        services.talkPrefix = [](int32_t, const char** prefix) {
            *prefix = "";
            return int32_t(1);
        };
        services.category = [] { return 0; };
        services.character = [] { return 0; };
        services.characterName = [] { return std::string("rio"); };
        services.staffRollFlag = [] { return g_staffRollFlag; };
        Talk_SetServices(services);
        WriteScript("BattleRes/talk/st_ending/ed_cg_info.csv", "h\r\n1,2,10,0,20\r\nroll00\r\n");
        WriteScript(kEndingInfoPath, kFastInfo);
        // The second size, 50, is the number the first test hands to StaffRoll_Speed along with
        // the length 94 from kFastInfo.
        game.WritePng("BattleRes/talk/st_ending/roll00.png", 100, 50);
        game.WritePng("BattleRes/talk/st_ending/ed_last00.png", 64, 36);
        game.WritePng("BattleRes/talk/st_ending/ed_last01.png", 64, 36);
        game.WritePng("BattleRes/talk/st_ev/rio_ed001.png", 40, 60);
        WriteScript(kRio90, "Rio\r\nThe end.\\k\\e");
        WriteScript(kRio95, "Rio\r\nAfterwards.\\k\\e");
    }

    // The ending talk 90 with the kind code, as the arcade's last scene
    // starts it.
    TalkEngine& StartEnding(int32_t kindCode) {
        Talk_Start(0);
        TalkEngine& engine = *Talk_Engine();
        engine.SetEndingInfo(0, 1, 0);
        engine.SetTalkKind("", kindCode);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(engine.SetScriptFile(kRio90));
        engine.Begin();
        return engine;
    }

    // The states the talk went through until it finished, advancing every
    // page and holding the roll's fast-forward.
    std::vector<int32_t> PlayToEnd(int32_t limit = 4000) {
        TalkEngine& engine = *Talk_Engine();
        std::vector<int32_t> states{engine.state};
        // Running out of frames is not reported here; the caller sees it from engine.state.
        for (int32_t frame = 0; frame < limit && engine.state != kTalkFinished && engine.state != kTalkLoadError;
             ++frame) {
            if (engine.state == kTalkKeyWait) Frame({kTalkKeyAdvance});
            else Frame({kTalkKeyDecideHeld});
            // One entry per change: a state held for many frames counts once, and a state entered
            // again counts again.
            if (states.back() != engine.state) states.push_back(engine.state);
        }
        return states;
    }

    static bool Has(const std::vector<int32_t>& states, int32_t state) {
        return std::find(states.begin(), states.end(), state) != states.end();
    }
    // A state that was not reached gives states.size(), one past the last index.
    static std::ptrdiff_t At(const std::vector<int32_t>& states, int32_t state) {
        return std::find(states.begin(), states.end(), state) - states.begin();
    }
};

TEST_F(TalkEndingFlowTest, AnArcadeEndingRunsItsRollThenItsLastPictures) {
    TalkEngine& engine = StartEnding(5);
    EXPECT_EQ(engine.endingMode, kTalkEndingStaffRoll);
    EXPECT_EQ(engine.staffRoll.cardName, "rio_ed001");
    const std::vector<int32_t> states = PlayToEnd();
    EXPECT_EQ(engine.state, kTalkFinished);
    EXPECT_LT(At(states, kTalkKeyWait), At(states, kTalkStaffRoll));
    EXPECT_LT(At(states, kTalkStaffRoll), At(states, kTalkLastPicture));
    EXPECT_EQ(engine.lastCgFollows, 1);
    EXPECT_EQ(engine.staffRoll.imageCount, 1);
    EXPECT_EQ(engine.staffRoll.speed, StaffRoll_Speed(EndingInfo_Tables().defaults, 94, 50));
    EXPECT_FALSE(Has(states, kTalkLoadError));
}

TEST_F(TalkEndingFlowTest, AStoryEndingWithItsRollFlagEndsWithTheClosingTalk) {
    // Set before the start. With 0, as in the test above, the same start gives
    // kTalkEndingStaffRoll.
    g_staffRollFlag = 1;
    TalkEngine& engine = StartEnding(5);
    EXPECT_EQ(engine.endingMode, kTalkEndingRollThenClosing);
    const std::vector<int32_t> states = PlayToEnd();
    EXPECT_EQ(engine.state, kTalkFinished);
    EXPECT_TRUE(Has(states, kTalkStaffRoll));
    EXPECT_FALSE(Has(states, kTalkLastPicture));
    EXPECT_TRUE(engine.lastTalk);
    // The same engine went on from script 90 to script 95 within the one run.
    EXPECT_EQ(std::string(engine.scriptPath), kRio95);
    EXPECT_EQ(engine.backLog.entries.back().text.find("Afterwards"), 0u) << "the closing talk was shown";
    // The closing talk ends without a second roll.
    EXPECT_EQ(std::count(states.begin(), states.end(), kTalkStaffRoll), 1);
}

TEST_F(TalkEndingFlowTest, TheLastTalkLeavesTheRollOut) {
    Talk_Start(0);
    TalkEngine& engine = *Talk_Engine();
    engine.SetTalkKind(kRio95, 9);
    EXPECT_TRUE(engine.lastTalk) << "a _95 script is the last talk";
    EXPECT_EQ(engine.kindFlags, 0x204u);
    ASSERT_TRUE(engine.SetScriptFile(kRio95));
    engine.Begin();
    const std::vector<int32_t> states = PlayToEnd();
    EXPECT_EQ(engine.state, kTalkFinished);
    EXPECT_FALSE(Has(states, kTalkStaffRoll));
}

TEST_F(TalkEndingFlowTest, LeavingAStoryEndingThroughTheMenuShowsNoLastPictures) {
    Talk_Start(0);
    TalkEngine& engine = *Talk_Engine();
    engine.SetTalkKind(kRio90, 9);
    ASSERT_TRUE(engine.SetScriptFile(kRio90));
    engine.Begin();
    ASSERT_TRUE(FramesUntil(kTalkKeyWait, 100));
    engine.endedFromMenu = true;
    // Called directly, with no frame in between, so each check sees what this one call has set.
    engine.GotoStaffRoll(1);
    EXPECT_EQ(engine.lastCgFollows, 0);
    engine.endedFromMenu = false;
    engine.GotoStaffRoll(0);
    EXPECT_EQ(engine.lastCgFollows, 1) << "a named ending goes on to its pictures";
}

TEST_F(TalkEndingFlowTest, AMissingLastPictureFailsTheEndingLoad) {
    std::filesystem::remove(game.Path() / "BattleRes/talk/st_ending/ed_last01.png");
    // The file was removed without the engine's file layer, so remembered folder listings are
    // dropped before the talk looks for it.
    DiskPath_ForgetListings();
    TalkEngine& engine = StartEnding(5);
    PlayToEnd();
    EXPECT_EQ(engine.state, kTalkLoadError);
    EXPECT_EQ(Talk_IsLoadError(), 1);
}

TEST_F(TalkEndingFlowTest, ABrokenEndingInformationFileStillPlaysTheEnding) {
    // Differs from kFastInfo in the 0 where 8192 stood and in having no [ed_info] or [ed_list].
    // The talk then runs on the values of a default EndingDefaults, and PlayToEnd gets 6000 frames
    // instead of 4000.
    WriteScript(kEndingInfoPath, "[def]\r\n1\r\n94\r\n0\r\n256\r\n-500000\r\n-1\r\n");
    TalkEngine& engine = StartEnding(5);
    EXPECT_EQ(engine.endingLength, EndingDefaults{}.length);
    EXPECT_EQ(EndingInfo_Tables().defaults.speedDivisor, EndingDefaults{}.speedDivisor);
    const std::vector<int32_t> states = PlayToEnd(6000);
    EXPECT_EQ(engine.state, kTalkFinished);
    EXPECT_TRUE(Has(states, kTalkStaffRoll));
    EXPECT_TRUE(Has(states, kTalkLastPicture));
}

}  // namespace

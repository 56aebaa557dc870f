// How often a move's "FrameUpdate" runs. Every animation step of a game
// frame calls it, and a step that ends a pattern frame enters the next one
// and is followed at once by the step that starts counting it: a game frame
// that changes the pattern frame calls "FrameUpdate" twice, first on the new
// frame's entry, then on its first counted step. The frame-update flag of
// the move status is set on that second call only, once per pattern frame,
// which is what a move that acts once per pattern frame tests.
#include <gtest/gtest.h>

#include <string>

#include "chara/loop/object_update.h"
#include "chara/motion/chara_motion_install.h"
#include "move_script_fixture.h"
#include "pattern_fixture.h"

namespace {

const char* const kCountingMove = R"(
T_MoveTable <- {
    Mv_Count = {
        function FrameUpdate() {
            local status = ::BMvTbl.GetMvStatus();
            ::Note("" + status.GetDataFrame() + (status.IsFrameUpdate() ? "*" : ""));
        }
    },
};
)";

class FrameUpdateCallsTest : public MoveScriptTest {
protected:
    void SetUp() override {
        MoveScriptTest::SetUp();
        CharaMotion_InstallServices();
    }
};

TEST_F(FrameUpdateCallsTest, AFrameChangingStepCallsFrameUpdateOnTheEntryAndOnTheFirstCountedStep) {
    TestPatterns patterns;
    patterns.AddFrame(0, 2);
    patterns.AddFrame(0, 3);
    patterns.AddFrame(0, 60, Kdx6End_Stop);
    PLAYER_DATA& fighter = ScriptedFighter(0, 0, kCountingMove, "Mv_Count");
    fighter.dataSet = nullptr;
    fighter.motionList = patterns.List();
    fighter.anim.action = 0;
    fighter.anim.frame = 0;
    fighter.anim.frameTime = 0;

    const struct {
        const char* calls;
        int32_t count;  // the frame's "FrameUpdate" count
    } frames[] = {
        {"Mv_Count.0*;", 1},                 // frame 0 shown for 2 game frames
        {"Mv_Count.0;", 1},
        {"Mv_Count.1;Mv_Count.1*;", 2},      // enters frame 1 and counts its first step
        {"Mv_Count.1;", 1},
        {"Mv_Count.1;", 1},
        {"Mv_Count.2;Mv_Count.2*;", 2},      // frame 1 was shown for its 3 game frames
        {"Mv_Count.2;", 1},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        ClearCalls();
        fighter.updateCallCount = 0;
        Chara_FrameUpdate(fighter);
        EXPECT_EQ(Calls(), frames[i].calls) << "game frame " << i;
        EXPECT_EQ(int32_t(fighter.updateCallCount), frames[i].count) << "game frame " << i;
    }
}

}  // namespace

/*
 * Builds the name plate texts from win counts and system words that the test supplies through
 * services, then checks the stage script's round hook. The fixture installs the services and
 * clears the replay state first, because a playback leaves the plates empty.
 */
#include <gtest/gtest.h>

#include "chara/state/battle_name_plates.h"
#include "chara/state/replay_state.h"
#include "move_table_natives_fixture.h"

namespace {

// The sideCounts service reads this when the plates are built, so a case has to store its counts
// before BtlPlayerName_BuildAll.
BtlSideCounts g_counts[2];

class NamePlateTest : public MoveTableNativesTest {
protected:
    void SetUp() override {
        MoveTableNativesTest::SetUp();
        BtlNamePlateServices services;
        services.sideCounts = [](int32_t side) { return g_counts[side]; };
        services.systemWord = [](int32_t n) -> const char* {
            return n == kSysWordWinSingle ? "win" : n == kSysWordWinMany ? "wins" : n == kSysWordNoWin ? "-" : nullptr;
        };
        BtlNamePlate_SetServices(services);
        BtlReplayState_Reset();
    }
    void TearDown() override {
        BtlNamePlate_SetServices({});
        BtlPlayerName_ClearAll();
        BtlReplayState_Reset();
        MoveTableNativesTest::TearDown();
    }
};

TEST_F(NamePlateTest, PlatesShowWinsOrTheMatchRecord) {
    struct Case {
        int32_t playKind, playback;
        BtlSideCounts counts[2];
        const char* texts[2];
    };
    // Single play reads the first count, and 0 or less gives the no-win word. Versus play ignores
    // it: {9, 2, 3, 5} becomes "2 wins (5/3)", the fourth count before the third.
    const Case cases[] = {
        {kPlayKindSingle, 0, {{1, 0, 0, 0}, {3, 0, 0, 0}}, {"1 win", "3 wins"}},
        {kPlayKindSingle, 0, {{0, 0, 0, 0}, {-2, 0, 0, 0}}, {"-", "-"}},
        {kPlayKindVersusPlayers, 0, {{9, 2, 3, 5}, {9, 1, 0, 0}}, {"2 wins (5/3)", "1 win (0/0)"}},
        {kPlayKindVersusPlayers, 1, {{9, 2, 3, 5}, {0, 0, 0, 0}}, {"", ""}},
        {kPlayKindSingle, 1, {{4, 0, 0, 0}, {0, 0, 0, 0}}, {"", ""}},
    };
    for (const Case& c : cases) {
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlReplayState.playback = c.playback;
        g_counts[0] = c.counts[0];
        g_counts[1] = c.counts[1];
        BtlPlayerName_BuildAll();
        EXPECT_EQ(g_BtlNamePlates[0].text, c.texts[0]) << c.playKind << " " << c.playback;
        EXPECT_EQ(g_BtlNamePlates[1].text, c.texts[1]) << c.playKind << " " << c.playback;
    }
    BtlPlayerName_ClearAll();
    EXPECT_EQ(g_BtlNamePlates[0].text + g_BtlNamePlates[1].text, "");
}

TEST_F(NamePlateTest, TheStageRoundHookRunsWhenTheStageDefinesIt) {
    BtlScript_CallStageRoundHook();  // no "stage_bgm": nothing happens
    // The bare calls++ finds its counter only if the hook runs with stage_bgm as its this.
    Run("stage_bgm <- { calls = 0, function initround() { calls++; } };");
    BtlScript_CallStageRoundHook();
    BtlScript_CallStageRoundHook();
    EXPECT_EQ(Run("result <- ::stage_bgm.calls;"), 2);
    Run("stage_bgm <- { function initround() { throw \"broken\"; } };");
    BtlScript_CallStageRoundHook();  // reported; the round goes on
    // An initround that is not a function must not be called; the last script shows that the
    // machine still runs after both bad hooks.
    Run("stage_bgm <- { initround = 5 };");
    BtlScript_CallStageRoundHook();
    EXPECT_EQ(Run("result <- 1;"), 1);
}

}  // namespace

/*
 * Plays sounds from ::BSound scripts and reads back the manager's pending queue, which works
 * without audio because the lists hold silent elements that queue at each play. Chance and choice
 * draw from one global generator, so a test can seed it, take the draw itself, seed it again and
 * know what the script will get. The queue keeps growing until it is cleared, so tests clear it
 * before they count anew.
 */
#include <gtest/gtest.h>

#include "move_table_natives_fixture.h"
#include "se_lists_fixture.h"
#include "sound/sound_effect_manager.h"
#include "sound/sync_rand.h"

namespace {

// Lists "normal_se" and "3" (player 3's), twelve silent elements each;
// element n carries the user parameter 100 x list + n.
class SoundNativesTest : public MoveTableNativesTest {
protected:
    void SetUp() override {
        MoveTableNativesTest::SetUp();
        AddSilentSeLists({"normal_se", "3"});
        SyncRand_SeedGlobal(1234);
    }
    void TearDown() override {
        // The lists sit in the global manager and would otherwise carry over into the next test.
        DropSeLists();
        MoveTableNativesTest::TearDown();
    }
    static CSoundEffect_Manager& Manager() { return SoundEffect_GetManager(); }
    std::vector<std::string> Queued() { return QueuedSe(); }
};

TEST_F(SoundNativesTest, PlaysDrawFromTheBattleGeneratorBeforeAnyRefusal) {
    PLAYER_DATA& fighter = TestFighter(3, 0);
    // No type and type -2 both reach "normal_se", while type 0 reaches the list named after the
    // fighter's number, 3. A bare number instead of a table, and index 40 in a list of twelve,
    // queue nothing.
    RunAs(fighter, "::BSound.SE_Play({num = 4}); ::BSound.SE_Play({type = 0, num = 2}); "
                   "::BSound.SE_Play({type = -2, num = 1}); ::BSound.SE_Play(4); ::BSound.SE_Play({num = 40});");
    EXPECT_EQ(Queued(), (std::vector<std::string>{"normal_se:4", "3:2", "normal_se:1"}));
    Manager().ClearPending();

    // Chance 0 plays only when the draw modulo 100 is 0; the draw happens
    // also while effects are suppressed.
    MoveTableServices services = FakeMoveTableServices();
    services.effectsSuppressed = [] { return 1; };
    MoveTable_SetServices(services);
    SyncRand_SeedGlobal(99);
    SyncRand_Raw();
    // The second draw after seeding is what the test must get next if the script used up exactly
    // one.
    const int32_t secondDraw = SyncRand_Raw();
    SyncRand_SeedGlobal(99);
    RunAs(fighter, "::BSound.SE_Play({num = 1, avg = 0});");
    EXPECT_EQ(SyncRand_Raw(), secondDraw);
    EXPECT_TRUE(Queued().empty());
    MoveTable_SetServices(FakeMoveTableServices());

    int32_t played = 0;
    for (int32_t i = 0; i < 400; ++i) {
        SyncRand_SeedGlobal(i);
        // The draw is taken as unsigned before the modulo, which matters for negative numbers:
        // -100 would leave 0 as signed, but 96 as unsigned.
        const bool expected = uint32_t(SyncRand_Raw()) % 100 == 0;
        SyncRand_SeedGlobal(i);
        Manager().ClearPending();
        RunAs(fighter, "::BSound.SE_Play({num = 1, avg = 0});");
        EXPECT_EQ(Queued().size(), expected ? 1u : 0u) << i;
        played += expected;
    }
    // Without at least one seed that plays, the loop would have proved nothing but refusals.
    EXPECT_GT(played, 0);

    // From a list the draw picks among the usable indices of the first ten.
    for (int32_t i = 0; i < 40; ++i) {
        Manager().ClearPending();
        // In the first list -1 and null drop out, leaving 5 and 7. In the second the two 11s stand
        // behind the tenth place, so the choice is always 0.
        RunAs(fighter, "::BSound.SE_Play({num = [-1, 5, null, 7]}); "
                       "::BSound.SE_Play({num = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 11]});");
        const std::vector<std::string> queued = Queued();
        ASSERT_EQ(queued.size(), 2u);
        EXPECT_TRUE(queued[0] == "normal_se:5" || queued[0] == "normal_se:7") << queued[0];
        EXPECT_EQ(queued[1], "normal_se:0");
    }
}

TEST_F(SoundNativesTest, LookUpsAnswerZeroForWhatIsNotThere) {
    PLAYER_DATA& fighter = TestFighter(3, 0);
    struct Case {
        const char* call;
        int32_t result;
    };
    // Type 0 is the second list added, so its element 7 carries 100 x 1 + 7 = 107. Index 12 is one
    // past the end, and the string "7" is not taken as a number.
    const Case cases[] = {
        {"SE_GetUserParam({num = 7})", 7},
        {"SE_GetUserParam({type = 0, num = 7})", 107},
        {"SE_GetUserParam({type = -2, num = 7})", 7},
        {"SE_GetUserParam({num = -1})", 0},
        {"SE_GetUserParam({num = 12})", 0},
        {"SE_GetUserParam({num = \"7\"})", 0},
        {"SE_GetUserParam({})", 0},
        {"SE_GetUserParam(7)", 0},
        {"SE_GetBufferSize({num = 3})", 0},
        {"SE_GetBufferSize({})", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RunAs(fighter, std::string("result <- ::BSound.") + c.call + ";"), c.result) << c.call;
    EXPECT_EQ(Run("result <- ::BSound.SE_GetUserParam({type = 0, num = 7});"), 0);  // no current object
    EXPECT_EQ(Run("result <- BMvSoundConst._SeType_All * 100 + ::BMvSoundConst._SeType_Normal;"), -201);
}

}  // namespace

// The battle's music through the round's opening: loaded while the opening
// fades in, started when the round call begins, kept playing into the next
// round, and silence when the battle has none.
#include "battle/loop/round_intro.h"
#include "battle/records/win_marks.h"
#include "sound/bgm_table.h"
#include "sound/sound_test_support.h"

namespace {

class BattleMusic : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        const std::string table = "[BGM_001]\r\nFile = battle\r\nIsLoop = 1\r\n";
        WriteGameFile("Bgm/bgm.txt", {table.begin(), table.end()});
        WriteGameFile("BattleRes/talk/st_bgm/bgm.txt", {});
        WriteGameFile("Bgm/battle.ogg", MonoOgg(Chirp(44100)));
        ASSERT_EQ(Bgm_LoadTable(), 1);
        g_BtlWinMarks = BtlWinMarkRecord{};
        BtlRoundIntro_SetServices(BtlRoundIntroServices{});
    }
    void TearDown() override {
        Bgm_SetBattleNo(0);
        SoundTest::TearDown();
    }
    // Runs a round's opening; answers the music playing when the round
    // call began (the step that entered the call wait) and at the fight.
    static std::pair<int, int> PlayOpening() {
        BtlRoundFlow_Reset();
        int atCall = -2;
        for (int32_t step = 0; step < 600 && g_BtlRoundFlowRecord.phase != kFlowFight; ++step) {
            const int32_t before = g_BtlRoundFlowRecord.phase;
            BtlRoundFlow_Step(true, false);
            if (before != kFlowCallWait && g_BtlRoundFlowRecord.phase == kFlowCallWait) atCall = Bgm_GetPlayingNo();
        }
        return {atCall, Bgm_GetPlayingNo()};
    }
};

TEST_F(BattleMusic, TheOpeningLoadsTheMusicAndTheRoundCallStartsIt) {
    Bgm_SetBattleNo(1);
    BtlRoundFlow_Reset();
    BtlRoundFlow_Step(true, false);
    EXPECT_EQ(Bgm_GetCurrentNo(), 1);
    EXPECT_EQ(Bgm_GetPlayingNo(), -1) << "silent until the round call";

    const auto [atCall, atFight] = PlayOpening();
    EXPECT_EQ(atCall, -1);
    EXPECT_EQ(atFight, 1);
    const CDSoundStreamBuffer* stream = Bgm_GetStream();
    EXPECT_EQ(PlayOpening().second, 1);
    EXPECT_EQ(Bgm_GetStream(), stream) << "the next round keeps the music playing";
}

TEST_F(BattleMusic, ABattleWithoutMusicStopsWhatPlayed) {
    ASSERT_EQ(Bgm_Load(1), 1);
    Bgm_Play();
    Bgm_SetBattleNo(-1);
    EXPECT_EQ(PlayOpening().second, -1);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "battle_natives_fixture.h"
#include "chara/loop/character_loop.h"

namespace {

class GeneralInterruptTest : public BattleNativesTest {
protected:
    // The fighter of pool slot and side `index`, whose "GeneralInterrupt"
    // appends its digit to Param0 and copies the kind it was told into
    // Param1.
    PLAYER_DATA& Listener(int32_t index, int32_t digit) {
        return ScriptedFighter(index, uint8_t(index),
                               "T_MoveTable <- { Mv_Neutral = LoggingMove(),"
                               " function GeneralInterrupt(info) { info.Param0 = info.Param0 * 10 + " +
                                   std::to_string(digit) + "; info.Param1 = info.type; } };");
    }
};

}  // namespace

TEST_F(GeneralInterruptTest, TheEventReachesTheActiveFighterOfTheSideOrOfEverySide) {
    struct Case {
        int32_t side;
        bool secondInUse;
        int32_t heard;  // the digits the fighters appended, in call order
    };
    const Case cases[] = {
        {-1, true, 12}, {0, true, 1}, {1, true, 2}, {-1, false, 1}, {1, false, 0}, {2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Listener(0, 1);
        PLAYER_DATA& second = Listener(1, 2);
        second.inUse = c.secondInUse ? 1 : 0;
        BtlMvFunc::MvInterruptInfo info{2, 0, 0, 0, 0, 0};
        BtlChara_RaiseGeneralInterrupt(c.side, info);
        EXPECT_EQ(info.Param0, c.heard);
        EXPECT_EQ(info.Param1, c.heard ? 2 : 0);
        EXPECT_EQ(g_BtlStatusStack.Depth(), 0u);
        for (PLAYER_DATA& fighter : g_BtlPlayerPool) Player_ReleaseScripts(fighter);
    }
}

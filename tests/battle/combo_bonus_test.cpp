// The combo counter's combo-time bonus: the row of the rules' combo-time
// table a combo's time reaches, and the notice a flagged row posts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battle/hud/battle_notice.h"
#include "battle/hud/combo_display.h"
#include "battle/records/battle_info.h"
#include "chara/natives/gauge_natives.h"

namespace {

TEST(ComboTimeRowTest, TheHighestThresholdBelowTheTimeElseTheLowestRow) {
    const std::vector<BtlComboTimeRow> falling = {{600, {50, 1}}, {300, {80, 0}}, {0, {100, 0}}};
    const std::vector<BtlComboTimeRow> rising = {{300, {80, 0}}, {600, {50, 1}}};
    struct Case {
        const std::vector<BtlComboTimeRow>* rows;
        int32_t time, row;
    };
    const Case cases[] = {
        {&falling, 601, 0}, {&falling, 600, 1}, {&falling, 301, 1}, {&falling, 1, 2},
        {&falling, 0, 2},     // nothing lies below 0: the last row
        {&falling, -5, 2},    // a negative time: the last row
        {&rising, 0, 0},      {&rising, 450, 0}, {&rising, 601, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(BtlComboTime_RowFor(*c.rows, c.time), c.row) << c.time;
    EXPECT_EQ(BtlComboTime_RowFor({}, 10), -1);
}

class ComboBonusTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = g_BtlInfo;
        BtlNotice_ResetAll();
        g_BtlInfo.comboTime.count = 2;
        g_BtlInfo.comboTime.entries[0] = {3, 80, 0};
        g_BtlInfo.comboTime.entries[1] = {6, 125, 1};
        std::snprintf(g_BtlInfo.message, sizeof g_BtlInfo.message, "Meter x");
    }
    void TearDown() override {
        g_BtlInfo = saved;
        BtlNotice_ResetAll();
    }
    // The notice texts of side 1, newest first.
    static std::vector<std::string> Notices() {
        std::vector<std::string> texts;
        for (const BtlNoticeLine& line : g_BtlNotices[1].list.lines)
            if (line.state != kNoticeLineFree) texts.push_back(line.text);
        return texts;
    }
    BtlInfo saved;
};

TEST_F(ComboBonusTest, AFlaggedRowReachedByTheComboPostsItsPercentOnce) {
    BtlComboDisp_Element el;
    el.active = 1;
    struct Frame {
        bool frozen;
        int32_t time, row;
        std::vector<std::string> notices;
    };
    const Frame frames[] = {
        {false, 1, 0, {}},  // under every threshold: the lowest row, not flagged
        {false, 2, 0, {}}, {false, 3, 0, {}}, {false, 4, 0, {}}, {false, 5, 0, {}}, {false, 6, 0, {}},
        {true, 6, 0, {}},  // a stop time holds the side: the time stands
        {false, 7, 1, {"Meter x1.2"}},
        {false, 8, 1, {"Meter x1.2"}},  // the same row again: no second notice
    };
    for (const Frame& f : frames) {
        BtlComboDisp_StepBonus(el, 1, f.frozen);
        EXPECT_EQ(el.comboTime, f.time);
        EXPECT_EQ(el.bonusRow, f.row) << f.time;
        EXPECT_EQ(Notices(), f.notices) << f.time;
    }
    // The combo ended: its time counts as 0 and the lowest row (unflagged)
    // is back; nothing else is posted.
    el.active = 0;
    BtlComboDisp_StepBonus(el, 1, false);
    EXPECT_EQ(el.comboTime, 8);
    EXPECT_EQ(el.bonusRow, 0);
    EXPECT_EQ(Notices(), std::vector<std::string>{"Meter x1.2"});
    EXPECT_TRUE(g_BtlNotices[0].list.lines[0].text.empty());  // the other side's notices are untouched
}

TEST_F(ComboBonusTest, WithoutATableNoRowAndNoNotice) {
    g_BtlInfo.comboTime.count = 0;
    BtlComboDisp_Element el;
    el.active = 1;
    for (int32_t i = 0; i < 10; ++i) BtlComboDisp_StepBonus(el, 1, false);
    EXPECT_EQ(el.bonusRow, -1);
    EXPECT_TRUE(Notices().empty());
}

}  // namespace

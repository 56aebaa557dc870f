// A looked-up player's recent matches narrowed through the filter panel,
// driven by the menu pad: a decided character filter rebuilds the list, a
// cancel keeps the filter in force, and the board record names the main and
// favourite characters of a record with tied plays.
#include <gtest/gtest.h>

#include <vector>

#include "input/numpad_direction.h"
#include "input/pad_state.h"
#include "online/dialogs/menu_input.h"
#include "online/dialogs/player_lookup.h"
#include "support/menu_pads.h"

namespace {

// Recent matches of characters 4, 9, 4, 12, newest last.
void FillRecord(NetOnlineData& record) {
    for (int32_t chara : {4, 9, 4, 12}) {
        uint16_t column[kNetLogRows] = {};
        column[kNetLogRowDate] = 2026;
        column[kNetLogRowDate + 1] = 12;
        column[kNetLogRowDate + 2] = 20;
        column[kNetLogRowChara] = uint16_t(chara);
        NetBattleLog_PushColumn(record.log, column);
    }
}

std::vector<uint16_t> Charas(const NetBattleLog& log) {
    std::vector<uint16_t> out;
    for (int32_t e = 0; e < kNetLogEntries && log.rows[kNetLogRowDate].values[e] != 0; ++e)
        out.push_back(log.rows[kNetLogRowChara].values[e]);
    return out;
}

class PlayerLookupFilter : public ::testing::Test {
protected:
    void SetUp() override {
        FillRecord(*lookup.data);
        lookup.ApplyFilter({});
    }
    void Frame(std::initializer_list<int32_t> pressed = {}, int32_t direction = 0) {
        pads.Set(pressed, direction);
        PadState view;
        NetMenuInput_Read(view);
        panel.Update(view);
    }
    // Opens the panel on the filter in force, moves to the character row,
    // steps right `steps` times and ends with `button`.
    void Choose(int32_t steps, int32_t button) {
        panel.Start(lookup.filter, {4, 9, 12});
        for (int32_t frame = 0; frame < 20 && panel.state != kNetFilterInput; ++frame) Frame();
        for (int32_t move : {kDirDown, kDirDown}) {
            Frame({}, move);
            Frame();
        }
        for (int32_t n = 0; n < steps; ++n) {
            Frame({}, kDirRight);
            Frame();
        }
        Frame({button});
        for (int32_t frame = 0; frame < 20 && !lookup.TakeFilter(panel); ++frame) Frame();
    }

    MenuPads pads;
    NetFilterPanel panel;
    NetPlayerLookup lookup;
};

TEST_F(PlayerLookupFilter, ADecidedCharacterNarrowsTheListAndACancelKeepsIt) {
    EXPECT_EQ(Charas(*lookup.matches), (std::vector<uint16_t>{12, 4, 9, 4}));
    Choose(1, pads.Decide());
    EXPECT_EQ(lookup.filter.chara, 4);
    EXPECT_EQ(Charas(*lookup.matches), (std::vector<uint16_t>{4, 4}));
    EXPECT_EQ(panel.state, kNetFilterIdle) << "the panel is cleared once taken";
    Choose(1, pads.Cancel());
    EXPECT_EQ(lookup.filter.chara, 4) << "a cancel keeps the filter in force";
    EXPECT_EQ(Charas(*lookup.matches), (std::vector<uint16_t>{4, 4}));
    Choose(2, pads.Decide());
    EXPECT_EQ(Charas(*lookup.matches), (std::vector<uint16_t>{12}));
}

TEST(PlayerLookupRecord, TiedPlaysChooseTheLowerCharacterAndPointsTheMain) {
    NetOnlineData record;
    for (int32_t chara : {8, 2, 8, 2}) NetOnlineData_CountMatch(record, chara, false, 1, false, true);
    NetOnlineData_SetPoints(record, 8, 300);
    NetOnlineData_SetPoints(record, 2, 100);
    EXPECT_EQ(NetLookup_Favourite(record), 2);
    EXPECT_EQ(NetLookup_MainCharacter(record), 8);
    NetOnlineData none;
    EXPECT_EQ(NetLookup_Favourite(none), -1);
    EXPECT_EQ(NetLookup_MainCharacter(none), -1);
    const NetBoardRecord board = NetLookup_BuildRecord(none, 9, false, false);
    EXPECT_EQ(board.ids[0], 255) << "no grade for an unknown view";
    EXPECT_EQ(board.param.set, 1) << "no main character: a set record of zeros";
}

}  // namespace

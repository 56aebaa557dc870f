// The board view's battle activity page fed menu pads frame by frame: the
// sheet opened over the owner's log once the record is ready, the page's
// scroll steering it (held down, the two jump buttons), a view without a
// log saying there is no battle; and one's own data opened from the local
// record without a request, closed with pad button 0 and not with decide.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "../held_menu_pads.h"
#include "board_view_fixture.h"
#include "net/net_battle_log.h"
#include "net/net_cloud_slots.h"
#include "net/net_online_data.h"
#include "online/dialogs/player_lookup.h"
#include "online/res/board_view/board_view.h"
#include "online/res/board_view/own_data.h"
#include "online/res/board_view/player_data_view.h"
#include "support/menu_cues.h"

namespace {

constexpr int32_t kSheetTopButton = 4, kSheetBottomButton = 6, kBoardButton = 0;

std::unique_ptr<NetBattleLog> ActivityLog(int32_t count) {
    auto log = std::make_unique<NetBattleLog>();
    for (int32_t i = 0; i < count; ++i) {
        uint16_t column[kNetLogRows] = {};
        column[0] = 2026;
        column[1] = 12;
        column[2] = uint16_t(1 + i);
        column[kNetLogRowChara] = uint16_t(i % 2);
        NetBattleLog_PushColumn(*log, column);
    }
    return log;
}

class BoardViewActivity : public ::testing::Test {
protected:
    bool Step(std::initializer_list<int32_t> pressed = {}, uint8_t direction = 0) {
        HeldMenuPads_Set(pads, pressed, direction);
        return view.Update();
    }
    void OpenOnActivity(const NetBattleLog* log) {
        view.Start(1, &record, log);
        for (int32_t frame = 0; frame < 100 && view.State() != kNetBoardViewTabs; ++frame) Step();
        ASSERT_EQ(view.State(), kNetBoardViewTabs);
        for (int32_t press = 0; press < 8 && view.Tab() != kNetBoardTabActivity; ++press) {
            Step({}, 4);
            Step();
        }
        ASSERT_EQ(view.Tab(), kNetBoardTabActivity);
        cues.Take();
    }
    // One draw of the page; the sheet's offset after it.
    int32_t DrawnScroll() {
        view.Draw(true);
        DrawList_Reset(nullptr);
        return view.activity.Scroll();
    }

    BoardCharaTable table{0, 1};
    MenuPads pads;
    MenuCueRecorder cues;
    BoardRecord record = [] {
        BoardRecord r;
        r.status = kBoardRecordReady;
        r.entries[0].countA[kBoardTotalsId] = 3;
        return r;
    }();
    NetBoardView view;
};

TEST_F(BoardViewActivity, TheSheetShowsTheOwnersLogAndFollowsThePagesScrollToBothEnds) {
    const std::unique_ptr<NetBattleLog> log = ActivityLog(12);
    OpenOnActivity(log.get());
    EXPECT_FALSE(view.activity.HasNoData());
    EXPECT_EQ(DrawnScroll(), 10);
    EXPECT_TRUE(view.activity.Painted());

    for (int32_t frame = 0; frame < 5; ++frame) Step({}, 2);
    EXPECT_EQ(view.helpScroll, 10 - 5 * 8);
    EXPECT_EQ(DrawnScroll(), 10 - 5 * 8);
    Step({kSheetBottomButton});
    EXPECT_EQ(DrawnScroll(), -760);
    EXPECT_EQ(cues.Take().back(), 150);
    Step({kSheetBottomButton});
    EXPECT_TRUE(cues.Take().empty()) << "already at the bottom";
    Step({kSheetTopButton});
    EXPECT_EQ(DrawnScroll(), 10);

    // A new set-up starts at the top again over the new log.
    const std::unique_ptr<NetBattleLog> other = ActivityLog(1);
    OpenOnActivity(other.get());
    EXPECT_EQ(DrawnScroll(), 10);
    EXPECT_FALSE(view.activity.HasNoData());
}

TEST_F(BoardViewActivity, AViewWithoutALogShowsASheetWithoutBattles) {
    OpenOnActivity(nullptr);
    EXPECT_TRUE(view.activity.HasNoData());
    const std::unique_ptr<NetBattleLog> empty = ActivityLog(0);
    OpenOnActivity(empty.get());
    EXPECT_TRUE(view.activity.HasNoData());
}

// One's own data: the local record as it stands, no request sent; the
// same button that opened it closes it.
TEST(OwnData, OpensTheLocalRecordWithoutARequestAndClosesWithPadButtonZero) {
    BoardCharaTable table{0, 1};
    MenuPads pads;
    MenuCueRecorder cues;
    const NetOnlineData kept = g_NetOnlineLocal;
    g_NetOnlineLocal.Reset();
    for (int32_t i = 0; i < 4; ++i) NetOnlineData_CountMatch(g_NetOnlineLocal, i % 2, false, 1 - i % 2, false, true);
    g_NetOnlineLocal.log = *ActivityLog(4);

    const auto step = [&](std::initializer_list<int32_t> pressed) {
        HeldMenuPads_Set(pads, pressed, 0);
        return NetOwnData_Update();
    };
    HeldMenuPads_Set(pads, {kBoardButton}, 0);
    ASSERT_TRUE(NetOwnData_ButtonPressed());
    NetOwnData_Open();
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{156});
    const NetPlayerDataView& own = NetOwnData_View();
    // The player's card is prepared on the card loader's thread meanwhile.
    for (int32_t frame = 0; frame < 400 && own.ViewState() != kNetBoardViewTabs; ++frame) {
        step({});
        if (own.ViewState() == kNetBoardViewCardWait) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(own.ViewState(), kNetBoardViewTabs);
    EXPECT_EQ(own.RecordStatus(), kBoardRecordReady);
    EXPECT_EQ(own.LookupState(), kNetLookupBoard);
    EXPECT_FALSE(g_NetWebApiSlotStatus[0].busy) << "nothing asked of the service";
    EXPECT_EQ(own.BoardView().lists.charas.count, 2);
    EXPECT_FALSE(own.BoardView().activity.HasNoData());

    step({pads.Decide()});
    EXPECT_EQ(own.ViewState(), kNetBoardViewTabs) << "decide does not close one's own data";
    step({kBoardButton});
    EXPECT_EQ(own.ViewState(), kNetBoardViewClosing);
    bool running = true;
    for (int32_t frame = 0; frame < 100 && running; ++frame) running = step({});
    EXPECT_FALSE(running);
    EXPECT_FALSE(own.Running());
    NetOwnData_Close();
    g_NetOnlineLocal = kept;
}

}  // namespace

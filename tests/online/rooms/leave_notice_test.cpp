// The leave notice: the first dialog's row by the reason, the second one's
// by the room and the variant, and how the notice runs its dialogs to its
// result with and without the confirming dialog; and a room battle's leave,
// which stops the battle once and shows its reason's notice.
#include <gtest/gtest.h>

#include "net/dialog/net_common_dialog.h"
#include "online/rooms/leave_notice.h"

namespace {

TEST(LeaveNotice, TheReasonChoosesTheFirstDialogsRow) {
    struct Case {
        int32_t reason;
        NetLeaveSession session;
        int32_t row;
    };
    const NetLeaveSession plain;
    NetLeaveSession rankTwo;
    rankTwo.rankModeTwo = true;
    NetLeaveSession noticed;
    noticed.notice = true;
    NetLeaveSession failed;
    failed.failureRow = 123;
    const Case cases[] = {
        {0, plain, 0},    {0, noticed, 60},  {1, plain, 69},    {2, plain, 67},    {3, plain, 68},
        {5, plain, 58},   {17, plain, 58},   {10, rankTwo, 190}, {12, failed, 123}, {18, plain, 178},
        {20, plain, 0},   {4, plain, 59},    {99, plain, 59},   {-3, rankTwo, 191}, {8, rankTwo, 191},
    };
    for (const Case& c : cases) EXPECT_EQ(NetLeaveNotice_FirstRow(c.reason, c.session), c.row) << c.reason;
    NetLeaveSession closed;
    closed.roomClosed = true;
    EXPECT_EQ(NetLeaveNotice_SecondRow(1, closed), 57);
    EXPECT_EQ(NetLeaveNotice_SecondRow(1, plain), 55);
    EXPECT_EQ(NetLeaveNotice_SecondRow(0, plain), 56);
}

class LeaveNoticeRun : public ::testing::Test {
protected:
    void SetUp() override {
        NetCommonDlg_CloseAndReset();
        // Rows that wait for the program: the test answers them.
        for (int32_t row : {55, 56, 57, 58, 59, 60, 67, 68, 69})
            NetCommonDlg_Instance().rows[size_t(row)] = {"0", "eDlgType_Manual", "", "line", ""};
    }
    void TearDown() override {
        NetBattleLeave_Reset();
        NetBattleLeave_SetServices(NetBattleLeaveServices());
        NetCommonDlg_CloseAndReset();
        NetCommonDlg_FreeTable();
    }
    // The showing dialog closed, and the notice run until it moves on.
    bool Answer(NetLeaveNotice& notice) {
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(NetLeaveNotice_Update(notice));
        NetCommonDlg_RequestClose();
        const int32_t state = notice.state;
        bool running = true;
        for (int i = 0; i < 200 && running && notice.state == state; ++i) running = NetLeaveNotice_Update(notice);
        return running;
    }
};

TEST_F(LeaveNoticeRun, ALostLinkShowsItsRowThenTheConfirmingOne) {
    NetLeaveNotice notice;
    NetLeaveNotice_Start(notice, 1, 5, true, nullptr, nullptr, NetLeaveSession());
    EXPECT_EQ(notice.state, kLeaveNoticeFirst);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 58);
    EXPECT_TRUE(Answer(notice)) << "the second dialog follows";
    EXPECT_EQ(notice.state, kLeaveNoticeSecond);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 55);
    EXPECT_FALSE(Answer(notice));
    EXPECT_EQ(notice.state, kLeaveNoticeDone);
    EXPECT_EQ(notice.result, kLeaveNoticeAnswered);
    EXPECT_FALSE(NetLeaveNotice_Update(notice)) << "a finished notice stays finished";
}

TEST_F(LeaveNoticeRun, ReasonOneEndsAfterItsRowEvenWithConfirmAndTwentyShowsNothing) {
    NetLeaveNotice notice;
    NetLeaveNotice_Start(notice, 0, 1, true, nullptr, nullptr, NetLeaveSession());
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 69);
    EXPECT_FALSE(Answer(notice));
    EXPECT_EQ(notice.state, kLeaveNoticeDone);
    EXPECT_EQ(notice.result, kLeaveNoticeFirstOnly);

    NetCommonDlg_CloseAndReset();
    NetLeaveNotice_Start(notice, 0, 20, true, nullptr, nullptr, NetLeaveSession());
    EXPECT_EQ(notice.state, kLeaveNoticeDone);
    EXPECT_EQ(notice.result, kLeaveNoticeAtOnce);
    EXPECT_FALSE(NetCommonDlg_IsOpen());
    EXPECT_FALSE(NetLeaveNotice_Update(notice));
}

TEST_F(LeaveNoticeRun, WithoutConfirmTheFirstDialogFinishesAndReasonZeroGoesStraightToTheSecond) {
    NetLeaveNotice notice;
    NetLeaveNotice_Start(notice, 0, 7, false, nullptr, nullptr, NetLeaveSession());
    EXPECT_TRUE(Answer(notice));
    EXPECT_EQ(notice.state, kLeaveNoticeDone);
    EXPECT_EQ(notice.result, kLeaveNoticeFinished);
    EXPECT_FALSE(NetLeaveNotice_Update(notice));

    NetLeaveSession closed;
    closed.roomClosed = true;
    NetLeaveNotice_Start(notice, 0, 0, true, nullptr, nullptr, closed);
    EXPECT_EQ(notice.state, kLeaveNoticeSecond);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 57);
}

// A room battle of id `battle` whose session has `reason`; the battle's
// leaves are counted.
struct BattleRoom {
    uint32_t battle = 1;
    int32_t reason = 0;
    bool inBattle = true;
    int32_t leaves = 0;
};
BattleRoom g_room;

void InstallBattleRoom() {
    g_room = BattleRoom();
    NetBattleLeaveServices services;
    services.roomBattle = [] { return g_room.inBattle; };
    services.battleId = [] { return g_room.battle; };
    services.linkLoss = [] { return g_room.reason; };
    services.leaveBattle = [] { ++g_room.leaves; };
    NetBattleLeave_SetServices(services);
    NetBattleLeave_Reset();
}

TEST_F(LeaveNoticeRun, ARoomBattlesReasonStopsTheBattleOnceAndItsNoticeRunsUntilAnswered) {
    InstallBattleRoom();
    NetBattleLeave_TailStep();
    EXPECT_EQ(g_room.leaves, 0);
    EXPECT_FALSE(NetBattleLeave_NoticeRunning());
    // The room's menu left the battle as a guest.
    g_room.reason = 9;
    for (int i = 0; i < 10; ++i) NetBattleLeave_TailStep();
    EXPECT_EQ(g_room.leaves, 1) << "the battle is asked to stop once";
    EXPECT_TRUE(NetBattleLeave_NoticeRunning());
    EXPECT_TRUE(NetCommonDlg_IsOpen());
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 59);
    NetCommonDlg_RequestClose();
    for (int i = 0; i < 200 && NetBattleLeave_NoticeRunning(); ++i) NetBattleLeave_TailStep();
    EXPECT_FALSE(NetBattleLeave_NoticeRunning());
    EXPECT_EQ(NetBattleLeave_Notice().result, kLeaveNoticeFinished) << "no confirming dialog over a battle";
    EXPECT_FALSE(NetCommonDlg_IsOpen());
    // The same battle's reason starts nothing again.
    for (int i = 0; i < 5; ++i) NetBattleLeave_TailStep();
    EXPECT_EQ(g_room.leaves, 1);
    EXPECT_FALSE(NetCommonDlg_IsOpen());
}

TEST_F(LeaveNoticeRun, OutsideARoomBattleNothingStartsAndReasonTwentyLeavesAtOnce) {
    InstallBattleRoom();
    g_room.reason = 8;
    g_room.inBattle = false;
    NetBattleLeave_TailStep();
    EXPECT_EQ(g_room.leaves, 0);
    EXPECT_FALSE(NetCommonDlg_IsOpen());
    // A battle whose link was lost with no dialog to show is left at once.
    g_room.inBattle = true;
    g_room.battle = 7;
    g_room.reason = 20;
    NetBattleLeave_TailStep();
    EXPECT_EQ(g_room.leaves, 1);
    EXPECT_FALSE(NetBattleLeave_NoticeRunning());
    EXPECT_EQ(NetBattleLeave_Notice().result, kLeaveNoticeAtOnce);
    // The next battle's own reason gets its own notice (the host's leave).
    g_room.battle = 8;
    g_room.reason = 8;
    NetBattleLeave_TailStep();
    EXPECT_EQ(g_room.leaves, 2);
    EXPECT_TRUE(NetBattleLeave_NoticeRunning());
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 59);
}

}  // namespace

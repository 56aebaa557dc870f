// The online top menu's window fed pad presses frame by frame: what each
// confirmed row publishes and how the window closes for it, the sub-list,
// a cancel publishing at once, the rows that ask first while online play is
// unavailable, the search-mode notice a player without a mode meets first,
// the requests other screens leave for the next opening, and the player's
// fighter panel beside the list.
#include "online_screens_fixture.h"

#include <vector>

#include "net/dialog/net_common_dialog.h"
#include "net/net_online_data.h"
#include "online/matching/chara_pair_panel.h"
#include "online/screens/root_menu_window.h"
#include "support/menu_pads.h"

namespace {

constexpr int32_t kWindowDown = 2;

class RootMenuWindowTest : public OnlineScreensTest {
protected:
    void SetUp() override {
        OnlineScreensTest::SetUp();
        LoadRecord();
        g_NetOnlineAvailability = 0;
        g_NetRootMenuRequests = {};
        NetCommonDlg_CloseAndReset();
        g_NetOnlineLocal.Reset();
        // A player who settled a search mode before: the notice stays away
        // unless a case clears this.
        NetSearchModeSetting_Get() = NetSearchModeSetting{0, 0.0f, true};
    }
    void TearDown() override {
        window.Clear();
        NetCommonDlg_CloseAndReset();
        g_NetOnlineAvailability = 0;
        g_NetOnlineLocal.Reset();
        NetSearchModeSetting_Get() = NetSearchModeSetting{};
        OnlineScreensTest::TearDown();
    }
    void Press(int32_t direction, int32_t button = -1) {
        pads.Set({button}, direction);
        pads.pads.pads[0].dpadDir = PadDirWord{};
    }
    // The next frame's pad with a newly pressed direction on the pad's own
    // direction inputs, which the search-mode band reads.
    void PressPadDirection(int32_t direction) {
        Press(0);
        pads.pads.pads[0].dpadDir = PadDirWord{uint8_t(direction), uint8_t(direction), 0, 0};
    }
    // In the notice's band, once open: the mode row chosen and confirmed
    // with "yes" (or backed out of with cancel when mode is -1); the frames
    // until the window left the notice state.
    int32_t AnswerNotice(int32_t mode) {
        for (int32_t n = 0; n < 10; ++n) window.Update();
        PressPadDirection(kWindowDown);
        window.Update();
        if (mode < 0) {
            PressUntil(pads.Cancel(), {kNetWinNotice}, 1);
            return PressUntil(-1, {kNetWinMain, kNetWinSub, kNetWinClosing, kNetWinClosed}, 60);
        }
        for (int32_t n = 0; n < mode; ++n) {
            PressPadDirection(kWindowDown);
            window.Update();
        }
        PressUntil(pads.Decide(), {kNetWinNotice}, 1);
        for (int32_t n = 0; n < 10; ++n) window.Update();
        PressPadDirection(8);
        window.Update();
        return PressUntil(pads.Decide(), {kNetWinMain, kNetWinSub, kNetWinClosing, kNetWinClosed}, 60);
    }
    // One frame with the press, then idle frames until the state is one of
    // the given ones; the frames taken, -1 past `most`.
    int32_t PressUntil(int32_t button, std::initializer_list<int32_t> states, int32_t most = 200) {
        Press(0, button);
        for (int32_t n = 1; n <= most; ++n) {
            window.Update();
            Press(0);
            for (int32_t s : states)
                if (window.state == s) return n;
        }
        return -1;
    }
    // Opened and in the main list with the cursor on the row.
    void OpenOn(int32_t row) {
        window.Open(0, &caption, nullptr);
        window.mainCursor.SetRow(row);
        Press(0);
        window.Update();
        ASSERT_EQ(window.state, kNetWinMain);
    }

    MenuPads pads;
    NetCaption caption;
    NetSearchWindow window;
};

TEST_F(RootMenuWindowTest, EachConfirmedRowPublishesItsValueOnceTheListHasGone) {
    struct Case {
        int32_t row;
        int32_t value;
        int32_t endState;
        bool pairFlag;
    };
    const Case cases[] = {
        {0, 1, kNetWinClosed, false}, {1, 2, kNetWinClosed, false},     {3, 6, kNetWinClosedPlain, true},
        {4, 7, kNetWinClosed, true},  {5, 8, kNetWinClosed, true},      {6, 9, kNetWinClosed, true},
        {7, 10, kNetWinPublished, true},
    };
    for (const Case& c : cases) {
        OpenOn(c.row);
        EXPECT_GT(PressUntil(pads.Decide(), {c.endState}), 0) << "row " << c.row << " state " << window.state;
        EXPECT_TRUE(window.done) << c.row;
        EXPECT_EQ(window.resultCode, kNetWinDecided) << c.row;
        EXPECT_EQ(window.resultValue, c.value) << c.row;
        EXPECT_EQ(window.pairFlag, c.pairFlag) << c.row;
        EXPECT_EQ(NetSearchWindow_RowValue(c.row), c.value) << c.row;
        window.Clear();
    }
}

TEST_F(RootMenuWindowTest, TheThirdRowOpensTwoSubRowsThatGiveFourAndThreeAndCancelReturns) {
    OpenOn(2);
    ASSERT_EQ(PressUntil(pads.Decide(), {kNetWinSub}), 1);
    ASSERT_EQ(PressUntil(pads.Cancel(), {kNetWinMain}), 1) << "cancel goes back to the main list";
    EXPECT_EQ(window.mainCursor.row, 2);
    for (int32_t sub : {0, 1}) {
        ASSERT_EQ(PressUntil(pads.Decide(), {kNetWinSub}), 1);
        if (sub == 1) {
            // The direction counts once the pad was seen released.
            Press(0);
            window.Update();
            Press(kWindowDown);
            window.Update();
            ASSERT_EQ(window.subCursor.row, 1);
        }
        ASSERT_GT(PressUntil(pads.Decide(), {kNetWinClosed}), 0) << "sub-row " << sub;
        EXPECT_EQ(window.resultValue, sub == 0 ? 4 : 3);
        OpenOn(2);
    }
}

TEST_F(RootMenuWindowTest, CancelPublishesAtOnceAndTheOwnersCloseRequestThenClosesTheList) {
    OpenOn(4);
    ASSERT_EQ(PressUntil(pads.Cancel(), {kNetWinPublished}), 1);
    EXPECT_TRUE(window.done);
    EXPECT_EQ(window.resultCode, kNetWinCancelled);
    EXPECT_EQ(window.list.state, kNetSearchListShown) << "the list is still shown";
    // Nothing happens until the owner asks.
    EXPECT_EQ(PressUntil(-1, {kNetWinClosing}, 20), -1);
    window.RequestClose();
    EXPECT_GT(PressUntil(-1, {kNetWinClosed}), 0);
    EXPECT_TRUE(window.done);
    EXPECT_EQ(window.resultCode, kNetWinCancelled);
}

TEST_F(RootMenuWindowTest, WhileOnlinePlayIsUnavailableTheMatchRowsAskAndTheOthersDoNot) {
    g_NetOnlineAvailability = -1;
    for (int32_t row = 0; row < kNetWinRows; ++row) {
        OpenOn(row);
        PressUntil(pads.Decide(), {kNetWinDialog, kNetWinSub, kNetWinClosing, kNetWinClosingPlain, kNetWinPublished});
        if (row <= 2) {
            EXPECT_EQ(window.state, kNetWinDialog) << row;
            EXPECT_EQ(NetCommonDlg_CurrentRow(), NetSearchWindow_UnavailableRow(row)) << row;
        } else {
            EXPECT_NE(window.state, kNetWinDialog) << row;
            EXPECT_EQ(NetSearchWindow_UnavailableRow(row), 0) << row;
        }
        NetCommonDlg_CloseAndReset();
        window.Clear();
    }
    // A requested choice asks once: after the answer the list takes input.
    g_NetRootMenuRequests.row0 = true;
    window.Open(0, &caption, nullptr);
    Press(0);
    window.Update();
    window.Update();
    ASSERT_EQ(window.state, kNetWinDialog);
    NetCommonDlg_CloseAndReset();
    for (int32_t n = 0; n < 5; ++n) window.Update();
    EXPECT_EQ(window.state, kNetWinMain) << "not asked again";
    EXPECT_EQ(NetSearchWindow_UnavailableRow(0), kNetRowCasualUnavailable);
    EXPECT_EQ(NetSearchWindow_UnavailableRow(1), kNetRowRankUnavailable);
    EXPECT_EQ(NetSearchWindow_UnavailableRow(2), kNetRowPlayerUnavailable);
}

TEST_F(RootMenuWindowTest, APlayerWithoutASearchModeIsAskedForOneBeforeAMatchRowGoesOn) {
    NetSearchModeSetting_Get() = NetSearchModeSetting{};
    ASSERT_TRUE(NetSearchWindow_NoticeDue());
    // Rows 3-7 never ask.
    OpenOn(4);
    EXPECT_GT(PressUntil(pads.Decide(), {kNetWinClosed}), 0) << "state " << window.state;
    EXPECT_EQ(window.resultValue, 7);
    // Backed out of, the list takes input again and nothing is stored.
    OpenOn(0);
    ASSERT_EQ(PressUntil(pads.Decide(), {kNetWinNotice}, 1), 1);
    EXPECT_EQ(window.notice.state, kNetModeOpening);
    EXPECT_GT(AnswerNotice(-1), 0);
    EXPECT_EQ(window.state, kNetWinMain);
    EXPECT_FALSE(window.done);
    EXPECT_TRUE(NetSearchWindow_NoticeDue()) << "asked again next time";
    // A confirmed mode is stored and the row goes on: row 0 closes with its
    // value, row 2 opens its sub-list.
    ASSERT_EQ(PressUntil(pads.Decide(), {kNetWinNotice}, 1), 1);
    EXPECT_GT(AnswerNotice(1), 0);
    EXPECT_EQ(NetSearchModeSetting_Get().mode, 2);
    EXPECT_FALSE(NetSearchWindow_NoticeDue());
    EXPECT_GT(PressUntil(-1, {kNetWinClosed}), 0);
    EXPECT_EQ(window.resultValue, 1);
    NetSearchModeSetting_Get() = NetSearchModeSetting{};
    OpenOn(2);
    ASSERT_EQ(PressUntil(pads.Decide(), {kNetWinNotice}, 1), 1);
    EXPECT_GT(AnswerNotice(2), 0);
    EXPECT_EQ(window.state, kNetWinSub);
    EXPECT_EQ(NetSearchModeSetting_Get().mode, 4);
    window.Clear();
    // A record with any counted match has no notice, whichever kind.
    for (int32_t kind = 0; kind < 3; ++kind) {
        NetSearchModeSetting_Get() = NetSearchModeSetting{};
        g_NetOnlineLocal.Reset();
        NetStatsArea& stats = g_NetOnlineLocal.stats;
        if (kind == 0) stats.chara[kNetSlotAll].matches[kNetSlotAll] = 1;
        if (kind == 1) stats.casual[kNetSlotAll] = 1;
        if (kind == 2) stats.room[kNetSlotAll].matches = 1;
        EXPECT_FALSE(NetSearchWindow_NoticeDue()) << kind;
        OpenOn(1);
        EXPECT_GT(PressUntil(pads.Decide(), {kNetWinClosed}), 0) << kind;
        EXPECT_EQ(window.resultValue, 2) << kind;
        window.Clear();
    }
}

TEST_F(RootMenuWindowTest, RequestsSelectOnceAndAutoModeEndsInTheSubList) {
    g_NetRootMenuRequests.row1 = true;
    window.Open(0, &caption, nullptr);
    EXPECT_EQ(window.mainCursor.row, 1);
    EXPECT_EQ(window.autoChoice, 2);
    EXPECT_FALSE(g_NetRootMenuRequests.row1) << "cleared once applied";
    window.Clear();
    window.mainCursor.SetRow(5);
    window.Open(0, &caption, nullptr);
    EXPECT_EQ(window.mainCursor.row, 5) << "without a request the row stays";
    window.Clear();

    // A pending choice confirms row 2 and lands on the requested sub-row.
    g_NetRootMenuRequests.row2Sub1 = true;
    window.Open(1, &caption, nullptr);
    EXPECT_EQ(window.state, kNetWinSub);
    EXPECT_EQ(window.subCursor.row, 1);
    window.Clear();
    // Without one, the sub-list opens after the auto steps.
    window.Open(1, &caption, nullptr);
    EXPECT_EQ(window.state, kNetWinSub);
    EXPECT_EQ(window.mode, 0);
}

// The panel's pictures, as loads and releases.
struct LoggedPictures final : NetCharaPairPictures {
    void Load(const NetCharaSelection& selection) override { loads.push_back(selection.selection); }
    void Release() override { ++releases; }
    void Step() override {}
    void Draw(int32_t, int32_t, int32_t, int32_t) override {}

    std::vector<int32_t> loads;
    int32_t releases = 0;
};

// The player's current choice, as the selection source reads it.
NetCharaSelection g_choice;
bool g_hasChoice = false;
bool CurrentChoice(NetCharaSelection& out) {
    out = g_choice;
    return g_hasChoice;
}

class RootMenuPairPanelTest : public RootMenuWindowTest {
protected:
    void SetUp() override {
        RootMenuWindowTest::SetUp();
        NetCharaPairPanel_MarkAnimLoaded();
        NetCharaPairPanel_SetSelectionSource(CurrentChoice);
        g_choice = NetCharaSelection();
        g_choice.selection = 3;
        g_choice.second = 1;
        g_hasChoice = true;
    }
    void TearDown() override {
        NetCharaPairPanel_SetSelectionSource(nullptr);
        NetCharaPairPanel_ReleaseAnim();
        RootMenuWindowTest::TearDown();
    }
    // Opened with the panel, in the main list on the row once the panel is
    // open; false when it did not open.
    bool OpenWithPanelOn(int32_t row) {
        window.Open(0, &caption, &panel);
        window.mainCursor.SetRow(row);
        for (int32_t n = 0; n < 20 && panel.state != 2; ++n) {
            Press(0);
            window.Update();
        }
        return window.state == kNetWinMain && panel.state == 2;
    }

    LoggedPictures pictures;
    NetCharaPairPanel panel{&pictures};
};

TEST_F(RootMenuPairPanelTest, TheFighterSlidesInWithTheMenuAndOutBeforeTheWindowPublishes) {
    // An open panel from the screen before starts over with the window.
    panel.Open();
    ASSERT_EQ(panel.state, 1);
    window.Open(0, &caption, &panel);
    EXPECT_EQ(panel.state, 0) << "closed and reset while the requests apply";
    ASSERT_TRUE(OpenWithPanelOn(4));
    EXPECT_EQ(panel.selection.selection, 3);
    EXPECT_EQ(pictures.loads.back(), 3);
    EXPECT_EQ(panel.mode, kNetPairPanelMode);
    // Back from the sub-list with the same choice the panel keeps going.
    const size_t loads = pictures.loads.size();
    window.EnterMenu();
    EXPECT_EQ(panel.state, 2);
    EXPECT_EQ(pictures.loads.size(), loads);
    // A changed choice starts it over on the new fighter.
    g_choice.selection = 5;
    window.EnterMenu();
    EXPECT_EQ(panel.state, 1);
    EXPECT_EQ(pictures.loads.back(), 5);
    for (int32_t n = 0; n < 20 && panel.state != 2; ++n) window.Update();
    ASSERT_EQ(panel.state, 2);

    // Row 4 closes with the pair flag: the list goes and the window waits
    // for the panel to slide out before it publishes.
    Press(0, pads.Decide());
    window.Update();
    Press(0);
    ASSERT_TRUE(window.pairFlag);
    EXPECT_TRUE(panel.closeRequested);
    for (int32_t n = 0; n < 200 && window.state != kNetWinClosed; ++n) {
        window.Update();
        if (window.state == kNetWinClosed) break;
        EXPECT_FALSE(window.done) << "published before the panel closed, frame " << n;
    }
    ASSERT_EQ(window.state, kNetWinClosed);
    EXPECT_EQ(panel.state, 4) << "slid out";
    EXPECT_EQ(window.resultValue, 7);
}

TEST_F(RootMenuPairPanelTest, TheMatchRowsCloseTheListAndLeaveTheFighterStanding) {
    ASSERT_TRUE(OpenWithPanelOn(0));
    EXPECT_GT(PressUntil(pads.Decide(), {kNetWinClosed}), 0);
    EXPECT_FALSE(window.pairFlag);
    EXPECT_EQ(panel.state, 2) << "the next screen takes the panel as it is";
}

TEST_F(RootMenuPairPanelTest, APlayerWithoutAChoiceShowsNoFighter) {
    g_hasChoice = false;
    window.Open(0, &caption, &panel);
    Press(0);
    window.Update();
    ASSERT_EQ(window.state, kNetWinMain);
    EXPECT_EQ(panel.selection.selection, -1);
    ASSERT_FALSE(pictures.loads.empty());
    EXPECT_EQ(pictures.loads.back(), -1) << "nothing to load";
}

}  // namespace

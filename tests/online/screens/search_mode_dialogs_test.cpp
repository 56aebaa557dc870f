// The search-mode band and its yes/no window fed pad presses frame by
// frame: the ten-frame fades, the first press choosing row 0, the cursor
// shown on the way out after a cancel, the window opening on "no", and the
// value a confirmed mode leaves in the setting.
#include "online_screens_fixture.h"

#include "online/screens/search_mode_dialogs.h"
#include "support/menu_cues.h"
#include "support/menu_pads.h"

namespace {

constexpr int32_t kUp = 8, kDown = 2;

class SearchModeDialogsTest : public OnlineScreensTest {
protected:
    void SetUp() override {
        OnlineScreensTest::SetUp();
        NetSearchModeSetting_Get() = NetSearchModeSetting{};
    }
    void TearDown() override {
        NetSearchModeSetting_Get() = NetSearchModeSetting{};
        OnlineScreensTest::TearDown();
    }
    // The next frame's pad 0: a newly pressed direction (0 none) or button
    // (-1 none).
    void Press(int32_t direction, int32_t button = -1) {
        pads.Set({button});
        PadRecord& pad = pads.pads.pads[0];
        pad.dpadDir = PadDirWord{};
        if (direction) pad.dpadDir = PadDirWord{uint8_t(direction), uint8_t(direction), 0, 0};
    }
    // The next frame's pad 0 with a direction newly pressed on the keyboard,
    // which reaches only the pad's main direction.
    void PressKey(int32_t direction) {
        Press(0);
        pads.Set({}, direction);
    }
    void Idle() { Press(0); }
    template <typename Dialog>
    int32_t UpdatesUntilState(Dialog& dialog, int32_t state, int32_t most = 60) {
        Idle();
        for (int32_t n = 1; n <= most; ++n) {
            dialog.Update();
            if (dialog.state == state) return n;
        }
        return -1;
    }
    // The band open with the cursor on the row.
    void OpenBandOn(int32_t row) {
        band.Open();
        ASSERT_EQ(UpdatesUntilState(band, kNetModeChoosing), 10);
        Press(kDown);
        band.Update();
        for (int32_t n = 0; n < row; ++n) {
            Press(kDown);
            band.Update();
        }
        ASSERT_EQ(band.choice, row);
        cues.Take();
    }

    MenuPads pads;
    MenuCueRecorder cues;
    NetSearchModeDialog band;
};

TEST_F(SearchModeDialogsTest, BothFadeInAndOutInExactlyTenFrames) {
    NetSearchModeConfirm confirm;
    confirm.Open(0);
    EXPECT_EQ(UpdatesUntilState(confirm, kNetConfirmChoosing), 10);
    EXPECT_EQ(confirm.open, 1.0f);
    Press(0, pads.Decide());
    confirm.Update();
    EXPECT_EQ(UpdatesUntilState(confirm, kNetConfirmClosed), 10);
    EXPECT_EQ(confirm.open, 0.0f);

    band.Open();
    EXPECT_EQ(UpdatesUntilState(band, kNetModeChoosing), 10);
    Press(kDown);
    band.Update();
    Press(kUp);
    band.Update();
    ASSERT_EQ(band.choice, 3);
    Press(0, pads.Decide());
    band.Update();
    EXPECT_EQ(UpdatesUntilState(band, kNetModeClosed), 10);
    EXPECT_EQ(band.Result(), 0) << "the back row chooses nothing";
}

TEST_F(SearchModeDialogsTest, TheConfirmWindowOpensOnNoSoDecidingAtOnceAnswersNo) {
    NetSearchModeConfirm confirm;
    confirm.Open(1);
    EXPECT_EQ(confirm.choice, kNetConfirmNo);
    UpdatesUntilState(confirm, kNetConfirmChoosing);
    Press(0, pads.Decide());
    EXPECT_EQ(confirm.Update(), 0) << "no answer before the fade-out ends";
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{156});
    UpdatesUntilState(confirm, kNetConfirmClosed);
    EXPECT_EQ(confirm.FinalResult(), -1);
}

// Cancel on "yes" first shows the cursor on "no" for five frames.
TEST_F(SearchModeDialogsTest, CancelOnYesShowsNoForFiveFramesThenAnswersNo) {
    NetSearchModeConfirm confirm;
    confirm.Open(2);
    UpdatesUntilState(confirm, kNetConfirmChoosing);
    Press(kUp);
    confirm.Update();
    ASSERT_EQ(confirm.choice, kNetConfirmYes);
    Press(0, pads.Cancel());
    confirm.Update();
    EXPECT_EQ(confirm.state, kNetConfirmCancelPause);
    EXPECT_EQ(confirm.choice, kNetConfirmNo);
    EXPECT_EQ(cues.Take(), (std::vector<int32_t>{150, 143}));
    EXPECT_EQ(UpdatesUntilState(confirm, kNetConfirmClosing), 5);
    UpdatesUntilState(confirm, kNetConfirmClosed);
    EXPECT_EQ(confirm.FinalResult(), -1);
}

TEST_F(SearchModeDialogsTest, TheBandsFirstPressChoosesRowZeroWhicheverWay) {
    for (int32_t direction : {kUp, kDown}) {
        band.Open();
        UpdatesUntilState(band, kNetModeChoosing);
        EXPECT_EQ(band.choice, -1);
        for (int32_t button : {pads.Decide(), pads.Cancel()}) {
            Press(0, button);
            band.Update();
            EXPECT_EQ(band.state, kNetModeChoosing) << "nothing chosen: decide and cancel wait";
        }
        EXPECT_TRUE(cues.Take().empty());
        Press(direction);
        band.Update();
        EXPECT_EQ(band.choice, 0) << direction;
        EXPECT_EQ(cues.Take(), std::vector<int32_t>{150});
    }
}

TEST_F(SearchModeDialogsTest, TheBandsRowsWrapBothWays) {
    OpenBandOn(0);
    Press(kUp);
    band.Update();
    EXPECT_EQ(band.choice, 3);
    Press(kDown);
    band.Update();
    EXPECT_EQ(band.choice, 0);
}

// The keyboard's direction keys move both cursors; a pad direction and a
// main direction in the same frame move them once.
TEST_F(SearchModeDialogsTest, TheKeyboardsDirectionKeysMoveBothCursors) {
    OpenBandOn(0);
    PressKey(kDown);
    band.Update();
    EXPECT_EQ(band.choice, 1);
    PressKey(kDown);
    pads.pads.pads[0].dpadDir = PadDirWord{uint8_t(kDown), uint8_t(kDown), 0, 0};
    band.Update();
    EXPECT_EQ(band.choice, 2) << "one step";
    Press(0, pads.Decide());
    band.Update();
    ASSERT_EQ(UpdatesUntilState(band.confirm, kNetConfirmChoosing), 10);
    PressKey(kUp);
    band.confirm.Update();
    EXPECT_EQ(band.confirm.choice, kNetConfirmYes);
}

// Confirming mode row r stores its value (0, 2, 4), clears the word after
// it and marks the mode chosen; the band closes with result 1.
TEST_F(SearchModeDialogsTest, AConfirmedModeIsStoredAndTheBandCloses) {
    for (const auto& [row, value] : {std::pair{0, 0}, std::pair{1, 2}, std::pair{2, 4}}) {
        NetSearchModeSetting_Get() = NetSearchModeSetting{9, 1.5f, false};
        OpenBandOn(row);
        Press(0, pads.Decide());
        band.Update();
        ASSERT_EQ(band.state, kNetModeConfirming) << row;
        EXPECT_EQ(band.confirm.mode, row);
        EXPECT_EQ(band.confirm.state, kNetConfirmOpening);
        Idle();
        for (int32_t n = 0; n < 10; ++n) band.Update();
        Press(kUp);
        band.Update();
        Press(0, pads.Decide());
        band.Update();
        EXPECT_EQ(UpdatesUntilState(band, kNetModeClosing), 10) << "the confirm window's fade-out";
        EXPECT_EQ(band.Result(), 1);
        const NetSearchModeSetting& setting = NetSearchModeSetting_Get();
        EXPECT_EQ(setting.mode, value) << row;
        EXPECT_EQ(setting.followingWord, 0.0f);
        EXPECT_TRUE(setting.chosen);
        EXPECT_EQ(UpdatesUntilState(band, kNetModeClosed), 10);
    }
}

TEST_F(SearchModeDialogsTest, ANoReturnsToTheSameRowAndStoresNothing) {
    OpenBandOn(1);
    Press(0, pads.Decide());
    band.Update();
    Idle();
    for (int32_t n = 0; n < 10; ++n) band.Update();
    Press(0, pads.Decide());
    band.Update();
    EXPECT_EQ(UpdatesUntilState(band, kNetModeChoosing), 10);
    EXPECT_EQ(band.choice, 1);
    EXPECT_EQ(band.Result(), 0);
    EXPECT_FALSE(NetSearchModeSetting_Get().chosen);
}

// Cancel on a mode row shows the cursor on the back row for five frames,
// then the band fades out; on the back row it fades out at once.
TEST_F(SearchModeDialogsTest, CancelShowsTheBackRowFirstFromAModeRow) {
    const struct {
        int32_t row;
        int32_t framesToClosing;
    } cases[] = {{2, 5}, {3, 0}};
    for (const auto& c : cases) {
        OpenBandOn(c.row);
        Press(0, pads.Cancel());
        band.Update();
        EXPECT_EQ(band.choice, 3) << c.row;
        EXPECT_EQ(cues.Take(), std::vector<int32_t>{143});
        if (c.framesToClosing) {
            EXPECT_EQ(band.state, kNetModeBackPause);
            EXPECT_EQ(UpdatesUntilState(band, kNetModeClosing), c.framesToClosing);
        } else {
            EXPECT_EQ(band.state, kNetModeClosing);
        }
        EXPECT_EQ(UpdatesUntilState(band, kNetModeClosed), 10);
        EXPECT_EQ(band.Result(), 0);
    }
}

}  // namespace

// The music window driven frame by frame with the menu pad over a small
// music list and BGM table, heard through a pull-mode sound output: how it
// opens, confirms, stops and cancels.
#include <gtest/gtest.h>

#include <string>

#include "input/numpad_direction.h"
#include "online/dialogs/music_select_window.h"
#include "online/res/online_music_fixture.h"
#include "support/menu_pads.h"

namespace {

constexpr int32_t kStop = 0;

class MusicWindowTest : public OnlineMusicTest {
protected:
    void SetUp() override {
        OnlineMusicTest::SetUp();
        BuildTwoPieces();
        window.Reset();
        // The visit's music: the theme.
        NetMusic_BeginSelection();
        ASSERT_EQ(Bgm_Load(41), 1);
        Bgm_Play();
    }

    // One frame with these buttons pressed (or a direction newly held).
    void Frame(std::initializer_list<int32_t> pressed = {}, int32_t direction = 0) {
        pads.Set(pressed, direction);
        window.Update();
    }
    void Frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) Frame();
    }
    void OpenFully() {
        window.Open(0);
        Frames(20);
        ASSERT_EQ(window.state, kNetMusicWindowChoosing);
    }
    void Right(int32_t steps) {
        for (int32_t i = 0; i < steps; ++i) {
            Frame({}, kDirRight);
            Frame();
        }
    }

    MenuPads pads;
    NetSelectWindow window;
};

TEST_F(MusicWindowTest, ItOpensOnTheCurrentChoiceOrOnTheFirstEntry) {
    g_NetMenuBgm.choice = 5;
    window.Open(0);
    EXPECT_EQ(window.openIndex, 3);
    EXPECT_EQ(window.cursor.top + window.cursor.row, 3);
    EXPECT_EQ(window.state, kNetMusicWindowOpening);

    window.Reset();
    g_NetMenuBgm.choice = 77;
    window.Open(1);
    EXPECT_EQ(window.openIndex, 0) << "a choice the list does not hold";
    EXPECT_EQ(window.owner, 1);
}

TEST_F(MusicWindowTest, DecidingPlaysThePieceAndClosingRemembersIt) {
    OpenFully();
    Right(3);
    ASSERT_EQ(window.cursor.top + window.cursor.row, 3);
    Frame({pads.Decide()});
    EXPECT_EQ(window.state, kNetMusicWindowLoading);
    Frames(2);
    EXPECT_EQ(window.state, kNetMusicWindowChoosing);
    EXPECT_EQ(Bgm_GetPlayingNo(), 5);
    // Cancelling after a confirmed piece keeps it and closes.
    Frame({pads.Cancel()});
    EXPECT_EQ(window.state, kNetMusicWindowClosing);
    Frames(20);
    EXPECT_EQ(window.state, kNetMusicWindowClosed);
    EXPECT_EQ(Bgm_GetPlayingNo(), 5);
    EXPECT_EQ(g_NetSaveData.onlineMenuBgm, 5);

    // Opening while it is still closing does nothing.
    window.Reset();
    OpenFully();
    Frame({pads.Cancel()});
    ASSERT_EQ(window.frameState, kNetMusicFrameClosing);
    g_NetMenuBgm.choice = 1;
    window.Open(1);
    EXPECT_EQ(window.state, kNetMusicWindowClosing);
    EXPECT_EQ(window.owner, 0);
}

TEST_F(MusicWindowTest, CancellingAfterMovingOnlyClosesWithoutALoad) {
    OpenFully();
    Right(2);
    Frame({pads.Cancel()});
    EXPECT_EQ(window.state, kNetMusicWindowClosing);
    EXPECT_FALSE(g_NetMenuBgm.loadStarted);
    EXPECT_EQ(Bgm_GetPlayingNo(), 41);
}

TEST_F(MusicWindowTest, AfterTheStopButtonCancelPlaysTheOpeningPieceAgainAndCloses) {
    OpenFully();
    Right(4);
    Frame({pads.Decide()});
    Frames(2);
    ASSERT_EQ(Bgm_GetPlayingNo(), 1);
    Frame({kStop});
    EXPECT_EQ(Bgm_GetPlayingNo(), -1) << "silenced";
    EXPECT_EQ(window.slot, -1);
    Frame({pads.Cancel()});
    EXPECT_EQ(window.state, kNetMusicWindowLoading);
    EXPECT_TRUE(window.closeAfterLoad);
    Frame();
    EXPECT_EQ(window.state, kNetMusicWindowClosing) << "closes once the load has ended";
    EXPECT_EQ(Bgm_GetPlayingNo(), 41);
    EXPECT_EQ(g_NetMenuBgm.randomSlot, -1);
}

// The owner closes the window while a piece loads: the window still sees
// the load to its end, so the piece plays.
TEST_F(MusicWindowTest, ACloseRequestDuringALoadStillStartsThePiece) {
    OpenFully();
    Right(3);
    pads.Set({pads.Decide()});
    window.Update();
    ASSERT_EQ(window.state, kNetMusicWindowLoading);
    window.RequestClose();
    Frames(20);
    EXPECT_EQ(window.state, kNetMusicWindowClosed);
    EXPECT_FALSE(g_NetMenuBgm.loadStarted);
    EXPECT_EQ(Bgm_GetPlayingNo(), 5);
    EXPECT_EQ(g_NetSaveData.onlineMenuBgm, 5);
}

TEST_F(MusicWindowTest, TheStopButtonDoesNothingWhileSilenceIsChosen) {
    OpenFully();
    Right(2);
    Frame({pads.Decide()});
    Frames(2);
    ASSERT_EQ(g_NetMenuBgm.choice, kNetBgmSilence);
    ASSERT_EQ(window.slot, 0);
    Frame({kStop});
    EXPECT_EQ(window.slot, 0);
}

}  // namespace

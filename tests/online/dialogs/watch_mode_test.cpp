// Watch mode driven frame by frame with the menu pad: who gets its switches,
// which switches a room's watch rule and replay saving offer, the stored
// options, the reservation's notice path and the spectator's input display.
#include <gtest/gtest.h>

#include <vector>

#include "battle/records/net_session_state.h"
#include "menu/option_replay_page.h"
#include "menu/system_setting_record.h"
#include "net/rooms/room_setting.h"
#include "online/dialogs/net_input_display.h"
#include "online/dialogs/watch_mode.h"
#include "replay/save/system_save.h"
#include "support/menu_pads.h"
#include "training/battle_input_display.h"

namespace {

// Drives watch mode's global state through its public calls and checks what the switches, stored
// options, reservation notice and spectator input display do. Most tests build a context, start
// watch mode with it and then run frames, each of which sets the pad, reads the input and draws.
// Watch mode, the session, the room setting and the saved options are globals shared by the tests,
// so the fixture puts them into a known state before each one. Starting comes before pressing:
// without it, or with a context that is not spectating, the buttons are expected to do nothing.
class WatchModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SystemSave_Reset();
        g_NetSession = NetSessionState();
        g_NetSession.onlineBattle = 1;
        g_NetSession.modeKind = kNetModeRoom;
        // Side -1 with place 2 makes a spectator in a room, the base from which the cases below
        // depart.
        g_NetSession.localSide = -1;
        g_NetSession.roomPlace = 2;
        g_NetRoomSetting.Reset();
        WatchMode_End();
        // Set by hand after the end call, because one test expects the key guide on without ever
        // starting watch mode.
        g_WatchMode.showKeyGuide = true;
    }
    void TearDown() override {
        WatchMode_End();
        g_NetSession = NetSessionState();
        g_NetRoomSetting.Reset();
    }
    static WatchModeContext Context(int32_t rule, bool saving) {
        WatchModeContext context;
        context.spectating = true;
        context.watchRule = rule;
        context.replaySaving = saving;
        return context;
    }
    // One drawn frame with these buttons pressed.
    void Frame(const WatchModeContext& context, std::initializer_list<int32_t> pressed = {}) {
        // Replaces the pad's buttons for this frame; the empty default is a frame with nothing
        // pressed. Input is read before drawing, so a toggle already shows in the frame of its
        // press.
        pads.Set(pressed);
        WatchMode_ReadInput(context);
        WatchMode_Draw(context);
    }

    MenuPads pads;
};

TEST_F(WatchModeTest, OnlyASpectatorAtAWatchingPlaceWithTheOverlayClosedIsSpectating) {
    struct Case {
        const char* what;
        int32_t modeKind, localSide, place, overlay;
        bool spectating;
    };
    // Places 2 to 8 watch, so 2 and 8 are tested as the ends and 1 and 9 as the first values
    // outside. The members at places 0 and 1 have side -1, which shows that the place alone can
    // rule out spectating.
    const Case cases[] = {
        {"a spectator", kNetModeRoom, -1, 2, 0, true},
        {"the last place", kNetModeRoom, -1, 8, 0, true},
        {"a fighter of side 0", kNetModeRoom, 0, 0, 0, false},
        {"a fighter of side 1", kNetModeRoom, 1, 1, 0, false},
        {"a member at place 1", kNetModeRoom, -1, 1, 0, false},
        {"a member at place 0", kNetModeRoom, -1, 0, 0, false},
        {"past the room", kNetModeRoom, -1, 9, 0, false},
        {"the overlay menu open", kNetModeRoom, -1, 2, 1, false},
        {"a ranked match", kNetModeRanked, -1, 2, 0, false},
    };
    for (const Case& c : cases) {
        g_NetSession.modeKind = c.modeKind;
        g_NetSession.localSide = c.localSide;
        g_NetSession.roomPlace = c.place;
        g_NetSession.roomOverlayOpen = c.overlay;
        EXPECT_EQ(WatchMode_IsSpectating(), c.spectating) << c.what;
    }
}

TEST_F(WatchModeTest, TheRuleAndReplaySavingDecideWhichSwitchesWork) {
    struct Case {
        int32_t rule;
        bool saving;
        bool inputDisplay, keyGuide, reservation;
        int32_t guide;  // -1 none
    };
    const Case cases[] = {
        {3, true, true, true, true, kWatchGuideBoth},
        {3, false, true, true, false, kWatchGuideInputDisplay},
        {2, true, false, true, true, kWatchGuideReservation},
        {2, false, false, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rule " << c.rule << " saving " << c.saving);
        const WatchModeContext context = Context(c.rule, c.saving);
        WatchMode_Start(context);
        // A different word in each cell, so that a guide picking the wrong index fails the
        // comparison.
        g_WatchMode.texts = {"both", "reservation", "input", "reserved", "cancelled"};
        const char* guide = WatchMode_GuideText(context);
        // The null case is split off because -1 cast to size_t would index far past the texts.
        if (c.guide < 0) EXPECT_EQ(guide, nullptr);
        else EXPECT_STREQ(guide, g_WatchMode.texts[size_t(c.guide)].c_str());
        Frame(context, {kWatchButtonInputDisplay});
        // The two display switches start on, so a working press turns them off and an ignored one
        // leaves them on. Under rule 2 with saving, the input display stays true, the key guide
        // becomes false and the reservation, which starts off, becomes true.
        EXPECT_EQ(g_WatchMode.showInputDisplay, !c.inputDisplay);
        Frame(context, {kWatchButtonKeyGuide});
        EXPECT_EQ(g_WatchMode.showKeyGuide, !c.keyGuide);
        Frame(context, {kWatchButtonReservation});
        EXPECT_EQ(WatchMode_IsReserved(), c.reservation);
        WatchMode_End();
        g_WatchMode.showKeyGuide = true;
        // The presses stored their choices. Kept, the hidden switches of the first case would be
        // what the second case starts with, and its presses would turn them on instead of off.
        SystemSave_Reset();
    }
}

TEST_F(WatchModeTest, NoSwitchWorksWhileNotSpectatingOrNotStarted) {
    WatchModeContext context = Context(3, true);
    Frame(context, {kWatchButtonInputDisplay, kWatchButtonKeyGuide, kWatchButtonReservation});
    EXPECT_TRUE(g_WatchMode.showInputDisplay);
    EXPECT_TRUE(g_WatchMode.showKeyGuide);
    WatchMode_Start(context);
    context.spectating = false;
    Frame(context, {kWatchButtonInputDisplay, kWatchButtonKeyGuide, kWatchButtonReservation});
    EXPECT_TRUE(g_WatchMode.showInputDisplay);
    EXPECT_TRUE(g_WatchMode.showKeyGuide);
    EXPECT_FALSE(WatchMode_IsReserved());
    // -1 means no notice was raised, so the press did not reach the reservation at all.
    EXPECT_EQ(g_WatchMode.reservation.notice, -1);
}

TEST_F(WatchModeTest, TheSwitchesAreStoredAndTheNextMatchStartsWithThem) {
    const WatchModeContext context = Context(3, false);
    WatchMode_Start(context);
    Frame(context, {kWatchButtonInputDisplay});
    Frame(context, {kWatchButtonKeyGuide});
    // The stored bytes say "hide", the reverse of the live "show" flags: switched off is stored as
    // 1.
    EXPECT_EQ(SystemSetting_Live().Byte(kSetWatchHideInputDisplay), 1);
    EXPECT_EQ(SystemSetting_Live().Byte(kSetWatchHideKeyGuide), 1);
    WatchMode_End();
    // Ending shows the display again in memory, so the false after the next start can come only
    // from the stored byte.
    EXPECT_TRUE(g_WatchMode.showInputDisplay);
    WatchMode_Start(context);
    EXPECT_FALSE(g_WatchMode.showInputDisplay);
    // A second start while active changes nothing.
    Frame(context, {kWatchButtonInputDisplay});
    // Makes the stored byte disagree with the live switch; a second start that read the options
    // again would turn the display off.
    SystemSetting_Live().SetByte(kSetWatchHideInputDisplay, 1);
    WatchMode_Start(context);
    EXPECT_TRUE(g_WatchMode.showInputDisplay);
}

TEST_F(WatchModeTest, TheReplayOptionStartsTheReservationReserved) {
    // Set before the start, which is where the reservation takes its first value.
    ReplayOptions_Bytes()[4] = 1;
    WatchMode_Start(Context(2, true));
    EXPECT_TRUE(WatchMode_IsReserved());
    WatchMode_End();
    // Without replay saving nothing is reserved.
    WatchMode_Start(Context(2, false));
    EXPECT_FALSE(WatchMode_IsReserved());
}

TEST_F(WatchModeTest, TheNoticeSlidesInHoldsSixtyFramesSlidesOutAndStaysOff) {
    const WatchModeContext context = Context(2, true);
    WatchMode_Start(context);
    Frame(context);
    // The frame of the toggle draws the notice's first step.
    std::vector<int32_t> xs;
    // 80 frames cover the whole course: 8 in, 60 held, 8 out, and a few more to see that the
    // notice stays away.
    for (int32_t frame = 0; frame < 80; ++frame) {
        if (frame == 0) Frame(context, {kWatchButtonReservation});
        else Frame(context);
        const WatchModeReservation& r = g_WatchMode.reservation;
        // The position is worked out from the two frame counters, so it can be sampled after each
        // frame without looking at what was drawn.
        xs.push_back(WatchMode_NoticeX(r.slideFrames, r.holdFrames));
    }
    // The notice's kind remains after it has slid out; only its position takes it off the screen.
    EXPECT_EQ(g_WatchMode.reservation.notice, kWatchNoticeReserved);
    // One step of an even slide from 1280 to 860 in 8 frames: 420 / 8 is 52.5, and 1280 - 52.5
    // without its fraction is 1227.
    EXPECT_EQ(xs[0], 1227);
    EXPECT_GT(xs[6], 860);
    EXPECT_EQ(xs[7], 860);                // the 8th frame
    EXPECT_EQ(xs[7 + 60], 860);           // held 60 more
    EXPECT_GT(xs[7 + 61], 860);           // leaving
    EXPECT_EQ(xs[7 + 68], 1280);          // out in 8
    EXPECT_EQ(xs[7 + 69], 1285);          // then off screen
    EXPECT_EQ(xs.back(), 1285);
    for (size_t i = 1; i < 8; ++i) EXPECT_LT(xs[i], xs[i - 1]);
    // Starts at 69 because frame 68, the first one leaving, is already compared with the held 860
    // above.
    for (size_t i = 69; i <= 75; ++i) EXPECT_GT(xs[i], xs[i - 1]);
    Frame(context, {kWatchButtonReservation});
    EXPECT_FALSE(WatchMode_IsReserved());
    EXPECT_EQ(g_WatchMode.reservation.notice, kWatchNoticeCancelled);
    // Cancelling starts the slide afresh: the first step's position again, not the off-screen
    // 1285.
    EXPECT_EQ(WatchMode_NoticeX(g_WatchMode.reservation.slideFrames, g_WatchMode.reservation.holdFrames), 1227);
}

TEST_F(WatchModeTest, TheSpectatorSeesTheInputDisplayOnlyUnderTheFullRuleWithItsSwitchOn) {
    NetInputDisp_SetupForMatch();
    EXPECT_EQ(g_BtlInputHistoryDisp.enabled, 1);
    for (const BtlInputDispSide& side : g_BtlInputHistoryDisp.sides) EXPECT_EQ(side.mode, kInputDispOn);
    g_NetRoomSetting.rule15 = 2;
    // The switch is on, so the refusals that follow are due to the rule alone.
    g_WatchMode.showInputDisplay = true;
    EXPECT_FALSE(NetInputDisp_DrawForSpectator());
    g_NetRoomSetting.rule14 = kWatchRuleFull;  // the music word: not the watch rule
    EXPECT_FALSE(NetInputDisp_DrawForSpectator());
    g_NetRoomSetting.rule15 = kWatchRuleFull;
    EXPECT_TRUE(NetInputDisp_DrawForSpectator());
    // The rule stays full here, so this refusal is the switch's.
    g_WatchMode.showInputDisplay = false;
    EXPECT_FALSE(NetInputDisp_DrawForSpectator());
}

}  // namespace

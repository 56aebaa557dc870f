// The matching window of a found match driven by the menu pad: its results
// (accepting at once, cancelling the wait, declining, a room of two), the
// confirm window's timing and backdrop, the opponent's accept cues (and no
// cue for a side that has no opponent), the VS panel's header and cards,
// the waiting window's opening, the connection-quality text, the ready
// burst, the fade item and the character pair panel.
#include "online/matching/matching_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/net_ping.h"
#include "online/res/board_loader.h"
#include "shell/scene_state.h"
#include "support/menu_cues.h"
#include "support/menu_pads.h"

namespace {

// The name and account id go into both the search slot and the room slot, so the same record can
// be handed to either way of opening the dialog.
NetMatchingPlayer Player(const char* name, uint64_t id) {
    NetMatchingPlayer player;
    player.accountId = id;
    NetRecord_SetText(player.searchSlot.slot.info.name, name);
    NetRecord_SetText(player.roomSlot.slot.info.name, name);
    player.searchSlot.slot.ref.idRef.accountId = id;
    player.roomSlot.slot.ref.idRef.accountId = id;
    return player;
}

// The tests run against the one global dialog and the global board loader, so state left by one
// test would reach the next. Both ends of a test therefore reset them, and the scene goes back to
// 0.
class MatchingDialog : public ::testing::Test {
protected:
    void SetUp() override {
        g_SceneState.scene = kSceneOnlineMenu;
        // The VS panel test counts exactly two queued cards, so the queue has to start empty.
        g_NetBoardLoader.pending.clear();
        NetMatchingDialog_Reset();
    }
    void TearDown() override {
        NetMatchingDialog_Reset();
        g_NetBoardLoader.pending.clear();
        g_SceneState.scene = 0;
    }

    void OpenSearch(int32_t localSide = 0) {
        NetMatchingDialog_OpenSearch(Player("Aoi", 11), Player("Brann", 22), localSide, 3, nullptr, nullptr);
    }
    void OpenRoom(int32_t members) { NetMatchingDialog_OpenRoom(Player("Aoi", 11), Player("Brann", 22), 0, members); }

    // One frame with nothing pressed, or with a button pressed.
    void Frame(int32_t pressed = -1) {
        // -1 stands for no button. This steps the dialog without drawing it; tests that listen for
        // the opponent's mark call the draw themselves.
        pads.Set({pressed});
        NetMatchingDialog_Update();
    }
    // Frames until the dialog reaches the state (at most a few seconds).
    bool RunTo(int32_t state) {
        // The state is tested before a frame is run, so a dialog already in the wanted state is
        // not advanced. The cap of 600 frames turns a dialog that never gets there into a false
        // result instead of an endless loop.
        for (int32_t frame = 0; frame < 600 && d.state != state; ++frame) Frame();
        return d.state == state;
    }
    // The confirm window open and taking input.
    void ToChoice() {
        // A failed ASSERT in this void helper leaves the helper, not the test that called it, so a
        // test goes on after a failure here and may report further ones.
        ASSERT_TRUE(RunTo(kNetMatchingChoosing));
        for (int32_t frame = 0; frame < 60 && d.confirm.state != 2; ++frame) Frame();
        ASSERT_EQ(d.confirm.state, 2);
        // Throws away the cues of the opening, so that a later Take returns what was heard from
        // the choice on.
        cues.Take();
    }

    // A reference to the global, so it still shows the current state after a Reset in the middle
    // of a test.
    NetMatchingDialog& d = g_NetMatchingDialog;
    MenuPads pads;
    MenuCueRecorder cues{{143, 150, 151, 156}};
};

// The result and the state move separately: the result already reads accepted while the dialog is
// still in its waiting state, and after a cancel it stays cancelled although the dialog is open
// for a new choice. A caller has to look at the state as well to know whether the dialog has
// ended.
TEST_F(MatchingDialog, AcceptingSetsTheResultAtOnceAndCancellingTheWaitReturnsToTheChoice) {
    OpenSearch();
    ToChoice();
    Frame(pads.Decide());
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{kNetCueReady});
    ASSERT_TRUE(RunTo(kNetMatchingWaiting));
    // The caller can tell the opponent while the waiting window shows.
    EXPECT_EQ(d.result, kNetMatchingAccepted);
    EXPECT_EQ(d.infoPanel.captionA.messageId, kNetWaitingCaptionA);
    EXPECT_EQ(d.infoPanel.captionB.messageId, kNetWaitingCaptionB);

    // The cancel sets its result and plays its cue within the call; no frame runs before the two
    // checks. The way back to the choice does take frames.
    EXPECT_TRUE(NetMatchingDialog_Cancel());
    EXPECT_EQ(d.result, kNetMatchingCancelled);
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{kNetCueBack});
    ASSERT_TRUE(RunTo(kNetMatchingChoosing));
    EXPECT_EQ(d.result, kNetMatchingCancelled);
    // Outside the wait a cancel does nothing.
    EXPECT_FALSE(NetMatchingDialog_Cancel());
    EXPECT_EQ(d.state, kNetMatchingChoosing);
}

// Two results are compared: the confirm window's own, which tells decline from cancel, and the
// dialog's, which folds both into declined. The exception is a cancel in a room of two, which has
// a result of its own. The member count in the search rows is not used.
TEST_F(MatchingDialog, DecliningAndCancellingEndWithTheirResults) {
    struct Case {
        const char* what;
        bool room;
        int32_t members;
        bool down;  // move to the second row before deciding
        bool cancel;
        int32_t confirmResult;
        int32_t result;
    };
    const Case cases[] = {
        {"search, decline", false, 2, true, false, kNetChoiceDecline, kNetMatchingDeclined},
        {"search, cancel", false, 2, false, true, kNetChoiceCancel, kNetMatchingDeclined},
        {"room of three, decline", true, 3, true, false, kNetChoiceDecline, kNetMatchingDeclined},
        {"room of two, cancel", true, 2, false, true, kNetChoiceCancel, kNetMatchingRoomCancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, so the dialog has to be reset by hand between the
        // cases.
        NetMatchingDialog_Reset();
        if (c.room)
            OpenRoom(c.members);
        else
            OpenSearch();
        ToChoice();
        if (c.down) {
            // The second argument carries the direction; 2 moves the cursor one row down. Frame
            // passes buttons only, so the pad is set and the dialog updated directly.
            pads.Set({}, 2);
            NetMatchingDialog_Update();
            EXPECT_EQ(d.confirm.cursor.row, 1);
        }
        Frame(c.cancel ? pads.Cancel() : pads.Decide());
        ASSERT_TRUE(RunTo(kNetMatchingFinished));
        EXPECT_EQ(d.confirm.result, c.confirmResult);
        EXPECT_EQ(d.result, c.result);
        EXPECT_TRUE(NetMatchingDialog_Finished());
    }
}

// What a match screen does with the dialog: it tells the opponent once the
// local player has accepted, closes the dialog once the opponent's mark has
// come too, and ends it when the opponent declined instead.
struct FakeMatchScreen {
    bool told = false;
    // The opponent's answer is looked at in the waiting state only, and after the local accept has
    // been noted, so an answer that is there from the first frame still comes second. Both can
    // happen in the same call.
    void Frame(bool opponentAccepts, bool opponentDeclines) {
        NetMatchingDialog_Update();
        NetMatchingDialog_Draw(100);
        NetMatchingDialog& d = g_NetMatchingDialog;
        if (d.state != kNetMatchingWaiting) return;
        if (!told && d.result == kNetMatchingAccepted) told = true;
        // With local side 1 the opponent is 1 - 1 = 0. The mark may be set again on later waiting
        // frames; a repeated true is no change and gives no second cue, which the count of two in
        // the test below relies on.
        if (told && opponentAccepts) NetMatchingDialog_SetAccepted(1 - d.localSide, true);
        if (told && opponentDeclines) NetMatchingDialog_End(kNetMatchingDeclined);
        if (d.accepted[size_t(1 - d.localSide)]) NetMatchingDialog_Close();
    }
};

// The dialog is opened as side 1, so the opponent's mark is the one at index 0.
TEST_F(MatchingDialog, AScreenClosesTheDialogOnceBothAcceptedOrEndsItOnADecline) {
    for (const bool accepts : {true, false}) {
        SCOPED_TRACE(accepts ? "the opponent accepts" : "the opponent declines");
        NetMatchingDialog_Reset();
        OpenSearch(1);
        ToChoice();
        FakeMatchScreen screen;
        // Decide is held for a single frame and then released, so the remaining frames run on the
        // screen's answers alone.
        pads.Set({pads.Decide()});
        screen.Frame(accepts, !accepts);
        pads.Set({});
        for (int32_t frame = 0; frame < 120 && !NetMatchingDialog_Finished(); ++frame) screen.Frame(accepts, !accepts);
        ASSERT_TRUE(NetMatchingDialog_Finished());
        EXPECT_TRUE(screen.told);
        EXPECT_EQ(d.result, accepts ? kNetMatchingAccepted : kNetMatchingDeclined);
        const std::vector<int32_t> heard = cues.Take();
        // On an accept the ready cue is heard twice, once for the local decision and once for the
        // opponent's mark. On a decline the mark is never set, which leaves the local one.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), kNetCueReady), accepts ? 2 : 1);
    }
}

// The same move down that reaches row 1 in a room of three leaves the cursor on row 0 here, so
// decide can only accept. Leaving is still possible by the cancel button, as the case table above
// shows.
TEST_F(MatchingDialog, ARoomOfTwoOffersNoChoiceAndDecideAccepts) {
    OpenRoom(2);
    ToChoice();
    pads.Set({}, 2);
    NetMatchingDialog_Update();
    EXPECT_EQ(d.confirm.cursor.row, 0);
    Frame(pads.Decide());
    ASSERT_TRUE(RunTo(kNetMatchingWaiting));
    EXPECT_EQ(d.result, kNetMatchingAccepted);
}

// The opening frame is not recorded; the nine samples start with the frame after it. The backdrop
// gains 27 a frame and stops at 7 x 27 = 189, in the same seventh frame in which the slide reaches
// 0.
TEST_F(MatchingDialog, TheConfirmWindowSlidesFadesAndDarkensTheScreen) {
    OpenSearch();
    Frame();  // opens the VS panel and the confirm window
    EXPECT_EQ(d.confirm.Caption()->messageId, kNetMatchingCaption);
    std::vector<int32_t> backdrop;
    std::vector<float> slide;
    for (int32_t frame = 0; frame < 9; ++frame) {
        Frame();
        backdrop.push_back(d.confirm.backdrop);
        slide.push_back(d.confirm.slide.pos);
    }
    EXPECT_EQ(backdrop, (std::vector<int32_t>{27, 54, 81, 108, 135, 162, 189, 189, 189}));
    EXPECT_GT(slide[0], 0.0f);
    EXPECT_LT(slide[0], 720.0f);
    EXPECT_EQ(slide[6], 0.0f);
    EXPECT_EQ(d.confirm.alpha.pos, 255.0f);
    EXPECT_EQ(d.confirm.slide.steps, 7);
    EXPECT_EQ(d.confirm.slide.startParam, 0.9f);
    EXPECT_EQ(d.confirm.alpha.startParam, 1.0f);

    // Declining closes it: the backdrop falls by 27 a frame and never below 0.
    pads.Set({}, 2);
    NetMatchingDialog_Update();
    Frame(pads.Decide());
    // From 189 the fall takes 189 / 27 = 7 frames, well within the 20. The comparison starts from
    // 189 although the deciding frame has already run: had the backdrop fallen in that frame too,
    // the first difference would be 54 and fail. A lowest value of exactly 0 shows both that it
    // gets there and that it does not go below.
    int32_t lowest = 189, previous = 189;
    for (int32_t frame = 0; frame < 20; ++frame) {
        Frame();
        EXPECT_LE(previous - d.confirm.backdrop, 27);
        previous = d.confirm.backdrop;
        lowest = std::min(lowest, d.confirm.backdrop);
    }
    EXPECT_EQ(lowest, 0);
}

// Cues follow changes of the mark, not its value: true, true, false, false, true gives ready,
// nothing, back, nothing, ready. The local side is 1, so side 0 is the opponent.
TEST_F(MatchingDialog, TheOpponentsAcceptMarkPlaysOneCuePerChange) {
    OpenSearch(1);
    ToChoice();
    const struct {
        bool value;
        std::vector<int32_t> heard;
    } steps[] = {{true, {kNetCueReady}}, {true, {}}, {false, {kNetCueBack}}, {false, {}}, {true, {kNetCueReady}}};
    for (const auto& step : steps) {
        NetMatchingDialog_SetAccepted(0, step.value);
        NetMatchingDialog_Draw(100);
        EXPECT_EQ(cues.Take(), step.heard);
    }
    // The local side's own mark is not the opponent's.
    NetMatchingDialog_SetAccepted(1, false);
    NetMatchingDialog_Draw(100);
    EXPECT_TRUE(cues.Take().empty());
}

TEST_F(MatchingDialog, ALocalSideOtherThanZeroOrOneHasNoOpponentToHear) {
    OpenSearch(2);
    ToChoice();
    NetMatchingDialog_SetAccepted(0, true);
    NetMatchingDialog_SetAccepted(1, true);
    NetMatchingDialog_Draw(100);
    EXPECT_TRUE(cues.Take().empty());
    // A side outside 0 and 1 must not disturb the marks already set; side 0 keeps its 1.
    NetMatchingDialog_SetAccepted(5, true);
    EXPECT_EQ(d.accepted[0], 1);
}

TEST_F(MatchingDialog, TheVsPanelStartsAroundTheWindowAndQueuesCardsNotReady) {
    OpenSearch();
    // Without part tables the cards' pictures are not ready: both queued,
    // their places empty.
    EXPECT_EQ(g_NetBoardLoader.pending.size(), 2u);
    EXPECT_FALSE(d.vsPanel.CardShown(0));
    EXPECT_FALSE(d.vsPanel.CardShown(1));
    EXPECT_STREQ(d.vsPanel.cards[1].main.card.nameText, "Brann");
    EXPECT_EQ(d.vsPanel.cards[0].main.card.relation, 1);
    EXPECT_EQ(d.vsPanel.cards[1].main.card.relation, 2);
    EXPECT_EQ(d.vsPanel.cards[0].main.card.layoutKind, kNetMatchingCardKind);
    Frame();
    const NetMatchingVsHeader& h = d.vsPanel.header;
    EXPECT_EQ(h.centreX, 640);
    EXPECT_EQ(h.centreY, 360);
    EXPECT_EQ(h.lineHeight, 32);
    EXPECT_EQ(h.lineCount, 11);
    // The title stands five lines above the centre: 360 - 5 x 32 = 200, the first of eleven lines
    // placed evenly around 360.
    EXPECT_EQ(h.TitleY(), 200);
    ASSERT_TRUE(RunTo(kNetMatchingChoosing));
    for (int32_t frame = 0; frame < 10; ++frame) Frame();
    EXPECT_EQ(d.vsPanel.state, kNetPanelShown);
}

TEST(MatchingVsPanel, ANeverOpenedPanelIgnoresACloseAndAFullCardListTakesNoMore) {
    NetMatchingVsPanel panel;
    panel.RequestClose();
    panel.Update({0, 0});
    EXPECT_EQ(panel.state, kNetPanelIdle);

    NetItemBoards boards;
    NetBoardSlot spare;
    // Fills the list up to one free place. The same slot is added again and again, since only the
    // count matters. The first registration then takes the last place and the second finds none,
    // and the count stays at the list's size both times.
    for (int32_t i = 0; i < kNetItemSlotList - 1; ++i) boards.AddSlot(&spare);
    panel.RegisterCards(boards);
    EXPECT_EQ(boards.SlotCount(), kNetItemSlotList);
    panel.RegisterCards(boards);
    EXPECT_EQ(boards.SlotCount(), kNetItemSlotList);
}

// The request alone does not change the state; the next update turns it into closing. The limit of
// 20 frames keeps a mover that never ends from hanging the test.
TEST(MatchingVsPanel, ClosingRunsBothMoversBackFromWhereTheyStand) {
    NetMatchingVsPanel panel;
    panel.Start(640, 360, 32, 11, nullptr);
    for (int32_t frame = 0; frame < 20 && panel.state != kNetPanelShown; ++frame) panel.Update({0, 0});
    ASSERT_EQ(panel.state, kNetPanelShown);
    panel.RequestClose();
    panel.Update({0, 0});
    EXPECT_EQ(panel.state, kNetPanelClosing);
    int32_t frames = 0;
    while (panel.state == kNetPanelClosing && frames < 20) {
        panel.Update({0, 0});
        ++frames;
    }
    EXPECT_EQ(panel.state, kNetPanelClosed);
    EXPECT_EQ(panel.header.alpha.pos, 0.0f);
    EXPECT_EQ(panel.header.opacity.pos, 0.0f);
}

// The panel counts as shown when the slide, the alpha and caption B have all finished. Six updates
// leave it opening and the seventh completes it.
TEST(MatchingInfoPanel, ShowsOnlyOnceBothMoversEndedAndTheSecondCaptionIsShown) {
    NetMatchingInfoPanel panel;
    panel.Open(true, 0);
    EXPECT_EQ(panel.captionA.messageId, kNetWaitingCaptionA);
    EXPECT_EQ(panel.captionB.messageId, kNetWaitingCaptionB);
    // Caption B is shown at once; the slide takes its 7 frames.
    for (int32_t frame = 1; frame < 7; ++frame) {
        panel.Update();
        EXPECT_EQ(panel.state, kNetPanelOpening) << frame;
    }
    panel.Update();
    EXPECT_EQ(panel.state, kNetPanelShown);
    EXPECT_EQ(panel.slide.pos, 0.0f);

    // Movers at rest but the caption not yet shown: still opening.
    NetMatchingInfoPanel late;
    late.Open(false, 3);
    // Both movers are forced to their ends and caption B is put back into its fade, so the caption
    // is the one thing left that can hold the panel in its opening state.
    late.slide.Finish();
    late.alpha.Finish();
    late.captionB.state = kNetCaptionOpening;
    late.captionB.fade.Start(0, 10, 5);
    late.Update();
    EXPECT_EQ(late.state, kNetPanelOpening);

    panel.RequestClose();
    panel.Update();
    EXPECT_EQ(panel.state, kNetPanelClosing);
    for (int32_t frame = 0; frame < 20 && panel.state != kNetPanelClosed; ++frame) panel.Update();
    EXPECT_EQ(panel.state, kNetPanelClosed);
}

// The expected times follow one rule: whole thousands of the input less 28, at least 1, and 999
// from 999000 on. So 45000 gives 45 - 28 = 17, 28999 gives 0 and is raised to 1, and 998999 gives
// 998 - 28 = 970. Jitter and loss stop at 99. An omitted value drops its part of the text, while
// an unknown one keeps the part and shows marks in place of digits.
TEST(PingText, FormatsRoundTripJitterAndLossInFixedWidthsOrPlain) {
    constexpr NetPingLayout kFixed = kNetPingFixedWidth, kPlain = kNetPingPlain;
    const struct {
        int32_t roundTrip;
        uint32_t jitter, loss;
        NetPingLayout layout;
        const char* text;
    } cases[] = {
        {45000, 3000, 0, kFixed, " 17ms +-3  ( 0%)"},
        {0, kNetPingOmit, kNetPingOmit, kFixed, "  1ms"},
        {28999, kNetPingOmit, kNetPingOmit, kFixed, "  1ms"},
        {29000, kNetPingOmit, kNetPingOmit, kFixed, "  1ms"},
        {30000, kNetPingOmit, kNetPingOmit, kFixed, "  2ms"},
        {998999, kNetPingOmit, kNetPingOmit, kFixed, "970ms"},
        {999000, kNetPingOmit, kNetPingOmit, kFixed, "999ms"},
        {5000000, kNetPingOmit, kNetPingOmit, kFixed, "999ms"},
        {-1, kNetPingUnknown, kNetPingUnknown, kFixed, "---ms +-   (--%)"},
        {45000, 250000, kNetPingOmit, kFixed, " 17ms +-99"},
        {45000, kNetPingOmit, 150, kFixed, " 17ms (99%)"},
        {45000, 12000, 7, kFixed, " 17ms +-12 ( 7%)"},
        // The matching window's line stands alone: no blanks of a column.
        {29000, 11000, 0, kPlain, "1ms +-11 (0%)"},
        {45000, 3000, 0, kPlain, "17ms +-3 (0%)"},
        {998999, 250000, 150, kPlain, "970ms +-99 (99%)"},
        {-1, kNetPingUnknown, kNetPingUnknown, kPlain, "---ms +-- (--%)"},
        {45000, kNetPingOmit, kNetPingOmit, kPlain, "17ms"},
    };
    for (const auto& c : cases) {
        char text[kNetPingTextBytes];
        // The return value is the length of the text without its terminator.
        EXPECT_EQ(NetMenu_FormatPingText(text, sizeof text, c.roundTrip, c.jitter, c.loss, c.layout),
                  int32_t(std::string(c.text).size()));
        EXPECT_STREQ(text, c.text) << c.roundTrip;
    }
    // A line never measured shows its unknown marks, with no level bar.
    const NetMatchingLine unmeasured = NetMatchingLine_FromPing(NetPingHistory([] { return uint64_t(0); }));
    char text[kNetPingTextBytes];
    // No layout is passed, and the text comes out in the fixed widths.
    NetMenu_FormatPingText(text, sizeof text, unmeasured.roundTrip, unmeasured.jitter, unmeasured.loss);
    EXPECT_STREQ(text, "---ms +-   (--%)");
    EXPECT_EQ(unmeasured.icon.level, 0);

    // A short buffer keeps what fits and still counts the whole text.
    char small[6];
    // The whole text is " 17ms +-3  ( 0%)", 16 characters. The six bytes hold five of them and the
    // terminator.
    EXPECT_EQ(NetMenu_FormatPingText(small, sizeof small, 45000, 3000, 0), 16);
    EXPECT_STREQ(small, " 17ms");
}

// A run starts on the change from 0 to 1. The mark stays at 1 through the whole first run and
// after it, and the effect goes back to waiting without starting again; it takes an update with 0
// in between to arm it. The reset at the end cuts a run short.
TEST(ReadyEffect, AMarkHeldHighStartsOneRunAndARisingMarkAnother) {
    NetReadyEffect effect;
    effect.Init(1, nullptr);
    EXPECT_EQ(effect.state, kNetReadyEffectWaiting);
    effect.Update(1);
    EXPECT_EQ(effect.state, kNetReadyEffectPlaying);
    int32_t frames = 0;
    while (effect.state == kNetReadyEffectPlaying && frames < 100) {
        effect.Update(1);
        ++frames;
    }
    EXPECT_EQ(effect.state, kNetReadyEffectWaiting);
    EXPECT_GT(frames, 4);
    effect.Update(1);
    EXPECT_EQ(effect.state, kNetReadyEffectWaiting);
    effect.Update(0);
    effect.Update(1);
    EXPECT_EQ(effect.state, kNetReadyEffectPlaying);
    effect.Reset();
    EXPECT_EQ(effect.state, kNetReadyEffectOff);
    EXPECT_FALSE(effect.DrawIfPlaying(0, 0, 45));
}

// Opening again in the middle of the fade puts alpha back to 0. The close asked for during the
// opening is kept, not dropped: seven updates finish the opening (state 2), the eighth begins the
// closing (state 3), and seven more end it (state 4) with the item inactive.
TEST(FadeItem, ReopeningRestartsAndACloseWaitsUntilShown) {
    NetFadeItem item;
    item.Open();
    item.Update();
    item.Update();
    EXPECT_GT(item.Alpha(), 0);
    item.Open();
    EXPECT_EQ(item.Alpha(), 0);
    EXPECT_EQ(item.state, 1);
    item.RequestClose();
    for (int32_t frame = 0; frame < 6; ++frame) item.Update();
    EXPECT_EQ(item.state, 1);
    item.Update();
    EXPECT_EQ(item.state, 2);
    item.Update();
    EXPECT_EQ(item.state, 3);
    for (int32_t frame = 0; frame < 7; ++frame) item.Update();
    EXPECT_EQ(item.state, 4);
    EXPECT_FALSE(item.active);
    EXPECT_EQ(item.Alpha(), 0);
}

// Pictures that count what the panel asked of them.
struct CountingPictures : NetCharaPairPictures {
    void Load(const NetCharaSelection& s) override {
        ++loads;
        // Keeps a copy, so the test can see which choice was loaded last.
        loaded = s;
    }
    void Release() override { ++releases; }
    void Step() override { ++steps; }
    void Draw(int32_t, int32_t, int32_t, int32_t) override {}
    int32_t loads = 0, releases = 0, steps = 0;
    NetCharaSelection loaded;
};

// Stands outside the test because the panel's selection source is a plain function, which cannot
// capture a local variable.
NetCharaSelection g_choice;
bool CurrentChoice(NetCharaSelection& out) {
    out = g_choice;
    return true;
}

// Whether the animation is loaded is a switch shared outside the panel. While it is off, the panel
// still opens and loads its pictures, but updates neither step them nor move the slide from 70.
// Opening again with an equal choice is refused and loads nothing; a single changed value loads
// again and sends the slide back to 70.
TEST(CharaPairPanel, DoesNothingUnloadedAndRestartsOnlyForAChangedChoice) {
    CountingPictures pictures;
    NetCharaPairPanel panel(&pictures);
    NetCharaPairPanel_SetSelectionSource(CurrentChoice);
    g_choice = NetCharaSelection{4, 1, {4, 2, 0, 0, 0, 7}};
    // Puts the shared switch into the unloaded state first, whatever ran before this test.
    NetCharaPairPanel_ReleaseAnim();
    EXPECT_TRUE(panel.Open());
    EXPECT_EQ(panel.mode, kNetPairPanelMode);
    EXPECT_EQ(panel.Update(), 0);
    EXPECT_EQ(pictures.steps, 0);
    EXPECT_EQ(panel.slide.pos, 70.0f);

    NetCharaPairPanel_MarkAnimLoaded();
    panel.Update();
    EXPECT_GT(panel.slide.pos, 70.0f);
    EXPECT_FALSE(panel.Open());
    EXPECT_EQ(pictures.loads, 1);

    g_choice.values[1] = 3;
    EXPECT_TRUE(panel.Open());
    EXPECT_EQ(pictures.loads, 2);
    EXPECT_EQ(pictures.loaded.values[1], 3);
    EXPECT_EQ(panel.slide.pos, 70.0f);
    panel.RunToEnd();
    EXPECT_EQ(panel.state, 2);
    panel.RequestClose();
    panel.Update();
    panel.RunToEnd();
    EXPECT_EQ(panel.state, 4);
    // The switch and the selection source outlive this panel, so both are put back for whatever
    // runs next.
    NetCharaPairPanel_ReleaseAnim();
    NetCharaPairPanel_SetSelectionSource(nullptr);
}

}  // namespace

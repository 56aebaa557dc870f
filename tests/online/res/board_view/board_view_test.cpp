// The board view's window and state machine fed menu pads frame by frame:
// opening, waiting on the record's status word, the two message pages, the
// tabs and the fighter chooser, the sort key, the back request, the close
// keys of both modes with the cancel cue, and the help page's scroll.
#include <gtest/gtest.h>

#include <vector>

#include "../held_menu_pads.h"
#include "board_view_fixture.h"
#include "online/res/board_view/board_pages.h"
#include "online/res/board_view/board_view.h"
#include "online/ui/profile_stack/profile_stack.h"
#include "support/menu_cues.h"

namespace {

// The fixture owns a record, the held pads and one view, and Step feeds the view a single frame of
// input. OpenOnTabs takes it from Start through opening, waiting and the card to the tabs, then
// drops the cues heard on the way. From there a test presses keys and reads the state, the lists
// and the cues. No card loader is started here, so the card wait lasts one frame. The view holds a
// pointer to the fixture's record, so changing its status word or counts changes what the view
// reads next.
constexpr int32_t kCloseCue = 143, kViewSortCue = 156;
constexpr int32_t kBack = 1, kCloseButton = 0, kSort = 8, kNextFighter = 4;

BoardRecord Played(int32_t status) {
    BoardRecord record;
    record.status = status;
    for (int32_t chara : {0, 1}) {
        record.entries[chara].countA[kBoardTotalsId] = 10 + chara;
        // Each fighter has met only the other one: 0 met 1 three times and 1 met 0 four times, out
        // of totals of 10 and 11.
        record.entries[chara].countA[1 - chara] = 3 + chara;
    }
    return record;
}

class BoardViewRun : public ::testing::Test {
protected:
    // One frame with these pads; the view's running flag.
    bool Step(std::initializer_list<int32_t> pressed = {}, uint8_t direction = 0) {
        HeldMenuPads_Set(pads, pressed, direction);
        return view.Update();
    }
    // Frames without input until the view leaves `from` (at most 100).
    int32_t RunOut(int32_t from) {
        int32_t frames = 0;
        // The limit of 100 frames stops a stuck view from hanging the run; the caller's check of
        // the state then fails.
        while (view.State() == from && frames < 100) {
            Step();
            ++frames;
        }
        return frames;
    }
    // Opened and on the tabs for the record.
    void OpenOnTabs(int32_t mode) {
        view.Start(mode, &record);
        RunOut(kNetBoardViewOpening);
        Step();  // the record
        Step();  // the card loader
        // A failed check here returns from this helper only, and the calling test carries on.
        ASSERT_EQ(view.State(), kNetBoardViewTabs);
        cues.Take();
    }

    // Declared first, so the table exists before the view and is reset after the view is gone.
    // Character 2 is listed but never played.
    BoardCharaTable table{0, 1, 2};
    MenuPads pads;
    MenuCueRecorder cues;
    BoardRecord record = Played(kBoardRecordReady);
    NetBoardView view;
};

TEST_F(BoardViewRun, OpensInSevenStepsAndWaitsForTheRecordByItsStatusWord) {
    view.Start(2, &record);
    EXPECT_EQ(view.State(), kNetBoardViewOpening);
    EXPECT_EQ(view.window.title.messageId, kNetBoardTitleMessage);
    EXPECT_EQ(view.window.pageLine.messageId, kNetBoardPageMessage);
    EXPECT_EQ(view.helpScroll, 10);
    const int32_t opening = RunOut(kNetBoardViewOpening);
    // The frame that leaves the opening state is counted too.
    EXPECT_GE(opening, 7);
    EXPECT_EQ(int32_t(view.window.grow.pos), 100);
    EXPECT_EQ(int32_t(view.window.alpha.pos), 255);
    EXPECT_EQ(view.State(), kNetBoardViewWaiting);

    const struct {
        int32_t status;
        int32_t state;
    } cases[] = {{0, kNetBoardViewWaiting}, {kBoardRecordNoData, kNetBoardViewWaiting}, {7, kNetBoardViewWaiting},
                 {kBoardRecordFirstPage, kNetBoardViewFirstPage}, {kBoardRecordSecondPage, kNetBoardViewSecondPage},
                 {kBoardRecordReady, kNetBoardViewCardWait}};
    for (const auto& c : cases) {
        // The state is put back before each case because the last three leave it. The ready status
        // has to stay the last case, since the step after the loop goes on from its card wait to
        // the tabs.
        view.state = kNetBoardViewWaiting;
        record.status = c.status;
        Step();
        EXPECT_EQ(view.State(), c.state) << "status word " << c.status;
    }
    Step();
    EXPECT_EQ(view.State(), kNetBoardViewTabs) << "no card loader running";
    EXPECT_EQ(view.lists.charas.count, 2);
    EXPECT_EQ(view.rows[0].Count(), 2);
    EXPECT_EQ(view.card.card.layoutKind, kNetBoardCardKind);
}

TEST_F(BoardViewRun, EachModeClosesOnItsOwnKeysWithTheCancelCue) {
    const int32_t decide = pads.Decide();
    const int32_t cancel = pads.Cancel();
    ASSERT_NE(decide, kCloseButton) << "the pads must tell decide from pad button 0";
    const struct {
        int32_t mode;
        int32_t button;
        bool closes;
    } cases[] = {{2, decide, false}, {2, kCloseButton, true}, {2, cancel, true},
                 {1, decide, true},  {1, cancel, true}};
    for (const auto& c : cases) {
        // The same view is started again for each case, whether the last one closed it or left it
        // on the tabs.
        OpenOnTabs(c.mode);
        Step({c.button});
        EXPECT_EQ(view.State(), c.closes ? kNetBoardViewClosing : kNetBoardViewTabs)
            << "mode " << c.mode << " button " << c.button;
        // The cue belongs to the frame of the key press, before the window has begun to shrink
        // away.
        EXPECT_EQ(cues.Take(), c.closes ? std::vector<int32_t>{kCloseCue} : std::vector<int32_t>{});
        if (!c.closes) continue;
        EXPECT_FALSE(view.finished);
        RunOut(kNetBoardViewClosing);
        EXPECT_EQ(view.State(), kNetBoardViewFinished);
        EXPECT_TRUE(view.finished);
        EXPECT_EQ(view.result, kNetBoardClosed);
        // Once finished, the view reports on every further update that it is no longer running.
        EXPECT_FALSE(Step());
    }
}

TEST_F(BoardViewRun, TheBackButtonAsksTheOwnerAndSkipsTheCloseTestThatFrame) {
    OpenOnTabs(2);
    // Cancel alone would close the view in mode 2. Pressed in the same frame as the back button it
    // does nothing: no closing state and no cue.
    Step({kBack, pads.Cancel()});
    EXPECT_TRUE(view.backRequest);
    EXPECT_EQ(view.State(), kNetBoardViewTabs);
    EXPECT_TRUE(cues.Take().empty());
}

// A fresh press past either end comes round to the other end, as on every
// online list.
TEST_F(BoardViewRun, TabsStepRightAndLeftAndStayWithinTheSix) {
    OpenOnTabs(2);
    std::vector<int32_t> tabs;
    // Seven presses go once round the six tabs and one further, and the seven to the left undo
    // them. The empty step after each press releases the direction, so each is a fresh press.
    for (int32_t press = 0; press < 7; ++press) {
        Step({}, 6);
        tabs.push_back(view.Tab());
        Step();
    }
    for (int32_t press = 0; press < 7; ++press) {
        Step({}, 4);
        tabs.push_back(view.Tab());
        Step();
    }
    EXPECT_EQ(tabs, (std::vector<int32_t>{1, 2, 3, 4, 5, 0, 1, 0, 5, 4, 3, 2, 1, 0}));
    // Coming round an end sounds the same cue as any other step, so all fourteen presses are
    // heard.
    EXPECT_EQ(cues.Take(), std::vector<int32_t>(14, 150));
}

TEST_F(BoardViewRun, TheSortKeyCyclesTheListedTabsAndIsSilentWithOneRow) {
    OpenOnTabs(2);
    Step({}, 6);
    Step();
    ASSERT_EQ(view.Tab(), kNetBoardTabFighters);
    cues.Take();
    std::vector<int32_t> sorts;
    // The fifth press shows that the cycle starts over after coming back to 0.
    for (int32_t press = 0; press < 5; ++press) {
        Step({kSort});
        sorts.push_back(view.lists.charaSort);
    }
    EXPECT_EQ(sorts, (std::vector<int32_t>{1, 2, 3, 0, 1}));
    EXPECT_EQ(cues.Take(), std::vector<int32_t>(5, kViewSortCue));

    // One fighter played: nothing moves and nothing is heard.
    record = Played(kBoardRecordReady);
    // With a total of 0 fighter 1 drops out of the list, even though its count against fighter 0
    // is still there.
    record.entries[1].countA[kBoardTotalsId] = 0;
    OpenOnTabs(2);
    Step({}, 6);
    Step();
    cues.Take();
    Step({kSort});
    EXPECT_EQ(view.lists.charaSort, 0);
    EXPECT_TRUE(cues.Take().empty());
}

TEST_F(BoardViewRun, TheChooserPicksTheNextFighterAndRebuildsItsOpponents) {
    OpenOnTabs(2);
    // Two turns to the right lead from the profile past the fighters to the opponents.
    for (int32_t press = 0; press < 2; ++press) {
        Step({}, 6);
        Step();
    }
    ASSERT_EQ(view.Tab(), kNetBoardTabOpponents);
    ASSERT_EQ(view.lists.opponents.count, 1);
    EXPECT_EQ(view.lists.opponents.entries[0].index1, 1) << "fighter 0 met fighter 1";
    Step({kNextFighter});
    EXPECT_EQ(view.Chosen(), 1);
    // Both fighters have exactly one opponent, so the count alone would not show that the list was
    // rebuilt; the id in the next check does.
    ASSERT_EQ(view.lists.opponents.count, 1);
    EXPECT_EQ(view.lists.opponents.entries[0].index1, 0) << "fighter 1 met fighter 0";
}

TEST_F(BoardViewRun, TheHelpPageScrollsToItsBottomAndStaysThere) {
    OpenOnTabs(2);
    for (int32_t press = 0; press < 5; ++press) {
        Step({}, 6);
        Step();
    }
    ASSERT_EQ(view.Tab(), kNetBoardTabHelp);
    cues.Take();
    int32_t frames = 0;
    // The way from 10 to -760 is 770. At a steady 8 a frame, 96 frames cover 768 and the 97th is
    // cut short to the last 2.
    while (view.helpScroll != -760 && frames < 200) {
        Step({}, 2);
        ++frames;
    }
    EXPECT_EQ(frames, 97);
    cues.Take();
    // A further frame at the bottom neither moves the page nor sounds the cue.
    Step({}, 2);
    EXPECT_EQ(view.helpScroll, -760);
    EXPECT_TRUE(cues.Take().empty());
}

TEST(BoardWindow, TheKeyGuideFollowsTheKindAndBothFlags) {
    // For kinds 1 and 2 the index is a base of 41 or 46, plus 1 for the first flag and 2 for the
    // second, so kind 2 with both gives 46 + 1 + 2 = 49. The other kinds give 44 whatever the
    // flags say.
    const struct {
        int32_t kind;
        bool first, second;
        int32_t index;
    } cases[] = {{1, false, false, 41}, {1, false, true, 43}, {1, true, false, 42}, {1, true, true, 44},
                 {2, false, false, 46}, {2, false, true, 48}, {2, true, false, 47}, {2, true, true, 49},
                 {0, false, false, 44}, {0, true, true, 44},  {3, true, false, 44}};
    for (const auto& c : cases)
        EXPECT_EQ(NetBoardWindow_TitleIndex(c.first, c.kind, c.second), c.index)
            << c.kind << " " << c.first << " " << c.second;
}

TEST(BoardPages, AListTallerThanItsWindowGetsAScrollBarBesideThePage) {
    // A name row is 53 high: seven make 371 and pass the window's 338, six make 318 and still fit.
    EXPECT_TRUE(BoardPage_NeedsBar(7, NetPlayerList32::kNameHeight)) << "371 > 338";
    EXPECT_FALSE(BoardPage_NeedsBar(6, NetPlayerList32::kNameHeight)) << "318";
    EXPECT_EQ(NetBoard_RightColumn(kBoardPageWidth), 915);
}

TEST(BoardProfilePage, LabelsMoveLeftOnlyForANegativeWidth) {
    // The label stands 30 to the right of the given x, and a negative width is added to that: 570
    // + 30 - 20 = 580. Zero and positive widths leave it at 600.
    EXPECT_EQ(NetProfilePage_LabelX(570, -20), 580);
    EXPECT_EQ(NetProfilePage_LabelX(570, 0), 600);
    EXPECT_EQ(NetProfilePage_LabelX(570, 40), 600);
}

}  // namespace

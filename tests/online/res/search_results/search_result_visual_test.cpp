// The search results' visual frame by frame on the recording device: the
// intro started once, leaving once, the scroll in one step, the caption of
// each mode, closing until the info window has closed, and what a row, the
// info window and the scroll bar queue (nothing for a slot or row that is
// not there, nor for a room record missing a part).
#include "../../screens/online_screens_fixture.h"

#include "online/res/frame_drawers.h"
#include "online/res/search_results/search_result_visual.h"
#include "scene/sys_window.h"

namespace {

class SearchResultVisualTest : public OnlineScreensTest {
protected:
    void SetUp() override {
        OnlineScreensTest::SetUp();
        folder.WritePng("grpdat/Network/new/network_icon00.png", 256, 256);
        folder.Write("grpdat/Network/new/network00.pat", ScreensPatternFile({"network_roominfo000"}));
        folder.Write("grpdat/System/cursor_ef00.pat",
                     ScreensPatternFile({"room_cursor_na_000", "room_cursor_ac_000", "room_cursor_ac_001",
                                         "room_cursor_ac_002", "room_cursor_ac_003"}));
        // Only the three steps whose files were just written are loaded, so the files must be in
        // the folder before LoadNow runs.
        g_NetMenuRes.loadSteps = {kNetStepIconSheet0, kNetStepMenuPattern, kNetStepCursorPattern};
        g_NetMenuRes.LoadNow(false, true);
        g_NetMenuRes.PollLoaded();
        room.parts = kNetRoomInfoAllParts;
        std::snprintf(row.name, sizeof row.name, "%s", "Dusk Court");
        row.members = 1;
        row.capacity = 9;
    }
    void TearDown() override {
        visual.Reset();
        OnlineScreensTest::TearDown();
    }
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) visual.Update(room);
    }
    // Opened, the intro run to its end.
    void Shown() {
        // A failed assertion in here returns from this helper only, not from the test that called
        // it, so the test's own checks still run after it.
        visual.Open(0);
        visual.StartIntro();
        Frames(30);
        ASSERT_EQ(visual.state, kNetSearchResultShown);
        ASSERT_EQ(visual.info.state, kNetRoomInfoOpen);
    }
    // A second call that must leave the movers where they are.
    void ExpectMoversKept(void (NetRoomSearchResultVisual::*call)(), const char* what) {
        // Callers run a few frames after the first call, so the movers are under way when the
        // second comes; one that started again would then show as a jump in its value.
        const int32_t list = visual.listSlide.value, rows = visual.RowSlide();
        (visual.*call)();
        EXPECT_EQ(visual.listSlide.value, list) << what;
        EXPECT_EQ(visual.RowSlide(), rows) << what;
    }
    size_t Queued(int32_t layer) {
        const size_t n = TakeLayer(layer).size();
        return n;
    }
    void ForgetAll() {
        ForgetDefault();
        Forget();
    }

    NetRoomSearchResultVisual visual;
    NetRoomInfoRecord room;
    NetRoomSearchRow row;
};

TEST_F(SearchResultVisualTest, TheIntroStartsItsMoversOnce) {
    visual.Open(0);
    EXPECT_EQ(visual.state, kNetSearchResultOpened);
    EXPECT_EQ(visual.list.x, kNetSearchResultListX);
    EXPECT_EQ(visual.info.state, kNetRoomInfoClosed);
    EXPECT_TRUE(visual.rows[0].CursorLoaded());
    visual.StartIntro();
    // The list is placed by its centre: x is half the row width plus the slide's value. Where the
    // row width equals ListWidth(), the slide takes the centre from 0 to kNetSearchResultListX.
    const int32_t width = NetRoomSearchResultVisual::ListWidth();
    EXPECT_EQ(visual.listSlide.from, -width / 2);
    EXPECT_EQ(visual.listSlide.to, kNetSearchResultListX - width / 2);
    EXPECT_EQ(visual.sideSlide.from, kNetSearchResultSideFrom);
    EXPECT_EQ(visual.sideSlide.to, kNetSearchResultSideTo);
    EXPECT_EQ(visual.RowSlide(), kNetSearchResultRowSlideFrom);
    Frames(3);
    ExpectMoversKept(&NetRoomSearchResultVisual::StartIntro, "a second start changes nothing");
    Frames(30);
    EXPECT_EQ(visual.RowSlide(), 0);
    EXPECT_EQ(visual.listSlide.value, kNetSearchResultListX - width / 2);
    EXPECT_EQ(visual.list.x, visual.list.rowWidth / 2 + visual.listSlide.value);
    EXPECT_EQ(visual.list.alpha, 255);
    EXPECT_EQ(visual.sideSlide.value, kNetSearchResultSideTo);
}

TEST_F(SearchResultVisualTest, EachModeHasItsCaption) {
    // Modes 0 and 2 share message 12 and mode 1 has 13. The visual is opened again without a
    // reset, so each new intro must replace the caption of the mode before.
    for (const auto& [mode, message] : {std::pair{0, 12}, std::pair{1, 13}, std::pair{2, 12}}) {
        visual.Open(mode);
        visual.StartIntro();
        EXPECT_EQ(visual.caption.messageId, message) << mode;
        EXPECT_EQ(visual.caption.layer, kNetSearchResultCaptionLayer);
    }
}

TEST_F(SearchResultVisualTest, LeavingTurnsEveryMoverBackOnce) {
    Shown();
    // Leaving turns the movers round from where they rest and asks the info window to close; 32
    // frames later the list is transparent and the rows are back at their starting offset.
    visual.Leave();
    EXPECT_EQ(visual.phase, kNetSearchResultLeaving);
    EXPECT_EQ(visual.listSlide.state, kDestinationBackward);
    EXPECT_EQ(visual.sideSlide.state, kDestinationBackward);
    EXPECT_TRUE(visual.info.closeRequest);
    Frames(2);
    ExpectMoversKept(&NetRoomSearchResultVisual::Leave, "the second leave does nothing");
    Frames(30);
    EXPECT_EQ(visual.listSlide.alpha, 0);
    EXPECT_EQ(visual.RowSlide(), kNetSearchResultRowSlideFrom);
}

TEST_F(SearchResultVisualTest, ClosingEndsOnceTheInfoWindowHasClosed) {
    Shown();
    visual.Close();
    EXPECT_EQ(visual.state, kNetSearchResultClosing);
    // The end of closing hangs on the info window's own state, so one update is not enough, while
    // 30 more are.
    visual.Update(room);
    EXPECT_EQ(visual.state, kNetSearchResultClosing) << "the window is still sliding out";
    Frames(30);
    EXPECT_EQ(visual.state, kNetSearchResultClosed);
    EXPECT_EQ(visual.info.state, kNetRoomInfoClosed);
    EXPECT_EQ(visual.RowSlide(), kNetSearchResultRowSlideFrom) << "the rows went back out";
}

TEST_F(SearchResultVisualTest, TheRowsScrollAHundredPixelsARowInOneStep) {
    Shown();
    // No update runs between Scroll and the check, so the offset must jump in place: top 3 gives
    // -300, and going back to 0 gives 0 just as directly.
    for (const int32_t top : {3, 0, 2, 0}) {
        visual.Scroll(top);
        EXPECT_EQ(visual.ScrollOffset(), -100 * top) << top;
    }
}

TEST_F(SearchResultVisualTest, ARowIsDrawnAtItsPlaceUnderTheScrollAndNothingForOneThatIsNotThere) {
    Shown();
    visual.Scroll(2);
    // Slots 0 and 5 draw, while -1 and 6 lie just outside them; a negative index or a null row
    // queues nothing either, even in a good slot.
    const struct {
        int32_t slot, index;
        bool withRow;
        size_t cursors;
    } cases[] = {{0, 2, true, 1}, {5, 7, true, 1}, {-1, 2, true, 0}, {6, 2, true, 0}, {0, -1, true, 0}, {0, 2, false, 0}};
    for (const auto& c : cases) {
        ForgetAll();
        visual.DrawRoomRow(c.slot, c.index, c.withRow ? &row : nullptr, false);
        const std::vector<QueuedPiece> cursor = TakeLayer(kNetRoomRowCursorLayer);
        ASSERT_EQ(cursor.size(), c.cursors) << c.slot << " " << c.index;
        if (!c.cursors) {
            EXPECT_TRUE(QueuedPieces().empty());
            EXPECT_TRUE(QueuedText().empty());
            continue;
        }
        EXPECT_EQ(cursor[0].x, kNetSearchResultRowX);
        // With the list scrolled to row 2, index 2 stands at kNetSearchResultRowY and index 7
        // stands 100 * (7 - 2) = 500 pixels below it.
        EXPECT_EQ(cursor[0].y, kNetSearchResultRowY + 100 * (c.index - 2)) << c.index;
        EXPECT_EQ(QueuedText(), "DuskCourt1/9") << "(a space queues nothing)";
    }
}

TEST_F(SearchResultVisualTest, TheInfoWindowIsDrawnOnlyForACompleteRoomRecord) {
    Shown();
    // The 0 leaves the record whole; each other value takes out one bit, so a single absent part
    // is enough to withhold the window. The parts are rebuilt from the full mask on each pass, so
    // the gaps do not add up.
    for (const uint32_t missing : {0u, 1u, 2u, 4u, 8u, 16u}) {
        room.parts = kNetRoomInfoAllParts & ~missing;
        ForgetAll();
        visual.DrawRoomInfo(room);
        EXPECT_EQ(Queued(kNetRoomInfoFrameLayer), missing ? 0u : 1u) << missing;
    }
}

TEST_F(SearchResultVisualTest, TheScrollBarStandsBesideTheRows) {
    Shown();
    ForgetAll();
    visual.DrawScrollBar(2, 12);
    const std::vector<QueuedPiece> bar = TakeLayer(kNetSearchResultScrollLayer);
    ASSERT_FALSE(bar.empty());
    for (const QueuedPiece& piece : bar) {
        EXPECT_GE(piece.x, kNetSearchResultScrollX - 2) << "its frames stand a little round it";
        EXPECT_LE(piece.x + piece.w, kNetSearchResultScrollX + 4 + 2);
        EXPECT_GE(piece.y, kNetSearchResultScrollY - 2);
        EXPECT_LE(piece.y + piece.h, kNetSearchResultScrollY + kNetSearchResultScrollLength + 2);
    }
}

// The thumb pulses on the list's own draws, counted from its intro: other
// lists' scroll bars drawn in between do not move it on, and a new intro
// starts the count again.
TEST_F(SearchResultVisualTest, TheScrollBarsThumbPulsesOnTheListsOwnDraws) {
    // The thumb is picked out by its exact place and its width of 4. The lowest colour byte serves
    // as its grey, and -1 cannot come out of that mask, so an absent thumb is not taken for a dark
    // one.
    const auto thumbGrey = [&] {
        for (const QueuedPiece& piece : TakeLayer(kNetSearchResultScrollLayer))
            if (piece.x == kNetSearchResultScrollX && piece.w == 4) return int32_t(piece.colour & 0xFF);
        return -1;
    };
    for (int32_t intro = 0; intro < 2; ++intro) {
        SCOPED_TRACE(intro);
        visual.Reset();
        Shown();
        // The expected pulse depends on the list's own draw count alone. Were the count shared,
        // the three other bars would already have moved the first draw on to 4; were it kept over
        // an intro, the second pass would start at 41.
        for (int32_t draw = 1; draw <= 40; ++draw) {
            ForgetAll();
            for (int32_t other = 0; other < 3; ++other) NetMenu_DrawScrollBarOpaque(0, 0, 100, 0, 6, 12, 1);
            visual.DrawScrollBar(2, 12);
            ASSERT_EQ(thumbGrey(), SysWin_ScrollPulse(draw)) << draw;
        }
    }
}

}  // namespace

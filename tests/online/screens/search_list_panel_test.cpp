// The top menu's list frame by frame: where Open puts the rows, the box and
// the icons, the box following the chosen row, the two ways of closing
// (with the caption finished or dropped), the screen fade winning over a
// close, and what the list queues while shown, fading and faded.
#include "online_screens_fixture.h"

#include "flow/scene_fade.h"
#include "online/screens/search_list_panel.h"

namespace {

constexpr uint32_t kDimmedIcon = 0xFF646464u;

class SearchListPanelTest : public OnlineScreensTest {
protected:
    void SetUp() override {
        OnlineScreensTest::SetUp();
        LoadRecord();
        SceneFade_Reset();
    }
    void TearDown() override {
        panel.Detach();
        OnlineScreensTest::TearDown();
    }
    // Updates with the row and sub-row until the list reports it is done;
    // the number of updates, -1 when it runs on past `most`.
    int32_t UpdatesUntilDone(int32_t row, int32_t subRow, int32_t most = 200) {
        for (int32_t n = 1; n <= most; ++n)
            if (!panel.Update(row, subRow)) return n;
        return -1;
    }

    NetCaption caption;
    NetSearchListPanel panel;
};

TEST_F(SearchListPanelTest, OpenPlacesEightRowsTheRowsBoxAndTheIcons) {
    panel.Open(&caption, 2, 0, false);
    EXPECT_EQ(panel.state, kNetSearchListShown);
    for (int32_t i = 0; i < 8; ++i) {
        const NetPhaseCursor& row = panel.rows.rows[size_t(i)];
        EXPECT_EQ(row.x, 0) << i;
        EXPECT_EQ(row.y, 110 + 40 * i) << i;
        EXPECT_EQ(row.layer, 202) << i;
    }
    EXPECT_STREQ(panel.help.text, "R2") << "the top menu's help of the row opened on";
    EXPECT_EQ(panel.icons.state, kNetRevealAppearing);
    EXPECT_EQ(panel.icons.count, 8);
    EXPECT_TRUE(caption.shown);
    EXPECT_EQ(caption.messageId, kNetSearchListCaptionMessage);
    EXPECT_EQ(caption.layer, kNetSearchListCaptionLayer);
}

// A shown caption changes to the sub-rows' message when the list opens with
// them open, and back when it opens with them closed.
TEST_F(SearchListPanelTest, TheCaptionTellsWhetherTheSubRowsAreOpen) {
    panel.Open(&caption, 2, 0, false);
    for (const auto& [subOpen, message] : {std::pair{true, 2}, std::pair{false, 1}}) {
        panel.Open(&caption, 2, 0, subOpen);
        EXPECT_EQ(caption.messageId, message) << subOpen;
    }
}

TEST_F(SearchListPanelTest, TheBoxAndTheRowCursorFollowTheChosenRow) {
    panel.Open(&caption, 0, -1, false);
    for (int32_t row : {1, 4, 7, 0}) {
        EXPECT_TRUE(panel.Update(row, -1));
        EXPECT_STREQ(panel.help.text, ("R" + std::to_string(row)).c_str());
        EXPECT_EQ(panel.rows.current, row);
        EXPECT_TRUE(panel.selected[size_t(row)]);
        EXPECT_EQ(std::count(panel.selected.begin(), panel.selected.end(), true), 1);
    }
}

// The third row's two sub-rows: the bars beside them come out while the
// row is chosen, the pointer follows the sub-row and greys the row.
TEST_F(SearchListPanelTest, TheThirdRowsSubRowsFollowTheChosenSubRow) {
    panel.Open(&caption, 2, 0, true);
    EXPECT_EQ(caption.messageId, kNetSearchListCaptionMessage) << "a caption not yet shown opens on the first";
    panel.Update(2, -1);
    for (const NetSubRowBar& bar : panel.rows.bars) EXPECT_TRUE(bar.show);
    EXPECT_FALSE(panel.rows.subActive);
    for (int32_t sub : {0, 1, -1}) {
        panel.Update(2, sub);
        EXPECT_EQ(panel.rows.subRow, sub);
        EXPECT_EQ(panel.rows.subActive, sub != -1) << sub;
        EXPECT_EQ(panel.rows.rows[2].grey, sub != -1) << sub;
    }
    panel.Update(3, -1);
    for (const NetSubRowBar& bar : panel.rows.bars) EXPECT_FALSE(bar.show) << "another row takes the bars in";
}

TEST_F(SearchListPanelTest, ClosingWaitsForTheIconsAndAFinishedCaption) {
    const struct {
        NetSearchListCloseMode how;
        bool captionShownAfter;
        bool captionClosedAtEnd;
        const char* name;
    } cases[] = {
        {kNetSearchListDropCaption, true, false, "dropped: emptied at once, the list does not wait for it"},
        {kNetSearchListFinishCaption, false, true, "finished: the list waits until it has closed"},
    };
    for (const auto& c : cases) {
        NetCaption own;
        panel.Reset();
        panel.Open(&own, 3, -1, false);
        for (int32_t n = 0; n < 30; ++n) ASSERT_TRUE(panel.Update(3, -1)) << c.name;
        ASSERT_EQ(panel.icons.state, kNetRevealShown) << c.name;
        panel.RequestClose(c.how);
        EXPECT_TRUE(panel.Update(3, -1));
        EXPECT_EQ(panel.state, kNetSearchListClosing) << c.name;
        EXPECT_EQ(own.shown, c.captionShownAfter) << c.name;
        if (c.how == kNetSearchListDropCaption) {
            EXPECT_EQ(own.messageId, 0) << c.name;
            EXPECT_EQ(panel.help.text, nullptr) << c.name;
        }
        EXPECT_GT(UpdatesUntilDone(3, -1), 0) << c.name;
        EXPECT_EQ(panel.state, kNetSearchListClosed) << c.name;
        EXPECT_EQ(panel.icons.state, kNetRevealClosed) << c.name;
        EXPECT_EQ(own.state == kNetCaptionClosed, c.captionClosedAtEnd) << c.name;
        panel.Detach();
    }
}

TEST_F(SearchListPanelTest, WithoutACaptionTheListClosesWithTheIcons) {
    panel.Open(nullptr, 0, -1, false);
    for (int32_t n = 0; n < 30; ++n) panel.Update(0, -1);
    panel.RequestClose(kNetSearchListFinishCaption);
    EXPECT_GT(UpdatesUntilDone(0, -1), 0);
    EXPECT_EQ(panel.state, kNetSearchListClosed);
}

// A fade asked for in the same frame as a close wins: the screen fades to
// the fade colour over 12 frames on layer 1000 and is then covered black.
TEST_F(SearchListPanelTest, AFadeWinsOverACloseAndEndsInBlack) {
    panel.Open(&caption, 1, -1, false);
    panel.RequestClose(kNetSearchListDropCaption);
    panel.RequestFade();
    EXPECT_TRUE(panel.Update(1, -1));
    EXPECT_EQ(panel.state, kNetSearchListFading);
    EXPECT_TRUE(caption.shown) << "the close was not taken";
    EXPECT_EQ(UpdatesUntilDone(1, -1), 12);
    EXPECT_EQ(panel.state, kNetSearchListFaded);
    ForgetDefault();
    panel.Draw(false);
    const std::vector<QueuedPiece> top = TakeLayer(1000);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].colour, 0xFF000000u);
    EXPECT_EQ(top[0].w, 1280);
    EXPECT_EQ(top[0].h, 720);
}

TEST_F(SearchListPanelTest, NotOpenClosedOrFadedTheListReportsDoneAndDrawsNothing) {
    EXPECT_FALSE(panel.Update(0, -1));
    ForgetDefault();
    panel.Draw(false);
    EXPECT_TRUE(QueuedPieces().empty());
}

// Shown: the first three icons grey while dimmed, the others stay white,
// and the box is drawn under the list while the caption shows.
TEST_F(SearchListPanelTest, DimmedTheFirstThreeIconsGreyAndTheBoxShowsWithTheCaption) {
    panel.Open(&caption, 4, -1, false);
    for (int32_t n = 0; n < 30; ++n) panel.Update(4, -1);
    ASSERT_EQ(caption.state, kNetCaptionShown);
    for (bool dim : {false, true}) {
        ForgetDefault();
        Forget();
        panel.Draw(dim);
        std::vector<uint32_t> icons;
        for (const QueuedPiece& piece : QueuedPieces())
            if (piece.texture && piece.layer == 300) icons.push_back(piece.colour);
        ASSERT_EQ(icons.size(), 8u) << dim;
        for (size_t i = 0; i < icons.size(); ++i)
            EXPECT_EQ(icons[i] == kDimmedIcon, dim && i < 3) << "icon " << i << ", dim " << dim;
        EXPECT_EQ(QueuedText(), "R4") << "the box's text";
        EXPECT_EQ(TakeLayer(kNetSearchListHelpLayer + 1).size(), 1u) << "the box's frame";
    }
}

}  // namespace

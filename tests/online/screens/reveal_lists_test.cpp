// The reveal lists frame by frame: when each row comes in and where it
// stands while it does, the nudge and its return, the fade-out before the
// list reports closed, and what the icon and text rows queue.
#include "online_screens_fixture.h"

#include "online/screens/reveal_lists.h"

namespace {

constexpr uint32_t kGrey = 0xFF646464u;

// The first update (counted from 1) after which the row is in the state.
template <typename List>
int32_t UpdatesUntil(List& list, int32_t row, int32_t rowState, int32_t most = 60) {
    for (int32_t n = 1; n <= most; ++n) {
        list.Update();
        if (list.rows[size_t(row)].state == rowState) return n;
    }
    return -1;
}

TEST_F(OnlineScreensTest, IconRowsSlideAndFadeInTwoFramesApart) {
    NetRevealList list;
    list.Open(8);
    ASSERT_EQ(list.state, kNetRevealAppearing);
    for (int32_t i = 0; i < 8; ++i) {
        const NetRevealListRow& row = list.rows[size_t(i)];
        EXPECT_EQ(row.motion.x, 130);
        EXPECT_EQ(row.motion.y, 92 + 40 * i);
        EXPECT_EQ(row.iconKind, i);
        EXPECT_EQ(row.motion.delay, 2 * i);
    }
    // Row i waits 2 i frames, then slides from 100 to 130 and fades from 0
    // to 255 in 4 steps; the list is shown once row 7 is, 14 frames after
    // row 0.
    std::vector<int32_t> shownAt(8, -1);
    std::vector<float> row0x, row0alpha;
    int32_t listShownAt = -1;
    for (int32_t n = 1; n <= 30; ++n) {
        list.Update();
        if (n <= 4) row0x.push_back(list.rows[0].motion.slide.pos), row0alpha.push_back(list.rows[0].motion.alpha.pos);
        for (int32_t i = 0; i < 8; ++i)
            if (shownAt[size_t(i)] < 0 && list.rows[size_t(i)].state == kNetRevealRowShown) shownAt[size_t(i)] = n;
        if (listShownAt < 0 && list.state == kNetRevealShown) listShownAt = n;
    }
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(shownAt[size_t(i)], 2 * i + 4) << "row " << i;
    EXPECT_EQ(listShownAt, 18);
    // Even steps of about 7.5 pixels, the last one landing on x.
    for (size_t step = 0; step < 4; ++step) EXPECT_NEAR(row0x[step], 107.5f + 7.5f * float(step), 0.5f) << step;
    EXPECT_EQ(row0x.back(), 130.0f);
    EXPECT_EQ(row0alpha.back(), 255.0f);
    EXPECT_LT(row0alpha[0], row0alpha[1]);
}

TEST_F(OnlineScreensTest, OpenUsesOnlyTheRowsAskedForAndAtMostEight) {
    const struct {
        int32_t asked, used, shownAt;
    } cases[] = {{3, 3, 8}, {12, 8, 18}, {0, 0, 1}, {-4, 0, 1}};
    for (const auto& c : cases) {
        NetRevealList list;
        list.Open(c.asked);
        EXPECT_EQ(list.count, c.used) << c.asked;
        for (int32_t i = c.used; i < 8; ++i) EXPECT_EQ(list.rows[size_t(i)].state, kNetRevealRowIdle) << c.asked;
        int32_t n = 0;
        while (list.state != kNetRevealShown && n < 60) list.Update(), ++n;
        EXPECT_EQ(n, c.shownAt) << c.asked;
        ForgetDefault();
        list.Draw(false);
        EXPECT_EQ(TakeLayer(300).size(), 0u) << "no list sheet: nothing is drawn";
    }
}

TEST_F(OnlineScreensTest, ANudgedRowMovesOutInFiveStepsAndStaysUntilLetBack) {
    NetRevealList list;
    list.Open(3);
    while (list.state != kNetRevealShown) list.Update();
    list.SetNudge(1);
    list.SetNudge(9);  // no such row: nothing
    NetRevealListRow& row = list.rows[1];
    EXPECT_EQ(UpdatesUntil(list, 1, kNetRevealRowNudged), 6) << "started on one update, then five steps";
    EXPECT_EQ(row.nudge.pos, 15.0f);
    for (int32_t n = 0; n < 30; ++n) list.Update();
    EXPECT_EQ(row.state, kNetRevealRowNudged) << "kept out while the request stands";
    list.ClearNudge(1);
    EXPECT_EQ(UpdatesUntil(list, 1, kNetRevealRowShown), 6);
    EXPECT_EQ(row.nudge.pos, 0.0f);

    // Kept nudged until the list closes: it fades from where it stands.
    list.SetNudge(2);
    UpdatesUntil(list, 2, kNetRevealRowNudged);
    list.RequestClose();
    EXPECT_EQ(UpdatesUntil(list, 2, kNetRevealRowFading), 2) << "the close is taken, then the fade starts";
    EXPECT_EQ(list.rows[2].nudge.pos, 15.0f);
}

TEST_F(OnlineScreensTest, AClosingListFadesEveryRowOutBeforeItIsClosed) {
    NetRevealList list;
    list.Open(4);
    for (int32_t n = 0; n < 3; ++n) list.Update();
    // Row 0 has not finished appearing, rows 1-3 are still waiting.
    list.RequestClose();
    for (int32_t n = 0; n < 3; ++n) list.Update();
    EXPECT_EQ(list.state, kNetRevealAppearing) << "a close request waits for the list to be shown";
    list.CloseNow();
    EXPECT_EQ(list.state, kNetRevealClosing);
    std::vector<float> alphas;
    int32_t closedAt = -1;
    for (int32_t n = 1; n <= 40 && closedAt < 0; ++n) {
        list.Update();
        alphas.push_back(list.rows[3].motion.alpha.pos);
        if (list.state == kNetRevealClosed) closedAt = n;
        for (const NetRevealListRow& row : list.rows)
            if (list.state != kNetRevealClosed && row.state == kNetRevealRowGone) {
                EXPECT_EQ(row.motion.alpha.pos, 0.0f);
            }
    }
    // Row 3's wait of 6 frames is over: it comes in on the close's first 4
    // updates, starts fading on the fifth and is gone 4 steps later.
    EXPECT_EQ(closedAt, 9);
    for (const NetRevealListRow& row : list.rows)
        if (row.state != kNetRevealRowIdle) {
            EXPECT_EQ(row.state, kNetRevealRowGone);
        }
    EXPECT_EQ(list.rows[3].motion.alpha.pos, 0.0f);
    EXPECT_EQ(*std::max_element(alphas.begin(), alphas.end()), 255.0f) << "it came in fully first";
    for (int32_t n = 0; n < 5; ++n) list.Update();
    EXPECT_EQ(list.state, kNetRevealClosed) << "a closed list stays closed";
}

TEST_F(OnlineScreensTest, IconRowsDrawTheirKindsBarOnLayer300DimmedOrFading) {
    LoadRecord();
    NetRevealList list;
    list.Open(8);
    for (int32_t n = 0; n < 5; ++n) list.Update();
    // Row 0 is shown, rows 1 and 2 on their way, rows 3-7 waiting at x 100
    // and alpha 0.
    list.Draw(false);
    std::vector<QueuedPiece> drawn = TakeLayer(300);
    ASSERT_EQ(drawn.size(), 8u);
    const int32_t barRows[8] = {0, 1, 2, 3, 4, 6, 5, 7};  // kinds 5 and 6 swap their bars
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(drawn[size_t(i)].sy, 32 * barRows[i]) << "row " << i;
        EXPECT_EQ(drawn[size_t(i)].y, 92 + 40 * i);
    }
    EXPECT_EQ(drawn[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(drawn[0].x, 130);
    EXPECT_EQ(drawn[4].colour, 0x00FFFFFFu);
    EXPECT_EQ(drawn[4].x, 100);

    ForgetDefault();
    list.Draw(true);
    drawn = TakeLayer(300);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(drawn[size_t(i)].colour, kGrey) << "kind " << i << " dimmed";
    for (int32_t i = 3; i < 8; ++i) EXPECT_EQ(drawn[size_t(i)].colour, 0x00FFFFFFu) << "kind " << i << " keeps its fade";

    while (list.state != kNetRevealShown) list.Update();
    list.SetNudge(0);
    while (list.rows[0].state != kNetRevealRowNudged) list.Update();
    ForgetDefault();
    list.Draw(false);
    EXPECT_EQ(TakeLayer(300)[0].x, 145) << "the slide's x and the nudge";

    list.rows[1].iconKind = 8;
    ForgetDefault();
    list.Draw(false);
    EXPECT_EQ(TakeLayer(300).size(), 7u) << "a kind outside 0-7 draws nothing";

    list.Clear();
    ForgetDefault();
    list.Draw(false);
    EXPECT_TRUE(TakeLayer(300).empty());
}

TEST_F(OnlineScreensTest, TextRowsComeInFadeOutAndDrawHalfAlphaWhenDimmed) {
    const char* texts[] = {"One", "Two", nullptr, "Four"};
    NetRevealTextList list;
    list.Open(3, texts);
    EXPECT_EQ(NetRevealTextList::RowX(), 54);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list.rows[size_t(i)].motion.x, 54);
        EXPECT_EQ(list.rows[size_t(i)].motion.y, NetRevealTextList::RowY(i));
        EXPECT_EQ(NetRevealTextList::RowY(i), 118 + 48 * i);
    }
    EXPECT_STREQ(list.rows[2].text, "") << "a null text is an empty row";
    EXPECT_EQ(list.rows[3].state, kNetRevealTextRowIdle);
    int32_t n = 0;
    while (list.state != kNetRevealShown && n < 60) list.Update(), ++n;
    EXPECT_EQ(n, 8);

    list.Select(1);
    list.Draw();
    std::vector<QueuedPiece> glyphs = TakeLayer(103);
    ASSERT_EQ(glyphs.size(), 6u);
    EXPECT_EQ(glyphs[0].x, 54);
    EXPECT_EQ(glyphs[0].colour, 0x7FFFFFFFu) << "row 0 dimmed: half its alpha";
    EXPECT_EQ(glyphs[3].colour, 0xFFFFFFFFu) << "the chosen row";
    EXPECT_EQ(glyphs[3].y, glyphs[0].y + 48);
    list.UnselectAll();
    ForgetDefault();
    list.Draw();
    for (const QueuedPiece& glyph : TakeLayer(103)) EXPECT_EQ(glyph.colour, 0xFFFFFFFFu);

    list.RequestClose();
    int32_t closedAt = -1;
    for (n = 1; n <= 20 && closedAt < 0; ++n) {
        list.Update();
        if (list.state == kNetRevealClosed) closedAt = n;
    }
    EXPECT_EQ(closedAt, 6) << "taken, the fade started, four steps, then all gone";
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(list.rows[size_t(i)].motion.alpha.pos, 0.0f);
    ForgetDefault();
    list.Draw();
    EXPECT_TRUE(TakeLayer(103).empty());
}

// n letters and then the tail.
std::string Letters(size_t n, const char* tail = "") { return std::string(n, 'a').append(tail); }

TEST_F(OnlineScreensTest, ARowsTextIsCutAtAWholeCharacter) {
    const struct {
        int32_t language;
        std::string text, kept;
    } cases[] = {
        {1, Letters(60), Letters(47)},
        // Japanese: a double-byte character that would end past byte 47
        // goes whole.
        {0, Letters(46, "\x82\xa0"), Letters(46)},
        {0, Letters(45, "\x82\xa0"), Letters(45, "\x82\xa0")},
    };
    for (const auto& c : cases) {
        g_DisplaySettings.Language = c.language;
        std::vector<const char*> texts(9, c.text.c_str());
        NetRevealTextList list;
        list.Open(9, texts.data());
        EXPECT_EQ(list.count, 8) << "at most eight rows";
        for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(std::string(list.rows[size_t(i)].text), c.kept) << c.text.size();
    }
}

}  // namespace

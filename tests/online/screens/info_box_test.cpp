// The info box and the player lists' frame on the recording device: what
// opening, moving to another row and closing leave in the box, and where
// and on which layers its text and frame are queued.
#include "online_screens_fixture.h"

#include "online/screens/info_box.h"

namespace {

constexpr int32_t kLayer = 100;

TEST_F(OnlineScreensTest, TheBoxOpensOnARowsDescriptionAndFollowsTheCursor) {
    LoadRecord();
    NetAnimeLayer box;
    box.Open(kNetInfoRootMenu, 5, 2);
    EXPECT_EQ(box.kind, 0);
    EXPECT_EQ(box.x, 80);
    EXPECT_EQ(box.y, 504);
    EXPECT_EQ(box.width, 650);
    EXPECT_EQ(box.row, 5);
    EXPECT_EQ(box.variant, 2);
    EXPECT_TRUE(box.built);
    EXPECT_STREQ(box.text, "R6") << "the top menu's row 5 reads text 6";

    box.SetRow(6, 0);
    EXPECT_STREQ(box.text, "R5");
    EXPECT_EQ(box.row, 5) << "the row shown is not kept";

    box.Open(kNetInfoPlayerMatchCreate, 13, 0);
    EXPECT_STREQ(box.text, "T18_0");
    EXPECT_EQ(box.source.kind, kNetInfoPlayerMatchCreate);

    box.Open(9, 0, 0);
    EXPECT_STREQ(box.text, "") << "no such table";

    box.Close();
    EXPECT_FALSE(box.built);
    EXPECT_EQ(box.text, nullptr);
    EXPECT_EQ(box.x + box.y + box.width + box.kind + box.source.kind, 0);
}

TEST_F(OnlineScreensTest, TheBoxDrawsItsTextOverItsFrameAndNothingWhileHidden) {
    LoadRecord({{"root_menu_info", "Ab\r\n"}});
    NetAnimeLayer box;
    box.Open(kNetInfoRootMenu, 0, 0);
    NetFont_SetColour(0x80FF0000u);
    NetMenuWindow_DrawCaption(box, kLayer);

    const std::vector<QueuedPiece> glyphs = QueuedPieces(&texts);
    ASSERT_EQ(QueuedText(), "Ab");
    EXPECT_EQ(g_NetFontState.textColour, 0xFFFFFFFFu);
    // The same glyphs as the online text drawer's at (210, 605) in white.
    Forget();
    NetFont_SetColour(0xFFFFFFFFu);
    NetFont_DrawTaggedText(210, 605, "Ab", kLayer + 2);
    const std::vector<QueuedPiece> expected = QueuedPieces(&texts);
    ASSERT_EQ(glyphs.size(), expected.size());
    for (size_t g = 0; g < glyphs.size(); ++g) {
        EXPECT_EQ(glyphs[g].layer, kLayer + 2);
        EXPECT_EQ(glyphs[g].Where(), expected[g].Where());
        EXPECT_EQ(glyphs[g].colour, 0xFFFFFFFFu) << "opaque white, whatever the colour was";
    }
    EXPECT_EQ(expected[0].x, 210);
    const std::vector<QueuedPiece> frame = TakeLayer(kLayer + 1);
    ASSERT_EQ(frame.size(), 1u) << "the frame's one part";
    EXPECT_EQ(frame[0].x, 640);
    EXPECT_EQ(frame[0].y, 360);

    const struct {
        const char* what;
        void (*prepare)(NetAnimeLayer&);
    } silent[] = {
        {"hidden", [](NetAnimeLayer& b) { b.SetHidden(true); }},
        {"without text", [](NetAnimeLayer& b) { b.ClearText(); }},
        {"closed", [](NetAnimeLayer& b) { b.Close(); }},
    };
    for (const auto& c : silent) {
        box.Open(kNetInfoRootMenu, 0, 0);
        c.prepare(box);
        Forget();
        ForgetDefault();
        NetMenuWindow_DrawCaption(box, kLayer);
        EXPECT_TRUE(QueuedPieces(&texts).empty()) << c.what;
        EXPECT_TRUE(QueuedPieces().empty()) << c.what;
    }

    // The frame ends after its three frames; drawing shows it all the same.
    box.Open(kNetInfoRootMenu, 0, 0);
    for (int32_t frame = 0; frame < 10; ++frame) box.Update();
    ForgetDefault();
    NetMenuWindow_DrawCaption(box, kLayer);
    EXPECT_EQ(TakeLayer(kLayer + 1).size(), 1u);

    // The pattern let go under a built box (its owner should have closed
    // it): the frame has nothing left to show, and nothing breaks.
    g_NetMenuRes.Release(kNetReleaseAll);
    ForgetDefault();
    box.text = "Ab";
    NetMenuWindow_DrawCaption(box, kLayer);
    EXPECT_TRUE(TakeLayer(kLayer + 1).empty());
}

TEST_F(OnlineScreensTest, ThePlayerFrameIsDrawnAtTheScreensCentreOnceBuilt) {
    LoadRecord();
    NetPlayerInfoFrame frame;
    frame.Draw(kLayer);
    EXPECT_TRUE(QueuedPieces().empty()) << "not built";
    frame.Build();
    frame.Draw(kLayer);
    const std::vector<QueuedPiece> drawn = TakeLayer(kLayer);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x, 640);
    EXPECT_EQ(drawn[0].y, 360);
    frame.Release();
    ForgetDefault();
    frame.Draw(kLayer);
    EXPECT_TRUE(QueuedPieces().empty()) << "released";
}

}  // namespace

// The online screens' sprite and frame drawers on the recording device: the
// cell each one cuts from the record's sheets, where it lands and on which
// layer, what a value outside its range draws, the dialog frame's pieces and
// the scroll bars' shared pulse. The sheets are plain textures of the sizes
// the cells need; the window sheets come from the game folder.
#include "../ui/net_text_fixture.h"

#include <utility>

#include "gfx/image_file.h"

#include "online/res/frame_drawers.h"
#include "online/res/resource_record.h"
#include "online/res/sprite_drawers.h"
#include "scene/sys_window.h"
#include "support/queued_pieces.h"

namespace {

using Place = QueuedPiece::Place;
// Handed to the drawers that take a layer; the list bars and page dots take none and are expected
// on 300 and 103.
constexpr int32_t kLayer = 40;

// Makes an opaque white texture of the given size. The tests compare source rectangles, not
// picture content, so the size is what counts. The caller owns the handle and must release it.
DxTexHandle Sheet(int32_t width, int32_t height) {
    ImagePixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.argb.assign(size_t(width) * size_t(height), kWhite);
    return DxTex_CreateFromPixels(pixels);
}

// Puts test sheets into the global g_NetMenuRes and lets the drawers queue into the default draw
// list, where the tests read the pieces back. Since both are global, TearDown has to undo
// everything SetUp put there.
class OnlineDrawersTest : public NetTextTest {
protected:
    void SetUp() override {
        NetTextTest::SetUp();
        DrawList_InitDefault();
        for (const char* name : {"grpdat/System/sys_win00.png", "grpdat/System/sys_win01.png",
                                 "grpdat/System/sys_win_title01.png"})
            folder.WritePng(name, 1024, 1024);
        // The three window sheets must be in the folder before this call. A count below three ends
        // the set-up, and the test body does not run.
        ASSERT_GE(SysWinSkin_Load(), 3);
        for (DxTexHandle& sheet : g_NetMenuRes.texIconSheet) sheet = Sheet(1024, 1024);
        g_NetMenuRes.texListSheet = Sheet(512, 256);
        g_NetMenuRes.texFpsLevel = Sheet(64, 64);
        g_NetMenuRes.texRoomIcon = Sheet(512, 512);
        g_NetMenuRes.texStageSample = Sheet(1024, 1024);
        // The pulse is a global counter that scroll bars move on, so it is reset here and again in
        // TearDown to keep one test from shifting the next.
        NetMenu_ResetScrollPulse();
    }
    void TearDown() override {
        // The exchange clears each global as its handle is released, so no later test finds a
        // stale texture there.
        for (DxTexHandle* sheet : {&g_NetMenuRes.texListSheet, &g_NetMenuRes.texFpsLevel, &g_NetMenuRes.texRoomIcon,
                                   &g_NetMenuRes.texStageSample})
            DxTex_Release(std::exchange(*sheet, nullptr));
        for (DxTexHandle& sheet : g_NetMenuRes.texIconSheet) DxTex_Release(std::exchange(sheet, nullptr));
        NetMenu_ResetScrollPulse();
        SysWinSkin_Release();
        DrawList_FreeDefault();
        NetTextTest::TearDown();
    }
    // Copies the queued pieces and then empties the list, so each call returns what was drawn
    // since the one before. Without the reset, the pieces of one case would be counted in the
    // next.
    static std::vector<QueuedPiece> Drawn() {
        std::vector<QueuedPiece> drawn = QueuedPieces();
        DrawList_Reset(nullptr);
        return drawn;
    }
};

TEST_F(OnlineDrawersTest, EachDrawerCutsItsCellAndARangeItDoesNotKnowDrawsNothing) {
    // The layer is compared for each queued piece, so in a case that expects no pieces its value
    // has no effect.
    struct Case {
        const char* what;
        void (*draw)();
        std::vector<Place> queued;
        int32_t layer;
    };
    // The source cell follows from the number. Room icons are 80 pixels wide, six to a 512-pixel
    // row: 25 is column 1 of row 4, so the cut starts at 80, 320, and centring on 400, 300 puts it
    // at 360, 260. Stage cells are 512 x 64, two to a row: cell 31 is column 1 of row 15, at 512,
    // 960. List bars do not follow their kind's order: kind 5 is cut below kind 6.
    const Case cases[] = {
        {"icon sprite 5, queued twice", [] { NetMenu_DrawIconSprite(100, 50, 5, kWhite, kLayer); },
         {{100, 50, 32, 32, 160, 32, 32, 32}, {100, 50, 32, 32, 160, 32, 32, 32}}, kLayer},
        {"list bar kind 5", [] { NetMenu_DrawListBar(10, 20, 5, kWhite); }, {{10, 20, 256, 32, 0, 192, 256, 32}}, 300},
        {"list bar kind 6", [] { NetMenu_DrawListBar(10, 20, 6, kWhite); }, {{10, 20, 256, 32, 0, 160, 256, 32}}, 300},
        {"list bar kind 8", [] { NetMenu_DrawListBar(10, 20, 8, kWhite); }, {}, 300},
        {"room icon 25, centred", [] { NetMenu_DrawRoomIcon(400, 300, 25, kWhite, kLayer); },
         {{360, 260, 80, 80, 80, 320, 80, 80}}, kLayer},
        {"room icon 26", [] { NetMenu_DrawRoomIcon(400, 300, 26, kWhite, kLayer); }, {}, kLayer},
        {"stage 90 is cell 31", [] { NetMenu_DrawStageSample(640, 100, 90, kWhite, kLayer); },
         {{384, 100, 512, 64, 512, 960, 512, 64}}, kLayer},
        {"stage -3 is cell 0", [] { NetMenu_DrawStageSample(640, 100, -3, kWhite, kLayer); },
         {{384, 100, 512, 64, 0, 0, 512, 64}}, kLayer},
        // Stage numbers come in other players' room settings: past the
        // sheet's cells nothing shows.
        {"stage 40", [] { NetMenu_DrawStageSample(640, 100, 40, kWhite, kLayer); }, {}, kLayer},
        {"stage 91", [] { NetMenu_DrawStageSample(640, 100, 91, kWhite, kLayer); }, {}, kLayer},
        {"page dot on", [] { NetMenu_DrawPageDot(300, true, kWhite); }, {{292, 112, 16, 16, 64, 128, 16, 16}}, 103},
        {"page dot off", [] { NetMenu_DrawPageDot(300, false, kWhite); }, {{292, 112, 16, 16, 48, 128, 16, 16}}, 103},
        // The picture table has 32 entries; the number may come from a
        // downloaded record.
        {"profile character 40", [] { NetMenu_DrawProfileChara(40, kLayer); }, {}, kLayer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.draw();
        const std::vector<QueuedPiece> drawn = Drawn();
        EXPECT_EQ(Places(drawn), c.queued);
        for (const QueuedPiece& p : drawn) EXPECT_EQ(p.layer, c.layer);
    }
}

// The return value is the x just past the item, not the bare width: 100 + 16 = 116 for a level bar
// and 100 + 32 = 132 for a status icon. It must hold even when nothing is drawn, as for level 6.
TEST_F(OnlineDrawersTest, LevelBarsAndStatusIconsReturnTheirWidthWhateverTheyDraw) {
    struct Case {
        int32_t level;
        std::vector<Place> queued;
    };
    // Cells are 16 x 32 on a 64 x 64 sheet and are not in level order: level 5 is cut from the
    // upper left corner, level 0 from the cell to its right.
    const Case cases[] = {
        {0, {{100, 50, 16, 32, 16, 0, 16, 32}}},
        {4, {{100, 50, 16, 32, 16, 32, 16, 32}}},
        {5, {{100, 50, 16, 32, 0, 0, 16, 32}}},
        {6, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetMenu_DrawLevelBar(100, 50, c.level, kWhite, kLayer), 116) << c.level;
        EXPECT_EQ(Places(Drawn()), c.queued) << c.level;
    }
    // Status 6 and level 6: neither a level bar nor a glyph, the width all
    // the same.
    EXPECT_EQ(NetMenu_DrawStatusIcon(100, 50, 6, 0, kWhite, kLayer, 6, false), 132);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(OnlineDrawersTest, TheDialogFrameStandsCentredAndTheScrollBarsShareOnePulse) {
    // Height 200 centred on y 360 gives a top of 260. The three background pieces fill it exactly:
    // 64 + 128 + 8 = 200, ending at 460. The title sits 16 below the top, and the band starts at
    // 308, where the title ends.
    NetMenu_DrawDialogFrame(200, 255, kLayer);
    const std::vector<QueuedPiece> frame = Drawn();
    // Finds the first piece on a layer by its upper left corner. When there is none it returns a
    // place of all -1, so the comparison fails and prints instead of reading a missing piece.
    const auto at = [&](int32_t layer, int32_t x, int32_t y) {
        for (const QueuedPiece& p : frame)
            if (p.layer == layer && p.x == x && p.y == y) return p.Where();
        return Place{-1, -1, -1, -1, -1, -1, -1, -1};
    };
    EXPECT_EQ(at(kLayer + 1, 512, 276), (Place{512, 276, 256, 32, 0, 128, 256, 32})) << "the title";
    EXPECT_EQ(at(kLayer + 1, 0, 308), (Place{0, 308, 416, 48, 0, 0, 32, 48})) << "the band's left end";
    EXPECT_EQ(at(kLayer, 0, 260), (Place{0, 260, 1280, 64, 0, 0, 1024, 64})) << "the top";
    EXPECT_EQ(at(kLayer, 0, 324), (Place{0, 324, 1280, 128, 0, 64, 1024, 32})) << "the body";
    EXPECT_EQ(at(kLayer, 0, 452), (Place{0, 452, 1280, 8, 0, 128, 1024, 8})) << "the bottom edge";

    // Compared with the value before the two calls, so the check does not depend on where the
    // counter starts. Both bar variants move the same counter, which gives the 2.
    const int32_t pulse = NetMenu_ScrollPulse();
    NetMenu_DrawScrollBar(1200, 100, 400, 3, 10, 40, 255, kLayer);
    NetMenu_DrawScrollBarOpaque(1200, 100, 400, 3, 10, 40, kLayer);
    EXPECT_EQ(NetMenu_ScrollPulse(), pulse + 2);
}

TEST_F(OnlineDrawersTest, GlyphHintsWithoutFontZeroDrawNothingAndLeaveItsScale) {
    CBMFont* font = BMFontSlots[0];
    // A scale other than 100 is set first, since a hint that forgot to restore it would otherwise
    // go unnoticed.
    font->userScaleX = font->userScaleY = 50;
    NetMenu_DrawGlyphL1(100, 100, kWhite, kLayer);
    EXPECT_EQ(font->userScaleX, 50) << "the hint draws at 100 percent and restores the scale";
    EXPECT_EQ(font->userScaleY, 50);
    BMFontSlots[0] = nullptr;
    // Drops what the first hint queued, so the final check sees just the three calls made with
    // slot 0 empty.
    DrawList_Reset(nullptr);
    NetMenu_DrawGlyphL1(100, 100, kWhite, kLayer);
    NetMenu_DrawGlyphR1Raised(100, 100, kLayer);
    NetMenu_DrawGlyphL1RightAligned(600, kWhite, kLayer);
    // Put back before the check, so that TearDown finds the slot as SetUp left it.
    BMFontSlots[0] = font;
    EXPECT_TRUE(Drawn().empty());
}

}  // namespace

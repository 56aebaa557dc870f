// The command list of both sample fighters drawn from the staged sample
// game's files in a headless window, saved as a screenshot and checked in
// real pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/screenshot.h"
#include "scene/command_view.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "support/gl_picture.h"

namespace {

class CommandViewScreenshot : public GlPictureTest<kScreenWidth, kScreenHeight> {};

// How many pixels of a band of the screen are mostly red and green (the
// headings' gold) or near white (the moves).
struct BandCount {
    int32_t gold = 0, white = 0;
};
BandCount CountBand(int32_t x, int32_t y, int32_t w, int32_t h) {
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    EXPECT_EQ(DxDevice_ReadPixels(nullptr, x, y, w, h, pixels.data()), 1);
    BandCount count;
    for (uint32_t p : pixels) {
        const int32_t r = int32_t(p >> 16 & 0xFF), g = int32_t(p >> 8 & 0xFF), b = int32_t(p & 0xFF);
        if (r > 180 && g > 130 && b < 110) ++count.gold;
        if (r > 200 && g > 200 && b > 200) ++count.white;
    }
    return count;
}

TEST_F(CommandViewScreenshot, BothFightersListsShowTheirHeadingsAndMoves) {
    // A folder of its own: the binary's other picture test runs beside it
    // and empties its own.
    const std::filesystem::path shots = std::filesystem::path(TALVORIN_SCREENSHOT_DIR) / "command-view";
    std::filesystem::remove_all(shots);
    Os_SetUserFolder(shots.string());
    LangPath_StartUp();
    BMFont_LoadLanguageSet(0);
    ASSERT_EQ(SysString_Load(), 1);
    ASSERT_GE(SysWinSkin_Load(), 1);
    DrawList_InitDefault();
    CommandView_LoadDefine();
    // Each list holds the fighter's whole move set: the normals, the dash,
    // the special, the super and the throw under their four headings.
    ASSERT_EQ(CommandView_Rows(0).size(), 13u) << "Kesra";
    ASSERT_EQ(CommandView_Rows(1).size(), 13u) << "Ombrel";
    ASSERT_FALSE(g_CommandDefine.title.empty());

    CCommandView view;
    view.charas[0] = 0;
    view.charas[1] = 1;
    for (int32_t side : {0, 1}) {
        view.player = side;
        view.Start();
        Shoot([&view] { view.Draw(); });
        // Row 0 is a heading in gold, row 1 a move in white with its input.
        const BandCount heading = CountBand(190, 140, 400, 30), move = CountBand(190, 174, 400, 30);
        EXPECT_GT(heading.gold, 20) << "side " << side;
        EXPECT_EQ(heading.white, 0) << "side " << side;
        EXPECT_GT(move.white, 20) << "side " << side;
        EXPECT_GT(CountBand(760, 174, 300, 30).white, 5) << "the input of side " << side << "'s first move";
    }
    EXPECT_TRUE(std::filesystem::exists(shots / "ScreenShot" / "00000001.png"));

    CommandView_Release();
    DrawList_FreeDefault();
    SysWinSkin_Release();
}

}  // namespace

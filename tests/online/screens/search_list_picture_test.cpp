// The online top menu's list and its search-mode window in real pixels over
// the staged sample game's online background, with the record's sheets,
// cursor patterns and tables loaded as the online menus load them: the list
// on its second row with its icons, caption and row help
// (root-list-panel.png), the third row's sub-list with its pointer
// (root-sub-list.png), and the search-mode band with its yes/no window
// open over the second mode (search-mode-band.png before the choice,
// search-mode-confirm.png after it). The sheets' cells are the game's art:
// the bars lettered with their choices, the icons without a debug outline.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/image_file.h"
#include "online/res/resource_record.h"
#include "online/screens/search_list_panel.h"
#include "online/screens/search_mode_dialogs.h"
#include "online/ui/net_font.h"
#include "online/ui/net_network_bg.h"
#include "scene/scene_menu_cursor.h"
#include "shell/settings_file.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/menu_pads.h"
#include "support/staged_screens.h"

namespace {

class SearchListPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        savedLanguage = g_DisplaySettings.Language;
        g_DisplaySettings.Language = 1;
        LangPath_SelectLanguage(1);
        BMFont_LoadLanguageSet(1);
        NetFont_ResetState();
        g_NetMenuRes.loadSteps = {kNetStepNetworkIcon,    kNetStepIconSheet0,     kNetStepIconSheet0 + 1,
                                  kNetStepIconSheet0 + 2, kNetStepIconSheet0 + 3, kNetStepListSheet,
                                  kNetStepMenuPattern,    kNetStepCursorPattern,  kNetStepCsvTables};
        g_NetMenuRes.LoadNow(false, true);
        g_NetMenuRes.PollLoaded();
        ASSERT_TRUE(g_NetMenuRes.patCursorEffect.loaded);
        ASSERT_TRUE(NetNetworkBg_Build(&g_NetMenuRes.patMenu.data));
        ASSERT_TRUE(cursorPattern.Load("./grpdat/System/cursor_ef00.pat"));
        SceneMenuCursor_SetPattern(&cursorPattern);
    }
    void TearDown() override {
        SceneMenuCursor_SetPattern(nullptr);
        cursorPattern.Free();
        NetNetworkBg_Release();
        g_NetMenuRes.Release(kNetReleaseAll);
        NetSearchModeSetting_Get() = NetSearchModeSetting{};
        g_DisplaySettings.Language = savedLanguage;
        LangPath_SelectLanguage(savedLanguage);
        NetFont_ResetState();
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }

    template <typename DrawOver>
    void Keep(const std::string& name, DrawOver drawOver) {
        Shoot([&] {
            NetNetworkBg_Draw(NetBgView_Instance());
            drawOver();
        });
        picture = Picture();
        KeptScreenshots_Keep(shots, name);
    }
    int32_t Lit(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        return PictureTest_Lit(picture, x0, y0, x1, y1);
    }
    // Pixels of the kind in the box.
    template <typename Kind>
    int32_t Count(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Kind kind) const {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t c = picture.argb[size_t(y) * size_t(picture.width) + size_t(x)];
                n += kind(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF);
            }
        return n;
    }
    // Lettering: near white.
    int32_t Letters(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        return Count(x0, y0, x1, y1, [](uint32_t r, uint32_t g, uint32_t b) { return r > 230 && g > 230 && b > 230; });
    }
    // The magenta a cell cut for debugging was outlined in.
    int32_t DebugOutline(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        return Count(x0, y0, x1, y1, [](uint32_t r, uint32_t g, uint32_t b) { return r > 240 && g < 100 && b > 170 && b < 215; });
    }
    // The next frame's pad 0: a newly pressed direction or button.
    void Press(int32_t direction, int32_t button = -1) {
        pads.Set({button});
        PadRecord& pad = pads.pads.pads[0];
        pad.dpadDir = PadDirWord{};
        if (direction) pad.dpadDir = PadDirWord{uint8_t(direction), uint8_t(direction), 0, 0};
    }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    ImagePixels picture;
    CPaniData cursorPattern;
    MenuPads pads;
    int32_t savedLanguage = 1;
};

TEST_F(SearchListPicture, TheTopMenusListOnItsSecondRow) {
    NetCaption caption;
    NetSearchListPanel panel;
    panel.Open(&caption, 0, -1, false);
    for (int32_t n = 0; n < 40; ++n) panel.Update(1, -1);
    ASSERT_EQ(panel.icons.state, kNetRevealShown);
    ASSERT_EQ(caption.state, kNetCaptionShown);
    Keep("root-list-panel.png", [&] { panel.Draw(false); });
    EXPECT_GT(Lit(130, 92, 390, 404), 200 * 8) << "the eight rows' pictures";
    // Each bar's name runs past where a number in its corner stood.
    for (int32_t row = 0; row < 8; ++row)
        EXPECT_GT(Letters(180, 92 + 40 * row, 385, 124 + 40 * row), 20) << "the name on row " << row;
    EXPECT_EQ(DebugOutline(120, 85, 400, 410), 0) << "no cell outlined";
    EXPECT_GT(Lit(210, 605, 800, 630), 300) << "the second row's help";
    EXPECT_GT(Lit(900, 690, 1220, 720), 1000) << "the caption on the guide bar";
    panel.Detach();
}

// The third row's sub-list open on one sub-row, then on the other: the
// pointer's warm bar lies over the chosen sub-row's strip, its lettering
// showing through (root-sub-list.png, on the second sub-row).
TEST_F(SearchListPicture, TheSubListPointerMarksTheChosenSubRow) {
    NetCaption caption;
    NetSearchListPanel panel;
    panel.Open(&caption, 2, -1, false);
    for (int32_t n = 0; n < 20; ++n) panel.Update(2, -1);
    // How much warmer than blue a sub-row's strip is, summed over it.
    const auto warmth = [&](int32_t sub) {
        int32_t sum = 0;
        Count(420, 178 + 40 * sub, 650, 204 + 40 * sub, [&](uint32_t r, uint32_t, uint32_t b) {
            sum += int32_t(r) - int32_t(b);
            return false;
        });
        return sum;
    };
    std::array<std::array<int32_t, 2>, 2> seen{};
    for (const int32_t chosen : {0, 1}) {
        for (int32_t n = 0; n < 40; ++n) panel.Update(2, chosen);
        ASSERT_EQ(panel.rows.pointer.phase, kNetPhaseSelected);
        Keep(chosen == 1 ? "root-sub-list.png" : "root-sub-list-first.png", [&] { panel.Draw(false); });
        seen[size_t(chosen)] = {warmth(0), warmth(1)};
        // The lettering, warmed by the bar, still stands out light.
        const int32_t light = Count(420, 178 + 40 * chosen, 650, 204 + 40 * chosen,
                                    [](uint32_t r, uint32_t g, uint32_t) { return r > 220 && g > 170; });
        EXPECT_GT(light, 100) << "the chosen sub-row's name shows through the pointer";
    }
    // Each strip is warmer under the pointer than without it, by a bar's worth.
    EXPECT_GT(seen[0][0] - seen[1][0], 230 * 26 * 20) << "the pointer over the first sub-row";
    EXPECT_GT(seen[1][1] - seen[0][1], 230 * 26 * 20) << "the pointer over the second sub-row";
    panel.Detach();
}

TEST_F(SearchListPicture, TheSearchModeBandAsksToConfirmTheSecondMode) {
    NetSearchModeDialog band;
    band.Open();
    // Twelve frames after each press: open, down twice to the second mode,
    // then decide.
    const auto frames = [&](int32_t direction, int32_t button) {
        for (int32_t n = 0; n < 12; ++n) {
            Press(n == 0 ? direction : 0, n == 0 ? button : -1);
            band.Update();
        }
    };
    frames(0, -1);
    frames(2, -1);
    frames(2, -1);
    ASSERT_EQ(band.choice, 1);
    Keep("search-mode-band.png", [&] { band.Draw(); });
    EXPECT_GT(Lit(550, 320, 900, 362), 1000) << "the second mode's row";
    EXPECT_GT(Lit(190, 460, 700, 490), 300) << "the second mode's help";
    EXPECT_GT(Lit(650, 290, 682, 402), 3 * 400) << "the three modes' icons";
    EXPECT_EQ(DebugOutline(640, 285, 690, 405), 0) << "the icons without a debug outline";
    frames(0, pads.Decide());
    ASSERT_EQ(band.state, kNetModeConfirming);
    ASSERT_EQ(band.confirm.state, kNetConfirmChoosing);
    ASSERT_EQ(band.confirm.mode, 1);
    Keep("search-mode-confirm.png", [&] { band.Draw(); });
    EXPECT_GT(Lit(520, 240, 800, 272), 1000) << "the mode row";
    EXPECT_GT(Lit(600, 400, 680, 465), 400) << "yes, and no under the cursor";
}

// The game reads the list sheet from the language's folder first: the
// Japanese bars are lettered otherwise than the English ones.
TEST_F(SearchListPicture, TheListBarsComeInTheMenusLanguage) {
    ImagePixels english, japanese;
    ASSERT_TRUE(DxImage_Decode(kNetListSheetFile, &english));
    LangPath_SelectLanguage(0);
    ASSERT_TRUE(DxImage_Decode(kNetListSheetFile, &japanese));
    ASSERT_EQ(japanese.width, english.width);
    ASSERT_EQ(japanese.height, english.height);
    EXPECT_NE(japanese.argb, english.argb);
}

}  // namespace

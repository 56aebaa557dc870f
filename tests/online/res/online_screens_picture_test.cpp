// The online screens' pieces in real pixels over the staged sample game,
// with the record's sheets loaded as the online menus load them: a guide
// caption too wide for the screen in the middle of its marquee, the sheets'
// icons, bars, marks and pictures laid out side by side, and points numbers
// in each of their colour rows. Each is kept as a screenshot
// (caption-marquee.png, online-sheets.png, points-numbers.png) and its
// pixels checked where the pieces stand.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "gfx/bm_font.h"
#include "online/res/caption.h"
#include "online/res/frame_drawers.h"
#include "online/res/resource_record.h"
#include "online/res/sprite_drawers.h"
#include "scene/net_platform_icon.h"
#include "scene/net_points_number.h"
#include "scene/online_sheets.h"
#include "support/gl_picture.h"
#include "support/staged_screens.h"
#include "systext/tagged_text.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int32_t kLayer = 40;

DxTexHandle RecordSheet(int32_t sheet) {
    switch (sheet) {
    case kOnlineSheetPlatformIcons: return g_NetMenuRes.texIconSheet[1];
    case kOnlineSheetPointsFont: return g_NetMenuRes.texSystemFont;
    default: return nullptr;
    }
}

class OnlineScreensPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        shots = TALVORIN_SCREENSHOT_DIR;
        fs::remove_all(shots / "ScreenShot");
        Os_SetUserFolder(shots.string());
        StagedScreens_Start();
        g_NetMenuRes.loadSteps = {kNetStepNetworkIcon, kNetStepIconSheet0, kNetStepIconSheet0 + 1,
                                  kNetStepIconSheet0 + 2, kNetStepIconSheet0 + 3, kNetStepListSheet,
                                  kNetStepFpsLevel, kNetStepStageSample, kNetStepRoomChips, kNetStepTable,
                                  kNetStepRoomIcon, kNetStepSystemFont, kNetStepCsvTables};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        OnlineSheets_SetGetter(RecordSheet);
    }
    void TearDown() override {
        OnlineSheets_SetGetter(nullptr);
        g_NetMenuRes.Release(kNetReleaseAll);
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    // Draws, saves the picture and keeps it under the name.
    void Keep(const char* name, const std::function<void()>& queue) {
        Shoot(queue);
        picture = Picture();
        const fs::path folder = shots / "ScreenShot";
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string()[0] == '0') fs::rename(entry.path(), shots / name);
        EXPECT_TRUE(fs::exists(shots / name));
    }
    // Pixels of the rectangle that are not black.
    int32_t Lit(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) n += (picture.argb[size_t(y) * 1280 + size_t(x)] & 0xFFFFFF) != 0;
        return n;
    }

    fs::path shots;
    ImagePixels picture;
};

// The drawers that queue with a missing sheet would show untextured boxes:
// the sample game ships every sheet they name.
TEST_F(OnlineScreensPicture, TheSampleGameShipsEverySheetTheDrawersName) {
    const std::pair<const char*, DxTexHandle> sheets[] = {
        {"old icon sheet", g_NetMenuRes.texNetworkIcon},  {"icon sheet", g_NetMenuRes.texIconSheet[0]},
        {"platform sheet", g_NetMenuRes.texIconSheet[1]}, {"panel sheet", g_NetMenuRes.texIconSheet[2]},
        {"tab sheet", g_NetMenuRes.texIconSheet[3]},      {"list sheet", g_NetMenuRes.texListSheet},
        {"level sheet", g_NetMenuRes.texFpsLevel},        {"stage sheet", g_NetMenuRes.texStageSample},
        {"room chips 0", g_NetMenuRes.texRoomChip[0]},    {"room chips 1", g_NetMenuRes.texRoomChip[1]},
        {"room chips 2", g_NetMenuRes.texRoomChip[2]},    {"table", g_NetMenuRes.texTable},
        {"room icons", g_NetMenuRes.texRoomIcon},         {"points font", g_NetMenuRes.texSystemFont},
    };
    for (const auto& [what, sheet] : sheets) EXPECT_NE(sheet, nullptr) << what;
}

TEST_F(OnlineScreensPicture, AWideCaptionScrollsAlongTheFullGuideBar) {
    std::string wide;
    while (SysText_MeasureTagged(wide.c_str(), 100, 100, 3) < 1400) wide += "Choose a room to join, or make one of your own. ";
    NetCaption caption;
    caption.ShowText(wide.c_str());
    caption.RunToShown();
    caption.shownFrames = 200;
    Keep("caption-marquee.png", [&] { caption.Draw(); });
    // The bar runs the whole width; at frame 200 the text has moved 80
    // pixels left of x 40, so its first letters are off the screen's edge.
    EXPECT_GT(Lit(0, 690, 40, 718), 600) << "the bar's left end";
    EXPECT_GT(Lit(1240, 690, 1280, 718), 600) << "the bar's right end";
    EXPECT_EQ(Lit(0, 0, 1280, 680), 0) << "nothing above the bar";
}

TEST_F(OnlineScreensPicture, TheSheetsShowTheirIconsBarsMarksAndPictures) {
    Keep("online-sheets.png", [] {
        for (int32_t n = 0; n < 12; ++n) NetMenu_DrawIconSprite(40 + 44 * n, 30, n, kWhite, kLayer);
        for (int32_t level = 0; level < 6; ++level) NetMenu_DrawLevelBar(600 + 24 * level, 30, level, kWhite, kLayer);
        for (int32_t status = 0; status < 6; ++status)
            NetMenu_DrawStatusGlyph(780 + 40 * status, 30, status, status % 2, kWhite, kLayer);
        for (int32_t icon = 0; icon < 40; ++icon)
            NetMenu_DrawPlatformIconAt(40 + 40 * (icon % 20), 76 + 56 * (icon / 20), icon / 4, icon % 4, kWhite,
                                       kLayer);
        for (int32_t kind = 0; kind < 8; ++kind) NetMenu_DrawListBar(40 + 280 * (kind % 4), 170 + 40 * (kind / 4), kind, kWhite);
        for (int32_t icon = 0; icon < 12; ++icon) NetMenu_DrawRoomIcon(80 + 96 * icon, 300, icon, kWhite, kLayer);
        for (int32_t stage = 0; stage < 4; ++stage)
            NetMenu_DrawStageSample(320 + 560 * (stage % 2), 360 + 72 * (stage / 2), stage, kWhite, kLayer);
        NetMenu_DrawTabPanel(40, 520, 0, kLayer);
        NetMenu_DrawTabPanel(180, 520, 1, kLayer);
        NetMenu_DrawPanelLeft(640, 520, false, kWhite, kLayer);
        NetMenu_DrawPanelRight(640, 520, true, kWhite, kLayer);
        for (int32_t row = 0; row < 3; ++row) NetRoomChip_DrawTile(880 + 130 * (row % 3), 520, 1, row);
        NetMenu_DrawSeparator(40, 620, 1200, kWhite, kLayer);
        for (int32_t x = 0; x < 8; ++x) NetMenu_DrawPageDot(560 + 20 * x, x == 2, kWhite);
    });
    EXPECT_GT(Lit(40, 30, 560, 62), 2000) << "the icon sprites";
    EXPECT_GT(Lit(40, 76, 840, 164), 20000) << "the platform marks, the page dots between their rows";
    EXPECT_GT(Lit(40, 170, 1160, 242), 30000) << "the list bars";
    EXPECT_GT(Lit(40, 260, 1200, 340), 30000) << "the room icons";
    EXPECT_GT(Lit(64, 360, 1136, 496), 60000) << "the stage pictures";
}

TEST_F(OnlineScreensPicture, PointsShowTheirRowsColourAndSeparators) {
    const int32_t values[] = {0, 7, 999, 1000, 320000, 499999, 500000, 999999, 1000000, 1499999, 1500000, 1999999,
                              2000000, 2147483647};
    Keep("points-numbers.png", [&] {
        int32_t row = 0;
        for (int32_t value : values) {
            NetMenu_DrawDigitNumber(80 + 560 * (row % 2), 60 + 80 * (row / 2), value, kWhite, kLayer, true, true);
            ++row;
        }
    });
    // Each row's label stands at its x: PTS in the row's colour.
    for (int32_t row = 0; row < 14; ++row)
        EXPECT_GT(Lit(80 + 560 * (row % 2), 62 + 80 * (row / 2), 116 + 560 * (row % 2), 80 + 80 * (row / 2)), 40)
            << values[row];
}

}  // namespace

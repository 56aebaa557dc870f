// The header bands' titles as a player sees them, in each shipped language:
// over the online background of the staged sample game, with the menu
// pattern loaded the way the online resources load it, every titled band is
// opened and drawn once it holds, and so is the online menu's plain band. Its title must be the lettering of its own
// strip of the language's title page (not the other language's), lit text
// with a dark outline, whole on the band's plate. The ranking's bands are
// kept as header-ranking-en.png and header-ranking-jp.png, the others as
// header-<band>-<language>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/lang_path.h"
#include "gfx/image_pixels.h"
#include "online/res/online_res_shell_hooks.h"
#include "online/res/resource_record.h"
#include "online/ui/net_header_anim.h"
#include "online/ui/net_network_bg.h"
#include "support/file_bytes.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/staged_screens.h"

namespace fs = std::filesystem;

namespace {

// A held band's plate, 420 x 60 from (40, 14); its title strip, 256 x 36,
// lies 22 pixels in and 12 down.
constexpr int32_t kPlateLeft = 40, kPlateTop = 14, kPlateRight = 460, kPlateBottom = 74;
constexpr int32_t kTitleLeft = 62, kTitleTop = 26, kTitleWidth = 256, kTitleHeight = 36;

struct Band {
    NetHeader header;
    int32_t strip;  // its title's strip on the title page
    const char* name;
    bool plain = false;  // the plain band the online menu shows, opened by none
};

// The sub-menu band's plate lies over the plain band's, whose title it must
// hide.
constexpr Band kBands[] = {
    {NetHeader::SubMenu, 7, "online-menu", true}, {NetHeader::CasualMatch, 0, "casual"},         {NetHeader::RankMatch, 1, "rank"},
    {NetHeader::PlayerMatchCreate, 2, "create"},   {NetHeader::PlayerMatchSearch, 3, "search"},
    {NetHeader::Ranking, 4, "ranking"},            {NetHeader::Replay, 5, "replays"},
    {NetHeader::ReplayBoard, 6, "replay-board"},
    {NetHeader::SubMenu, 8, "player-match-sub-menu"},
};

struct Language {
    const char* name;
    int32_t language;
    const char* pageFolder;   // where its title page lies in the game folder
    const char* otherFolder;  // the other language's
};

// Lettering, white to pale gold: no plate colour is that light in every
// channel.
bool Lit(uint32_t c) { return std::min({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}) > 150; }
bool Ink(uint32_t c) { return std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}) < 40; }

// Seven titles a page: the first seven on network00_titles.png, the next
// on network00_titles2.png.
constexpr int32_t kStripsPerPage = 7;

ImagePixels TitlePage(const char* folder, int32_t strip) {
    const int32_t number = strip / kStripsPerPage;
    const std::string file = number == 0 ? "network00_titles.png" : "network00_titles" + std::to_string(number + 1) + ".png";
    const auto bytes = ReadFileBytes<std::vector<uint8_t>>(fs::path(TALVORIN_GFX_TEST_DATA) / folder / "grpdat" /
                                                           "Network" / "new" / file);
    ImagePixels page;
    EXPECT_TRUE(Png_Decode(bytes.data(), uint32_t(bytes.size()), &page)) << folder;
    return page;
}

class HeaderTitlePicture : public GlPictureTest<1280, 720>, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        LangPath_SelectLanguage(GetParam().language);
        OnlineRes_ShellHooks().loadGlobalResources();
        g_NetMenuRes.loadSteps = {kNetStepPatternUsers, kNetStepMenuPattern};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        NetBgView_Reset();
        NetHeaderAnim::Instance().Reset();
    }
    void TearDown() override {
        g_NetMenuRes.Release(kNetReleaseAll);
        NetHeaderAnim::Instance().Reset();
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }

    // Opens the band (none for the plain one) and runs frames until it
    // holds.
    static void OpenAndHold(const Band& shown) {
        NetHeaderAnim& band = NetHeaderAnim::Instance();
        band.Reset();
        if (!shown.plain) band.Open(shown.header);
        const int32_t held = shown.plain ? 0 : 2 + 3 * int32_t(shown.header);
        // The plain band holds from the start: its pictures still step.
        for (int32_t frame = 0; frame < 120 && (band.state != held || frame < 2); ++frame) {
            band.Update();
            NetNetworkBg_Update(NetBgView_Instance());
        }
        ASSERT_EQ(band.state, held);
        ASSERT_TRUE(band.IsSettled());
    }

    fs::path shots = TALVORIN_SCREENSHOT_DIR;
};

// The share of the pixels lit on either that are lit on both: the drawn
// title over the strip's lettering.
double Overlap(const ImagePixels& picture, const ImagePixels& page, int32_t strip) {
    int32_t both = 0, either = 0;
    for (int32_t y = 0; y < kTitleHeight; ++y)
        for (int32_t x = 0; x < kTitleWidth; ++x) {
            const uint32_t drawn = picture.argb[size_t(kTitleTop + y) * 1280 + size_t(kTitleLeft + x)];
            const uint32_t painted =
                page.argb[size_t(strip % kStripsPerPage * kTitleHeight + y) * size_t(page.width) + size_t(x)];
            const bool onPage = (painted >> 24) > 200 && Lit(painted);
            both += Lit(drawn) && onPage;
            either += Lit(drawn) || onPage;
        }
    return either ? double(both) / either : 0.0;
}

TEST_P(HeaderTitlePicture, EveryTitledBandCarriesItsScreensNameInTheLanguage) {
    for (const Band& band : kBands) {
        SCOPED_TRACE(band.name);
        const ImagePixels page = TitlePage(GetParam().pageFolder, band.strip);
        const ImagePixels other = TitlePage(GetParam().otherFolder, band.strip);
        ASSERT_EQ(page.width, 256);
        ASSERT_EQ(page.height, 256);
        ASSERT_EQ(other.width, 256);
        OpenAndHold(band);
        if (HasFatalFailure()) return;
        Shoot([] {
            NetNetworkBg_Draw(NetBgView_Instance());
            NetHeaderAnim::Instance().Draw();
        });
        const ImagePixels picture = Picture();
        KeptScreenshots_Keep(shots, std::string("header-") + band.name + "-" + GetParam().name + ".png");

        // The lettering of the band's own strip, not of the other language.
        EXPECT_GT(Overlap(picture, page, band.strip), 0.8);
        EXPECT_LT(Overlap(picture, other, band.strip), 0.5);
        // Lit letters edged in ink, all of them on the plate: nothing lit
        // around the band's corner of the screen lies off it.
        int32_t lit = 0, ink = 0;
        int32_t left = 1280, right = -1, top = 720, bottom = -1;
        for (int32_t y = 0; y < 160; ++y)
            for (int32_t x = 0; x < 720; ++x) {
                const uint32_t c = picture.argb[size_t(y) * 1280 + size_t(x)];
                if (!Lit(c)) continue;
                ++lit;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        for (int32_t y = kTitleTop; y < kTitleTop + kTitleHeight; ++y)
            for (int32_t x = kTitleLeft; x < kTitleLeft + kTitleWidth; ++x)
                ink += Ink(picture.argb[size_t(y) * 1280 + size_t(x)]);
        EXPECT_GT(lit, 400);
        EXPECT_GT(ink, 200);
        EXPECT_GE(left, kPlateLeft);
        EXPECT_LT(right, kPlateRight);
        EXPECT_GE(top, kPlateTop);
        EXPECT_LT(bottom, kPlateBottom);
    }
}

// English is also what every language without a folder of its own reads.
INSTANTIATE_TEST_SUITE_P(Languages, HeaderTitlePicture,
                         ::testing::Values(Language{"en", 1, "", "jp"}, Language{"jp", 0, "jp", ""}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace

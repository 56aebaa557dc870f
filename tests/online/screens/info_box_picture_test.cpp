// The info box in real pixels over the staged sample game: the online
// background, and under it the box of the online top menu describing its
// player-match row, once in English and once in Japanese, kept as the
// screenshots info-box-en.png and info-box-jp.png and checked where the box
// and its text stand; and the shipped menu-info tables read through the
// text source in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "online/res/resource_record.h"
#include "online/screens/info_box.h"
#include "online/ui/net_network_bg.h"
#include "shell/settings_file.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/staged_screens.h"

namespace {

constexpr int32_t kLayer = 100;

class InfoBoxPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        savedLanguage = g_DisplaySettings.Language;
    }
    void TearDown() override {
        NetNetworkBg_Release();
        g_NetMenuRes.Release(kNetReleaseAll);
        g_DisplaySettings.Language = savedLanguage;
        LangPath_SelectLanguage(savedLanguage);
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }

    // The language's folder, fonts and online tables, as the online menus
    // have them after a language change.
    void UseLanguage(int32_t language) {
        g_DisplaySettings.Language = language;
        LangPath_SelectLanguage(language);
        BMFont_LoadLanguageSet(language);
        g_NetMenuRes.loadSteps = {kNetStepMenuPattern, kNetStepCsvTables};
        g_NetMenuRes.LoadNow(false, true);
        g_NetMenuRes.PollLoaded();
        ASSERT_TRUE(NetNetworkBg_Build(&g_NetMenuRes.patMenu.data));
    }

    void Keep(const std::string& name, NetAnimeLayer& box) {
        Shoot([&] {
            NetNetworkBg_Draw(NetBgView_Instance());
            NetMenuWindow_DrawCaption(box, kLayer);
        });
        picture = Picture();
        KeptScreenshots_Keep(shots, name);
    }

    // Pixels of the rectangle bright enough to be text over the box.
    int32_t Bright(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t c = picture.argb[size_t(y) * 1280 + size_t(x)];
                n += std::min({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}) > 200;
            }
        return n;
    }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    ImagePixels picture;
    int32_t savedLanguage = 1;
};

TEST_F(InfoBoxPicture, TheTopMenusBoxDescribesTheChosenRowInBothLanguages) {
    const struct {
        int32_t language;
        const char* file;
        const char* text;
    } cases[] = {
        {1, "info-box-en.png", "Make a room or find one and play with friends and rivals."},
        {0, "info-box-jp.png", "\x83\x8b\x81\x5b\x83\x80\x82\xf0\x8d\xec\x90\xac\x81\x45\x8c\x9f\x8d\xf5\x82\xb5\x82\xc4\x81\x41"
                               "\x92\x87\x8a\xd4\x82\xe2\x83\x89\x83\x43\x83\x6f\x83\x8b\x82\xc6\x91\xce\x90\xed\x82\xb5"
                               "\x82\xdc\x82\xb7\x81\x42"},
    };
    for (const auto& c : cases) {
        UseLanguage(c.language);
        NetAnimeLayer box;
        box.Open(kNetInfoRootMenu, 2, 0);
        ASSERT_NE(box.text, nullptr);
        EXPECT_STREQ(box.text, c.text) << "the shipped help of the player-match row";
        Keep(c.file, box);
        EXPECT_GT(Bright(210, 605, 800, 630), 200) << c.file << ": the text's line";
        EXPECT_EQ(Bright(80, 560, 200, 700), 0) << c.file << ": the box left of the text is plain";
        EXPECT_EQ(Bright(210, 640, 1100, 680), 0) << c.file << ": one line, nothing below it";
    }
}

// The shipped tables through the text source, in both languages: a help for
// every row of the top menu (rows 5 and 6 from each other's file row), the
// rank-match panel's rows, the start row's of its own, and the one-slash
// text of the search modes.
TEST_F(InfoBoxPicture, TheShippedTablesDescribeEveryTopMenuRowAndTheValuesOfTheTimeRows) {
    for (int32_t language : {1, 0}) {
        UseLanguage(language);
        NetMenuInfoText root;
        for (int32_t row = 0; row < 8; ++row) EXPECT_TRUE(root.HasText(row)) << "language " << language << ", row " << row;
        EXPECT_STREQ(root.Get(5, 0), g_NetMenuRes.Text(kNetRootMenuInfoText, 6));
        EXPECT_STREQ(root.Get(6, 0), g_NetMenuRes.Text(kNetRootMenuInfoText, 5));
        NetMenuInfoText modes;
        modes.SetKind(kNetInfoRankMatchSearchMode);
        EXPECT_STREQ(modes.GetLine(3, 0), "/");
        if (language != 1) continue;
        // The rank-match panel's row 0 is its start row, whatever value the
        // cursor's row holds; each of its eight rows has a help of its own;
        // the room creation's round time (row 9) has one help for all.
        NetMenuInfoText create, rank;
        create.SetKind(kNetInfoPlayerMatchCreate);
        rank.SetKind(kNetInfoRankMatchSetting);
        for (int32_t row = 0; row < 8; ++row) EXPECT_TRUE(rank.HasText(row)) << "rank-match row " << row;
        EXPECT_STREQ(rank.GetLine(0, 0), "Search for an opponent with these settings.");
        EXPECT_STREQ(rank.GetLine(0, 1), "Search for an opponent with these settings.");
        EXPECT_STREQ(rank.GetLine(2, 1), "How long a round lasts.");
        EXPECT_TRUE(create.HasText(9));
        EXPECT_STREQ(create.GetLine(9, 2), "How long a round lasts.");
        EXPECT_STREQ(create.GetLine(0, 1), "Create the room with these settings.") << "a row with a help of its own";
    }
}

}  // namespace

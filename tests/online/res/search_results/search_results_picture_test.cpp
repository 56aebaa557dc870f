// The player-match search results as a player sees them, in real pixels over
// the staged sample game's online background with the shipped tables,
// sheets, cursor frames and fighters' faces: six found rooms, the second
// highlighted with nine members' faces and the info window beside the list
// on its rules, one full room greyed, the caption and the scroll bar over
// eight rooms, in English (search-results.png) and in Japanese
// (search-results-jp.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "online/res/search_results/search_result_visual.h"
#include "support/found_rooms_pictures.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/staged_screens.h"

namespace {

class SearchResultsPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        savedLanguage = g_DisplaySettings.Language;
        FoundRoomsPictures_Start();
    }
    void UseLanguage(int32_t language) { ASSERT_TRUE(FoundRoomsPictures_UseLanguage(language)); }
    void TearDown() override {
        FoundRoomsPictures_Stop(savedLanguage);
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    int32_t Lit(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        return PictureTest_Lit(picture, x0, y0, x1, y1);
    }
    // Pixels that stand out of the blue-grey row plates: warm (skin, red
    // cloth) or near white (lettering, white hair).
    int32_t Marked(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t c = picture.argb[size_t(y) * 1280 + size_t(x)];
                const int32_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
                n += r > b + 30 || std::min({r, g, b}) > 170;
            }
        return n;
    }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    ImagePixels picture;
    int32_t savedLanguage = 1;

    void ShowSixRooms(const char* file);
};

TEST_F(SearchResultsPicture, SixRoomsWithTheirMembersAndTheHighlightedRoomsDetailsInBothLanguages) {
    for (const auto& [language, file] : {std::pair{1, "search-results.png"}, std::pair{0, "search-results-jp.png"}}) {
        SCOPED_TRACE(file);
        UseLanguage(language);
        ShowSixRooms(file);
    }
}

void SearchResultsPicture::ShowSixRooms(const char* file) {
    std::vector<NetRoomSearchRow> rooms;
    for (int32_t n = 0; n < kFoundRooms; ++n) rooms.push_back(FoundRoom(n));
    constexpr int32_t kCursor = kFoundRoomBusy;
    NetRoomInfoRecord highlighted;
    NetRoomSearchRow_FillInfo(rooms[kCursor], highlighted);
    ASSERT_EQ(NetRoomInfo_ListedLines(highlighted), 7) << "six rules changed and the note";

    NetRoomSearchResultVisual visual;
    visual.Open(0);
    visual.StartIntro();
    for (int32_t frame = 0; frame < 40; ++frame) visual.Update(highlighted);
    ASSERT_EQ(visual.state, kNetSearchResultShown);
    ASSERT_EQ(visual.info.state, kNetRoomInfoOpen);
    ASSERT_EQ(visual.RowSlide(), 0);
    ASSERT_EQ(visual.caption.state, kNetCaptionShown);

    Shoot([&] {
        NetNetworkBg_Draw(NetBgView_Instance());
        visual.DrawCaption();
        for (int32_t slot = 0; slot < kNetSearchResultRows; ++slot)
            visual.DrawRoomRow(slot, slot, &rooms[size_t(slot)], slot == kCursor);
        visual.DrawRoomInfo(highlighted);
        visual.DrawScrollBar(0, kFoundRooms);
    });
    picture = Picture();
    KeptScreenshots_Keep(shots, file);

    for (int32_t slot = 0; slot < kNetSearchResultRows; ++slot) {
        const int32_t top = 100 * slot;
        EXPECT_GT(Marked(382, top + 102, 414, top + 134), 25) << "the owner's face on row " << slot;
        EXPECT_GT(Marked(440, top + 114, 600, top + 138), 60) << "the room's name on row " << slot;
        EXPECT_GT(Marked(780, top + 110, 860, top + 138), 60) << "members and capacity on row " << slot;
    }
    // Nine faces along the second row; the first row's single member leaves
    // the rest of its line dark.
    for (int32_t member = 0; member < 9; ++member) {
        const int32_t x = 610 + 27 * member;
        EXPECT_GT(Marked(x, 100 + 142, x + 27, 100 + 174), 25) << "member " << member;
    }
    EXPECT_LT(Marked(640, 142, 860, 174), 20) << "no faces past the first row's member";
    EXPECT_GT(Lit(900, 120, 1270, 640), 3000) << "the info window";
    EXPECT_GT(Lit(928, 240, 1100, 600), 400) << "the highlighted room's rules";
    EXPECT_GT(Lit(870, 110, 874, 654), 200) << "the scroll bar";
    EXPECT_GT(Lit(900, 690, 1280, 720), 500) << "the caption";
}

}  // namespace

// The player-match search results as a player sees them, in real pixels over
// the staged sample game's online background with the shipped tables,
// sheets, cursor frames and fighters' faces: six found rooms, the second
// highlighted with nine members' faces and the info window beside the list
// on its rules, one full room greyed, the caption and the scroll bar over
// eight rooms, in English (search-results.png) and in Japanese
// (search-results-jp.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "online/res/dot_face.h"
#include "online/res/resource_record.h"
#include "online/res/room_list_setting.h"
#include "online/res/search_results/search_result_visual.h"
#include "online/ui/net_font.h"
#include "online/ui/net_network_bg.h"
#include "online/ui/net_player_text.h"
#include "scene/online_sheets.h"
#include "shell/settings_file.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/sample_fighters.h"
#include "support/staged_screens.h"

namespace {

constexpr int32_t kRooms = 8;
const char* const kRoomNames[kRooms] = {"Dusk Court", "Lantern Hall", "%RED%<kg_return>", "Night Owls",
                                        "Harbour",    "Full House",   "Iron Gate",        "Seventh"};
const char* const kOwners[kRooms] = {"Aster", "Briar", "Caden", "Dalia", "Emrys", "Fenna", "Garrow", "Hollis"};

DxTexHandle RecordSheet(int32_t sheet) {
    switch (sheet) {
    case kOnlineSheetPlatformIcons: return g_NetMenuRes.texIconSheet[1];
    case kOnlineSheetPointsFont: return g_NetMenuRes.texSystemFont;
    default: return nullptr;
    }
}

std::string PersonaOf(uint64_t id) { return id >= 1 && id <= kRooms ? kOwners[id - 1] : ""; }

// Room n: its owner n + 1, n + 1 members (nine in room 1; room 5 full), a
// few of its rules changed.
NetRoomSearchRow Room(int32_t n) {
    NetRoomSetting setting;
    std::snprintf(setting.name, sizeof setting.name, "%s", kRoomNames[n]);
    setting.owner = NpAccountIdRecord_FromId(uint64_t(n + 1), uint32_t(n % 3));
    const int32_t members = n == 1 ? 9 : n == 5 ? 4 : n % 3 + 1;
    setting.memberLimit = n == 5 ? 4 : 9;
    for (int32_t slot = 0; slot < members; ++slot) {
        setting.slotIds[size_t(slot)] = int16_t((n + slot) % 2);
        setting.slots[size_t(slot)].set = 1;
        setting.slots[size_t(slot)].kind = slot % 3;
    }
    setting.rule0 = n == 1 ? 2 : 0;
    setting.rule2 = n == 1 ? 1 : 0;
    setting.rule7 = n == 1 ? 3 : 0;
    setting.rule10 = n == 1 ? 7 : 4;
    setting.rule14 = n == 1 ? 1 : 2;
    setting.rule13 = n == 1 ? 0 : 2;
    setting.roomId = 1767225600 + uint64_t(n) * 3600;
    NetRoomSearchRow row;
    NetRoomSearchRow_FromSetting(row, n, setting);
    row.status = {1, 0, n % 5 + 1, false};
    row.pingMs = 40 + 12 * n;
    return row;
}

class SearchResultsPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        SampleFighters_UseTable();
        savedLanguage = g_DisplaySettings.Language;
        OnlineSheets_SetGetter(RecordSheet);
        NetMenu_SetPersonaLookup(PersonaOf);
    }
    // The language's folder, fonts, online tables and pictures, as the
    // online menus have them after a language change.
    void UseLanguage(int32_t language) {
        g_DisplaySettings.Language = language;
        LangPath_SelectLanguage(language);
        BMFont_LoadLanguageSet(language);
        NetFont_ResetState();
        NetNetworkBg_Release();
        NetDotFace_ReleaseAll(g_NetMenuRes);
        g_NetMenuRes.Release(kNetReleaseAll);
        g_NetMenuRes.loadSteps = {kNetStepNetworkIcon,    kNetStepIconSheet0,  kNetStepIconSheet0 + 1,
                                  kNetStepIconSheet0 + 2, kNetStepIconSheet0 + 3, kNetStepFpsLevel,
                                  kNetStepSystemFont,     kNetStepMenuPattern, kNetStepCursorPattern,
                                  kNetStepCsvTables};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        ASSERT_TRUE(g_NetRoomListSettings.Load());
        NetDotFace_LoadAll(g_NetMenuRes);
        ASSERT_TRUE(NetNetworkBg_Build(&g_NetMenuRes.patMenu.data));
    }
    void TearDown() override {
        g_DisplaySettings.Language = savedLanguage;
        LangPath_SelectLanguage(savedLanguage);
        NetMenu_SetPersonaLookup(nullptr);
        OnlineSheets_SetGetter(nullptr);
        NetNetworkBg_Release();
        NetDotFace_ReleaseAll(g_NetMenuRes);
        g_NetRoomListSettings.Clear();
        g_NetMenuRes.Release(kNetReleaseAll);
        NetFont_ResetState();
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
    for (int32_t n = 0; n < kRooms; ++n) rooms.push_back(Room(n));
    constexpr int32_t kCursor = 1;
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
        visual.DrawScrollBar(0, kRooms);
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

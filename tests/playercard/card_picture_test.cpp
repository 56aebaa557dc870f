// The player card as a player sees it: one card in each of layouts 0, 1, 3,
// 6, 7 and 13-17, drawn from the sample game's tables, pictures and fonts
// into a headless frame and saved as screenshots. Each card shows its
// pictures where its layout has them and its texts inside the card.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/screenshot.h"
#include "online/ui/net_font.h"
#include "online/ui/net_player_text.h"
#include "playercard/card/board_tables.h"
#include "playercard/card/info_rows.h"
#include "playercard/card/player_board.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "support/gl_picture.h"

namespace {

constexpr int32_t kEnglish = 1;

std::string Persona(uint64_t account) {
    switch (account) {
    case 1: return "Kestrel";
    case 2: return "<kg_return>%OK%";
    default: return "Marlow";
    }
}

int32_t Channel(uint32_t argb, int shift) { return int32_t(argb >> shift & 0xFF); }

class CardPictureTest : public GlPictureTest<kScreenWidth, kScreenHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        std::filesystem::remove_all(kShots);
        Os_SetUserFolder(kShots);
        LangPath_StartUp();
        LangPath_SelectLanguage(kEnglish);
        BMFont_LoadLanguageSet(0);
        BMFont_LoadLanguageSet(kEnglish);
        ASSERT_EQ(SysString_Load(), 1);
        ASSERT_GE(SysWinSkin_Load(), 1);
        DrawList_InitDefault();
        NetFont_ResetState();
        NetMenu_SetPersonaLookup(Persona);
        ASSERT_EQ(PlayerBoardTables_LoadAll(), 3) << "the sample's three plate bases";
        ASSERT_EQ(PlayerInfoItems_Load(), kPlayerInfoKinds);
    }
    void TearDown() override {
        PlayerBoardTables_ReleaseAll();
        PlayerInfoItems_Release();
        NetMenu_SetPersonaLookup(nullptr);
        NetFont_ResetState();
        DrawList_FreeDefault();
        SysWinSkin_Release();
        BMFont_ReleaseAll();
        GlPictureTest::TearDown();
    }

    // A card of the layout at x, y with parts of one colouring and the rows
    // a player may choose.
    static void Fill(CPlayerBoard& card, int32_t layout, int32_t x, int32_t y, int32_t look, uint64_t account) {
        card.layoutKind = layout;
        card.posX = x;
        card.posY = y;
        card.partId = {look, look, look, look};
        std::snprintf(card.nameText, sizeof card.nameText, "Kestrel");
        std::snprintf(card.titleText, sizeof card.titleText, "Wanderer of the Dawn");
        // The guild shows on the preview card of the player-info menu.
        std::snprintf(card.guildText, sizeof card.guildText, "%s", layout == 1 ? "Night Court" : "");
        card.matches = 120;
        card.wins = 78;
        card.score = 1250000;
        card.accountId = account;
        card.relation = account == 1 ? 1 : 2;
        // Layout 17 shows the record and score lines where the rows would
        // stand: its owners give it no rows.
        card.rowKind = layout == 17 ? std::array<uint8_t, 3>{0, 0, 0} : std::array<uint8_t, 3>{2, 9, 10};
        card.rowValues[0] = {120, 78, 0};
        card.rowValues[1] = {3723, 0, 0};
        ASSERT_TRUE(card.IsReady(true));
    }

    static inline const std::string kShots = TALVORIN_SCREENSHOT_DIR;
};

TEST_F(CardPictureTest, EveryLayoutOfTheListsAndMenusOnTheScreen) {
    CPlayerBoard cards[10];
    Shoot([&] {
        Fill(cards[0], 0, 64, 24, 0, 1);
        Fill(cards[1], 1, 704, 24, 1, 1);
        Fill(cards[2], 7, 64, 224, 2, 1);
        Fill(cards[3], 13, 704, 224, 0, 2);
        Fill(cards[4], 3, 320, 460, 1, 1);
        Fill(cards[5], 6, 704, 480, 2, 1);
        for (int32_t i = 0; i < 6; ++i) cards[i].Draw();
    });
    // The pictures where the cards are, black between them; the gold frame
    // of look 0 and the silver of look 1.
    EXPECT_GT(Channel(Pixel(64 + 256, 24 + 88), 16) + Channel(Pixel(64 + 256, 24 + 88), 0), 60);
    EXPECT_EQ(Pixel(640, 210) & 0xFFFFFFu, 0u);
    EXPECT_GT(Channel(Pixel(64 + 256, 24 + 5), 16), Channel(Pixel(64 + 256, 24 + 5), 0)) << "gold: more red than blue";
    Shoot([&] {
        for (int32_t i = 0; i < 4; ++i) Fill(cards[6 + i], 14 + i, (i % 2) * 640 + 64, (i / 2) * 220 + 40, i % 3, i + 1);
        Fill(cards[0], 13, 64, 480, 1, 3);
        cards[0].Draw();
        for (int32_t i = 6; i < 10; ++i) cards[i].Draw();
    });
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(kShots) / "ScreenShot" / "00000000.png"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(kShots) / "ScreenShot" / "00000001.png"));
}

}  // namespace

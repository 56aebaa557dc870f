// The captions' looks and the player entry's header values on the recording
// device with the fixed test font: each look's colour and size reach the
// glyphs and go back to white, 100 % and font 0 after; a text that is not
// loaded draws nothing and measures 0; an absent player draws no id; a date
// without a record draws its replacement.
#include "../ui/net_text_fixture.h"

#include "online/rows/caption_texts.h"
#include "online/ui/net_number_text.h"
#include "online/ui/net_player_text.h"

namespace {

using CaptionTexts = NetTextTest;

TEST_F(CaptionTexts, EveryLookShowsAndIsPutBack) {
    struct Case {
        int32_t look;
        uint32_t colour;
        bool smaller;
    };
    const Case cases[] = {
        {kNetLookNone, kWhite, false},          {kNetLookSmallYellow, kNetTextYellow, true},
        {kNetLookDefaultYellow, kNetTextYellow, false}, {kNetLookDefault, kWhite, false},
        {kNetLookGrey, kNetCaptionGrey, false}, {kNetLookOrange, kNetCaptionOrange, false},
    };
    const int32_t plain = NetCaption_Measure(kNetLookNone, "Rank");
    for (const Case& c : cases) {
        Forget();
        const int32_t width = NetCaption_DrawCentred(c.look, 200, 40, "Rank", 1);
        EXPECT_EQ(QueuedText(), "Rank") << c.look;
        EXPECT_EQ(Queued().front().colour, c.colour) << c.look;
        EXPECT_EQ(Queued().front().x, 200 - width / 2) << c.look;
        EXPECT_EQ(width < plain, c.smaller) << c.look;
        EXPECT_EQ(g_NetFontState.textColour, kWhite) << c.look;
        EXPECT_EQ(g_NetFontState.textScaleX, 100) << c.look;
        EXPECT_EQ(g_NetFontState.textFont, 0) << c.look;
    }
    Forget();
    EXPECT_EQ(NetCaption_DrawLeft(kNetLookDefaultFont3, 10, 10, nullptr, 1), 0);
    EXPECT_EQ(NetCaption_Measure(kNetLookHeight18, nullptr), 0);
    EXPECT_EQ(QueuedText(), "");
    NetCaption_DrawLeft(kNetLookDefaultFont3, 10, 10, "A", 1);
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued().front().slot, 3);
}

TEST_F(CaptionTexts, HeaderValuesOfAPlayerEntry) {
    NetMenu_SetPersonaLookup([](uint64_t) -> std::string { return "Quill"; });
    NetPlayerRef player;
    player.idRef.accountId = 9;
    player.idRef.present = true;
    NetHeaderCell_DrawPlatformAndId(100, player);
    EXPECT_EQ(QueuedText(), "") << "not present";
    player.present = true;
    NetHeaderCell_DrawPlatformAndId(100, player);
    EXPECT_EQ(QueuedText(), "Quill");
    EXPECT_EQ(Queued().front().x, 134);
    NetMenu_SetPersonaLookup(nullptr);

    Forget();
    NetTimeRecord date;
    date.year = 2026;
    date.month = 12;
    date.day = 19;
    date.hour = 8;
    date.minute = 5;
    date.second = 9;
    NetHeaderCell_DrawDate(40, &date, "--");
    EXPECT_EQ(QueuedText(), "2026/12/1908:05:09") << "a space queues no glyph";
    EXPECT_EQ(Queued().front().colour, 0xFF64FFFFu);
    EXPECT_EQ(Queued().front().slot, 4) << "the list number font";
    EXPECT_EQ(g_NetFontState.textColour, kWhite);
    EXPECT_EQ(g_NetFontState.textFont, 0);
    Forget();
    NetHeaderCell_DrawDate(40, nullptr, "--");
    EXPECT_EQ(QueuedText(), "--");
    EXPECT_EQ(Queued().front().colour, kWhite);
}

}  // namespace

// Players' names and account ids: drawn character for character whatever
// they hold, coloured by the player's flags, the account id in place of an
// empty name, and the literal switches as measuring and drawing leave them.
#include "net_text_fixture.h"

#include <cstring>
#include <map>

#include "gfx/image_file.h"
#include "online/ui/net_player_text.h"
#include "scene/online_sheets.h"
#include "services/peer_requests.h"
#include "support/queued_pieces.h"

namespace {
constexpr int32_t kNameX = 100, kNameY = 200, kNameLayer = 181;
// Nineteen characters: a replace word of 11, a colour tag of 5 and "Bob". Drawn as typed it is 19
// x 10 = 190 pixels wide; expanded, it shrinks to "QBob".
constexpr const char* kTrickyName = "<kg_return>%RED%Bob";

// An account outside the map, such as 99, gets an empty string, which the formatting test relies
// on. In account 9's name the two escaped bytes are the UTF-8 form of one letter.
std::string FakePersona(uint64_t account) {
    static const std::map<uint64_t, std::string> kNames = {
        {7, "Ann"}, {8, kTrickyName}, {9, "Zo\xC3\xAB Long Name That Goes On"}};
    const auto it = kNames.find(account);
    return it == kNames.end() ? std::string() : it->second;
}

// A replace word for "<kg_return>" and a font list that would expand it, so
// a text that is not literal would show something else.
class NetPlayerTextTest : public NetTextTest {
protected:
    // The base SetUp has to come first, since it puts the temporary folder in use; both word files
    // must be written before ReplaceWords_LoadAll reads them.
    void SetUp() override {
        NetTextTest::SetUp();
        folder.Write(kKeyGuideReplaceWordFile, {'k', 'g', '_', 'r', 'e', 't', 'u', 'r', 'n', ',', 'Q', '\n'});
        folder.Write(kGlobalReplaceWordFile, {'x', ',', 'y', '\n'});
        ASSERT_TRUE(ReplaceWords_LoadAll());
        BMFont_SetReplaceWordList(&KeyGuideReplaceWords);
        NetMenu_SetPersonaLookup(FakePersona);
    }
    // The lookup and the font's word list are global and would carry over into the next test. The
    // list pointer is dropped before ReplaceWords_ClearAll empties what it points to.
    void TearDown() override {
        NetMenu_SetPersonaLookup(nullptr);
        NetMenu_SetPlayerIdFont(kNetIdFontByCodePage);
        BMFont_SetReplaceWordList(nullptr);
        ReplaceWords_ClearAll();
        NetTextTest::TearDown();
    }
    // An empty name with the default account 7 falls back on "Ann". strncpy stops one byte short
    // of the buffer, so the terminator of a name that fills it has to come from the struct's own
    // initial state.
    static NetPlayerNameRef Player(const char* name, uint64_t account = 7) {
        NetPlayerNameRef player;
        player.idRef.present = true;
        player.idRef.accountId = account;
        std::strncpy(player.name, name, sizeof player.name - 1);
        return player;
    }
    // A drawer that turns literal text on must put all three switches back, or the next text would
    // be shown with its tags and words unexpanded.
    void ExpectLiteralSwitchesOff() {
        const NetLiteralSwitches now = NetFont_LiteralSwitches();
        EXPECT_FALSE(now.tagsOff);
        EXPECT_EQ(now.buttonTagsOff, 0);
        EXPECT_EQ(now.wordReplacementOff, 0);
    }
};

TEST_F(NetPlayerTextTest, TagsAndWordsInNamesAreDrawnAsTyped) {
    {
        SCOPED_TRACE("the name drawer");
        NetMenu_DrawPlayerName(kNameX, kNameY, 0, Player(kTrickyName), kNameLayer);
        EXPECT_EQ(QueuedText(), kTrickyName);
        ExpectLiteralSwitchesOff();
    }
    for (bool systemMode : {false, true}) {
        SCOPED_TRACE(systemMode ? "tagged drawer, system text" : "tagged drawer, bitmap");
        Forget();
        NetFont_SetSystemTextMode(systemMode);
        NetFont_SetLiteralMode(true);
        EXPECT_EQ(NetFont_DrawTaggedText(kNameX, kNameY, kTrickyName, kNameLayer), 10 * int32_t(std::strlen(kTrickyName)));
        NetFont_SetLiteralMode(false);
        EXPECT_EQ(QueuedText(), kTrickyName);
    }
    {
        SCOPED_TRACE("without literal mode the same text is not shown as typed");
        Forget();
        // The counterproof: the word becomes "Q", the tag leaves no glyph, and "QBob" remains. If
        // the word list were not in force, the literal checks above would prove nothing about
        // replacement.
        NetFont_SetSystemTextMode(true);
        NetFont_DrawTaggedText(kNameX, kNameY, kTrickyName, kNameLayer);
        EXPECT_EQ(QueuedText(), "QBob");
    }
    {
        SCOPED_TRACE("a display name from the store");
        Forget();
        NetPlayerIdRef id;
        id.present = true;
        id.accountId = 8;
        EXPECT_EQ(NetMenu_DrawPlayerIdText(kNameX, kNameY, id, 0xFFFFFFFFu, kNameLayer), 10 * int32_t(std::strlen(kTrickyName)));
        EXPECT_EQ(QueuedText(), kTrickyName);
        ExpectLiteralSwitchesOff();
    }
}

TEST_F(NetPlayerTextTest, ColoursFollowThePlayersFlags) {
    struct Case {
        const char* name;
        bool yellow, red, dim;
        uint32_t nameColour;
        uint32_t idColour;  // of 0x80FFFFFF
    };
    // Dimming halves each colour channel and leaves alpha alone: 0xE8 is 232, half is 116 or 0x74,
    // and 0xFF gives 0x7F. The id takes its alpha from the colour passed in, hence 0x80 in the
    // last column.
    const Case cases[] = {
        {"plain", false, false, false, 0xFFFFFFFFu, 0x80FFFFFFu},
        {"red", false, true, false, 0xFFFF4040u, 0x80FF4040u},
        {"yellow wins over red", true, true, false, 0xFFFFE800u, 0x80FFE800u},
        {"dim yellow", true, false, true, 0xFF7F7400u, 0x807F7400u},
        {"dim white", false, false, true, 0xFF7F7F7Fu, 0x807F7F7Fu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetPlayerNameRef player = Player("Bo");
        player.idRef.yellow = c.yellow;
        player.idRef.red = c.red;
        player.idRef.dim = c.dim;
        Forget();
        NetMenu_DrawPlayerName(kNameX, kNameY, 0, player, kNameLayer);
        ASSERT_EQ(Queued().size(), 2u);
        EXPECT_EQ(Queued()[0].colour, c.nameColour);
        EXPECT_EQ(NetMenu_PlayerIdColour(player.idRef, 0x80FFFFFFu), c.idColour);
        EXPECT_EQ(g_NetFontState.textColour, kWhite) << "the colour is put back";
    }
}

TEST_F(NetPlayerTextTest, AnEmptyNameShowsTheAccountIdInTheSameSize) {
    struct Case {
        int32_t mode;
        int32_t slot;   // font slot 0 is Japanese: large names in slot 2, ids in 4
        int32_t width;  // of one glyph
        int32_t step;   // pen step
    };
    // Mode 1 triples the 8-pixel glyph to 24, yet the step is 28 and not 30: the fixture stores an
    // advance of 9, and the numbers fit 9 x 3 + 1, as 9 + 1 gives the 10 of mode 0.
    const Case cases[] = {{0, 4, 8, 10}, {1, 2, 24, 28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Forget();
        NetMenu_DrawPlayerName(kNameX, kNameY, c.mode, Player(""), kNameLayer);
        EXPECT_EQ(QueuedText(), "Ann");
        const std::vector<QueuedGlyph> glyphs = Queued();
        ASSERT_EQ(glyphs.size(), 3u);
        EXPECT_EQ(glyphs[0].slot, c.slot);
        EXPECT_EQ(glyphs[0].width, c.width);
        EXPECT_EQ(glyphs[1].x - glyphs[0].x, c.step);
        EXPECT_EQ(g_NetFontState.textScaleY, 100);
        EXPECT_EQ(g_NetFontState.textFont, 0);
        EXPECT_TRUE(g_NetFontState.textSystemMode);
        ExpectLiteralSwitchesOff();
    }
    Forget();
    // The name is not empty here, so the empty list comes from the mode. nextFree counts the
    // queued commands.
    NetMenu_DrawPlayerName(kNameX, kNameY, 5, Player("Bo"), kNameLayer);
    EXPECT_EQ(texts.nextFree, 0) << "an unknown mode draws nothing";
    NetPlayerNameRef absent = Player("");
    absent.idRef.present = false;
    NetMenu_DrawPlayerName(kNameX, kNameY, 0, absent, kNameLayer);
    EXPECT_EQ(texts.nextFree, 0);
}

TEST_F(NetPlayerTextTest, MeasuringKeepsTheSwitchesAndNamesAreConvertedOnce) {
    // Starting with the switches on as well as off tells restoring from merely turning off: a
    // measurement that ended by clearing them would pass the first round and fail the second.
    for (bool before : {false, true}) {
        SCOPED_TRACE(before);
        NetFont_SetLiteralMode(before);
        const uint64_t account = 8;
        EXPECT_EQ(NetMenu_MeasureAccountId(&account), 10 * int32_t(std::strlen(kTrickyName)));
        EXPECT_EQ(NetMenu_MeasureAccountIdCell(&account), 10 * int32_t(std::strlen(kTrickyName)) + 34);
        EXPECT_EQ(NetMenu_MeasureWidestName(), 160);
        const NetLiteralSwitches now = NetFont_LiteralSwitches();
        EXPECT_EQ(now.tagsOff, before);
        EXPECT_EQ(now.buttonTagsOff, before ? 1 : 0);
        EXPECT_EQ(now.wordReplacementOff, before ? 1 : 0);
    }
    NetFont_SetLiteralMode(false);

    // A null account leaves the buffer as it was, while an account without a name writes an empty
    // string over it.
    char buffer[kNetTextBuffer] = "untouched";
    NetMenu_FormatAccountId(buffer, nullptr);
    EXPECT_STREQ(buffer, "untouched");
    const uint64_t longName = 9;
    NetMenu_FormatAccountId(buffer, &longName);
    // The raw name has 26 characters, more than the 20 passed. The expected text is a single
    // conversion of it, so a further pass that altered the result would fail here.
    EXPECT_EQ(std::string(buffer), PersonaName_ToGameText(FakePersona(9), 20, false));
    const uint64_t unknown = 99;
    NetMenu_FormatAccountId(buffer, &unknown);
    EXPECT_STREQ(buffer, "");
}

// A player's platform mark stands 34 pixels before the id, 4 above its line,
// in the icon draw list, both in white with the alpha given.
TEST_F(NetPlayerTextTest, APlatformMarkGoesBeforeTheIdInTheIconList) {
    ImagePixels pixels;
    pixels.width = 256;
    pixels.height = 160;
    pixels.argb.assign(size_t(256 * 160), kWhite);
    // Static so that the getter's captureless lambda can name it. The handle is assigned apart
    // from the declaration because a static initialiser runs once, while the test may be repeated
    // after releasing the sheet.
    static DxTexHandle s_sheet;
    s_sheet = DxTex_CreateFromPixels(pixels);
    OnlineSheets_SetGetter([](int32_t sheet) { return sheet == kOnlineSheetPlatformIcons ? s_sheet : nullptr; });
    DxDrawList icons;
    DrawList_Init(&icons, 256, 64);
    g_NetFontState.iconDrawList = &icons;

    NetPlayerRef player;
    player.present = true;
    player.platformKind = 2;
    player.platformType = 1;
    player.idRef.present = true;
    player.idRef.accountId = 7;
    struct Case {
        const char* what;
        void (*draw)(const NetPlayerRef&);
        int32_t iconX, iconY;
        uint32_t colour;
    };
    // The mark sits 4 above the line: 200 - 4 = 196, or 200 - 16 - 4 = 180. The id cell is 34 + 30
    // = 64 wide, so ending at 500 it starts at 436, and centred on 500 it starts at 500 - 32 =
    // 468.
    const Case cases[] = {
        {"at (x, y)", [](const NetPlayerRef& p) { NetMenu_DrawPlatformIconAndId(100, 200, p, 0x80, kNameLayer); }, 100,
         196, 0x80FFFFFFu},
        {"16 higher", [](const NetPlayerRef& p) { NetMenu_DrawPlatformIconAndIdAbove(100, 200, p, 0x80, kNameLayer); },
         100, 180, 0x80FFFFFFu},
        // "Ann" is 30 wide: the cell is 64.
        {"its cell ending at x", [](const NetPlayerRef& p) { NetMenu_DrawAccountIdRight(500, 200, p, kNameLayer); }, 436,
         196, kWhite},
        {"its cell centred on x",
         [](const NetPlayerRef& p) { NetMenu_DrawAccountIdCentred(500, 200, p, 0xFF, kNameLayer); }, 468, 196, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Forget();
        DrawList_Reset(&icons);
        c.draw(player);
        const std::vector<QueuedPiece> marks = QueuedPiecesOn(kNameLayer, &icons);
        ASSERT_EQ(marks.size(), 1u);
        // Icon 9 in a 256-pixel sheet of 32-pixel cells, eight to a row, is row 1, column 1
        // counted from 0: source (32, 32).
        EXPECT_EQ(marks[0].Where(), (QueuedPiece::Place{c.iconX, c.iconY, 32, 32, 32, 32, 32, 32})) << "icon 9";
        EXPECT_EQ(marks[0].colour, c.colour);
        EXPECT_EQ(QueuedText(), "Ann");
        const std::vector<QueuedGlyph> glyphs = Queued();
        EXPECT_EQ(glyphs.front().x, c.iconX + 34);
        EXPECT_EQ(glyphs.front().colour, c.colour);
        EXPECT_EQ(g_NetFontState.textFont, 0);
        ExpectLiteralSwitchesOff();
    }
    // An absent player, or a mark the pair does not name: no mark.
    Forget();
    DrawList_Reset(&icons);
    NetPlayerRef absent = player;
    absent.present = false;
    NetMenu_DrawPlatformIconAndId(100, 200, absent, 0xFF, kNameLayer);
    NetMenu_DrawAccountIdRight(500, 200, absent, kNameLayer);
    EXPECT_EQ(icons.nextFree, 0);
    NetPlayerRef unknown = player;
    unknown.platformType = -1;
    NetMenu_DrawPlatformIconAndId(100, 200, unknown, 0xFF, kNameLayer);
    // A single "Ann" also shows that neither call for the absent player queued any text.
    EXPECT_EQ(QueuedText(), "Ann");
    EXPECT_EQ(icons.nextFree, 0) << "the id alone";

    // The global pointer and the getter are cleared before the list and the sheet they refer to
    // are released.
    g_NetFontState.iconDrawList = nullptr;
    icons.Release();
    OnlineSheets_SetGetter(nullptr);
    DxTex_Release(s_sheet);
}

}  // namespace

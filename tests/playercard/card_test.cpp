// The player card on a recording draw list with a fixed 10-pixel font: its
// part tables, the card object's pictures, each layout's queue, the names
// players typed drawn as typed, and the info rows with their checked
// formats.
#include "online/ui/net_text_fixture.h"

#include <map>
#include <string>
#include <vector>

#include "online/ui/net_player_text.h"
#include "playercard/card/board_tables.h"
#include "playercard/card/info_rows.h"
#include "playercard/card/player_board.h"
#include "playercard/record/player_result.h"

namespace {

// Holds a tag, a word from the replace list and percent signs, each of which could change if the
// name were drawn as ordinary text.
constexpr const char* kTrickyName = "<kg_return>%OK%";

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Persona(uint64_t account) { return account == 5 ? kTrickyName : std::string(); }

// The icons and digit numbers other parts of the game will draw, recorded.
std::vector<int32_t> g_icons;
std::vector<std::string> g_digits;
// Words by number, with null outside 0 to 3. The info row test finds RP before rank points, and W,
// L and D for the marks 1, 2 and 3.
const char* OnlineText(int32_t which) {
    static const char* const kTexts[] = {"RP", "W", "L", "D"};
    return which >= 0 && which < 4 ? kTexts[which] : nullptr;
}

// Cards draw into the base fixture's list, so a test reads queued glyphs and pictures instead of
// pixels. The draw list, services, name lookup and replace words are global settings, some of them
// pointing into this fixture, so TearDown unsets them before the base class goes.
class PlayerCardTest : public NetTextTest {
protected:
    void SetUp() override {
        NetTextTest::SetUp();
        PlayerBoard_SetDrawList(&texts);
        PlayerBoardServices services;
        services.drawPlatformIcon = [](DxDrawList*, int32_t, int32_t, int32_t group, int32_t variant, uint32_t,
                                       int32_t) { g_icons.push_back(group * 4 + variant); };
        services.drawDigitNumber = [](int32_t, int32_t, int32_t value, uint32_t, int32_t, bool badge, bool digits) {
            g_digits.push_back(std::to_string(value) + (badge ? " badge" : "") + (digits ? " digits" : ""));
        };
        services.onlineText = OnlineText;
        PlayerBoard_SetServices(services);
        NetMenu_SetPersonaLookup(Persona);
        // A replace word that would turn "<kg_return>" into "Q", so a name
        // that is not drawn literally shows it.
        folder.Write(kKeyGuideReplaceWordFile, Bytes("kg_return,Q\n"));
        folder.Write(kGlobalReplaceWordFile, Bytes("x,y\n"));
        ASSERT_TRUE(ReplaceWords_LoadAll());
        BMFont_SetReplaceWordList(&KeyGuideReplaceWords);
        g_icons.clear();
        g_digits.clear();
    }
    void TearDown() override {
        PlayerBoardTables_ReleaseAll();
        PlayerInfoItems_Release();
        PlayerBoard_SetServices({});
        PlayerBoard_SetDrawList(nullptr);
        NetMenu_SetPersonaLookup(nullptr);
        BMFont_SetReplaceWordList(nullptr);
        ReplaceWords_ClearAll();
        NetTextTest::TearDown();
    }
    void WriteTable(int32_t kind, const std::string& text) { folder.Write(PlayerBoardTable_Path(kind), Bytes(text)); }
    void WritePicture(const char* prefix, int32_t id) {
        char path[64];
        std::snprintf(path, sizeof path, "grpdat/Customize/plate/%s_%04d.png", prefix, id);
        folder.WritePng(path, 8, 8);
    }
    // A row's position is its kind: None is 0, Title is 10. The format of Wins is %n, through
    // which printf would write to memory, so it must be refused; kind 4 then has no value text.
    void WriteInfoItems() {
        folder.Write(kPlayerInfoItemsPath,
                     Bytes("name,group,label,format\r\nNone,0,,\r\nRank,0,Rank,\r\nRecord,0,Record,%d %d %f\r\n"
                           "Matches,0,Matches,%d\r\nWins,0,Wins,%n\r\nRate,0,Rate,%.1f%%\r\nLast,0,Last,%s\r\n"
                           "Score,0,Score,%d\r\nPair,0,Pair,%d/%d\r\nTime,0,Time,%s\r\nTitle,0,Title,[%s]\r\n"));
        ASSERT_EQ(PlayerInfoItems_Load(), kPlayerInfoKinds);
    }
    // The characters the fonts queued, pictures left out.
    std::string GlyphText() const {
        std::string text;
        for (const QueuedGlyph& glyph : Queued())
            if (glyph.slot >= 0) text += glyph.c;
        return text;
    }
    // The pictures the card queued, by texture.
    int32_t QueuedPictures(const CPlayerBoard& card) const {
        // Entries below nextFree are the ones queued. Empty part handles are skipped, as a null
        // texture could match a quad without one.
        int32_t count = 0;
        for (int32_t i = 0; i < texts.nextFree; ++i)
            for (DxTexHandle picture : card.partTexture)
                if (picture && texts.pool[size_t(i)]->quad.state.texture == DxTex_GetTexture(picture)) ++count;
        return count;
    }
};

TEST_F(PlayerCardTest, TablesSortTheirIdsAndFindThemByBinarySearch) {
    WriteTable(kBoardTableBase, "id,name\r\n3,c\r\n1,a\r\n2,b\r\n");
    WritePicture("ba", 1);
    EXPECT_EQ(PlayerBoardTable_Load(kBoardTableBase), 3);
    const PlayerBoardTable& base = *PlayerBoardTable_Get(kBoardTableBase);
    EXPECT_EQ(base.rows[0].id, 1);
    EXPECT_EQ(base.rows[1].id, 2);
    EXPECT_EQ(base.rows[2].id, 3);
    // Rows past the count hold the empty id and not a leftover 0, which is a real id.
    EXPECT_EQ(base.rows[3].id, kBoardEmptyId);
    EXPECT_EQ(PlayerBoardTable_FindTexture(base, 4), nullptr);
    EXPECT_EQ(PlayerBoardTable_FindIndex(base, 2), 1);
    EXPECT_NE(PlayerBoardTable_FindTexture(base, 1), nullptr);
    EXPECT_EQ(PlayerBoardTable_FindTexture(base, 2), nullptr) << "a row whose picture is missing still counts";

    // This file has no header to skip, unlike the base table's: its first line counts as a row,
    // and text reads as 0. Sorting then puts it before 5 and 7.
    WriteTable(kBoardTablePlate, "plate\r\n7\r\n5\r\n");
    EXPECT_EQ(PlayerBoardTable_Load(kBoardTablePlate), 3);
    EXPECT_EQ(PlayerBoardTable_Get(kBoardTablePlate)->rows[0].id, 0) << "the text header reads as id 0";

    std::string many = "id\r\n";
    // The ids run from 300 down, so the 256 rows that fit are 300 to 45. After sorting, 45 stands
    // first and 300 at index 255. The rows are cut off before they are sorted; the other way
    // round, 1 to 256 would remain.
    for (int32_t id = 300; id > 0; --id) many += std::to_string(id) + "\r\n";
    WriteTable(kBoardTableFrame, many);
    EXPECT_EQ(PlayerBoardTable_Load(kBoardTableFrame), kBoardTableRows) << "rows past the 256th are left";
    EXPECT_EQ(PlayerBoardTable_Get(kBoardTableFrame)->rows[0].id, 45);
    EXPECT_EQ(PlayerBoardTable_FindIndex(*PlayerBoardTable_Get(kBoardTableFrame), 300), kBoardTableRows - 1);
}

TEST_F(PlayerCardTest, TitlePlatesSkipMinusOneAndNeedTheirFirstFile) {
    // Seventeen commas put the value in column 17, counted from 0. The lines give the word plate,
    // -1, 12, an empty cell and 14.
    const std::string titles = "id" + std::string(17, ',') + "plate\r\n" + "0" + std::string(17, ',') + "-1\r\n" +
                               "1" + std::string(17, ',') + "12\r\n" + "2" + std::string(17, ',') + "\r\n" + "3" +
                               std::string(17, ',') + "14\r\n";
    folder.Write("System/str_jp/TitleList.csv", Bytes(titles));
    EXPECT_EQ(PlayerBoardTable_LoadTitlePlates(), 0) << "without PlatetData.csv the title list is not read";
    EXPECT_EQ(PlayerBoardTable_Get(kBoardTableTitlePlate)->count, 0);
    WriteTable(kBoardTableTitlePlate, "9\r\n4\r\n");
    // Column 17 of the title list: its header reads 0, -1 is skipped, the
    // empty cell ends the scan before 14.
    EXPECT_EQ(PlayerBoardTable_LoadTitlePlates(), 4);
    const PlayerBoardTable& plates = *PlayerBoardTable_Get(kBoardTableTitlePlate);
    EXPECT_EQ((std::vector<int32_t>{plates.rows[0].id, plates.rows[1].id, plates.rows[2].id, plates.rows[3].id}),
              (std::vector<int32_t>{0, 4, 9, 12}));
}

TEST_F(PlayerCardTest, ANewCardAndAClearedOne) {
    CPlayerBoard card;
    EXPECT_EQ(card.layoutKind, 0);
    EXPECT_EQ(card.partId, (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(card.iconVariant, -1);
    EXPECT_EQ(card.textColour, (std::array<uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_EQ(card.posX, 0);
    EXPECT_EQ(card.posY, 0);
    EXPECT_EQ(card.layer, 100);
    EXPECT_FALSE(card.IsLocalPlayer());

    // Gives values to fields of both sorts: PlayerBoardData_Clear keeps how and where the card is
    // drawn, along with extraValue and the guild, and clears the name, part ids and relation.
    card.layoutKind = 7;
    card.posX = 30;
    card.alpha = 90;
    card.extraValue = 4;
    std::snprintf(card.guildText, sizeof card.guildText, "Guild");
    std::snprintf(card.nameText, sizeof card.nameText, "Name");
    card.relation = 1;
    EXPECT_TRUE(card.IsLocalPlayer());
    card.partId[2] = 6;
    PlayerBoardData_Clear(card);
    EXPECT_EQ(card.layoutKind, 7);
    EXPECT_EQ(card.posX, 30);
    EXPECT_EQ(card.alpha, 90);
    EXPECT_EQ(card.extraValue, 4);
    EXPECT_STREQ(card.guildText, "Guild");
    EXPECT_STREQ(card.nameText, "");
    EXPECT_EQ(card.partId[2], 0);
    EXPECT_EQ(card.relation, 0);
}

TEST_F(PlayerCardTest, PicturesAreBorrowedFromTheTablesOrLoadedAndOwned) {
    {
        SCOPED_TRACE("empty tables");
        for (int32_t layout : {3, 5, 6, 18, -1}) {
            CPlayerBoard card;
            card.layoutKind = layout;
            EXPECT_TRUE(card.IsReady(true)) << layout;
        }
        CPlayerBoard card;
        EXPECT_FALSE(card.IsReady(true)) << "layout 0 without a frame table never gets ready on shared pictures";
    }
    WritePicture("fr", 0);
    WriteTable(kBoardTableFrame, "id\r\n0\r\n1\r\n");
    WritePicture("fr", 1);
    ASSERT_EQ(PlayerBoardTable_Load(kBoardTableFrame), 2);
    const PlayerBoardTable& frames = *PlayerBoardTable_Get(kBoardTableFrame);
    {
        SCOPED_TRACE("an id outside the table falls back to id 0's shared picture");
        CPlayerBoard card;
        // 77 is in neither the table nor the folder. The card's own id is rewritten to 0, so a
        // later call asks for what is shown.
        card.partId[kBoardTableFrame] = 77;
        EXPECT_TRUE(card.ResolveFrame(true));
        EXPECT_EQ(card.partId[kBoardTableFrame], 0);
        EXPECT_EQ(card.partTexture[kBoardTableFrame], PlayerBoardTable_FindTexture(frames, 0));
        EXPECT_EQ(card.partOwned[kBoardTableFrame], 0);
    }
    {
        SCOPED_TRACE("loaded by the card: the picture for the id, else id 0, owned");
        CPlayerBoard card;
        // With false the card still falls back to id 0, but loads its own copy: a handle other
        // than the table's, marked as owned so that ReleaseTextures drops it.
        card.partId[kBoardTableFrame] = 55;
        EXPECT_TRUE(card.ResolveFrame(false));
        EXPECT_EQ(card.partId[kBoardTableFrame], 0);
        EXPECT_NE(card.partTexture[kBoardTableFrame], nullptr);
        EXPECT_NE(card.partTexture[kBoardTableFrame], PlayerBoardTable_FindTexture(frames, 0));
        EXPECT_EQ(card.partOwned[kBoardTableFrame], 1);
        card.partId[kBoardTableFrame] = 1;
        card.ReleaseTextures(false);
        EXPECT_EQ(card.partId[kBoardTableFrame], 1) << "the ids stay without clearIds";
        EXPECT_EQ(card.partTexture[kBoardTableFrame], nullptr);
        // False does not pass over the table: id 1 has a row there, so its shared picture is
        // borrowed. Id 55 had none, which is why the card loaded a picture itself.
        EXPECT_TRUE(card.ResolveFrame(false));
        EXPECT_EQ(card.partTexture[kBoardTableFrame], PlayerBoardTable_FindTexture(frames, 1));
        card.ReleaseTextures(false);
        EXPECT_EQ(card.partTexture[kBoardTableFrame], PlayerBoardTable_FindTexture(frames, 1))
            << "a borrowed picture stays";
        card.ReleaseTextures(true);
        EXPECT_EQ(card.partId[kBoardTableFrame], 0);
    }
}

TEST_F(PlayerCardTest, LayoutsQueueWhatTheyShow) {
    // All four picture tables get id 0 and its file, so a layout that queues no picture does so by
    // choice and not for want of one.
    for (const char* prefix : {"fr", "pa", "ch", "ba"}) WritePicture(prefix, 0);
    for (int32_t kind = 0; kind < kBoardPictureKinds; ++kind) {
        WriteTable(kind, "id\r\n0\r\n");
        ASSERT_EQ(PlayerBoardTable_Load(kind), 1);
    }
    CPlayerBoard card;
    ASSERT_TRUE(card.IsReady(true));
    std::snprintf(card.nameText, sizeof card.nameText, "Nm");
    card.matches = -1;
    card.score = -1;
    for (int32_t layout : {2, 4, 5, 18}) {
        SCOPED_TRACE(layout);
        card.layoutKind = layout;
        Forget();
        card.Draw();
        EXPECT_EQ(texts.nextFree, 0) << "nothing, pictures or not";
    }
    {
        SCOPED_TRACE("layout 3: three centred lines, no pictures, no icon");
        card.layoutKind = 3;
        card.iconVariant = 0;
        card.matches = 2;
        card.wins = 1;
        card.score = 5;
        Forget();
        card.Draw();
        EXPECT_EQ(QueuedPictures(card), 0);
        EXPECT_TRUE(g_icons.empty());
        EXPECT_EQ(GlyphText().substr(0, 2), "Nm");
    }
    {
        SCOPED_TRACE("layout 0: the four pictures under the name");
        card.layoutKind = 0;
        Forget();
        card.Draw();
        EXPECT_EQ(QueuedPictures(card), 4);
        // Matches, wins and score are still set from layout 3, so the lone name shows that layout
        // 0 leaves those lines out.
        EXPECT_EQ(GlyphText(), "Nm");
    }
    {
        SCOPED_TRACE("the icon of group 2, variant 3 is cell 11; no icon for variant -1");
        card.layoutKind = 7;
        // The recorder turns these into 2 * 4 + 3 = 11. The second Draw would add another entry if
        // variant -1 were drawn.
        card.iconGroup = 2;
        card.iconVariant = 3;
        card.Draw();
        card.iconVariant = -1;
        card.Draw();
        EXPECT_EQ(g_icons, std::vector<int32_t>{11});
    }
}

TEST_F(PlayerCardTest, DisplayNamesAreDrawnAsTypedInEveryListLayout) {
    CPlayerBoard card;
    card.accountId = 5;
    card.matches = -1;
    card.score = -1;
    for (int32_t layout = 7; layout <= 17; ++layout) {
        SCOPED_TRACE(layout);
        card.layoutKind = layout;
        Forget();
        card.Draw();
        EXPECT_EQ(QueuedText(), kTrickyName);
        // The literal switches outlive the call. Draw has to put each one back after the name, or
        // tags and word replacement would stay off in later text.
        const NetLiteralSwitches after = NetFont_LiteralSwitches();
        EXPECT_FALSE(after.tagsOff);
        EXPECT_EQ(after.buttonTagsOff, 0);
        EXPECT_EQ(after.wordReplacementOff, 0);
    }
}

TEST_F(PlayerCardTest, NameColoursFollowRelationAndAlert) {
    CPlayerBoard card;
    card.accountId = 5;
    card.matches = card.score = -1;
    card.alpha = 0x80;
    // With relation and alert both set, the layouts show which one wins: 7 and 12 give one colour,
    // 13 and 17 the other. The alpha of 0x80 goes into the top byte of either.
    card.relation = 1;
    card.alertFlag = 1;
    struct Case {
        int32_t layout;
        uint32_t colour;
    };
    for (const Case& c : {Case{7, 0x80FFE800u}, Case{12, 0x80FFE800u}, Case{13, 0x80FF4040u}, Case{17, 0x80FF4040u}}) {
        SCOPED_TRACE(c.layout);
        card.layoutKind = c.layout;
        Forget();
        card.Draw();
        ASSERT_FALSE(Queued().empty());
        EXPECT_EQ(Queued()[0].colour, c.colour);
    }
}

TEST_F(PlayerCardTest, TheOneLineLabelIsDimmedAndLeavesTheFontAtItsSize) {
    WriteInfoItems();
    CPlayerBoard card;
    card.layoutKind = 6;
    card.rowKind[0] = 3;
    card.rowValues[0].value1 = 42;
    card.alpha = 0x40;
    card.dimmed = 1;
    card.Draw();
    ASSERT_FALSE(Queued().empty());
    EXPECT_EQ(QueuedText(), "42");
    // Dimming halves each colour part, 255 to 127 or 0x7F, and leaves the alpha at 0x40.
    EXPECT_EQ(Queued()[0].colour, 0x407F7F7Fu);
    // Font 4 is shared; a scale left changed would resize whatever is drawn with it next.
    EXPECT_EQ(BMFont_Get(4)->userScaleX, 100);
    EXPECT_EQ(BMFont_Get(4)->userScaleY, 100);
}

TEST_F(PlayerCardTest, InfoRowValuesAndLabels) {
    WriteInfoItems();
    struct Case {
        const char* what;
        int32_t kind, value1, value2;
        const char* text;
    };
    // Times count 60 frames a second: 3723 is 62 seconds and 3 frames, so 01'02, and 3 / 60 of a
    // second gives 05. 360001 is past 100 minutes, 360000 frames, and stays at the highest time.
    // The marks 1 + 8 + 48 = 57 are read from the lowest two bits up as 1, 2, 3, so W, L, D. One
    // win in 3 is 100 / 3, whose sixth decimal is 2 in float and 3 in double.
    const Case cases[] = {
        {"time of 0 frames", 9, 0, 0, "--'--\"--"},
        {"time of 3723 frames", 9, 3723, 0, "01'02\"05"},
        {"time past 100 minutes", 9, 360001, 0, "99'59\"99"},
        {"marks by two-bit fields", 6, 1 + 2 * 4 + 3 * 16, 0, "WLD"},
        {"record with its rate in single precision", 2, 3, 1, "3 1 33.333332"},
        {"rate of no matches", 5, 0, 7, "0.0%"},
        {"rank points grouped", 1, 1234567, 0, "RP 1,234,567"},
        {"pair, second value first", 8, 3, 9, "9/3"},
        {"title", 10, 0, 0, "[Hero]"},
        {"a format that failed its check", 4, 3, 0, ""},
        {"no item", 0, 5, 5, ""},
        {"a kind past 10", 11, 5, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The buffer starts with a word in it, so an empty result proves that the call wrote an
        // empty text and did not just return.
        char text[kBoardRowTextBytes] = "untouched";
        PlayerBoard_FormatInfoRow(c.kind, true, c.value1, c.value2, "Hero", text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
    char label[kBoardRowTextBytes] = "untouched";
    PlayerBoard_FormatInfoRow(3, false, 0, 0, "", label, sizeof label);
    EXPECT_STREQ(label, "Matches");
    std::snprintf(label, sizeof label, "untouched");
    // In value mode an unknown kind clears the text; here the buffer is left alone, so a caller
    // must fill it beforehand.
    PlayerBoard_FormatInfoRow(40, false, 0, 0, "", label, sizeof label);
    EXPECT_STREQ(label, "untouched") << "a kind past the table leaves the label as it was";
    PlayerBoard_FormatInfoRow(10, false, 0, 0, "", label, sizeof label);
    EXPECT_STREQ(label, "Title") << "no title words: row 10's label";

    Forget();
    // Four calls leave two entries. The first two differ in their flags, so one number comes with
    // digits and the other without; the last two draw none.
    PlayerBoard_DrawInfoRow(false, true, 0, 1, 300, "RP 300", 0, 0, kWhite, 10);
    PlayerBoard_DrawInfoRow(true, false, 1, 1, 0, "Rank", 0, 22, kWhite, 10);
    PlayerBoard_DrawInfoRow(false, true, 3, 3, 1, "1", 0, 66, kWhite, 10);
    PlayerBoard_DrawInfoRow(false, true, 2, 1, 5, "", 0, 44, kWhite, 10);
    EXPECT_EQ(g_digits, (std::vector<std::string>{"300 badge digits", "0 badge"}))
        << "no row 3, nothing for an empty text even of kind 1";
}

TEST_F(PlayerCardTest, RecordAndScoreLines) {
    CPlayerBoard card;
    card.matches = 10;
    card.wins = 10;
    EXPECT_NE(card.FormatRecordLine().find("100.0"), std::string::npos) << card.FormatRecordLine();
    // 32767 is handled as no win count and not as a number: calculated, it would give a rate far
    // above 100 for 10 matches.
    card.wins = 32767;
    EXPECT_EQ(card.FormatRecordLine().find(" 32767"), std::string::npos) << "only the matches and their word";
    EXPECT_EQ(card.FormatRecordLine().substr(0, 3), "10 ");
    card.matches = -1;
    EXPECT_EQ(card.FormatRecordLine(), "");
    card.score = -1;
    EXPECT_EQ(card.FormatScoreLine(), "");
}

// A format comes from a data file and goes to printf, where a placeholder that does not match its
// argument is undefined behaviour. The check therefore holds the placeholders against the
// arguments their kind passes.
TEST(PlayerInfoFormat, FormatsMustFitTheirKindsArguments) {
    struct Case {
        int32_t kind;
        const char* format;
        bool fits;
    };
    // Kind 2 passes two whole numbers and a rate, 3 one whole number, 5 a rate, 8 two whole
    // numbers, and 6, 9 and 10 a text. Using fewer is allowed, so 100%% fits kind 3, but not more
    // and not in another order. %*d would take an extra argument for its width, %ld expects a
    // long, and %99999d is too wide. Kinds 0 and 11 refuse what is tried here, even an empty
    // format.
    const Case cases[] = {
        {2, "%d/%d %.1f%%", true},   {2, "%d %f", false},        {2, "%d %d %d", false},
        {3, "%d matches", true},     {3, "%5d", true},           {3, "%s", false},
        {3, "%n", false},            {3, "%ld", false},          {3, "%*d", false},
        {3, "%d %d", false},         {3, "100%%", true},         {3, "%99999d", false},
        {5, "%.2f%%", true},         {5, "%d", false},           {6, "%s", true},
        {6, "%p", false},            {8, "%d-%d", true},         {8, "%d-%f", false},
        {9, "%s", true},             {9, "%d", false},           {10, "%-20s", true},
        {7, "%x", true},             {1, "%s %s", false},        {0, "", false},
        {11, "%s", false},           {4, "%", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayerInfoFormat_Fits(c.kind, c.format), c.fits) << c.kind << " " << c.format;
}

}  // namespace

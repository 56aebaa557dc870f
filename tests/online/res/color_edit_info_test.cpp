// The colour-edit info: a script's table read into runs per character and
// entry, what a broken or missing file leaves, and the getters that answer
// nothing outside the table (colour settings come from other players).
#include "chara/colours/color_edit_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online_chara_fixture.h"
#include "sprite/color_record.h"

namespace {

// Character 5 with ten entries (view i, indices 10i and 10i + 1), character
// 6 with a null view, a missing list and an empty one, character 70 past
// the table.
std::string ColourEditTenEntries() {
    std::string text = "coloreditinfo <- {\n  chara05 = [\n";
    for (int i = 0; i < 10; ++i)
        text += "    {ViewNo = " + std::to_string(i) + ", List = [" + std::to_string(10 * i) + ", " +
                std::to_string(10 * i + 1) + "]},\n";
    text += "  ],\n  chara06 = [ {ViewNo = null, List = [7, 8]}, {ViewNo = 3}, {ViewNo = 4, List = []}, 12 ],\n";
    text += "  chara70 = [ {ViewNo = 1, List = [9]} ],\n};\n";
    return text;
}

void ColourEditParse(const std::string& text, NetColorEditInfo& info) {
    NetColorEditInfo_ParseText(text.data(), int32_t(text.size()), info);
}

std::vector<int32_t> ColourEditIndices(const NetColorEditInfo& info, int32_t chara, int32_t entry) {
    std::vector<int32_t> indices;
    for (int32_t k = 0; k < NetColorEditInfo_GetCount(info, chara, entry); ++k)
        indices.push_back(NetColorEditInfo_GetValue(info, chara, entry, k));
    return indices;
}

TEST(NetColorEditInfo, TheTableIsReadIntoRunsPerCharacterAndEntry) {
    NetColorEditInfo info;
    ColourEditParse(ColourEditTenEntries(), info);
    for (int32_t entry = 0; entry < kNetColorEditEntries; ++entry) {
        EXPECT_EQ(info.runs[5][size_t(entry)].count, 3) << entry;
        EXPECT_EQ(info.values[size_t(info.runs[5][size_t(entry)].start)], entry) << "the view number first";
        EXPECT_EQ(ColourEditIndices(info, 5, entry), (std::vector<int32_t>{10 * entry, 10 * entry + 1}));
    }
    // A null view is view 0; no list, or an empty one, is the view alone;
    // an entry that is not a table is a view 0 alone.
    EXPECT_EQ(info.values[size_t(info.runs[6][0].start)], 0);
    EXPECT_EQ(ColourEditIndices(info, 6, 0), (std::vector<int32_t>{7, 8}));
    for (int32_t entry : {1, 2, 3}) {
        EXPECT_EQ(info.runs[6][size_t(entry)].count, 1) << entry;
        EXPECT_EQ(NetColorEditInfo_GetCount(info, 6, entry), 0) << entry;
    }
    EXPECT_EQ(info.runs[6][4].count, 0);
    // Ten entries of 3 values kept eight; character 6 added 3 + 1 + 1 + 1;
    // character 70 has no place and added nothing.
    EXPECT_EQ(info.values.size(), 8u * 3u + 6u);
    EXPECT_EQ(info.runs[0][0].count, 0);

    // A second run of the same file gives the same content.
    const NetColorEditInfo first = info;
    ColourEditParse(ColourEditTenEntries(), info);
    EXPECT_EQ(info.values, first.values);
    EXPECT_EQ(info.runs, first.runs);
}

TEST(NetColorEditInfo, AScriptThatFailsKeepsTheContentAndOneWithoutTheTableEmptiesIt) {
    NetColorEditInfo info;
    ColourEditParse(ColourEditTenEntries(), info);
    const std::vector<int32_t> kept = info.values;
    for (const char* broken : {"coloreditinfo <- { chara05 = [", "throw \"no\";", "while (true) {}"}) {
        ColourEditParse(broken, info);
        EXPECT_EQ(info.values, kept) << broken;
    }
    ColourEditParse("other <- { chara05 = [ {ViewNo = 1, List = [2]} ] };", info);
    EXPECT_TRUE(info.values.empty());
    for (const auto& chara : info.runs)
        for (const NetColorEditRun& run : chara) EXPECT_EQ(run.count, 0);
}

TEST(NetColorEditInfo, GettersAnswerNothingOutsideTheTable) {
    NetColorEditInfo info;
    ColourEditParse(ColourEditTenEntries(), info);
    struct Case {
        int32_t chara, entry, k;
        int32_t count, value;
    } cases[] = {
        {5, 7, 1, 2, 71},  {5, 7, 2, 2, 0},   {5, 7, -1, 2, 0},     {5, 8, 0, 0, 0},
        {5, -1, 0, 0, 0},  {64, 0, 0, 0, 0},  {-1, 0, 0, 0, 0},     {70, 0, 0, 0, 0},
        {63, 7, 0, -1, 0}, {0x7FFFFFFF, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetColorEditInfo_GetCount(info, c.chara, c.entry), c.count) << c.chara << " " << c.entry;
        EXPECT_EQ(NetColorEditInfo_GetValue(info, c.chara, c.entry, c.k), c.value) << c.chara << " " << c.entry;
    }
    NetColorEditInfo_SetRun(info, 64, 0, {1, 2});
    NetColorEditInfo_SetRun(info, 0, 8, {1, 2});
    EXPECT_EQ(info.values.size(), 8u * 3u + 6u) << "no run outside the table";
}

// The avatar loader reads the file at the end of its body; a game without
// the file keeps what an earlier load read.
TEST_F(OnlineCharaTest, TheAvatarLoadReadsTheFileAndAMissingOneKeepsTheContent) {
    std::map<std::string, std::string> files = OnlineResFixtureFiles();
    files["grpdat/coloredit/coloreditinfo.txt"] = ColourEditTenEntries();
    BuildFixture(files);
    NetAvatarSet_Load(record);
    EXPECT_EQ(ColourEditIndices(NetColorEditInfo_Get(), 5, 2), (std::vector<int32_t>{20, 21}));
    EXPECT_EQ(NetAvatarSet_Get().loader.infoText.Data(), nullptr) << "the text goes with the body";

    ColourEditParse("coloreditinfo <- { chara01 = [ {ViewNo = 0, List = [4]} ] };", NetColorEditInfo_Get());
    std::filesystem::remove_all(gameFolder / "d");
    ResetFileLayer();
    NetAvatarSet_Load(record);
    EXPECT_EQ(ColourEditIndices(NetColorEditInfo_Get(), 1, 0), std::vector<int32_t>{4});
    NetColorEditInfo_Reset(NetColorEditInfo_Get());
}

// The entries of character 3 become what colour parts 1-7 cover in every
// variant, without indices a palette has no entry for; character 4, absent
// from the file, keeps the default table.
TEST(NetColorEditInfo, RegisteringGivesEachColourPartItsPaletteEntries) {
    ColorRecord_ClearPartTables();
    ColorRecord_SetPartTable(-1, 0, 1, {99});
    NetColorEditInfo info;
    ColourEditParse("coloreditinfo <- { chara03 = [ {ViewNo = 0, List = [1, 2]}, {ViewNo = 1, List = [4, 300, -1, 5]},"
                    " {ViewNo = 2, List = [255]}, {ViewNo = 3} ] };",
                    info);
    NetColorEditInfo_RegisterPartTables(info);
    struct Case {
        int chara, variant, part;
        std::vector<uint8_t> entries;
    };
    const Case cases[] = {
        {3, 0, 1, {4, 5}}, {3, 3, 1, {4, 5}}, {3, 2, 2, {255}}, {3, 0, 3, {}}, {3, 0, 7, {}}, {4, 0, 1, {99}},
    };
    for (const Case& c : cases) {
        ColorRecord record;
        ColorRecord_Init(&record);
        ASSERT_EQ(ColorRecord_FillPartLists(c.chara, c.variant, &record), 1);
        EXPECT_EQ(record.partEntries[size_t(c.part)][size_t(c.variant)], c.entries)
            << c.chara << " " << c.variant << " " << c.part;
    }
    ColorRecord_ClearPartTables();
}

}  // namespace

// The unlock notice's message reading, line-image tags and script table; the
// memory-episode list's records, availability, moves and choice; and the
// room battle's rollback request. No window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/records/chara_table.h"
#include "battle/records/progress_records.h"
#include "files/code_page.h"
#include "menu/episodes/episode_list.h"
#include "menu/unlock_notice/unlock_notice.h"
#include "script/squirrel_host.h"
#include "talk/memory_episode.h"
#include "talk/talk_services.h"

namespace {

// `ended` tells whether the block's closing \e line was reached; the lines read up to then are
// returned in either case.
std::vector<std::string> ReadBlock(const std::string& text, bool* ended) {
    std::vector<std::string> lines;
    *ended = UnlockNotice_ReadBlock(text.data(), uint32_t(text.size()), "UnlockMes00:", CodePage_English, lines);
    return lines;
}

// The limit of six stops the keeping, not the reading: with eight lines, 7 and 8 are passed over
// and the \e after them still ends the block. A missing label and a missing \e both give false,
// but the latter keeps the lines already read.
TEST(UnlockNoticeMessage, TheBlockKeepsSixTextLinesAndSkipsCharaTypeLines) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
        bool ended;
    };
    const Case cases[] = {
        {"eight lines keep six",
         "WinMesScript\r\nUnlockMes00:\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n\\e\r\n",
         {"1", "2", "3", "4", "5", "6"}, true},
        {"chara_type lines do not count",
         "WinMesScript\nUnlockMes00:\nchara_type 0\na\nchara_type 1\nb\n\\e\nafter\n", {"a", "b"}, true},
        {"a line ends at its first control character", "WinMesScript\nUnlockMes00:\nab\tcd\n\\e\n", {"ab"}, true},
        {"another block's label", "WinMesScript\nWinMes00:\na\n\\e\n", {}, false},
        {"the text ends inside the block", "WinMesScript\nUnlockMes00:\na\nb", {"a", "b"}, false},
    };
    for (const Case& c : cases) {
        bool ended = false;
        EXPECT_EQ(ReadBlock(c.text, &ended), c.lines) << c.name;
        EXPECT_EQ(ended, c.ended) << c.name;
    }
}

TEST(UnlockNoticeMessage, AFileThatIsNotAWinMessageScriptGivesNoLinesAndTheDefaults) {
    UnlockNoticeHolder holder;
    // Old values are put in first, so the checks below show that a failed read clears them instead
    // of leaving the last message in place.
    holder.lines = {"old"};
    holder.x = 77;
    EXPECT_FALSE(UnlockNotice_ReadWinMes(holder, "./BattleRes/win_mes/script/chr-01/winmes.txt"));
    EXPECT_TRUE(holder.lines.empty());
    EXPECT_EQ(holder.x, 0);
    EXPECT_EQ(holder.face, "MS Gothic");
    EXPECT_EQ(holder.mainHeight, 32);
    EXPECT_EQ(holder.textColour, 0xFFFFFFFFu);
    EXPECT_EQ(holder.outlineColour, 0xFF000000u);
}

TEST(UnlockNoticeMessage, LineImageTagsFillTheirSlotAndASlotPastNineChangesNothing) {
    CSecCharMessageTexture texture;
    // The first number is the slot and the second its row; the two 64,8 pairs are the size and the
    // source size. The parser moves `at` past the closing bracket, so the tag is a writable array
    // with a pointer of its own.
    char tag[] = "@LINE_CG@<3,1,0,0,64,8,0,0,64,8>rest";
    char* at = tag;
    ASSERT_TRUE(texture.ParseLineCgTag(&at));
    EXPECT_STREQ(at, "rest");
    const LineImageSlot& slot = texture.slots[3];
    EXPECT_EQ(slot.row, 1);
    EXPECT_EQ(slot.width, 64);
    EXPECT_EQ(slot.height, 8);
    EXPECT_EQ(slot.sourceWidth, 64);
    EXPECT_EQ(slot.sourceHeight, 8);

    char partial[] = "@LINE_CG@<4>";
    at = partial;
    ASSERT_TRUE(texture.ParseLineCgTag(&at));
    EXPECT_EQ(texture.slots[4].row, -1) << "values not given keep their defaults";

    // Slot 10 is one past the last. The tag is still consumed and reported as read, but its 5 must
    // not turn up as any slot's x.
    char outside[] = "@LINE_CG@<10,0,5,5,64,8,0,0,64,8>";
    at = outside;
    ASSERT_TRUE(texture.ParseLineCgTag(&at));
    EXPECT_EQ(*at, 0) << "read past";
    for (int32_t i = 0; i < kLineImageSlots; ++i)
        if (i != 3) EXPECT_EQ(texture.slots[i].x, 0) << i;

    // For a tag of another kind the pointer stays where it was, so the text can still be read by
    // something else.
    char other[] = "@CG_IMAGE@<0,1>";
    at = other;
    EXPECT_FALSE(texture.ParseLineCgTag(&at));
    EXPECT_EQ(at, other);
}

TEST(UnlockNoticeMessage, AScriptReadsAndWritesTheAnnouncedCharacter) {
    CSquirrel vm;
    UnlockNotice_RegisterScript(vm);
    g_OpenSecCharStatus.OpenChar = 2;
    // GetStatus hands the script the game's own status, not a copy: 2 + 10 shows up as 12 in the
    // global.
    const char* script = "local s = tSceneOpenSecChar.GetStatus(); s.OpenChar = s.OpenChar + 10;";
    ASSERT_EQ(vm.LoadScriptBuffer(script, int32_t(std::strlen(script)), "notice_status"), 1);
    EXPECT_EQ(g_OpenSecCharStatus.OpenChar, 12);
    g_OpenSecCharStatus = CSceneOpenSecChar_St{};
}

TEST(UnlockNoticeMessage, TheFirstPendingSlotNamesTheCharacterWithThatSecretNumber) {
    BtlCharaTbl_Reset();
    g_BtlCharaTable.entries.resize(3);
    for (int32_t n = 0; n < 3; ++n) {
        g_BtlCharaTable.entries[size_t(n)].live = 1;
        // The flags are 5, 5 and 1. A test of the lowest bit alone would already stop at entry 0,
        // so the answer 2 shows that more of the value is compared.
        g_BtlCharaTable.entries[size_t(n)].secretFlags = n == 2 ? 1 : 5;
    }
    EXPECT_EQ(UnlockNotice_FindSecretChara(1), 2);
    EXPECT_EQ(UnlockNotice_FindSecretChara(3), -1);
    EXPECT_EQ(UnlockNotice_FindSecretChara(-1), -1) << "no pending slot";
    // Entry 2 still matches, but the walk never gets to it.
    g_BtlCharaTable.entries[1].live = 0;
    EXPECT_EQ(UnlockNotice_FindSecretChara(1), -1) << "the walk stops at the first entry that is not live";
    BtlCharaTbl_Reset();
}

// Episode records as the file holds them (CR LF line ends).
std::vector<MemoryEpisodeRecord> Records(const std::string& lines) {
    std::string text;
    for (char c : lines) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    CsvCellTable cells;
    cells.Parse(text.data(), uint32_t(text.size()));
    return MemoryEpisode_ParseRecords(cells);
}

// Rows of kind 2 with value 0; the trailing comma leaves the variant cell empty, which reads as
// -1. The talk names are _00, _01 and so on, two digits up to a count of ten.
std::vector<MemoryEpisodeRecord> EpisodesOf(int32_t chara, int32_t count) {
    std::string text = "Chara,Talk,Title,Kind,Value,Variant\n";
    for (int32_t i = 0; i < count; ++i)
        text += std::to_string(chara) + ",_0" + std::to_string(i) + ",Row " + std::to_string(i) + ",2,0,\n";
    return Records(text);
}

// Availability reads the global unlocks and talk options, so both go back to their defaults before
// each test.
class EpisodeListTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_SaveDataUnlocks = SaveDataUnlocks{};
        g_TalkMessageOptions = TalkMessageOptions{};
    }
    // A new window is not open yet after the build, so the fade is stepped until it is, and the
    // moves and decisions that follow meet an open list.
    void Open(const std::vector<MemoryEpisodeRecord>& records, int32_t chara) {
        window = EpisodeListWindow{};
        EpisodeList_Build(window, records, chara, "Close", 5);
        while (window.state != kEpisodeWindowOpen) EpisodeList_StepFade(window);
    }
    EpisodeListWindow window;
};

TEST_F(EpisodeListTest, RecordsSkipBlankAndMinusOneLinesAndACharacterWithoutEpisodesHasOnlyTheClosingRow) {
    // Of the four lines after the header, the one with no character and the one with -1 are
    // dropped. The last stays although its number has a leading space and its talk cell is empty.
    const auto records = Records(
        "Chara,Talk,Title,Kind,Value,Variant\n0,_01,First,2,0,\n,_02,Blank\n-1,_03,Off\n 1,,Second,0,3,0\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].variant, -1) << "an empty cell";
    EXPECT_FALSE(records[1].hasTalk);
    EXPECT_EQ(records[1].conditionValue, 3);
    EXPECT_EQ(records[1].variant, 0);

    // No record belongs to character 5, so only the closing row is built, and it points at no
    // record.
    Open(records, 5);
    ASSERT_EQ(window.rows.size(), 1u);
    EXPECT_EQ(window.rows[0].title, "Close");
    EXPECT_EQ(window.recordOfRow[0], kEpisodeNoRecord);
}

TEST_F(EpisodeListTest, AvailabilityFollowsProgressFlagAndTheVariantSetting) {
    g_SaveDataUnlocks.bestStage[1] = 3;
    g_SaveDataUnlocks.beaten[1][4] = 1;
    struct Case {
        int32_t kind, value, variant, storyBranch;
        bool available;
    };
    // Kind 0 compares with the best stage: 3 is reached, 4 is not. Kind 1 looks up the beaten flag
    // of the given opponent, and 40 is simply not available. The kind 2 rows differ by variant:
    // variant 0 is hidden under story branch 1 and shown under 2.
    const Case cases[] = {{0, 3, -1, 0, true}, {0, 4, -1, 0, false}, {1, 4, -1, 0, true},  {1, 5, -1, 0, false},
                          {1, 40, -1, 0, false}, {2, 0, 0, 1, false},  {2, 0, 0, 2, true}, {2, 0, 1, 0, true}};
    for (const Case& c : cases) {
        g_TalkMessageOptions.storyBranch = c.storyBranch;
        EXPECT_EQ(MemoryEpisode_IsAvailable(1, c.kind, c.value, c.variant), c.available)
            << c.kind << " " << c.value << " " << c.variant;
    }
}

TEST_F(EpisodeListTest, SixRowsWrapInPlaceAndEightRowsScrollAndWrap) {
    Open(EpisodesOf(0, 5), 0);  // five episodes and the closing row
    EpisodeList_MoveUp(window);
    EXPECT_EQ(window.CursorIndex(), 5) << "up from the first goes to the last";
    EpisodeList_MoveDown(window);
    EXPECT_EQ(window.CursorIndex(), 0) << "down from the last goes to the first";

    Open(EpisodesOf(0, 7), 0);
    // Six rows show at once. Seven moves down reach index 7: the cursor stops at row 5 and the
    // list scrolls by 2, so 2 + 5 = 7.
    for (int32_t i = 0; i < 7; ++i) EpisodeList_MoveDown(window);
    EXPECT_EQ(window.cursorRow, 5);
    EXPECT_EQ(window.topRow, 2);
    EpisodeList_MoveDown(window);
    EXPECT_EQ(window.CursorIndex(), 0) << "past the end both return to the top";
    EXPECT_EQ(window.topRow, 0);
    // Up from the top goes straight to the same end position, with both the cursor row and the
    // scroll set.
    EpisodeList_MoveUp(window);
    EXPECT_EQ(window.cursorRow, 5);
    EXPECT_EQ(window.topRow, 2);
}

TEST_F(EpisodeListTest, DecideOnAnAvailableRowSetsItsTalkAndClosesUnavailableRowsStay) {
    // The first line is skipped as the header whatever it says. "Locked" asks for stage 9 while
    // the fixture has reset all progress.
    const auto records = Records("h\n3,_01,Open,2,0,\n3,_02,Locked,0,9,\n3,_05,Variant,2,0,1\n");
    Open(records, 3);
    EpisodeList_MoveDown(window);
    // The third flag is decide and the fourth, used at the end, is cancel.
    EXPECT_EQ(EpisodeList_Step(window, records, {false, false, true, false}), kEpisodeListStay) << "locked";
    EXPECT_EQ(window.state, kEpisodeWindowOpen);
    EpisodeList_MoveDown(window);
    EXPECT_EQ(EpisodeList_Step(window, records, {false, false, true, false}), kEpisodeListChose);
    // The path is built from the character in three digits and the record's talk name: 3 and _05.
    EXPECT_STREQ(g_MemoryEpisode.scriptPath, "BattleRes/talk/script/chr003/talk_chr003_05.txt");
    EXPECT_EQ(g_MemoryEpisodeOption, 1);
    EXPECT_EQ(window.chosen, 1);
    while (window.state != kEpisodeWindowGone) EpisodeList_StepFade(window);
    // Once the window is gone its rows are cleared, but the cursor position is kept apart from
    // them.
    EXPECT_TRUE(window.rows.empty());
    EXPECT_EQ(window.CursorIndex(), 2) << "the row stays for the way back";

    Open(records, 3);
    // Cancel closes without a choice, so `chosen` stays 0 and tells this way out from a decided
    // one.
    EXPECT_EQ(EpisodeList_Step(window, records, {false, false, false, true}), kEpisodeListClosed);
    EXPECT_EQ(window.chosen, 0);
}

}  // namespace

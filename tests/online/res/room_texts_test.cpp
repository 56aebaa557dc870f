// The rooms' text tables read from small files in a temporary game folder:
// the message table (categories, numbers, the tag reader, the limits and the
// bounded accessors) and the room-list setting texts (cell counts, blank
// rows, empty cells, the release).
#include <gtest/gtest.h>

#include <string>

#include "files/code_page.h"
#include "online/res/message_table.h"
#include "online/res/room_list_setting.h"
#include "platform/os/folders.h"
#include "support/temp_folder.h"

namespace {

class RoomTextsTest : public ::testing::Test {
protected:
    RoomTextsTest() { Os_SetGameFolder(folder_.Path().string()); }
    ~RoomTextsTest() override { Os_SetGameFolder(""); }

    // Reads `text` as message.csv into a fresh table.
    const NetMessageTable& Messages(const std::string& text) {
        folder_.Write(kNetMessageFile, text);
        table_.Reset();
        table_.Load(kNetMessageFile, CodePage_Japanese);
        return table_;
    }

    TempFolder folder_{"talvorin-room-texts"};
    NetMessageTable table_;
};

TEST_F(RoomTextsTest, CategoryRowsOpenCategoriesAndMessageRowsFillTheLastOne) {
    const NetMessageTable& t =
        Messages("%CATEGORY%Greet\r\nHello,3\r\nBye\r\n\"Well, then\",7\r\n%OK% Thanks,x\r\n%category%x\r\n"
                 "%CATEGORY\r\n%CATEGORY%\r\n%CATEGORY%Replies,9\r\nYes,\r\n");
    ASSERT_EQ(t.CategoryCount(), 3);
    EXPECT_STREQ(t.CategoryName(0), "Greet");
    // The tag with nothing after it names a category with an empty name; two
    // category rows in a row leave the first without messages.
    EXPECT_STREQ(t.CategoryName(1), "");
    EXPECT_EQ(t.MessageCount(1), 0);
    EXPECT_STREQ(t.CategoryName(2), "Replies");
    const struct {
        int32_t category, message;
        const char* text;
        int32_t number;
    } cases[] = {
        {0, 0, "Hello", 3},
        {0, 1, "Bye", -1},
        // A quoted cell keeps its comma.
        {0, 2, "Well, then", 7},
        // A button tag is not a category tag: the message keeps it. A number
        // that is no number reads 0.
        {0, 3, "%OK% Thanks", 0},
        // The tag word is compared exactly, and needs its closing '%'.
        {0, 4, "%category%x", -1},
        {0, 5, "%CATEGORY", -1},
        // An empty second cell is no number.
        {2, 0, "Yes", -1},
    };
    EXPECT_EQ(t.MessageCount(0), 6);
    for (const auto& c : cases) {
        EXPECT_STREQ(t.Text(c.category, c.message), c.text) << c.category << "/" << c.message;
        EXPECT_EQ(t.Number(c.category, c.message), c.number) << c.category << "/" << c.message;
    }
}

// Category and message numbers come from other room members: anything
// outside the table's counts reads the empty text and no number.
TEST_F(RoomTextsTest, TheAccessorsAnswerEmptyOutsideTheCounts) {
    const NetMessageTable& t = Messages("%CATEGORY%A\r\none,1\r\ntwo,2\r\n");
    EXPECT_STREQ(t.Text(0, 1), "two");
    for (const auto& [category, message] : {std::pair{0, 2}, {0, -1}, {1, 0}, {-1, 0}, {40, 1}, {31, 63}, {32, 0}}) {
        EXPECT_STREQ(t.Text(category, message), "") << category << "/" << message;
        EXPECT_EQ(t.Number(category, message), -1) << category << "/" << message;
    }
    EXPECT_STREQ(t.CategoryName(40), "");
    EXPECT_EQ(t.MessageCount(-1), 0);
}

TEST_F(RoomTextsTest, RowsPastTheLimitsAndMessagesBeforeAnyCategoryAreDropped) {
    std::string text = "Orphan,5\r\n";
    for (int32_t category = 0; category < 40; ++category) {
        text += "%CATEGORY%C" + std::to_string(category) + "\r\n";
        const int32_t messages = category == 0 ? 70 : 1;
        for (int32_t message = 0; message < messages; ++message)
            text += "M" + std::to_string(category) + "_" + std::to_string(message) + "," + std::to_string(message) + "\r\n";
    }
    const NetMessageTable& t = Messages(text);
    EXPECT_EQ(t.CategoryCount(), 32);
    EXPECT_EQ(t.MessageCount(0), 64);
    EXPECT_STREQ(t.Text(0, 0), "M0_0");
    EXPECT_STREQ(t.Text(0, 63), "M0_63");
    EXPECT_STREQ(t.CategoryName(31), "C31");
    EXPECT_STREQ(t.Text(31, 0), "M31_0");
}

TEST_F(RoomTextsTest, LongTextsAreCutAtSixtyFourBytesOnACharacterBoundary) {
    // 63 single bytes and then a two-byte character that would end past 64.
    const std::string wide = std::string(63, 'a') + "\x82\xA0" + "b";
    const NetMessageTable& t =
        Messages("%CATEGORY%" + std::string(70, 'n') + "\r\n" + std::string(70, 'x') + "\r\n" + wide + "\r\n");
    EXPECT_EQ(std::string(t.CategoryName(0)), std::string(64, 'n'));
    EXPECT_EQ(std::string(t.Text(0, 0)), std::string(64, 'x'));
    EXPECT_EQ(std::string(t.Text(0, 1)), std::string(63, 'a'));
}

TEST_F(RoomTextsTest, AFileThatEndsEarlyOrIsMissingGivesWhatCameBefore) {
    EXPECT_EQ(Messages("\r\n%CATEGORY%A\r\nx\r\n").CategoryCount(), 0);
    const NetMessageTable& ended = Messages("%CATEGORY%A\r\nx\r\n,4\r\ny\r\n");
    EXPECT_EQ(ended.MessageCount(0), 1);
    NetMessageTable missing;
    missing.Load("grpdat/Network/csv/none.csv", CodePage_Japanese);
    EXPECT_EQ(missing.CategoryCount(), 0);
}

// The tag reader takes a lead byte and the byte after it as one character,
// so a '%' after a lead byte never opens or closes a tag.
TEST(NetMessageTagTest, TheTagReaderStepsOverTwoByteCharacters) {
    std::string name;
    EXPECT_TRUE(NetMessageTag_Parse("lead%CATEGORY%%name%", CodePage_Japanese, &name));
    EXPECT_EQ(name, "%name%");
    EXPECT_FALSE(NetMessageTag_Parse("\x83%CATEGORY%x", CodePage_Japanese, &name));
    EXPECT_FALSE(NetMessageTag_Parse("%OK%", CodePage_Japanese, &name));
    EXPECT_FALSE(NetMessageTag_Parse("", CodePage_Japanese, &name));
}

TEST_F(RoomTextsTest, RoomListGroupsKeepTheirCellCountsAndBlankRowsDoNotShiftTheRest) {
    std::string text;
    for (int32_t row = 0; row < 15; ++row) {
        if (row == 4) {
            text += "\r\n";
            continue;
        }
        std::string line;
        for (int32_t cell = 0; cell < 14; ++cell) {
            if (cell) line += ',';
            // Row 2 has an empty cell 1; row 7 ends after its cell 1.
            if ((row == 2 && cell == 1) || (row == 7 && cell >= 2)) continue;
            line += "R" + std::to_string(row) + "_" + std::to_string(cell);
        }
        if (row == 7) line = "R7_0,R7_1";
        text += line + "\r\n";
    }
    folder_.Write(kNetRoomListSettingFile, text);
    NetRoomListSettingTexts texts;
    ASSERT_TRUE(texts.Load());
    const struct {
        int32_t group, entry;
        const char* text;
    } cases[] = {
        {0, 0, "R0_0"}, {0, 8, "R0_8"}, {0, 9, ""},      {1, 2, "R1_2"}, {1, 3, ""},
        {2, 0, "R2_0"}, {2, 1, ""},     {2, 5, "R2_5"},  {3, 10, "R3_10"}, {4, 0, ""},
        {4, 3, ""},     {5, 0, "R5_0"}, {5, 11, "R5_11"}, {7, 1, "R7_1"}, {7, 2, ""},
        {12, 3, "R12_3"}, {12, 4, ""},  {13, 0, ""},     {14, 0, ""},    {-1, 0, ""},
        {0, 40, ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(texts.Text(c.group, c.entry), c.text) << c.group << "/" << c.entry;
    // Clearing frees the text: no group keeps a pointer into it.
    texts.Clear();
    for (int32_t group = 0; group < kNetRoomListSettingGroups; ++group)
        for (const char* cell : texts.Group(group).cells) EXPECT_EQ(cell, nullptr);
}

TEST_F(RoomTextsTest, AMissingRoomListFileLeavesEveryGroupEmpty) {
    NetRoomListSettingTexts texts;
    folder_.Write(kNetRoomListSettingFile, "A,B\r\n");
    ASSERT_TRUE(texts.Load());
    std::filesystem::remove(folder_ / kNetRoomListSettingFile);
    EXPECT_FALSE(texts.Load());
    EXPECT_STREQ(texts.Text(0, 0), "");
}

}  // namespace

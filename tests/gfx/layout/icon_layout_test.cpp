/*
 * Checks how icon layouts are read from ini text and from files. Read attaches a string to an ini
 * object and returns the parsed list, and Sections reduces a list to its section numbers so that
 * order and gaps can be compared at a glance. The file test goes through a temporary game folder
 * instead, and follows one list through its life from Init over repeated loads to Clear and Free.
 */
#include "gfx/icon_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/ini_file.h"
#include "platform/os/folders.h"
#include "support/temp_folder.h"

namespace {

IconLayoutList Read(const char* text) {
    CIniFile ini;
    ini.Attach(text);
    IconLayoutList list;
    IconLayout_Read(&list, ini);
    return list;
}

std::vector<int32_t> Sections(const IconLayoutList& list) {
    std::vector<int32_t> sections;
    for (const IconLayoutEntry& entry : list) sections.push_back(entry.section);
    return sections;
}

TEST(IconLayout, SectionsInOrderUpToTheClosingOne) {
    // In these rows reading runs on until a number is missing, then takes the highest section
    // present up to 127 as the closing one. So 128 is left out, and a layout may begin at 001.
    const struct {
        const char* text;
        std::vector<int32_t> sections;
    } cases[] = {
        // 003 is missing: 099 closes the layout, and 004 is never read.
        {"[000]\n[001]\n[002]\n[004]\n[099]\n", {0, 1, 2, 99}},
        {"[000]\n[005]\n", {0, 5}},
        {"[001]\n[127]\n[128]\n", {1, 127}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Sections(Read(c.text)), c.sections) << c.text;
}

TEST(IconLayout, KeysDefaultsAndTextsCarriedOver) {
    // The first section sets every key, with spaces, CRLF ends and a trailing comment that must
    // not reach the values. The second sets just its icon, which shows what is carried over and
    // what is reset.
    const IconLayoutList list = Read(
        "[000]\r\nicon = card_a // the first\r\nhidden_icon=lock\r\nposition_x = -12\r\nposition_y=40\r\n"
        "delay=3\r\non_1p=p1\r\non_2p=p2\r\non_1p_2p=both\r\ncursor_left_icon=2\r\ncursor_right_icon=1\r\n"
        "cursor_up_icon=5\r\ncursor_down_icon=6\r\nicon_animation_allpattern=8\r\n"
        "[001]\r\nicon=card_b_with_a_name_longer_than_thirty_one\r\n");
    ASSERT_EQ(list.size(), 2u);
    const IconLayoutEntry& first = list[0];
    EXPECT_STREQ(first.icon, "card_a");
    EXPECT_STREQ(first.hiddenIcon, "lock");
    EXPECT_EQ(first.x, -12);
    EXPECT_EQ(first.y, 40);
    EXPECT_EQ(first.delay, 3);
    EXPECT_STREQ(first.on1p, "p1");
    EXPECT_STREQ(first.on2p, "p2");
    EXPECT_STREQ(first.on1p2p, "both");
    EXPECT_EQ(first.cursorLeft, 2);
    EXPECT_EQ(first.cursorRight, 1);
    EXPECT_EQ(first.cursorUp, 5);
    EXPECT_EQ(first.cursorDown, 6);
    EXPECT_EQ(first.patternCount, 8);

    const IconLayoutEntry& second = list[1];
    // The name is cut to its first 31 characters.
    EXPECT_STREQ(second.icon, "card_b_with_a_name_longer_than_");
    // Missing texts repeat the section before; missing numbers take defaults.
    EXPECT_STREQ(second.on2p, "p2");
    EXPECT_STREQ(second.hiddenIcon, "lock");
    EXPECT_EQ(second.patternCount, 5);
    EXPECT_EQ(second.x, 0);
    EXPECT_EQ(second.cursorDown, 0);
}

TEST(IconLayout, LoadAppendsAndFailsOnAMissingFile) {
    const TempFolder folder;
    folder.Write("grpdat/Menu/icons.ini", "[000]\r\nicon=a\r\n[099]\r\nicon=z\r\n");
    // The load paths below are relative to this folder.
    Os_SetGameFolder(folder.Path().string());
    IconLayoutList list;
    IconLayout_Init(&list);
    EXPECT_FALSE(IconLayout_Load(&list, "grpdat/Menu/missing.ini"));
    EXPECT_TRUE(list.empty());
    ASSERT_TRUE(IconLayout_Load(&list, "grpdat/Menu/icons.ini"));
    ASSERT_TRUE(IconLayout_Load(&list, "grpdat/Menu/icons.ini"));
    // The second load adds its sections after those of the first, so numbers may repeat in one
    // list.
    EXPECT_EQ(Sections(list), (std::vector<int32_t>{0, 99, 0, 99}));
    IconLayout_Clear(&list);
    EXPECT_TRUE(list.empty());
    IconLayout_Free(&list);
    // Clear empties the list, while Free must also give back its storage.
    EXPECT_EQ(list.capacity(), 0u);
}

}  // namespace

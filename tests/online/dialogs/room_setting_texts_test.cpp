// The room rule list's value mappings over every value a member may send:
// each keeps its known set and gives its fallback for anything else,
// including the ends of the int range, so no value reaches past a text list.
#include <gtest/gtest.h>

#include <climits>

#include "net/rooms/room_setting.h"
#include "online/dialogs/room_setting_texts.h"

namespace {

TEST(RoomSettingTexts, EveryMappingKeepsItsSetAndFallsBackOutsideIt) {
    const struct {
        const char* name;
        int32_t (*map)(int32_t);
        int32_t fallback;
        std::initializer_list<std::pair<int32_t, int32_t>> kept;
    } mappings[] = {
        {"watch", RoomSetting_MapWatch, 1, {{0, 0}, {2, 2}, {3, 3}}},
        {"three", RoomSetting_MapThree, 2, {{0, 0}, {1, 1}, {3, 3}}},
        {"seven", RoomSetting_MapSeven, 0, {{1, 1}, {4, 4}, {7, 7}}},
        {"four", RoomSetting_MapFour, 0, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"nine", RoomSetting_MapNine, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}},
        {"ten", RoomSetting_MapTen, 0, {{1, 1}, {5, 5}, {10, 10}}},
        {"icon", RoomSetting_MapIcon, 0, {{1, 1}, {9, 9}}},
        {"reverse", RoomSetting_MapReverse, 0, {{1, 4}, {2, 3}, {3, 2}, {4, 1}}},
        {"one", RoomSetting_MapOne, 0, {{1, 1}}},
    };
    for (const auto& m : mappings) {
        SCOPED_TRACE(m.name);
        for (const auto& [value, index] : m.kept) EXPECT_EQ(m.map(value), index) << value;
        for (const int32_t hostile : {INT_MIN, -1, 11, 12, 255, 65535, INT_MAX}) {
            bool kept = false;
            for (const auto& pair : m.kept) kept = kept || pair.first == hostile;
            if (!kept) {
                EXPECT_EQ(m.map(hostile), m.fallback) << hostile;
            }
        }
    }
    // The values inside a mapping's range that it does not keep.
    EXPECT_EQ(RoomSetting_MapWatch(1), 1);
    EXPECT_EQ(RoomSetting_MapThree(2), 2);
    EXPECT_EQ(RoomSetting_MapNine(4), 4);
    EXPECT_EQ(RoomSetting_MapFour(0), 0);
    EXPECT_EQ(RoomSetting_MapSeven(0), 0);
    EXPECT_EQ(RoomSetting_MapTen(0), 0);
    EXPECT_EQ(RoomSetting_MapIcon(0), 0);
}

// Each row reads the rule word the room creation filled from the creation
// row that labels it; the name row and rows outside the list read 0 and
// show nothing.
TEST(RoomSettingTexts, RowsReadTheirRuleWordsAndRowsOutsideTheListShowNothing) {
    NetRoomSetting setting;
    setting.flag = 1;
    setting.rule0 = 10, setting.rule1 = 11, setting.rule2 = 12, setting.rule3 = 13, setting.memberLimit = 14;
    setting.rule7 = 17, setting.rule8 = 18, setting.rule9 = 19, setting.rule10 = 20, setting.rule11 = 21;
    setting.rule12 = 22, setting.rule13 = 23, setting.rule14 = 24, setting.rule15 = 25;
    const int32_t expected[kRoomSettingListRows] = {0, 10, 11, 17, 13, 14, 21, 25, 18, 22, 23, 24, 19, 20};
    for (int32_t row = 0; row < kRoomSettingListRows; ++row)
        EXPECT_EQ(CRoomSettingString::RowValue(setting, row), expected[row]) << row;
    for (const int32_t row : {-1, kRoomSettingListRows, INT_MAX}) {
        EXPECT_EQ(CRoomSettingString::RowValue(setting, row), 0);
        EXPECT_STREQ(CRoomSettingString::Label(row), "");
        EXPECT_STREQ(CRoomSettingString::ValueText(row, 1), "");
        EXPECT_EQ(CRoomSettingString().DrawValue(row, 1, 100, 110), 0);
    }
}

}  // namespace

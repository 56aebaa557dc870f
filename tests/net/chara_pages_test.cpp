/*
 * Checks a small store of battle pages that is kept in order of writing, the latest at the front.
 * A write reports where its page stood before it moved there, and a lookup finds a battle only
 * once both of its sides are filled. When all eight pages are taken, a new battle reuses the last
 * one.
 */
#include "net/rooms/chara_pages.h"

#include <gtest/gtest.h>

namespace {

NetMatchEntry Entry(int32_t character) {
    NetMatchEntry entry;
    entry.set = 1;
    entry.character = character;
    return entry;
}

TEST(CharaPages, ABattlesSecondSideFillsItsPageAndMovesItToTheFront) {
    NetCharaPages pages;
    EXPECT_EQ(pages.SetPage(7, 0, Entry(3)), 0);
    EXPECT_EQ(pages.SetPage(8, 0, Entry(4)), 1);
    EXPECT_EQ(pages.At(0).battleId, 8u);
    // A page with one side filled is not found.
    EXPECT_EQ(pages.FindPage(7), nullptr);
    EXPECT_EQ(pages.SetPage(7, 1, Entry(5)), 1) << "found where it stood";
    EXPECT_EQ(pages.At(0).battleId, 7u);
    EXPECT_EQ(pages.At(1).battleId, 8u);
    int32_t position = -1;
    const NetCharaPage* page = pages.FindPage(7, &position);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(page->entry[0].character, 3) << "its other side stays";
    EXPECT_EQ(page->entry[1].character, 5);
    EXPECT_EQ(pages.FindPage(8), nullptr);
    EXPECT_EQ(pages.FindPage(9), nullptr);
}

TEST(CharaPages, ANinthBattleTakesThePageWrittenLongestAgoCleared) {
    NetCharaPages pages;
    for (uint32_t id = 1; id <= 8; ++id) {
        pages.SetPage(id, 0, Entry(int32_t(id)));
        pages.SetPage(id, 1, Entry(int32_t(id)));
    }
    ASSERT_NE(pages.FindPage(1), nullptr);
    // The lookup of battle 1 just before did not renew its age, so its page at position 7 is still
    // the one taken.
    EXPECT_EQ(pages.SetPage(9, 1, Entry(90)), 7) << "recycled";
    EXPECT_EQ(pages.FindPage(1), nullptr);
    EXPECT_EQ(pages.At(0).battleId, 9u);
    // Had battle 1's side stayed, battle 9 would look complete with only one side written.
    EXPECT_FALSE(pages.At(0).entry[0].set) << "cleared before it took the new side";
    EXPECT_EQ(pages.At(7).battleId, 2u);
    for (uint32_t id = 2; id <= 8; ++id) EXPECT_NE(pages.FindPage(id), nullptr) << id;
}

}  // namespace

/*
 * Checks the items of a scene dialog and the list that holds them. An item's value depends on its
 * kind: a value list reads the id of the entry at currentIndex, a number holds its own value, and
 * a heading reads 0. Items own their entries, so copying one copies the entries as well, and the
 * item list relies on this when it stores what is pushed.
 */
#include "scene/scene_dlg_item.h"

#include <gtest/gtest.h>

namespace {

SceneDlgItem ListItem(int32_t kind, std::initializer_list<int32_t> values) {
    SceneDlgItem item;
    item.kind = kind;
    for (int32_t value : values) {
        auto entry = std::make_unique<SceneDlgItem>();
        entry->id = value;
        item.entries.push_back(std::move(entry));
    }
    return item;
}

TEST(SceneDlgItem, ValuesIndicesAndDeepCopies) {
    SceneDlgItem list = ListItem(kDlgItemValueList, {10, 20, 30});
    EXPECT_EQ(SceneDlgItem_GetValue(list), 10);
    EXPECT_EQ(SceneDlgItem_SelectIndex(list, 2), 3);
    EXPECT_EQ(SceneDlgItem_GetValue(list), 30);
    SceneDlgItem_SelectIndex(list, 3);  // outside: back to the first
    EXPECT_EQ(list.currentIndex, 0);
    SceneDlgItem_SelectValue(list, 20);
    EXPECT_EQ(list.currentIndex, 1);
    SceneDlgItem_SelectValue(list, 99);  // no such value: unchanged
    EXPECT_EQ(list.currentIndex, 1);
    // An index past the entries, set directly, reads as 0 instead of reaching outside the list.
    list.currentIndex = 7;
    EXPECT_EQ(SceneDlgItem_GetValue(list), 0);

    SceneDlgItem number = ListItem(kDlgItemNumber, {});
    number.max = 9;
    SceneDlgItem_SelectValue(number, 5);
    EXPECT_EQ(SceneDlgItem_GetValue(number), 5);
    SceneDlgItem heading = ListItem(kDlgItemHeading, {1});
    EXPECT_EQ(SceneDlgItem_GetValue(heading), 0);

    list.SetText("Mode", "Which mode");
    SceneDlgItem copy(list);
    list.entries[0]->id = 11;
    EXPECT_EQ(copy.entries[0]->id, 10);
    EXPECT_EQ(copy.info, "Which mode");
    // FreeParts drops the entries but keeps the kind, while Free also returns the kind to
    // kDlgItemCommand.
    copy.FreeParts();
    EXPECT_TRUE(copy.entries.empty());
    EXPECT_EQ(copy.kind, kDlgItemValueList);
    copy.Free();
    EXPECT_EQ(copy.kind, kDlgItemCommand);
}

TEST(SceneDlgItemList, PushCopiesAndFindsById) {
    SceneDlgItemList items;
    SceneDlgItem item;
    // With id 5 pushed twice, the search must return the first, at index 0.
    for (int32_t id : {5, 7, 5}) {
        item.id = id;
        items.Push(item);
    }
    item.id = 99;  // the list holds copies
    EXPECT_EQ(SceneDlgItemList_IndexOfId(items, 5), 0);
    EXPECT_EQ(SceneDlgItemList_IndexOfId(items, 7), 1);
    EXPECT_EQ(SceneDlgItemList_IndexOfId(items, 99), -1);
    EXPECT_EQ(SceneDlgItemList_FindById(items, 7), items.At(1));
    EXPECT_EQ(SceneDlgItemList_FindById(items, 8), nullptr);
    items.Release();
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(items.At(0), nullptr);
}

}  // namespace

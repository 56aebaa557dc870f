// The tutorial menu's lesson order on a set built in code: categories in
// the order of the menu entries, the filter, the next lesson, where a
// lesson sits, and a filter's progress from the records.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_menu_list.h"

namespace {

// GoogleTest builds a new fixture for each test, so a test may edit the set freely; the menu and
// manager globals outlive it and are reset in TearDown.
class TutorialMenuListTest : public ::testing::Test {
protected:
    void SetUp() override {
        set.Info = std::make_unique<CTutorialInfo>();
        // Menu order: category 2, then 1, then 7 (no lessons), then 150.
        for (const int32_t id : {2, 1, 7, 150}) {
            set.Info->menus.push_back(std::make_unique<CTutorialInfo_Menu>());
            set.Info->menus.back()->category = id;
        }
        for (const int32_t value : {1, 2}) {
            set.Info->filters.push_back(std::make_unique<CTutorialInfo_ItemFilter>());
            set.Info->filters.back()->filter = value;
        }
        // Lessons 0-5: category, filter.
        const int32_t lessons[][2] = {{1, 1}, {2, 2}, {1, 2}, {2, 1}, {150, 1}, {-3, 1}};
        for (const auto& l : lessons) {
            set.Info->items.push_back(std::make_unique<CTutorialInfo_Item>());
            set.Info->items.back()->category = l[0];
            set.Info->items.back()->filter = l[1];
            // The slot equals the lesson's index (size after the push, minus one), so no two
            // lessons share a record.
            set.Info->items.back()->saveslot = int32_t(set.Info->items.size()) - 1;
        }
        set.PlayerDummy.resize(6);
        set.EnemyDummy.resize(6);
    }
    // The globals are given the address of the fixture's set, so they must drop it here, before
    // the fixture is destroyed.
    void TearDown() override {
        g_TutorialMenu.filterEntry = 0;
        TutorialMenu_BindData(nullptr);
        g_TutorialManager.Setup(nullptr);
    }
    // The entry is an index into the set's filters, not a filter's value, and is stored before
    // binding because the list is built from it. After editing the set, bind again before reading
    // the list.
    void Bind(int32_t filterEntry) {
        g_TutorialMenu.filterEntry = filterEntry;
        TutorialMenu_BindData(&set);
    }

    CTutorialChara set;
};

TEST_F(TutorialMenuListTest, CategoriesFollowTheMenuEntriesAndTheFilter) {
    // Without filters, entry 0 has nothing to select, so lessons of both filter values are listed.
    // Headers are 10000 plus the category's position: 10000 is category 2, 10001 is category 1.
    set.Info->filters.clear();
    Bind(0);
    EXPECT_EQ(g_TutorialMenu.displayList, (std::vector<int32_t>{10000, 1, 3, 10001, 0, 2}))
        << "no header for a category without lessons nor for ids outside 0-99";
    EXPECT_EQ(g_TutorialMenu.categoryCount, 2);
    set.Info->filters.push_back(std::make_unique<CTutorialInfo_ItemFilter>());
    set.Info->filters.back()->filter = 2;
    Bind(0);
    EXPECT_EQ(g_TutorialMenu.displayList, (std::vector<int32_t>{10000, 1, 10001, 2}));
    for (auto& lesson : set.Info->items)
        if (lesson->category == 1) lesson->filter = 1;
    Bind(0);
    EXPECT_EQ(g_TutorialMenu.displayList, (std::vector<int32_t>{10000, 1})) << "category 1 has no lesson of filter 2";
}

TEST_F(TutorialMenuListTest, TheNextLessonFollowsTheMenuOrder) {
    set.Info->filters.clear();
    Bind(0);
    // The order runs across the header between categories: 1, 3, then 0, 2, then -1 at the end.
    // Lessons 4 and 5 exist but have no listed category; 6 and -1 are no lessons at all.
    const struct {
        int32_t lesson, next;
    } cases[] = {{1, 3}, {3, 0}, {0, 2}, {2, -1}, {4, -1}, {5, -1}, {6, -1}, {-1, -1}};
    for (const auto& c : cases) EXPECT_EQ(TutorialMenu_NextLesson(c.lesson), c.next) << c.lesson;
    int32_t id = -1, row = -1;
    ASSERT_TRUE(TutorialMenu_FindLesson(2, &id, &row));
    EXPECT_EQ(id, 1);
    // Category 1 is listed as header, lesson 0, lesson 2, so lesson 2 is two below its header.
    EXPECT_EQ(row, 2);
    EXPECT_FALSE(TutorialMenu_FindLesson(4, &id, &row));
    // Rows here count through the whole list {10000, 1, 3, 10001, 0, 2}: row 4 is lesson 0, in the
    // second category. The result is the category's position, not its id.
    EXPECT_EQ(TutorialMenu_CategoryAt(4), 1);
    EXPECT_EQ(TutorialMenu_CategoryAt(2), 0);
    EXPECT_EQ(TutorialMenu_CategoryIndex(1), 1);
    TutorialMenu_SelectTopCategory();
    EXPECT_EQ(g_TutorialMenu.categoryId, 2);
    EXPECT_EQ(TutorialMenu_GetCursorEntry(), 10000);
}

TEST_F(TutorialMenuListTest, AFiltersProgressComesFromTheRecords) {
    g_TutorialManager.Setup(&set);
    g_TutorialManager.SetRecordBlock(-1);
    Bind(0);
    const auto count = [] { return TutorialMenu_CountFilter(1); };
    // Lessons 0, 3, 4 and 5 have filter 1; 4 and 5 count although the menu doesn't list their
    // categories.
    EXPECT_EQ(count().total, 4);
    EXPECT_EQ(count().mark, 0);
    for (const int32_t lesson : {0, 3, 4}) g_TutorialManager.SetRecord(lesson, 1);
    g_TutorialManager.SetRecord(5, 10);
    EXPECT_EQ(count().cleared, 4);
    EXPECT_EQ(count().mark, 10) << "one at reduced speed";
    g_TutorialManager.SetRecord(5, 1);
    EXPECT_EQ(count().mark, 1);
    EXPECT_EQ(TutorialMenu_CountFilter(9).mark, 1) << "a filter without lessons counts as complete";
    // Asking with 1 leaves the news in place, as the next call still reports it; asking with 0
    // uses it up.
    EXPECT_EQ(g_TutorialManager.IsFilterNewlyCleared(1), 1);
    EXPECT_EQ(g_TutorialManager.IsFilterNewlyCleared(0), 1);
    EXPECT_EQ(g_TutorialManager.IsFilterNewlyCleared(1), 0) << "the news was taken";
}

}  // namespace

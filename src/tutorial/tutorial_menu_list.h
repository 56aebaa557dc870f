// The tutorial menu's lesson order: the bound set's lessons grouped under
// their menu categories (in the order of the lesson file's "menu" entries),
// narrowed by the chosen lesson filter. The display list holds 10000 + n
// for the header of the n-th listed category and a lesson index for each
// lesson row. The lesson run asks it for the next lesson and a filter's
// progress; the menu screen draws and moves through it.
//
// Category ids 0-99 are listed; a lesson whose category has no menu entry,
// or an id outside that range, is not.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "tutorial/lesson_data_set.h"

constexpr int32_t kTutorialMenuCategoryIds = 100;
constexpr int32_t kTutorialMenuHeader = 10000;
constexpr int32_t kTutorialMenuListRows = 17;
constexpr int32_t kTutorialMenuCategoryRows = 16;

struct TutorialMenuCategory {
    int32_t id = 0;
    int32_t menuIndex = 0;
    int32_t headerPos = 0;
};

struct TutorialFilterCount {
    int32_t total = 0;
    int32_t cleared = 0;
    int32_t mark = 0;  // 0 not all cleared; 10 all, some at reduced speed; else 1
};

struct TutorialMenu {
    int32_t kind = -1;
    CTutorialChara* dataSet = nullptr;
    int32_t filterEntry = 0;
    int32_t filterSaved = 0;
    int32_t categoryId = 0;
    int32_t categoryCount = 0;
    int32_t categoryRows = kTutorialMenuCategoryRows;
    int32_t categoryScroll = 0;
    int32_t categoryCursor = 0;
    int32_t listSize = 0;
    int32_t listRows = kTutorialMenuListRows;
    int32_t listScroll = 0;
    int32_t listCursor = 0;
    std::array<std::vector<int32_t>, kTutorialMenuCategoryIds> categoryLessons;
    std::vector<TutorialMenuCategory> categories;
    std::vector<int32_t> displayList;
};
extern TutorialMenu g_TutorialMenu;

void TutorialMenu_Rebuild();
void TutorialMenu_BindData(CTutorialChara* set);
// Takes the filter the menu opened with back when it changed since.
void TutorialMenu_RestoreFilter();
void TutorialMenu_SelectTopCategory();
// The lesson after `lesson` in the display order, -1 at the end or for a
// lesson the list does not show.
int32_t TutorialMenu_NextLesson(int32_t lesson);
// The lesson's category id and its row under the category's header (the
// first lesson is row 1); false when the list does not show it.
bool TutorialMenu_FindLesson(int32_t lesson, int32_t* categoryId, int32_t* row);
// The lesson's category becomes the current one and the list cursor moves
// to the lesson's row, scrolled into view; nothing for a lesson the list
// does not show.
void TutorialMenu_MoveCursorToLesson(int32_t lesson);
// The position of the category id among the listed ones (0 when absent).
int32_t TutorialMenu_CategoryIndex(int32_t id);
void TutorialMenu_SelectCategory(int32_t index);
void TutorialMenu_SelectCategoryById(int32_t id, bool scrollTo);
// The category of the header at or above display position pos.
int32_t TutorialMenu_CategoryAt(int32_t pos);
// The display entry under the list cursor, -1 outside the list.
int32_t TutorialMenu_GetCursorEntry();
// The lessons of a filter value (all lessons for 0) and how many the
// records count as cleared.
TutorialFilterCount TutorialMenu_CountFilter(int32_t filter);
// The filter value of the chosen filter entry (0 when the set has none).
int32_t TutorialMenu_FilterValue();

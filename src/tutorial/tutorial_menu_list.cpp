/*
 * Builds and walks the flat row order of the lesson menu, kept in the one global g_TutorialMenu. A
 * rebuild sorts the lessons that pass the filter into buckets by category, then lays out header
 * and lesson rows in menu order; the cursor, scroll and lookup functions read that result. Rebuild
 * leaves listSize and categoryCount alone, so a caller that does not go through
 * TutorialMenu_BindData must copy both before it scrolls or draws.
 */
#include "tutorial/tutorial_menu_list.h"

#include <algorithm>

#include "tutorial/tutorial_manager.h"

TutorialMenu g_TutorialMenu;

namespace {
const CTutorialInfo* Info() { return g_TutorialMenu.dataSet ? g_TutorialMenu.dataSet->Info.get() : nullptr; }

// Keeps the list window inside the list with the cursor in view.
void ClampListScroll() {
    TutorialMenu& m = g_TutorialMenu;
    // The cursor's two limits come first and the list's ends last, so a short list wins. With 40
    // entries, 17 rows and the cursor at 20, a scroll of 0 becomes 4; with 10 entries the third
    // step gives -7 and the last brings it back to 0.
    m.listScroll = std::min(m.listScroll, m.listCursor);
    m.listScroll = std::max(m.listScroll, m.listCursor - m.listRows + 1);
    m.listScroll = std::min(m.listScroll, m.listSize - m.listRows);
    m.listScroll = std::max(m.listScroll, 0);
}
}  // namespace

int32_t TutorialMenu_FilterValue() {
    const CTutorialInfo* info = Info();
    const TutorialMenu& m = g_TutorialMenu;
    // A missing set or an entry out of range gives 0, which the rebuild and the counts take as no
    // filter.
    if (!info || info->filters.empty() || m.filterEntry < 0 || size_t(m.filterEntry) >= info->filters.size()) return 0;
    return info->filters[size_t(m.filterEntry)]->filter;
}

void TutorialMenu_Rebuild() {
    TutorialMenu& m = g_TutorialMenu;
    for (std::vector<int32_t>& lessons : m.categoryLessons) lessons.clear();
    m.categories.clear();
    m.displayList.clear();
    const CTutorialInfo* info = Info();
    if (!info) return;
    const int32_t filter = TutorialMenu_FilterValue();
    for (size_t i = 0; i < info->items.size(); ++i) {
        const CTutorialInfo_Item& lesson = *info->items[i];
        if (filter != 0 && lesson.filter != filter) continue;
        if (lesson.category < 0 || lesson.category >= kTutorialMenuCategoryIds) continue;
        m.categoryLessons[size_t(lesson.category)].push_back(int32_t(i));
    }
    for (size_t menu = 0; menu < info->menus.size(); ++menu) {
        const int32_t id = info->menus[menu]->category;
        if (id < 0 || id >= kTutorialMenuCategoryIds || m.categoryLessons[size_t(id)].empty()) continue;
        // The header number is the category's index, so it is taken before the push below, and
        // headerPos is the row just added. With three lessons in the first category, 10000 stands
        // at 0 and 10001 at 4.
        m.displayList.push_back(kTutorialMenuHeader + int32_t(m.categories.size()));
        m.categories.push_back({id, int32_t(menu), int32_t(m.displayList.size()) - 1});
        for (const int32_t lesson : m.categoryLessons[size_t(id)]) m.displayList.push_back(lesson);
    }
}

void TutorialMenu_BindData(CTutorialChara* set) {
    TutorialMenu& m = g_TutorialMenu;
    m.dataSet = set;
    TutorialMenu_Rebuild();
    m.listSize = int32_t(m.displayList.size());
    m.categoryCount = int32_t(m.categories.size());
}

void TutorialMenu_RestoreFilter() {
    TutorialMenu& m = g_TutorialMenu;
    if (m.filterSaved == m.filterEntry) return;
    m.filterEntry = m.filterSaved;
    TutorialMenu_BindData(m.dataSet);
}

int32_t TutorialMenu_NextLesson(int32_t lesson) {
    const std::vector<int32_t>& list = g_TutorialMenu.displayList;
    const CTutorialInfo* info = Info();
    if (!info || lesson < 0 || size_t(lesson) >= info->items.size()) return -1;
    const auto at = std::find(list.begin(), list.end(), lesson);
    if (at == list.end()) return -1;
    // Headers between two categories are stepped over, so the last lesson of one leads to the
    // first of the next.
    const auto next = std::find_if(at + 1, list.end(), [](int32_t entry) { return entry < kTutorialMenuHeader; });
    return next == list.end() ? -1 : *next;
}

bool TutorialMenu_FindLesson(int32_t lesson, int32_t* categoryId, int32_t* row) {
    for (const TutorialMenuCategory& category : g_TutorialMenu.categories) {
        const std::vector<int32_t>& lessons = g_TutorialMenu.categoryLessons[size_t(category.id)];
        const auto at = std::find(lessons.begin(), lessons.end(), lesson);
        if (at == lessons.end()) continue;
        *categoryId = category.id;
        *row = int32_t(at - lessons.begin()) + 1;
        return true;
    }
    return false;
}

// 0 also means the first category, so a caller whose list may be empty still has to check the
// index.
int32_t TutorialMenu_CategoryIndex(int32_t id) {
    const std::vector<TutorialMenuCategory>& categories = g_TutorialMenu.categories;
    for (size_t i = 0; i < categories.size(); ++i)
        if (categories[i].id == id) return int32_t(i);
    return 0;
}

void TutorialMenu_MoveCursorToLesson(int32_t lesson) {
    int32_t id = 0, row = 0;
    if (!TutorialMenu_FindLesson(lesson, &id, &row)) return;
    TutorialMenu& m = g_TutorialMenu;
    const int32_t index = TutorialMenu_CategoryIndex(id);
    TutorialMenu_SelectCategory(index);
    m.listCursor = m.categories[size_t(index)].headerPos + row;
    ClampListScroll();
}

void TutorialMenu_SelectCategory(int32_t index) {
    TutorialMenu& m = g_TutorialMenu;
    if (index < 0 || size_t(index) >= m.categories.size()) return;
    m.categoryCursor = index;
    m.categoryId = m.categories[size_t(index)].id;
    // Scrolls no further than it takes to show the index: with 16 rows and index 20 the scroll
    // ends between 5 and 20.
    m.categoryScroll = std::clamp(m.categoryScroll, std::max(index - m.categoryRows + 1, 0), index);
}

void TutorialMenu_SelectCategoryById(int32_t id, bool scrollTo) {
    TutorialMenu& m = g_TutorialMenu;
    const int32_t index = TutorialMenu_CategoryIndex(id);
    TutorialMenu_SelectCategory(index);
    if (scrollTo && size_t(index) < m.categories.size()) {
        // The header goes to the top, but the clamp moves the window again if that leaves the
        // cursor out of view.
        m.listScroll = m.categories[size_t(index)].headerPos;
        ClampListScroll();
    }
}

int32_t TutorialMenu_CategoryAt(int32_t pos) {
    const std::vector<int32_t>& list = g_TutorialMenu.displayList;
    // A position past the end starts at the last row; a negative one or an empty list skips the
    // loop.
    for (int32_t i = std::min(pos, int32_t(list.size()) - 1); i >= 0; --i)
        if (list[size_t(i)] >= kTutorialMenuHeader) return list[size_t(i)] - kTutorialMenuHeader;
    return 0;
}

int32_t TutorialMenu_GetCursorEntry() {
    const TutorialMenu& m = g_TutorialMenu;
    if (m.listCursor < 0 || size_t(m.listCursor) >= m.displayList.size()) return -1;
    return m.displayList[size_t(m.listCursor)];
}

void TutorialMenu_SelectTopCategory() {
    TutorialMenu& m = g_TutorialMenu;
    if (m.categories.empty()) {
        m.categoryId = m.categoryCursor = 0;
        return;
    }
    TutorialMenu_SelectCategory(TutorialMenu_CategoryAt(0));
    m.listCursor = m.categories[size_t(m.categoryCursor)].headerPos;
    ClampListScroll();
}

TutorialFilterCount TutorialMenu_CountFilter(int32_t filter) {
    TutorialFilterCount count;
    const CTutorialInfo* info = Info();
    bool assisted = false;
    for (size_t i = 0; info && i < info->items.size(); ++i) {
        if (filter != 0 && info->items[i]->filter != filter) continue;
        ++count.total;
        const int32_t record = g_TutorialManager.GetRecord(int32_t(i));
        if (record == kLessonRecordCleared || record == kLessonRecordAssisted) ++count.cleared;
        assisted |= record == kLessonRecordAssisted;
    }
    // An empty filter arrives here as 0 of 0 and takes the cleared mark, so the drawing code also
    // checks the total.
    if (count.cleared == count.total) count.mark = assisted ? kLessonRecordAssisted : kLessonRecordCleared;
    return count;
}

// What the online menus' two setting lists share: a row with a label and a
// value picked from value texts, stepped left and right with key repeat, and
// the pages of such rows under a list cursor, switched on the page row or
// with pad buttons 5 (back) and 4 (forward).
//
// Key repeat for a value: one step on the first frame of a hold (a fresh
// press past either end wraps), then one on frames 24, 28, 32 ... of the
// hold, stopping at the ends.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "input/pad_state.h"
#include "online/ui/net_list_cursor.h"

constexpr int32_t kNetPadNextPage = 4;
constexpr int32_t kNetPadPreviousPage = 5;

struct NetSettingRow {
    // Label, the count texts (and icon kinds when given), the choice and the
    // range 0 to count - 1; text kind 1 is kept only for a row without texts.
    void Set(const char* text, const char* const* values, const int32_t* icons, int32_t count, int32_t choice,
             int32_t kindOfText);
    // The range's ends; the choice is moved inside the new end.
    void SetMax(int32_t n);
    void SetMin(int32_t n);
    // One frame of left and right on the selected row (view: the menu pad);
    // true when the choice changed (the cursor sound has played).
    bool StepChoice(const PadState& view);

    // The value text shown (null: none): the override when set, else the
    // current choice's text.
    const char* ValueText() const;
    int32_t IconKind() const;
    // 0 no arrows, 1 both grey, 2 right only, 3 both, 4 left only.
    int32_t ArrowKind() const;

    std::string label;
    std::vector<std::string> values;
    std::vector<int32_t> icons;
    int32_t textKind = 0;
    int32_t row = -1;
    int32_t current = 0;
    int32_t initial = 0;
    int32_t min = 0;
    int32_t max = 0;
    int32_t hold = 0;
    bool selected = false;
    bool locked = false;
    bool overridden = false;
    std::string overrideText;
    bool disabled = false;
};

// Whether a pad button was pressed this frame.
bool NetSettingPad_Pressed(const PadState& view, int32_t button);

// The pages of rows, their enabled bits, the cursor and the page switches.
// There is always at least one page after construction and ResetPages.
template <typename Entry>
struct NetSettingPages {
    NetSettingPages() {
        pages.reserve(8);
        enabled.reserve(8);
        AddPage();
    }

    void ResetPages() {
        pages.clear();
        enabled.clear();
        AddPage();
    }
    void AddPage() {
        pages.emplace_back();
        enabled.emplace_back();
    }
    // Appends a row to the last page.
    Entry& AddRow(const char* text, const char* const* values, const int32_t* icons, int32_t count, int32_t choice,
                  int32_t kindOfText, bool canDecide) {
        std::vector<Entry>& rows = pages.back();
        rows.emplace_back();
        Entry& entry = rows.back();
        entry.Set(text, values, icons, count, choice, kindOfText);
        enabled.back().push_back(canDecide);
        return entry;
    }
    bool SetItemLabel(int32_t onPage, int32_t index, const char* text) {
        if (onPage < 0 || onPage >= int32_t(pages.size())) return false;
        std::vector<Entry>& rows = pages[size_t(onPage)];
        if (index < 0 || index >= int32_t(rows.size())) return false;
        rows[size_t(index)].label = text ? text : "";
        return true;
    }

    std::vector<Entry>* CurrentPage() {
        return page >= 0 && page < int32_t(pages.size()) ? &pages[size_t(page)] : nullptr;
    }
    const std::vector<Entry>* CurrentPage() const {
        return page >= 0 && page < int32_t(pages.size()) ? &pages[size_t(page)] : nullptr;
    }
    int32_t EntryCount() const {
        const std::vector<Entry>* rows = CurrentPage();
        return rows ? int32_t(rows->size()) : 0;
    }
    int32_t Absolute() const { return cursor.row + cursor.top; }
    bool OnPageRow() const { return pages.size() > 1 && Absolute() == EntryCount(); }
    // The row under the cursor, when it is an entry that may be decided.
    bool CursorOnEnabledEntry() const {
        const int32_t at = Absolute();
        if (page < 0 || page >= int32_t(enabled.size())) return false;
        const std::vector<bool>& bits = enabled[size_t(page)];
        return at >= 0 && at < EntryCount() && at < int32_t(bits.size()) && bits[size_t(at)];
    }
    // Cursor window row and scroll top, the pinned rows kept.
    void PlaceCursor(int32_t windowRow, int32_t scrollTop) {
        cursor.row = windowRow;
        cursor.top = scrollTop;
    }

    // Input steps shared by both lists: the cursor over the rows (and the
    // page row), then the page switches.
    void StepCursorAndPages(const PadState& view, int32_t rowsPerWindow);
    void ClampToPage(int32_t rowsPerWindow);

    std::vector<std::vector<Entry>> pages;
    std::vector<std::vector<bool>> enabled;
    std::string pageLabel;
    NetListCursor cursor;
    int32_t page = 0;
    int32_t pageHoldLeft = 0;
    int32_t pageHoldRight = 0;
};

// The cursor sound of a page change.
void NetSettingPages_PageChanged();

template <typename Entry>
void NetSettingPages<Entry>::ClampToPage(int32_t rowsPerWindow) {
    const int32_t last = std::min(EntryCount() - 1, rowsPerWindow - 1);
    if (cursor.row > last) PlaceCursor(last, 0);
    if (cursor.row < 0) PlaceCursor(0, 0);
}

template <typename Entry>
void NetSettingPages<Entry>::StepCursorAndPages(const PadState& view, int32_t rowsPerWindow) {
    const int32_t pageCount = int32_t(pages.size());
    const int32_t rowCount = EntryCount() + (pageCount > 1 ? 1 : 0);
    if (rowCount != 0) cursor.Update(rowsPerWindow, rowCount);
    if (pageCount <= 1) return;
    const int32_t dir = view.dir.dir;
    if (dir != 4) pageHoldLeft = 0;
    if (dir != 6) pageHoldRight = 0;
    const bool onPageRow = OnPageRow();
    int32_t step = 0;
    if (onPageRow && dir == 4 && ++pageHoldLeft == 1) step = -1;
    if (onPageRow && dir == 6 && ++pageHoldRight == 1) step = 1;
    if (NetSettingPad_Pressed(view, kNetPadPreviousPage)) step = -1;
    else if (NetSettingPad_Pressed(view, kNetPadNextPage)) step = 1;
    if (step == 0) return;
    page = (page + step + pageCount) % pageCount;
    ClampToPage(rowsPerWindow);
    NetSettingPages_PageChanged();
    if (onPageRow) PlaceCursor(EntryCount(), 0);
}

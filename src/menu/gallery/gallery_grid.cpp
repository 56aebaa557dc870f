/*
 * Lays the gallery's entries out as cells, moves a selection between them and draws the current
 * category. Gallery_BuildGrid comes first: it fills the lists, keeps the entry pointer that
 * lookups and drawing use, and ties the scroll mover to the view's own scroll fields.
 * GalleryGrid_SetBounds supplies the placement and the scroll window. GalleryGrid_Move changes
 * only a list's selection; GalleryGrid_Step notices the change against lastSelection and starts
 * the glides. A cell's value is its entry's index, and its position is relative to the grid until
 * GalleryGrid_Draw adds the base and takes off the scroll.
 */
#include "menu/gallery/gallery_grid.h"

#include <algorithm>

#include "gfx/draw_list.h"

namespace {

constexpr int32_t kGridGlideFrames = 4;
// Labels drawn by the loop in GalleryGrid_Draw; the end category's label is drawn apart because
// its texture row does not follow on.
constexpr int32_t kLabelCount = 11;
constexpr int32_t kLabelWidth = 256;
constexpr int32_t kLabelHeight = 32;
constexpr int32_t kLabelLayer = 32;
constexpr int32_t kThumbLayer = 24;
constexpr uint32_t kGridWhite = 0xFFFFFFFFu;
// A sheet holds 8 thumbnails to a row, 4 when it is 512 pixels wide.
constexpr int32_t kNarrowSheet = 512;

struct Bounds {
    int32_t minX, minY;
};

// The two minima are taken separately and may come from different cells; an empty list gives (0,
// 0).
Bounds ListBounds(const MenuItemList& list) {
    Bounds b{0, 0};
    bool first = true;
    for (const MenuItem& cell : list.items) {
        b.minX = first ? cell.x : std::min(b.minX, cell.x);
        b.minY = first ? cell.y : std::min(b.minY, cell.y);
        first = false;
    }
    return b;
}

// The candidate of `better` among the active cells other than the current
// one that pass `keep`; -1 when none passes.
template <typename Keep, typename Better>
int32_t PickCell(const MenuItemList& list, Keep keep, Better better) {
    int32_t found = -1;
    for (int32_t i = 0; i < int32_t(list.items.size()); ++i) {
        const MenuItem& cell = list.items[size_t(i)];
        if (i == list.selected || !cell.active || !keep(cell)) continue;
        // On a tie the earlier cell stays, as long as `better` is a strict comparison.
        if (found < 0 || better(cell, list.items[size_t(found)])) found = i;
    }
    return found;
}

// Picks the nearest cell ahead in the row. With none ahead, the same ordering over the whole row
// yields its opposite end: right from x 650 finds nothing larger and lands on x 0. A cell alone in
// its row gives -1, since PickCell leaves out the current one.
int32_t MoveAlongRow(const MenuItemList& list, bool right) {
    const MenuItem cur = list.items[size_t(list.selected)];
    auto sameRow = [&](const MenuItem& c) { return c.y == cur.y; };
    auto ahead = [&](const MenuItem& c) { return sameRow(c) && (right ? c.x > cur.x : c.x < cur.x); };
    auto nearer = [&](const MenuItem& a, const MenuItem& b) { return right ? a.x < b.x : a.x > b.x; };
    const int32_t next = PickCell(list, ahead, nearer);
    // Past the row's end the cursor wraps to its farthest cell.
    return next >= 0 ? next : PickCell(list, sameRow, nearer);
}

// Works in two passes: first the nearest row that has a cell at or left of the current x, then the
// rightmost such cell in it. Down from x 520 into a row with cells at 0, 130 and 260 lands on 260.
int32_t MoveAcrossRows(const MenuItemList& list, bool down) {
    const MenuItem cur = list.items[size_t(list.selected)];
    auto column = [&](const MenuItem& c) { return c.x <= cur.x; };
    auto ahead = [&](const MenuItem& c) { return column(c) && (down ? c.y > cur.y : c.y < cur.y); };
    auto nearerRow = [&](const MenuItem& a, const MenuItem& b) { return down ? a.y < b.y : a.y > b.y; };
    int32_t row = PickCell(list, ahead, nearerRow);
    if (row < 0) row = PickCell(list, column, nearerRow);
    if (row < 0) return -1;
    const int32_t rowY = list.items[size_t(row)].y;
    // In the target row, the cell nearest the column: the same column, or
    // the last cell of a shorter row.
    return PickCell(
        list, [&](const MenuItem& c) { return column(c) && c.y == rowY; },
        [](const MenuItem& a, const MenuItem& b) { return a.x > b.x; });
}

}  // namespace

// The view keeps `entries` without copying, so the array must outlive its use here.
void Gallery_BuildGrid(GalleryGridView* view, const GalleryEntry* entries) {
    int32_t column[kGalleryCategoryCount] = {};
    int32_t rowOffset[kGalleryCategoryCount] = {};
    for (MenuItemList& list : view->lists) {
        list.Create(kGalleryCellRoom);
        list.Reset();
    }
    // Entries of one category that are not contiguous in the list continue
    // the category's layout, so they never cover the earlier cells.
    for (int32_t n = 0; n < kGalleryEntryCount; ++n) {
        const GalleryEntry& e = entries[n];
        if (e.index < 0) continue;
        const int32_t c = e.category;
        // The row breaks only when another entry arrives, so a full last row leaves no empty one
        // below. The seventh entry goes to (0, 260), the eighth to (130, 260).
        if (column[c] == kGalleryColumns) {
            rowOffset[c] += kGalleryRowHeight;
            column[c] = 0;
        }
        // A full list takes no more cells; the entry stays out of the grid.
        if (view->lists[c].Add(kGalleryCellWidth * column[c], rowOffset[c], 1, e.index) < 0) continue;
        ++column[c];
    }
    view->cursor = UiLerpMover{};
    view->scroll = UiLerpMover{};
    // These point into this same view, so a copied or moved view would still refer to the old
    // one's scroll fields until it is built again.
    view->scroll.targetX = &view->scrollX;
    view->scroll.targetY = &view->scrollY;
    view->scrollX = view->scrollY = 0;
    // Matches the selection set below, so the first step starts no glide.
    view->lastSelection = 0;
    view->category = 0;
    view->entries = entries;
    for (MenuItemList& list : view->lists) list.selected = list.previous = 0;
}

void GalleryGrid_SetBounds(GalleryGridView* view) {
    view->baseX = 400;
    view->baseY = 80;
    view->clipLeft = 0;
    view->clipTop = 0;
    view->clipRight = 1280;
    view->clipBottom = 720;
    view->windowMinX = 0;
    view->windowMaxX = 1280;
    view->windowMinY = 128;
    view->windowMaxY = 260;
}

bool GalleryGrid_Move(MenuItemList* list, int32_t direction) {
    if (list->items.empty() || list->selected < 0 || list->selected >= int32_t(list->items.size())) return false;
    int32_t next = -1;
    switch (direction) {
    case kGalleryMoveRight: next = MoveAlongRow(*list, true); break;
    case kGalleryMoveLeft: next = MoveAlongRow(*list, false); break;
    case kGalleryMoveDown: next = MoveAcrossRows(*list, true); break;
    case kGalleryMoveUp: next = MoveAcrossRows(*list, false); break;
    default: break;
    }
    // A refused move leaves `previous` alone, so it keeps the cell of the last real change.
    if (next < 0 || next == list->selected) return false;
    list->previous = list->selected;
    list->selected = next;
    return true;
}

MenuItemList& GalleryGrid_List(GalleryGridView* view) { return view->lists[view->category]; }

int32_t GalleryGrid_VerticalSpan(const GalleryGridView* view) {
    const MenuItemList& list = view->lists[view->category];
    if (list.items.empty()) return 0;
    // The span runs between the tops of the outer rows, so three rows give 520, not the full
    // height of the cells.
    const auto [top, bottom] = std::minmax_element(list.items.begin(), list.items.end(),
                                                   [](const MenuItem& a, const MenuItem& b) { return a.y < b.y; });
    return bottom->y - top->y;
}

const GalleryEntry* GalleryGrid_SelectedEntry(GalleryGridView* view) {
    const MenuItemList& list = GalleryGrid_List(view);
    if (!view->entries || list.selected < 0 || list.selected >= int32_t(list.items.size())) return nullptr;
    const int32_t index = list.items[size_t(list.selected)].value;
    // Entry 0 stands for the table's heading row and is never a valid selection.
    return index > 0 && index < kGalleryEntryCount ? &view->entries[index] : nullptr;
}

// An index without a cell leaves the selection as it was. The view does not move here;
// GalleryGrid_Step follows once this category is current.
void GalleryGrid_SelectEntry(GalleryGridView* view, int32_t category, int32_t index) {
    if (category < 0 || category >= kGalleryCategoryCount) return;
    MenuItemList& list = view->lists[category];
    for (int32_t i = 0; i < int32_t(list.items.size()); ++i)
        if (list.items[size_t(i)].value == index) list.selected = i;
}

void GalleryGrid_Step(GalleryGridView* view) {
    const MenuItemList& list = GalleryGrid_List(view);
    if (list.selected != view->lastSelection && list.selected < int32_t(list.items.size())) {
        view->lastSelection = list.selected;
        const MenuItem& cell = list.items[size_t(list.selected)];
        view->cursor.SetTarget(cell.x, cell.y, kGridGlideFrames);
        // Window tests use the cell's corner relative to the base, with the scroll as it stands
        // this frame, even in the middle of a glide.
        const int32_t dx = cell.x - view->scrollX;
        const int32_t dy = cell.y - view->scrollY;
        const bool inside =
            dx >= view->windowMinX && dx <= view->windowMaxX && dy >= view->windowMinY && dy <= view->windowMaxY;
        if (!inside) {
            const Bounds b = ListBounds(list);
            const int32_t cx = std::clamp(dx, view->windowMinX, view->windowMaxX);
            const int32_t cy = std::clamp(dy, view->windowMinY, view->windowMaxY);
            const int32_t toX = cell.x == b.minX ? 0 : cell.x - cx;
            // Scrolls just far enough to bring the cell to the window's edge, except that the top
            // row returns to 0. From scroll 0, a cell at y 520 exceeds 260 and scrolls to 260;
            // going up to y 260 then gives 0, below 128, and scrolls to 132.
            const int32_t toY = cell.y == b.minY ? 0 : std::max(0, cell.y - cy);
            view->scroll.SetTarget(toX, toY, kGridGlideFrames);
        }
    }
    // Both movers step on every call, because a glide goes on after the frame that started it.
    view->cursor.Step();
    view->scroll.Step();
}

// `sheets` holds a pair for each category, open first and locked second; a null handle skips just
// what it would draw.
void GalleryGrid_Draw(const GalleryGridView* view, DxTexHandle labels, const DxTexHandle (*sheets)[2]) {
    if (labels) {
        for (int32_t i = 0; i < kLabelCount; ++i)
            DrawList_AddTexRect(nullptr, labels, i == view->category ? 90 : 80, 96 + 40 * i, kLabelWidth, kLabelHeight,
                                0, kLabelHeight * i, kLabelWidth, kLabelHeight, kGridWhite, 0, kLabelLayer, 0);
        // Screen y 536 continues the 40-pixel spacing, but the source row at 384 is the
        // thirteenth, one past where the loop's pattern would go on.
        DrawList_AddTexRect(nullptr, labels, view->category == kGalleryEnd ? 90 : 80, 536, kLabelWidth, kLabelHeight, 0,
                            384, kLabelWidth, kLabelHeight, kGridWhite, 0, kLabelLayer, 0);
    }
    if (!view->entries) return;
    for (const MenuItem& cell : view->lists[view->category].items) {
        const GalleryEntry& e = view->entries[cell.value];
        const DxTexHandle sheet = sheets[view->category][GalleryFlag_IsOpen(e.flag) ? 0 : 1];
        if (!sheet) continue;
        // Thumbnail 13 is at column 5, row 1 of a wide sheet (source 640, 256), but at column 1,
        // row 3 of a narrow one (128, 768).
        const int32_t perRow = DxTex_GetWidth(sheet) == kNarrowSheet ? 4 : 8;
        DrawList_AddTexRectClipped(sheet, view->baseX + cell.x - view->scrollX, view->baseY + cell.y - view->scrollY,
                                   kGalleryThumbWidth, kGalleryThumbHeight, kGalleryThumbWidth * (e.thumbnail % perRow),
                                   kGalleryThumbHeight * (e.thumbnail / perRow), kGalleryThumbWidth,
                                   kGalleryThumbHeight, kGridWhite, kThumbLayer, view->clipLeft, view->clipTop,
                                   view->clipRight, view->clipBottom);
    }
}

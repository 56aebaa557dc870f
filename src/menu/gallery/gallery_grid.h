// The gallery's thumbnail grid: one cell list per category, six cells to a
// row (rows 260 apart, columns 130), a cursor that glides between cells and
// a view that scrolls so that the cursor stays inside a window.
#pragma once
#include <cstdint>

#include "flow/menu_item_list.h"
#include "gfx/dx_texture.h"
#include "menu/gallery/gallery_list.h"
#include "scene/ui_lerp_mover.h"

// Room of a category's cell list: entries past it are left out.
constexpr int32_t kGalleryCellRoom = 64;
constexpr int32_t kGalleryColumns = 6;
constexpr int32_t kGalleryCellWidth = 130;
constexpr int32_t kGalleryRowHeight = 260;
constexpr int32_t kGalleryThumbWidth = 128;
constexpr int32_t kGalleryThumbHeight = 256;

enum GalleryGridMove : int32_t {
    kGalleryMoveUp = 8,
    kGalleryMoveDown = 2,
    kGalleryMoveLeft = 4,
    kGalleryMoveRight = 6,
};

struct GalleryGridView {
    MenuItemList lists[kGalleryCategoryCount];
    UiLerpMover cursor;
    int32_t baseX = 0, baseY = 0;
    int32_t scrollX = 0, scrollY = 0;
    int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    int32_t windowMinX = 0, windowMaxX = 0, windowMinY = 0, windowMaxY = 0;
    UiLerpMover scroll;
    int32_t lastSelection = -1;
    int32_t category = 0;
    const GalleryEntry* entries = nullptr;
};

// Lays every category's entries out in its list (at most 64 cells each),
// selects each list's first cell and puts the view back at the origin.
void Gallery_BuildGrid(GalleryGridView* view, const GalleryEntry* entries);
// The screen placement: base (400, 80), clip the screen, window x 0-1280,
// y 128-260.
void GalleryGrid_SetBounds(GalleryGridView* view);
// One cursor move in the list (direction 8, 2, 4 or 6); true when the
// selection changed.
bool GalleryGrid_Move(MenuItemList* list, int32_t direction);
// Once a frame: a new selection starts the cursor glide and, when the cell
// left the window, the scroll; then both movers step.
void GalleryGrid_Step(GalleryGridView* view);
// The current category's list, and the entry its selected cell shows (null
// in an empty category).
MenuItemList& GalleryGrid_List(GalleryGridView* view);
const GalleryEntry* GalleryGrid_SelectedEntry(GalleryGridView* view);
// How far the current category's cells reach down from its top row (0 in an
// empty category or one of a single row).
int32_t GalleryGrid_VerticalSpan(const GalleryGridView* view);
// Selects the cell that shows entry `index` in the category's list.
void GalleryGrid_SelectEntry(GalleryGridView* view, int32_t category, int32_t index);
// The category labels (rows of the label texture) and the current
// category's thumbnails from the open or locked sheet of each category.
void GalleryGrid_Draw(const GalleryGridView* view, DxTexHandle labels, const DxTexHandle (*sheets)[2]);

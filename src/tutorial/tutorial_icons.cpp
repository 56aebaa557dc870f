/*
 * Draws lesson icons by cutting cells from one column of the tutorial skin and queuing them as
 * textured rectangles. The public functions choose the cell and return the width to advance by,
 * while one helper decides whether anything is queued, so a layout stays the same when nothing is
 * drawn.
 */
#include "tutorial/tutorial_icons.h"

#include "gfx/draw_list.h"
#include "scene/sys_window.h"
#include "scene/sys_window_sheets.h"

namespace {
// Whole-number scaling that drops the remainder: 144 wide at height 16 gives 144 * 16 / 32 = 72.
int32_t Scaled(int32_t width, int32_t height) { return width * height / kTutorialIconFullHeight; }

// Queues cell `index` of the icon column whose first cell is `first`, when
// that cell lies within the skin. The cell is checked before its place is
// taken, so no value overflows the arithmetic.
void QueueIcon(const SysSheetRect& first, int32_t index, int32_t x, int32_t y, uint32_t colour, int32_t layer,
               int32_t height = kTutorialIconFullHeight) {
    if (colour == 0 || index < 0) return;
    const DxTexHandle skin = SysWinSkin_Get(kSysWinTutorial);
    if (!skin) return;
    const int64_t top = int64_t(first.y) + int64_t(first.h) * index;
    if (top + first.h > DxTex_GetHeight(skin)) return;
    DrawList_AddTexRect(nullptr, skin, x, y, Scaled(first.w, height), height, first.x, int32_t(top), first.w, first.h,
                        colour, 0, layer, 0);
}
}  // namespace

int32_t TutorialIcons_DrawFilter(int32_t filter, int32_t x, int32_t y, uint32_t colour, int32_t layer,
                                 int32_t height) {
    if (filter <= 0) return 0;
    // The filter number is itself the cell index, so filter 1 takes the second cell and the first
    // is not used here.
    QueueIcon(SysSheet_TutorialFilterIcon(0), filter, x, y, colour, layer, height);
    return Scaled(kSysTutorialFilterIconWidth, height);
}

int32_t TutorialIcons_DrawItemType(int32_t itemtype, int32_t x, int32_t y, uint32_t colour, int32_t layer,
                                   int32_t height) {
    if (itemtype <= 0) return 0;
    int32_t width = 0;
    for (int32_t bit = 0; bit < kSysTutorialItemIconBits; ++bit) {
        // A clear bit takes no space, so the icons close up: itemtype 5 at full height puts bit 0
        // at x and bit 2 at x + 144, and returns 288.
        if ((itemtype >> bit & 1) == 0) continue;
        QueueIcon(SysSheet_TutorialItemIcon(0), bit, x + width, y, colour, layer, height);
        width += Scaled(kSysTutorialItemIconWidth, height);
    }
    return width;
}

int32_t TutorialIcons_DrawOne(int32_t bit, int32_t x, int32_t y, uint32_t colour, int32_t layer) {
    if (bit < 0) return 0;
    QueueIcon(SysSheet_TutorialItemIcon(0), bit, x, y, colour, layer);
    return kSysTutorialItemIconWidth;
}

// The illustration viewer of the gallery: one picture full screen, panned
// with the stick or the d-pad, zoomed between its fit scale and 2.0, paged,
// and stepped to the next or previous open picture of its category.
#include <algorithm>
#include <cstdio>

#include "boot/global_resources.h"
#include "gfx/draw_list.h"
#include "gfx/dx_prim.h"
#include "gfx/image_file.h"
#include "input/pad_state.h"
#include "menu/gallery/gallery_scene.h"
#include "scene/sys_window.h"
#include "systext/tagged_text.h"

namespace {

constexpr float kMaxScale = 2.0f;
// Change of scale per call of Gallery_ViewerInput, from a held button or a fully pushed right
// stick; the two add up.
constexpr float kZoomStep = 0.02f;
// Values from -39 to 39 count as 0, while larger ones pass unscaled, so panning starts at 40 / 128
// * 16 = 5 pixels per call.
constexpr int32_t kStickDead = 40;
constexpr int32_t kStickMax = 128;
constexpr float kPanSpeed = 16.0f;
// Stands in for a stick value: a held direction pans 120 / 128 * 16 = 15 pixels per call.
constexpr int32_t kDirPush = 120;
constexpr uint8_t kLinearFilter = 2;
constexpr int32_t kImageLayer = 22;
// Pad buttons of the viewer.
enum ViewerButton : int32_t {
    kViewerButtonFit = 1,
    kViewerButtonNext = 4,
    kViewerButtonPrevious = 5,
    kViewerButtonZoomIn = 6,
    kViewerButtonZoomOut = 7,
    kViewerButtonTitleBar = 8,
};
// Texts of GalleryText.csv.
constexpr int32_t kViewerTextGuidePages = 3;
constexpr int32_t kViewerTextGuideOnePage = 4;

bool ViewerHeld(const PadState& view, int32_t button) { return (view.buttons[button] & kPadHeld) != 0; }
bool ViewerPressed(const PadState& view, int32_t button) { return (view.buttons[button] & kPadPressed) != 0; }

int32_t DeadZone(int32_t value) { return value > -kStickDead && value < kStickDead ? 0 : value; }

// The pan of this frame: a held direction replaces the stick.
void PanInput(const PadState& view, int32_t* x, int32_t* y) {
    // Indexed by direction number, laid out as on a numeric keypad: 1 to 3 point down (+1 in y), 7
    // to 9 up, and 5 is the centre.
    static constexpr int32_t kDirX[10] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
    static constexpr int32_t kDirY[10] = {0, 1, 1, 1, 0, 0, 0, -1, -1, -1};
    // A number of 10 or more counts as no direction, which keeps the index inside the ten-element
    // tables.
    const int32_t dir = view.dir.dir < 10 ? view.dir.dir : 0;
    *x = view.leftX;
    *y = view.leftY;
    if (dir != 0 && dir != 5) {
        *x = kDirX[dir] * kDirPush;
        // Left and right keep the stick's y, while up and down set x to 0 through the table.
        if (dir != 4 && dir != 6) *y = kDirY[dir] * kDirPush;
    }
    *x = std::clamp(DeadZone(*x), -kStickMax, kStickMax);
    *y = std::clamp(DeadZone(*y), -kStickMax, kStickMax);
}

// Keeps the screen centre inside the picture at the scale before the zoom.
void KeepCentreInside(GalleryViewer& v) {
    // Half the drawn size. A picture 1280 wide at scale 1.0 gives 640, so centreX may run from 0
    // to 1280 before an edge would cross the screen centre.
    const float hw = float(DxTex_GetWidth(v.texture) / 2) * v.scale;
    const float hh = float(DxTex_GetHeight(v.texture) / 2) * v.scale;
    if (int32_t(v.centreX - hw) > 640) v.centreX = hw + 640;
    if (int32_t(v.centreX + hw) < 640) v.centreX = 640 - hw;
    if (int32_t(v.centreY - hh) > 360) v.centreY = hh + 360;
    if (int32_t(v.centreY + hh) < 360) v.centreY = 360 - hh;
}

// The entry must be set before this call, and the page is stored before the load starts, because
// Gallery_StartImageLoad builds the path from both. The null texture makes Gallery_ViewerInput
// ignore everything but cancel until the new picture is there.
void LoadPage(GalleryScene& g, int32_t page) {
    if (g.viewer.texture) DxTex_Release(g.viewer.texture);
    g.viewer.texture = nullptr;
    g.viewer.page = page;
    Gallery_StartImageLoad(g);
}

}  // namespace

// The smaller ratio wins so that the whole picture fits 1280x720: 1000x1000 gives min(1.28, 0.72)
// = 0.72. An empty size returns 1.0 instead of dividing by zero.
float Gallery_FitScale(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return 1.0f;
    return std::min(1280.0f / float(width), 720.0f / float(height));
}

// Needs a loaded texture. The fit scale also becomes minScale, the floor for zooming out.
void Gallery_FitImage(GalleryViewer& v) {
    v.centreX = 640.0f;
    v.centreY = 360.0f;
    v.scale = v.minScale = Gallery_FitScale(DxTex_GetWidth(v.texture), DxTex_GetHeight(v.texture));
}

// Only decodes into pixels and sets the result; the texture is created in Gallery_FinishImageLoad,
// after the join.
void GalleryImageLoader::Body() { loaded = DxImage_Decode(path.c_str(), &pixels) != 0 && pixels.width > 0; }

void Gallery_StartImageLoad(GalleryScene& g) {
    char path[256];
    std::snprintf(path, sizeof path, "%s%02d", g.viewer.entry ? g.viewer.entry->pathPrefix : "", g.viewer.page);
    // The previous load has to end before path and pixels are overwritten, as its Body uses both.
    SceneResourceThread_Join(&g.image);
    g.image.path = path;
    g.image.pixels = ImagePixels{};
    g.image.loaded = false;
    SceneResourceThread_Start(&g.image);
    g.state = kGalleryImageLoading;
}

// Waits for the loader if it still runs. After a failed decode the texture stays null, and the
// state is left for the caller to change.
void Gallery_FinishImageLoad(GalleryScene& g) {
    SceneResourceThread_Join(&g.image);
    if (g.image.loaded) {
        g.viewer.texture = DxTex_CreateFromPixels(g.image.pixels);
        Gallery_FitImage(g.viewer);
    }
    g.image.pixels = ImagePixels{};
}

// Keeps a pointer to the entry, so the entry must outlive its time in the viewer.
void Gallery_OpenViewer(GalleryScene& g, const GalleryEntry& e) {
    g.viewer.entry = &e;
    g.viewer.pages = e.pages;
    Gallery_GrantEntryTrophy(e);
    g.titleBarShown = true;
    LoadPage(g, 0);
    GalleryAnim_ShowViewer(&g.anims, true);
}

void Gallery_CloseViewer(GalleryScene& g) {
    if (g.viewer.texture) DxTex_Release(g.viewer.texture);
    g.viewer.texture = nullptr;
    g.titleBarShown = true;
    g.state = kGalleryGrid;
    GalleryAnim_ShowViewer(&g.anims, false);
}

const GalleryEntry* Gallery_FindPicture(const GalleryScene& g, int32_t step) {
    const GalleryEntry* current = g.viewer.entry;
    if (!current) return nullptr;
    const int32_t start = current->index;
    // Adding the count keeps the remainder from going negative: from index 0, step -1 lands on the
    // last entry.
    for (int32_t n = (start + step + kGalleryEntryCount) % kGalleryEntryCount;;
         n = (n + step + kGalleryEntryCount) % kGalleryEntryCount) {
        const GalleryEntry& e = g.entries[n];
        // Tested before the filters, so the walk ends after one full round. With no other open
        // picture in the category, the current one is returned.
        if (n == start) return current;
        if (e.index < 0 || e.category != current->category) continue;
        if (GalleryFlag_IsOpen(e.flag)) return &e;
    }
}

void Gallery_ViewerInput(GalleryScene& g) {
    PadState view;
    PadState_GetAnyPad(view);
    GalleryViewer& v = g.viewer;
    // Cancel first: it leaves even a picture that did not load, and a page
    // asked for in the same frame never starts a load behind the grid.
    if (PadState_CheckCancel(view, kPadTestPressed)) {
        Gallery_CloseViewer(g);
        Gallery_Cue(kGalleryCueCancel);
        return;
    }
    if (!v.texture) return;
    int32_t x = 0, y = 0;
    PanInput(view, &x, &y);
    v.centreX += float(x) / 128.0f * kPanSpeed;
    v.centreY += float(y) / 128.0f * kPanSpeed;
    KeepCentreInside(v);
    // Pushing the stick towards positive y zooms out. The scale changes about the picture's own
    // centre, and the next call's KeepCentreInside corrects the position.
    v.scale -= float(DeadZone(view.rightY)) / 128.0f * kZoomStep;
    if (ViewerHeld(view, kViewerButtonZoomOut)) v.scale -= kZoomStep;
    if (ViewerHeld(view, kViewerButtonZoomIn)) v.scale += kZoomStep;
    if (v.scale > kMaxScale)
        v.scale = kMaxScale;
    else if (v.scale < v.minScale)
        v.scale = v.minScale;
    if (ViewerPressed(view, kViewerButtonFit)) {
        Gallery_FitImage(v);
        Gallery_Cue(kGalleryCueMove);
    }
    // Next wins when both buttons are pressed in the same frame.
    const int32_t step = ViewerPressed(view, kViewerButtonNext) ? 1 : ViewerPressed(view, kViewerButtonPrevious) ? -1 : 0;
    if (step != 0) {
        // Null comes back only when no entry is set, and Gallery_OpenViewer sets one before any
        // picture loads. The result may be the current entry, which is then loaded again from page
        // 0.
        const GalleryEntry* found = Gallery_FindPicture(g, step);
        GalleryGrid_SelectEntry(&g.grid, found->category, found->index);
        v.entry = found;
        v.pages = found->pages;
        Gallery_GrantEntryTrophy(*found);
        g.titleBarShown = true;
        GalleryFlag_SetSeen(found->flag);
        Gallery_Cue(kGalleryCueDecide);
        LoadPage(g, 0);
        return;
    }
    if (PadState_CheckDecide(view, kPadTestPressed) && v.pages > 1) {
        // Wraps around: with 3 pages, page 2 is followed by page 0.
        LoadPage(g, (v.page + 1) % v.pages);
        Gallery_Cue(kGalleryCueMove);
        return;
    }
    if (ViewerPressed(view, kViewerButtonTitleBar)) g.titleBarShown = !g.titleBarShown;
}

void Gallery_DrawViewer(GalleryScene& g) {
    const GalleryViewer& v = g.viewer;
    if (g.state == kGalleryImageLoading) {
        g_NowLoading.Update();
        g_NowLoading.Draw();
    } else if (v.texture) {
        const int32_t w = DxTex_GetWidth(v.texture);
        const int32_t h = DxTex_GetHeight(v.texture);
        // The old filter mode is kept and put back after the draw, so linear filtering applies to
        // this picture alone.
        const uint8_t filter = Dx_SetCurrentFilterMode(kLinearFilter);
        // Turns the centre into a top left corner: 2560x1440 at scale 0.5, centred on 640, 360, is
        // drawn at 0, 0 with size 1280x720.
        DrawList_AddTexRect(nullptr, v.texture, int32_t(v.centreX - float(w / 2) * v.scale),
                            int32_t(v.centreY - float(h / 2) * v.scale), int32_t(float(w) * v.scale),
                            int32_t(float(h) * v.scale), 0, 0, w, h, 0xFFFFFFFFu, 0, kImageLayer, 0);
        Dx_SetCurrentFilterMode(filter);
    }
    // Comes before the early return, so the animation is also told when the title bar is hidden.
    GalleryAnim_DrawViewer(&g.anims, g.titleBarShown && v.entry);
    if (!g.titleBarShown || !v.entry) return;
    char title[256];
    if (v.pages > 1)
        std::snprintf(title, sizeof title, "%s (%d/%d)", v.entry->title ? v.entry->title : "", v.page + 1, v.pages);
    else
        std::snprintf(title, sizeof title, "%s", v.entry->title ? v.entry->title : "");
    Gallery_DrawText(16, 44, title, 0xFFFFFFFFu, 26);
    const char* guide = Gallery_Text(g, v.pages > 1 ? kViewerTextGuidePages : kViewerTextGuideOnePage);
    if (guide) SysWin_DrawCaptionBar(688, guide, 0xFFFFFFFFu, 24);
}

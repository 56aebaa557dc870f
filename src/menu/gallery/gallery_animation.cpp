/*
 * Builds, steps and draws the pattern animations of the gallery screen and of its sound player.
 * GalleryAnim_ReadFiles loads the two pattern files, and a build function parses them into the
 * pattern sets and then creates the animations that use those sets. Building uses up the loaded
 * files, so they must be read again before another build. Later calls find an animation by its
 * name, so names must match those given at the build, and an animation that is not found is passed
 * over.
 */
#include "menu/gallery/gallery_animation.h"

#include <cstdio>

#include "menu/gallery/gallery_grid.h"
#include "menu/gallery/gallery_scene.h"
#include "sprite/pani_anime_build.h"
#include "sprite/pat_file.h"

namespace {

constexpr const char* kGalleryPatternPath = "./grpdat/Gallery/gallery00.pat";
constexpr const char* kCursorPatternPath = "./grpdat/System/cursor_ef00.pat";
constexpr int32_t kAnimCentreX = 640, kAnimCentreY = 360;
constexpr int32_t kBackgroundFrames = 8, kBackgroundFrameLength = 180;
// Draw-list layers of the scene's animations.
enum GalleryAnimLayer : int32_t {
    kLayerBackground = 1,
    kLayerViewBack = 2,
    kLayerTitleBar = 3,
    kLayerTitleBarInViewer = 24,
    kLayerThumbCursor = 25,
    kLayerPanels = 26,
    kLayerCategoryCursor = 28,
};
constexpr int32_t kTitleBarY = 30;
constexpr int32_t kCategoryCursorTop = 112, kCategoryCursorStep = 40;
// The cell cursor sits on the cell's centre: the grid's base plus half a cell.
constexpr int32_t kThumbCursorX = 465, kThumbCursorY = 206;
// The sound player's rows.
constexpr int32_t kTextBackCount = 24;
constexpr int32_t kTextBackX = 64, kTextBackTop = 130, kTextBackBottom = 610, kTextBackStep = 40;
constexpr int32_t kRowCursorDX = -577, kRowCursorDY = 70;
constexpr int32_t kLayerTextBack = 3, kLayerRowCursor = 4, kLayerRowPanel = 2, kLayerHeadingPanel = 3;
constexpr int32_t kLayerButtons = 32;
constexpr int32_t kPlayButtonX = 824, kLoopButtonX = 954, kButtonY = 242;

CPaniData_Anime* Find(const CPaniData_AnimeManager& manager, const char* name) { return manager.GetAnime(name); }

// Restarts an animation at one of its labels, shown.
void PlayLabel(CPaniData_Anime* anime, const char* label) {
    if (!anime) return;
    anime->stopped = 0;
    anime->frameTime = 0.0f;
    anime->visible = 1;
    anime->GoToLabel(label);
}

// Does not check for null, so callers test the animation first.
void Place(CPaniData_Anime* anime, int32_t x, int32_t y, int32_t layer, bool visible) {
    anime->offsetX = x;
    anime->offsetY = y;
    anime->priority = layer;
    anime->visible = visible ? 1 : 0;
}

// A one-frame animation: held (looping) or stopped after its frame.
CPaniData_Anime* AddStill(CPaniData_AnimeManager* manager, CPaniData* data, const char* name, const char* pattern,
                          bool loops) {
    CPaniData_Anime* anime = PaniAnime_CreateNamed(manager, data, name, 2);
    if (!anime) return nullptr;
    anime->AddFrame(pattern, 4.0f);
    if (loops)
        anime->AddJumpToIndex(0);
    else
        anime->AddEndTag(1);
    return anime;
}

CPaniData_Anime* AddLight(CPaniData_AnimeManager* manager, CPaniData* data) {
    CPaniData_Anime* anime = PaniAnime_CreateNamed(manager, data, "GALLERY_BG", kBackgroundFrames + 1);
    if (!anime) return nullptr;
    PaniAnime_AddNumberedFrames("gallery_bg%03d", anime, 0, kBackgroundFrames, kBackgroundFrameLength);
    anime->AddJumpToIndex(0);
    Place(anime, kAnimCentreX, kAnimCentreY, kLayerBackground, true);
    return anime;
}

// Enter frames 0-3, then the loop 100-103 from "WAIT"; leave 200-203 from
// "END", stopped on the last.
void AddEnterLoopLeave(CPaniData_Anime* anime, const char* format, int32_t enterLength, int32_t loopLength) {
    // Nothing separates the enter frames from "WAIT", so playing "START" runs on into the loop.
    // The loop jumps back to "WAIT", so the leave frames are reached only by playing "END". With
    // "Lcursor352_ac_%03d" the enter frames are Lcursor352_ac_000 to Lcursor352_ac_003.
    anime->AddLabel("START");
    PaniAnime_AddNumberedFrames(format, anime, 0, 4, enterLength);
    anime->AddLabel("WAIT");
    PaniAnime_AddNumberedFrames(format, anime, 100, 4, loopLength);
    anime->AddTagJump("WAIT");
    anime->AddLabel("END");
    PaniAnime_AddNumberedFrames(format, anime, 200, 4, enterLength);
    anime->AddEndTag(1);
}

void AdoptPatterns(CPaniData* data, FileText* file) {
    // Old patterns go first, so a repeated build starts clean. If the file could not be loaded,
    // the set simply stays empty.
    data->Free();
    if (file->Data())
        data->Adopt(PAniData_ParseMemory(reinterpret_cast<const uint8_t*>(file->Data()), file->Size(), true));
    // The file is freed once parsed, so the same read cannot feed a second set.
    file->Free();
}

void BuildCategoryCursor(GalleryAnimations* a, int32_t item) {
    char name[24];
    // GalleryAnim_Step and GalleryAnim_PlayCategory format the same name to find this animation,
    // so the three must change together.
    std::snprintf(name, sizeof name, "LEFT_CURSOR_%d", item);
    CPaniData_Anime* anime = PaniAnime_CreateNamed(&a->categoryCursors[item], &a->cursorPatterns, name, 32);
    if (!anime) return;
    // An item that is not selected shows nothing.
    anime->AddLabel("NO_SELECT");
    anime->AddFrame("Lcursor352_ac_000", 4.0f);
    anime->AddEndTag(0);
    AddEnterLoopLeave(anime, "Lcursor352_ac_%03d", 4, 45);
    // A second pair of sequences uses the "na" patterns: "SUB_START" plays 000 to 003 and stops
    // there, and "SUB_END" plays 200 to 203 and then rejoins the normal loop at "WAIT".
    anime->AddLabel("SUB_START");
    PaniAnime_AddNumberedFrames("Lcursor352_na_%03d", anime, 0, 4, 4);
    anime->AddEndTag(1);
    anime->AddLabel("SUB_END");
    PaniAnime_AddNumberedFrames("Lcursor352_na_%03d", anime, 200, 4, 4);
    anime->AddTagJump("WAIT");
    // Items sit 40 apart, so item 3 lies at 112 + 120 = 232.
    Place(anime, 0, kCategoryCursorTop + kCategoryCursorStep * item, kLayerCategoryCursor, true);
    // The first item starts out selected. The others stay hidden until GalleryAnim_PlayCategory
    // plays a label on them, which also makes them visible.
    if (item == 0)
        PlayLabel(anime, "START");
    else
        anime->visible = 0;
}

void DrawNamed(const CPaniData_AnimeManager& manager, const char* name) {
    if (CPaniData_Anime* anime = Find(manager, name)) anime->Draw();
}

}  // namespace

// Load results are not looked at here; AdoptPatterns deals with a file that has no data.
void GalleryAnim_ReadFiles(GalleryPatternFiles* files) {
    files->gallery.Load(kGalleryPatternPath);
    files->cursor.Load(kCursorPatternPath);
}

void GalleryAnim_Build(GalleryAnimations* a, GalleryPatternFiles* files) {
    // Both sets must be filled before any animation is created, because each animation is given a
    // pointer to its set.
    AdoptPatterns(&a->galleryPatterns, &files->gallery);
    AdoptPatterns(&a->cursorPatterns, &files->cursor);
    AddLight(&a->background, &a->galleryPatterns);
    if (CPaniData_Anime* info = AddStill(&a->panels, &a->galleryPatterns, "GALLERY_INFO", "gallery_info00", false))
        Place(info, kAnimCentreX, kAnimCentreY, kLayerPanels, true);
    if (CPaniData_Anime* side = AddStill(&a->panels, &a->galleryPatterns, "GALLERY_SIDE", "gallery_side00", true))
        Place(side, kAnimCentreX, kAnimCentreY, kLayerPanels, true);
    // This panel and the title bar belong to the viewer and stay hidden until
    // GalleryAnim_ShowViewer.
    if (CPaniData_Anime* back = AddStill(&a->panels, &a->galleryPatterns, "GALLERY_VIEW_BG", "gallery_viewbg00", true))
        Place(back, kAnimCentreX, kAnimCentreY, kLayerViewBack, false);
    if (CPaniData_Anime* bar =
            AddStill(&a->panels, &a->galleryPatterns, "GALLERY_TITLE_BAR", "gallery_titlebar00", true))
        Place(bar, 0, kTitleBarY, kLayerTitleBar, false);
    for (int32_t item = 0; item < kGalleryCategoryCount; ++item) BuildCategoryCursor(a, item);
    if (CPaniData_Anime* thumb = PaniAnime_CreateNamed(&a->thumbCursor, &a->cursorPatterns, "THUMB_CURSOR", 16)) {
        AddEnterLoopLeave(thumb, "gal_cursor_ac_%03d", 3, 20);
        // Nothing shows until the grid takes the input.
        Place(thumb, 0, 0, kLayerThumbCursor, false);
    }
}

void GalleryAnim_Step(GalleryAnimations* a, int32_t state, const GalleryGridView& grid) {
    const bool menuOrGrid = state == kGalleryCategories || state == kGalleryGrid;
    // Over the grid the light drifts at twice its speed.
    if (state == kGalleryGrid)
        if (CPaniData_Anime* light = Find(a->background, "GALLERY_BG")) light->Update();
    a->background.Update();
    if (menuOrGrid)
        for (CPaniData_AnimeManager& cursor : a->categoryCursors) cursor.Update();
    // In the category menu and the grid this is a second update after the managers' own, so the
    // cursors get two steps a frame there and one during the fade-in.
    if (menuOrGrid || state == kGalleryFadingIn) {
        for (int32_t item = 0; item < kGalleryCategoryCount; ++item) {
            char name[24];
            std::snprintf(name, sizeof name, "LEFT_CURSOR_%d", item);
            if (CPaniData_Anime* anime = Find(a->categoryCursors[item], name)) anime->Update();
        }
    }
    // In the other states the cell cursor keeps its place and its frame.
    if (!menuOrGrid) return;
    if (CPaniData_Anime* thumb = Find(a->thumbCursor, "THUMB_CURSOR")) {
        // The cursor's position is relative to the whole grid, so the scroll is taken off to get a
        // screen position: a cursor y of 300 with a scroll of 120 gives 206 + 300 - 120 = 386.
        thumb->offsetX = kThumbCursorX + grid.cursor.x;
        thumb->offsetY = kThumbCursorY + grid.cursor.y - grid.scrollY;
    }
    a->thumbCursor.Update();
}

void GalleryAnim_PlayCategory(GalleryAnimations* a, int32_t item, const char* label) {
    // An item out of range is ignored, since it would index past the cursor array.
    if (item < 0 || item >= kGalleryCategoryCount) return;
    char name[24];
    std::snprintf(name, sizeof name, "LEFT_CURSOR_%d", item);
    CPaniData_Anime* anime = Find(a->categoryCursors[item], name);
    if (!anime) return;
    anime->offsetX = 0;
    anime->offsetY = kCategoryCursorTop + kCategoryCursorStep * item;
    PlayLabel(anime, label);
}

void GalleryAnim_PlayThumb(GalleryAnimations* a, const char* label) {
    PlayLabel(Find(a->thumbCursor, "THUMB_CURSOR"), label);
}

void GalleryAnim_ShowViewer(GalleryAnimations* a, bool shown) {
    for (const char* name : {"GALLERY_VIEW_BG", "GALLERY_TITLE_BAR"}) {
        CPaniData_Anime* anime = Find(a->panels, name);
        if (!anime) continue;
        anime->visible = shown ? 1 : 0;
        // GalleryAnim_Step does not step the panels, so the two are updated here when their
        // visibility changes.
        anime->Update();
    }
}

// The two panels are drawn by name, not through their manager, because that manager also holds the
// viewer's background and title bar.
void GalleryAnim_DrawScreen(GalleryAnimations* a) {
    DrawNamed(a->panels, "GALLERY_SIDE");
    DrawNamed(a->panels, "GALLERY_INFO");
    a->background.Draw();
    for (CPaniData_AnimeManager& cursor : a->categoryCursors) cursor.Draw();
    a->thumbCursor.Draw();
}

void GalleryAnim_DrawViewer(GalleryAnimations* a, bool titleBar) {
    DrawNamed(a->panels, "GALLERY_VIEW_BG");
    if (!titleBar) return;
    CPaniData_Anime* bar = Find(a->panels, "GALLERY_TITLE_BAR");
    if (!bar) return;
    // The bar is lifted from layer 3 to 24 for this one draw and then put back, so its stored
    // priority stays the ordinary one.
    bar->priority = kLayerTitleBarInViewer;
    bar->Draw();
    bar->priority = kLayerTitleBar;
}

void GallerySoundAnim_Build(GallerySoundAnimations* a, GalleryPatternFiles* files, int32_t mode) {
    // Releasing first lets the set be built again, for instance for another mode, without leaving
    // old animations behind.
    GallerySoundAnim_Release(a);
    AdoptPatterns(&a->galleryPatterns, &files->gallery);
    AdoptPatterns(&a->cursorPatterns, &files->cursor);
    // The bands run from y 130 to 1050, well past the visible range; GallerySoundAnim_DrawRows
    // leaves out those that fall outside it.
    for (int32_t i = 0; i < kTextBackCount; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "TEXTBACK_%02d", i);
        CPaniData_Anime* back = PaniAnime_CreateNamed(&a->textBacks, &a->cursorPatterns, name, 2);
        if (!back) continue;
        back->AddFrame("Rcursor592_na_000", 10.0f);
        back->AddEndTag(1);
        Place(back, kTextBackX, kTextBackTop + kTextBackStep * i, kLayerTextBack, true);
    }
    if (CPaniData_Anime* cursor = PaniAnime_CreateNamed(&a->rowCursor, &a->cursorPatterns, "CURSOR_00", 16)) {
        AddEnterLoopLeave(cursor, "Rcursor592_ac_%03d", 8, 45);
        Place(cursor, 0, 0, kLayerRowCursor, true);
        PlayLabel(cursor, "START");
    }
    // The gallery screen has a panel of the same name, but it lives in another manager, so the two
    // do not clash.
    if (CPaniData_Anime* info = AddStill(&a->panels, &a->galleryPatterns, "GALLERY_INFO", "gallery_info01", false))
        Place(info, kAnimCentreX, kAnimCentreY, kLayerPanels, true);
    AddLight(&a->background, &a->galleryPatterns);
    if (CPaniData_Anime* over = AddStill(&a->panels, &a->galleryPatterns, "GALLERY_BG_OVER_0", "gallery_side01", true))
        Place(over, kAnimCentreX, kAnimCentreY, kLayerRowPanel, true);
    // Any mode other than the list gets the second heading.
    const char* heading = mode == kGallerySoundList ? "gallery_side10" : "gallery_side11";
    if (CPaniData_Anime* over = AddStill(&a->panels, &a->galleryPatterns, "GALLERY_BG_OVER_1", heading, true))
        Place(over, kAnimCentreX, kAnimCentreY, kLayerHeadingPanel, true);
    if (CPaniData_Anime* play =
            PaniAnime_CreateNamed(&a->playButton, &a->galleryPatterns, "GALLERY_SOUNDPLAYER_PLAYING", 8)) {
        // Index 0 is the still picture and indices 1 to 4 are the moving ones. The jump to index 1
        // loops over the moving ones without showing the still again.
        play->AddFrame("button_play_000", 4.0f);
        PaniAnime_AddNumberedFrames("button_play_%03d", play, 100, 4, 10);
        play->AddJumpToIndex(1);
        Place(play, kPlayButtonX, kButtonY, kLayerButtons, true);
        // At speed 0 the button holds its first frame until GallerySoundAnim_SetPlay gives it a
        // speed.
        play->speed = 0.0f;
    }
    if (CPaniData_Anime* loop =
            PaniAnime_CreateNamed(&a->loopButton, &a->galleryPatterns, "GALLERY_SOUNDPLAYER_LOOP", 4)) {
        loop->AddFrame("button_loop_000", 4.0f);
        loop->AddFrame("button_loop_100", 4.0f);
        loop->AddEndTag(1);
        Place(loop, kLoopButtonX, kButtonY, kLayerButtons, true);
        // The speed stays 0 for good, so the button shows whichever of its two frames
        // GallerySoundAnim_SetLoop selects.
        loop->speed = 0.0f;
    }
}

// The animations are released before the pattern sets they were created from. It may run on a set
// that was not built yet, as GallerySoundAnim_Build calls it first.
void GallerySoundAnim_Release(GallerySoundAnimations* a) {
    for (CPaniData_AnimeManager* manager :
         {&a->textBacks, &a->rowCursor, &a->panels, &a->background, &a->playButton, &a->loopButton})
        manager->Release();
    a->galleryPatterns.Free();
    a->cursorPatterns.Free();
}

void GallerySoundAnim_SetPlay(GallerySoundAnimations* a, int32_t tag, float speed) {
    CPaniData_Anime* play = Find(a->playButton, "GALLERY_SOUNDPLAYER_PLAYING");
    if (!play) return;
    // A negative tag leaves the current frame alone and changes the speed only: tag -1 with speed
    // 0 freezes the button as it is, while tag 1 restarts the moving frames.
    if (tag >= 0) {
        play->stopped = 0;
        play->frameTime = 0.0f;
        play->SetTagIndex(tag);
    }
    play->speed = speed;
}

void GallerySoundAnim_SetLoop(GallerySoundAnimations* a, int32_t tag) {
    CPaniData_Anime* loop = Find(a->loopButton, "GALLERY_SOUNDPLAYER_LOOP");
    if (!loop) return;
    loop->stopped = 0;
    loop->frameTime = 0.0f;
    loop->SetTagIndex(tag);
}

void GallerySoundAnim_ShowInfo(GallerySoundAnimations* a, bool shown) {
    if (CPaniData_Anime* info = Find(a->panels, "GALLERY_INFO")) info->visible = shown ? 1 : 0;
}

// The text bands and panels are left out because each has a single frame; the bands are moved when
// they are drawn.
void GallerySoundAnim_Step(GallerySoundAnimations* a) {
    a->playButton.Update();
    a->loopButton.Update();
    a->rowCursor.Update();
    a->background.Update();
}

void GallerySoundAnim_DrawRows(GallerySoundAnimations* a, int32_t scroll, int32_t cursorX, int32_t cursorY) {
    // The bands stand still and the list scrolls over them: they move only
    // by the part of the scroll below one row.
    const int32_t shift = scroll % kTextBackStep;
    for (int32_t i = 0; i < kTextBackCount; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "TEXTBACK_%02d", i);
        CPaniData_Anime* back = Find(a->textBacks, name);
        if (!back) continue;
        const int32_t y = kTextBackTop + kTextBackStep * i - shift;
        if (y < kTextBackTop || y > kTextBackBottom) continue;
        back->offsetY = y;
        back->Draw();
    }
    if (CPaniData_Anime* cursor = Find(a->rowCursor, "CURSOR_00")) {
        cursor->offsetX = cursorX + kRowCursorDX;
        // Unlike the bands, the cursor moves by the whole scroll and is not checked against the
        // visible range, so the caller has to keep it on a visible row.
        cursor->offsetY = cursorY - scroll + kRowCursorDY;
        cursor->Draw();
    }
}

void GallerySoundAnim_DrawPanels(GallerySoundAnimations* a, bool buttons) {
    if (buttons) {
        a->playButton.Draw();
        a->loopButton.Draw();
    }
    // The panels and the light are drawn whether or not the buttons are wanted.
    a->panels.Draw();
    a->background.Draw();
}

// Scene 44, the gallery: the player browses what is unlocked (pictures,
// movies, voices, music, winner demos), buys locked items with points and
// looks at pictures full screen. Entered from the main menu; it leaves for
// the main menu (scene 5).
//
// States (GalleryState): 5 just made, 6 the loader thread runs, 8 fading in,
// 0 the category menu, 1 the thumbnail grid, 2 a movie plays, 7 the image
// thread runs, 3 the illustration viewer, 4 the sound player, 10 the
// purchase dialog, 11 the not-enough-points dialog, 9 fading out.
//
// Threads: the loader (state 6) reads the texts and the list and decodes
// the pictures; the image thread (state 7) decodes one picture. Neither
// writes the state word or touches GL: the game thread polls them, joins
// them, and only then makes textures of what they decoded. The release
// joins every thread first, so a return to the title at any moment frees
// nothing a thread still writes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "files/csv_cell_table.h"
#include "files/file_text.h"
#include "gfx/dx_texture.h"
#include "gfx/image_pixels.h"
#include "menu/gallery/gallery_animation.h"
#include "menu/gallery/gallery_grid.h"
#include "menu/gallery/gallery_list.h"
#include "menu/gallery/gallery_sound_player.h"
#include "scene/scene_message_dlg.h"
#include "scene/scene_resource_thread.h"

enum GalleryState : int32_t {
    kGalleryCategories = 0,
    kGalleryGrid = 1,
    kGalleryMoviePlaying = 2,
    kGalleryViewer = 3,
    kGallerySoundPlayer = 4,
    kGalleryCreated = 5,
    kGalleryLoading = 6,
    kGalleryImageLoading = 7,
    kGalleryFadingIn = 8,
    kGalleryFadingOut = 9,
    kGalleryPurchase = 10,
    kGalleryNoPoints = 11,
};

constexpr int32_t kGalleryTextCount = 35;
constexpr int32_t kGalleryFadeFrames = 12;
// "normal_se" cues.
constexpr int32_t kGalleryCueCancel = 143;
constexpr int32_t kGalleryCueMove = 150;
constexpr int32_t kGalleryCueDecide = 156;
// The screen textures: line, background, category labels.
constexpr int32_t kGalleryScreenTextures = 3;

struct GalleryScene;

// What the loader thread fills: files and decoded pixels only.
class GalleryLoader final : public CSceneResourceThread {
public:
    ~GalleryLoader() override { SceneResourceThread_Join(this); }
    void Body() override;
    GalleryScene* scene = nullptr;
    ImagePixels screens[kGalleryScreenTextures];
    ImagePixels sheets[kGalleryCategoryCount][2];
};

// The image thread: one picture file decoded.
class GalleryImageLoader final : public CSceneResourceThread {
public:
    ~GalleryImageLoader() override { SceneResourceThread_Join(this); }
    void Body() override;
    std::string path;
    ImagePixels pixels;
    bool loaded = false;
};

struct GalleryViewer {
    DxTexHandle texture = nullptr;
    float scale = 1.0f;
    float minScale = 1.0f;
    float centreX = 640.0f, centreY = 360.0f;
    int32_t page = 0;
    int32_t pages = 0;
    const GalleryEntry* entry = nullptr;
};

struct GalleryScene {
    GalleryScene();
    ~GalleryScene();
    GalleryScene(const GalleryScene&) = delete;
    GalleryScene& operator=(const GalleryScene&) = delete;

    int32_t state = kGalleryCreated;
    int32_t previousCell = 0;
    // Frames since the gallery opened: the scroll bar's thumb pulses on it.
    int32_t frames = 0;
    DxTexHandle screens[kGalleryScreenTextures] = {};
    DxTexHandle sheets[kGalleryCategoryCount][2] = {};
    const char* texts[kGalleryTextCount] = {};
    FileText textFile;
    CsvCellTable textCells;
    bool titleBarShown = true;
    GalleryEntry entries[kGalleryEntryCount];
    FileText listFile;
    CsvCellTable listCells;
    GalleryGridView grid;
    CGallerySoundPlayer sound;
    GalleryViewer viewer;
    CSceneMessageDlg dialog;
    // The entry offered in the purchase dialog.
    const GalleryEntry* dialogEntry = nullptr;
    GalleryPatternFiles patternFiles;
    GalleryAnimations anims;
    GalleryLoader loader;
    GalleryImageLoader image;
};

// The scene function of scene 44.
int32_t Gallery_SceneProc();
// One frame: -1 once the fade-out has ended, else 0 (also without a gallery).
int32_t Gallery_Update();
void Gallery_Draw();
// Frees what the gallery holds (threads joined first) and the object.
void Gallery_Release();
// The gallery while scene 44 runs; null otherwise.
GalleryScene* Gallery_Get();
// Registers scene 44 and the main menu's gallery item.
void Gallery_Register();

// The viewer (gallery_viewer.cpp).
void Gallery_StartImageLoad(GalleryScene& g);
// State 7 once the image thread has ended: the texture made, fitted.
void Gallery_FinishImageLoad(GalleryScene& g);
// Centre (640, 360) at the scale that fits the picture on the screen.
void Gallery_FitImage(GalleryViewer& v);
// The fit scale of a picture: the lesser of 1280 / w and 720 / h.
float Gallery_FitScale(int32_t width, int32_t height);
void Gallery_ViewerInput(GalleryScene& g);
void Gallery_OpenViewer(GalleryScene& g, const GalleryEntry& e);
void Gallery_CloseViewer(GalleryScene& g);
void Gallery_DrawViewer(GalleryScene& g);
// The next (+1) or previous (-1) open picture of the viewer's category,
// searching round the whole list; the current entry when no other is open.
const GalleryEntry* Gallery_FindPicture(const GalleryScene& g, int32_t step);
// Achievements 19-21 for a bought picture of categories 5-7.
void Gallery_GrantEntryTrophy(const GalleryEntry& e);
void Gallery_Cue(int32_t cue);
// Text row n of the gallery texts, or null.
const char* Gallery_Text(const GalleryScene& g, int32_t n);
void Gallery_DrawText(int32_t x, int32_t y, const char* text, uint32_t colour, int32_t layer);

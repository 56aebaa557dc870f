// The gallery's pattern animations: the drifting light over the backdrop,
// the panels, a cursor per category item and the picture cell's cursor
// (15 managers over "./grpdat/Gallery/gallery00.pat" and
// "./grpdat/System/cursor_ef00.pat"); and the sound player's row bands, row
// cursor, panels and play and loop buttons over the same two files.
//
// The loader threads only read the files; the patterns (and their
// textures) are made on the game thread once the thread has been joined.
#pragma once
#include <cstdint>

#include "files/file_text.h"
#include "menu/gallery/gallery_list.h"
#include "sprite/pani_anime.h"

struct GalleryGridView;

// The two pattern files as read by a loader thread.
struct GalleryPatternFiles {
    FileText gallery;
    FileText cursor;
};
// Loader thread: reads both files (a missing file leaves it empty, and the
// animations over it draw nothing).
void GalleryAnim_ReadFiles(GalleryPatternFiles* files);

struct GalleryAnimations {
    CPaniData galleryPatterns;
    CPaniData cursorPatterns;
    CPaniData_AnimeManager background;
    CPaniData_AnimeManager panels;
    CPaniData_AnimeManager categoryCursors[kGalleryCategoryCount];
    CPaniData_AnimeManager thumbCursor;
};

// Game thread: the patterns made from the files (which are freed) and the
// 15 managers built; item 0's cursor enters, the others wait unselected.
void GalleryAnim_Build(GalleryAnimations* anims, GalleryPatternFiles* files);
// One frame of the scene's animations for gallery state `state`.
void GalleryAnim_Step(GalleryAnimations* anims, int32_t state, const GalleryGridView& grid);
// Category item i's cursor: "START" (selected), "END" (left), "SUB_START"
// (its grid took the input), "SUB_END" (back from the grid).
void GalleryAnim_PlayCategory(GalleryAnimations* anims, int32_t item, const char* label);
// The cell cursor: "START" or "END".
void GalleryAnim_PlayThumb(GalleryAnimations* anims, const char* label);
// The viewer's backdrop and title bar shown or hidden (each stepped once).
void GalleryAnim_ShowViewer(GalleryAnimations* anims, bool shown);
// The screen's animations: side and information panels, the light, the 12
// item cursors and the cell cursor.
void GalleryAnim_DrawScreen(GalleryAnimations* anims);
// The viewer's backdrop, and its title bar (on layer 24) when shown.
void GalleryAnim_DrawViewer(GalleryAnimations* anims, bool titleBar);

// The sound player's animations.
struct GallerySoundAnimations {
    CPaniData galleryPatterns;
    CPaniData cursorPatterns;
    CPaniData_AnimeManager textBacks;
    CPaniData_AnimeManager rowCursor;
    CPaniData_AnimeManager panels;
    CPaniData_AnimeManager background;
    CPaniData_AnimeManager playButton;
    CPaniData_AnimeManager loopButton;
};
// Game thread: built for a folder; sounds (mode 1) or winner demos (0).
void GallerySoundAnim_Build(GallerySoundAnimations* anims, GalleryPatternFiles* files, int32_t mode);
void GallerySoundAnim_Release(GallerySoundAnimations* anims);
// The play button: tag 0 idle, 1 playing (its pulse runs at `speed`).
void GallerySoundAnim_SetPlay(GallerySoundAnimations* anims, int32_t tag, float speed);
// The loop button: tag 0 off, 1 on.
void GallerySoundAnim_SetLoop(GallerySoundAnimations* anims, int32_t tag);
// The information panel: shown while the cursor row has a description.
void GallerySoundAnim_ShowInfo(GallerySoundAnimations* anims, bool shown);
// Once a frame: the buttons, the row cursor and the light.
void GallerySoundAnim_Step(GallerySoundAnimations* anims);
// The row bands for the list scrolled by `scroll` and the row cursor at the
// cursor mover's (x, y).
void GallerySoundAnim_DrawRows(GallerySoundAnimations* anims, int32_t scroll, int32_t cursorX, int32_t cursorY);
// The buttons (sound folders only), then the panels and the light.
void GallerySoundAnim_DrawPanels(GallerySoundAnimations* anims, bool buttons);

// The tutorial loader: brings one lesson data set into memory and then runs
// the lesson menu until the player picks a lesson or leaves. The tutorial
// scene, character select, the single-player menu, training and the
// challenge battles all use the one loader: set Kind, Layer, Mode,
// OverlayType and SkipMenu, call Begin once, then Step and DrawLoading each
// frame until Result is not 0, then Release.
//
// Loading runs in three phases: the worker thread reads the set's files
// (and the background pattern's bytes), the game thread builds them (the
// scripts run on the game thread's VMs; textures are made there too), then
// the worker reads the per-lesson recordings and CPU scripts. The game
// thread does not touch the set while the worker runs; the worker is always
// joined before the next phase and before Release.
#pragma once
#include <cstdint>

#include "files/file_text.h"
#include "files/sys_thread.h"
#include "gfx/image_pixels.h"
#include "sprite/pani_anime.h"

class CTutorialChara;

enum TutorialLoaderState : int32_t {
    kTutorialLoaderIdle = 0,
    kTutorialLoaderStart = 1,
    kTutorialLoaderFiles = 2,
    kTutorialLoaderLessonFiles = 3,
    kTutorialLoaderMenu = 100,
};

enum TutorialLoaderResult : int32_t {
    kTutorialLoaderRunning = 0,
    kTutorialLoaderChosen = 1,
    kTutorialLoaderLeft = 2,
};

enum TutorialLoaderOverlay : int32_t {
    kTutorialOverlayNone = 0,
    kTutorialOverlayBackground = 1,  // animated background under a fade-in cover
    kTutorialOverlayDim = 2,         // a dimming layer under the menu
};

constexpr const char* kTutorialBackgroundPattern = "./grpdat/tutorial/tutorial_bg00.pat";

struct TutorialLoader {
    int32_t Kind = -1;
    int32_t Layer = 999;
    int32_t Mode = 0;
    int32_t OverlayType = kTutorialOverlayNone;
    uint8_t SkipMenu = 0;
    // The worker's phase: 0 files, 1 per-lesson files; the worker sets it to
    // 1 as it starts and back to 0 when a file did not load.
    int32_t Phase = 0;
    int32_t State = kTutorialLoaderIdle;
    int32_t FrameCount = 0;
    int32_t Result = kTutorialLoaderRunning;
    CTutorialChara* dataSet = nullptr;
    SysThread thread;
    // The background pattern: its bytes read by the worker, the pattern and
    // its animation made on the game thread.
    FileText backgroundFile;
    CPaniData background;
    CPaniData_AnimeManager animations;
    // The title-character sheet's pixels, decoded by the worker for the
    // tutorial lessons; the game thread makes its texture.
    ImagePixels titleCharaPixels;

    ~TutorialLoader();
    void Begin();
    int32_t Step();
    int32_t DrawLoading();
    // keepNothing 1 also releases every lesson data set.
    void Release(int32_t keepNothing);

private:
    void StartWorker();
    void BuildBackground();
};

extern TutorialLoader g_TutorialLoader;

// Waits for a running worker and closes it (the sets it writes may then go).
void TutorialLoader_Join();
// The worker's body (the loader as its argument).
void TutorialLoader_ThreadMain(void* loader);
// The two black rectangles of DrawLoading: the dimming layer's alpha for a
// panel level (0-10000) and the fade cover's alpha for a menu fade.
int32_t TutorialLoader_DimAlpha(int32_t panelLevel);
int32_t TutorialLoader_CoverAlpha(int32_t state, int32_t menuFade);

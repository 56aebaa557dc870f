// The lesson menu on screen: the category column, the lesson list with each
// lesson's record, the explanation box, the filter window, the stage select
// and the leave confirmation. It moves through the list model of
// tutorial_menu_list.h and ends with a result: start the lesson under the
// cursor, or go back.
//
// States: 0 waiting for the open request, 1 fading in, 3 taking input, 2
// fading out once a result is set; `finished` comes at the end of the fade.
// The loader opens it after a set has loaded (and allows the filter window,
// which then opens at once when the set has filters).
#pragma once
#include <cstdint>
#include <memory>

#include "scene/scene_menu_cursor.h"
#include "scene/sys_window_sheets.h"

class CSceneMessageDlg;

enum TutorialMenuState : int32_t {
    kTutorialMenuWaiting = 0,
    kTutorialMenuFadeIn = 1,
    kTutorialMenuFadeOut = 2,
    kTutorialMenuActive = 3,
};

enum TutorialMenuWindow : int32_t {
    kTutorialMenuList = 0,
    kTutorialMenuFilters = 1,
    kTutorialMenuStages = 2,
};

enum TutorialMenuResult : int32_t {
    kTutorialMenuNone = 0,
    kTutorialMenuStart = 1,
    kTutorialMenuBack = 2,
};

enum TutorialStageSelState : int32_t {
    kStageSelNone = 0,
    kStageSelOpening = 1,
    kStageSelRunning = 10,
    kStageSelClosing = 255,
};

// What the loader hands to TutorialMenu_Open. filterEntry -1 keeps the
// filter chosen before.
struct TutorialMenuSetup {
    int32_t mode = 0;
    int32_t kind = 0;
    int32_t filterEntry = -1;
    int32_t layer = 999;
    int32_t backAllowed = 1;
    int32_t cursorOffset = 0;
};

constexpr int32_t kTutorialMenuLevelMax = 10000;
constexpr int32_t kTutorialMenuLevelStep = 1250;
constexpr int32_t kTutorialMenuFadeStep = 1000;

struct TutorialMenuScreen {
    int32_t mode = 0;
    int32_t openRequest = 0;
    int32_t finished = 0;
    int32_t layer = 999;
    int32_t state = kTutorialMenuWaiting;
    int32_t stateFrames = 0;
    int32_t idleFrames = 0;
    int32_t fade = kTutorialMenuLevelMax;  // 10000 covered, 0 open
    int32_t filterLevel = 0;
    int32_t panelLevel = 0;
    int32_t filterAllowed = 0;
    int32_t stageSelState = kStageSelNone;
    int32_t window = kTutorialMenuList;
    int32_t backAllowed = 1;
    int32_t filterAtOpen = 0;
    int32_t filterShown = 0;
    int32_t result = kTutorialMenuNone;
    int32_t explanationShown = 0;
    int32_t explanationLevel = 0;
    int32_t bgmPreview = 0;
    std::unique_ptr<CSceneMessageDlg> dialog;
    SceneMenuCursor listCursor;
    SceneMenuCursor categoryCursor;
    SceneMenuCursor filterCursor;
};
extern TutorialMenuScreen g_TutorialMenuScreen;

void TutorialMenu_Open(const TutorialMenuSetup& setup);
void TutorialMenu_AllowFilter();
void TutorialMenu_Step();
void TutorialMenu_DrawScreen();
// 0 while open; 1 finished with start; -1 finished otherwise.
int32_t TutorialMenu_GetResult();
// After the end: the filter the menu opened with comes back unless a lesson
// starts; the manager takes the filter; the resources go.
void TutorialMenu_Finish();
// The lesson under the cursor becomes the manager's and both sides are set
// up for it; what Tutorial_SetupBattlePlayers answers.
int32_t TutorialMenu_ApplySelection();
void TutorialMenu_ReleaseResources();
// The set has lesson filters (and, with needAllowed, the window may open).
bool TutorialMenu_HasFilters(bool needAllowed);

// Where the filter window lies on the screen, its frame's outer edge, and
// its title inside the frame's top band, for the bound set's filters.
struct TutorialFilterLayout {
    SysSheetRect frame;
    SysSheetRect title;
};
TutorialFilterLayout TutorialMenu_FilterLayout();

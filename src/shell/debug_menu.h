// Scene 31, the developer menu: two pages of commands drawn in the bitmap
// font over a green screen. The item table ships empty, so the menu shows
// its page header, lets the player switch pages and does nothing on decide;
// a filled table behaves as below. Its result goes to the scene switcher
// (SceneProc_DebugMenuResult).
#pragma once
#include <cstdint>

struct DebugMenuItem {
    int32_t xStep = 0;  // added to the running x before the item is drawn
    int32_t yStep = 0;
    int32_t id = 0;
    const char* label = nullptr;  // null ends the page
    void (*handler)(int32_t index) = nullptr;
};

constexpr int32_t kDebugMenuPages = 2;
constexpr int32_t kDebugMenuPageItems = 48;
extern DebugMenuItem g_DebugMenuItems[kDebugMenuPages][kDebugMenuPageItems];

// Command ids with a fixed meaning.
enum DebugMenuCommand : int32_t {
    kDebugCmdTitle = -268435456,  // back to the title
    kDebugCmdAssignPad = 1,
    kDebugCmdGallery = 47,  // 47-52: a pad assigned, results -6 to -11
    kDebugCmdTutorial = 53,  // 53-57: a pad assigned, the mode word 1-5
    kDebugCmdLastMode = 57,
    kDebugCmdWaitTusDelete = 59,
    kDebugCmdWaitMultiSlotDelete = 61,
};

// One frame of the menu's input, read from all four pads merged.
struct DebugMenuInput {
    int32_t dir = 0;      // numpad direction entered this frame (with repeat), 0 none
    bool decide = false;  // decide pressed this frame
    int32_t pad = 0;      // the first pad with a button pressed this frame, 0 when none
};

// What the menu uses of the layers above the shell; an empty entry does
// nothing (an empty request poll reports the request finished).
struct DebugMenuServices {
    void (*readInput)(DebugMenuInput* input) = nullptr;
    void (*stopBgm)() = nullptr;
    // The current bitmap font: its scale in percent, a text and its width.
    void (*setFontScale)(int32_t xPercent, int32_t yPercent) = nullptr;
    void (*drawText)(int32_t x, int32_t y, const char* text, uint32_t colour, int32_t layer) = nullptr;
    int32_t (*textWidth)(const char* text) = nullptr;
    void (*drawRect)(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, int32_t layer) = nullptr;
    // The network-service request in slot 0: finished yet, then finish it.
    bool (*requestFinished)() = nullptr;
    void (*finishRequest)() = nullptr;
    // Each side's pad (-1 none) and its second word, and the side word.
    void (*assignPads)(const int32_t pads[2], const int32_t seconds[2], int32_t side) = nullptr;
};
void DebugMenu_SetServices(const DebugMenuServices& services);

// One frame; the result the scene switcher acts on.
int32_t DebugMenu_Proc();
// The decided item's id (0 when nothing was decided); the deciding pad in pad.
int32_t DebugMenu_Input(int32_t* pad);
int32_t DebugMenu_Draw();
void DebugMenu_RunPending();
void DebugMenu_ClearPending();
// 0 none, 1 tutorial, 2 skill training, 3 time attack, 4 score attack, 5 survival.
int32_t DebugMenu_GetMode();
int32_t DebugMenu_GetPage();
int32_t DebugMenu_GetCursor();
// Pad n alone goes to side n mod 2, which becomes the side word.
void DebugMenu_AssignPad(int32_t n);
// True once the deletion request has finished.
bool DebugMenu_WaitTusDelete();
bool DebugMenu_WaitMultiSlotDelete();

// Scene 31 itself: the menu's frame and its result applied.
int32_t SceneProc_DebugMenu();
// Asked on the command line: the game goes to the debug menu once the
// wake-up load is done, instead of the boot scene.
void DebugMenu_RequestAtStart(bool request);
bool DebugMenu_StartRequested();

// An empty hook that battle and menu code call.
void Debug_Stub();

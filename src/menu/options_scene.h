// The options (scene 22): a list of ten entries over an animated background;
// choosing an entry opens its option page as a window over the list, and
// leaving the list returns to the main menu (or to the language reload after
// a language change), writing every save file and the settings file on the
// way out. The same machinery opens one page directly for other menus (no
// list, no fades): OptionsScene_OpenPage, then OptionsScene_Update and
// OptionsScene_Draw every frame until OptionsScene_IsFinished, then
// OptionsScene_Release.
//
// States: 0 start the loader, 1 wait for it (now loading), 2 fade the list
// in, 3 the list, 4 a page, 6 fade out and leave, 7 finished (direct mode),
// 8 the controller message.
//
// The loader thread reads files and decodes pictures only; the game thread
// makes the textures and patterns once it sees the loaded flag (published
// with release, read with acquire) and has joined the thread. Every release
// joins the loader first.
#pragma once
#include <cstdint>

enum OptionsSceneState : int32_t {
    kOptionsStartLoad = 0,
    kOptionsLoading = 1,
    kOptionsFadeIn = 2,
    kOptionsList = 3,
    kOptionsPage = 4,
    kOptionsLeaving = 6,
    kOptionsFinished = 7,
    kOptionsMessage = 8,
};

constexpr int32_t kOptionsEntryCount = 10;
constexpr int32_t kOptionsLeaveEntry = 9;
constexpr int32_t kOptionsFadeFrames = 12;
constexpr int32_t kOptionsBaseLayer = 20;

// The function of scene 22.
int32_t OptionsScene_Step();
void OptionsScene_OpenPage(int32_t kind, int32_t layer);
// One frame: -1 on the frame the scene switches to another, else 0 (or the
// page's result while a page shows).
int32_t OptionsScene_Update();
void OptionsScene_Draw();
void OptionsScene_Release();

bool OptionsScene_IsFinished();
bool OptionsScene_IsExitRequested();
int32_t OptionsScene_GetOpenPageKind();
bool OptionsScene_IsLoading();
int32_t OptionsScene_State();
// The list entry under the cursor (-1 without a list).
int32_t OptionsScene_Cursor();
// The licence texts the loader read (null when missing or not loaded).
const char* OptionsScene_LicenceText();

// Registers scene 22 with the scene switcher.
void OptionsScene_Register();
// Back to nothing open (tests).
void OptionsScene_Reset();

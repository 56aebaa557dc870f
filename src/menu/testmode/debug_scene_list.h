// The developer's scene list (scene 4): a green screen with one text line per
// game mode or screen, a cursor moved with up and down, decide to choose and
// cancel for the title. Entries that need players pass through the
// controller select screen first. The scene function (boot/mode_start.h,
// MainMenuSelect) builds the list on entry, steps and draws it every frame,
// and once it is decided releases it and starts what the chosen key names.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum DebugListState : int32_t {
    kDebugListChoosing = 0,
    kDebugListPadSelect = 1,
};

struct DebugListEntry {
    const char* label;
    const char* key;
};

struct CSceneMainMenu {
    int32_t decided = 0;
    int32_t frames = 0;
    std::vector<DebugListEntry> entries;
    int32_t cursor = 0;
    int32_t chosen = 0;
    int32_t chosenSide = 0;
    std::string chosenKey;
    int32_t state = kDebugListChoosing;
    int32_t stateFrames = 0;
};
extern CSceneMainMenu g_SceneMainMenu;

// Players a key needs before it starts: 1, 2, or 0 for every other key and
// for a null key.
int32_t MainMenu_PlayerCount(const char* key);
// Counters, cursor and state cleared, the 18 entries built, the controller
// select reset.
void MainMenu_BuildItems();
void DebugList_Input();
void DebugList_Draw();
// The chosen entry's key kept, the entries freed, the
// controller select released.
void DebugList_Release();

// The list's services for the scene function.
void DebugList_Register();

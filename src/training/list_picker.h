// The list picker: a pop-up list over the training menu for choosing one of
// many entries at once (the values of a long list, the delay frames of a
// bound-recovery row). One picker exists; the menu writes its pad input
// every frame, steps and draws it, and reads the choice once it has closed.
//
// States: 0 idle, 1 fading in (7 frames), 2 taking input, 3 fading out (7
// frames), then idle with resultPending set.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "scene/scene_menu_cursor.h"

constexpr int32_t kListPickerRows = 13;

enum ListPickerState : int32_t {
    kPickerIdle = 0,
    kPickerFadeIn = 1,
    kPickerInput = 2,
    kPickerFadeOut = 3,
};

struct ListPickerInputs {
    int32_t direction = 0;  // numpad, 0 none
    bool decide = false;
    bool cancel = false;
    bool square = false;
};

struct ListPicker {
    int32_t open = 0;
    int32_t resultPending = 0;
    int32_t state = kPickerIdle;
    int32_t alpha = 0;
    std::string title;
    std::vector<std::string> entries;
    int32_t cursor = 0;
    int32_t topRow = 0;
    int32_t chosen = 0;
    int32_t cancelled = 1;
    int32_t mode = 0;
    int32_t jumpIndex = -1;
    ListPickerInputs inputs;
    int32_t layer = 0;
    SceneMenuCursor cursorAnim;
};
extern ListPicker g_ListPicker;

void ListPicker_SetTitle(const char* text);
void ListPicker_SetEntries(std::vector<std::string> entries);
// Ignored with no entries or while open; the opener sets jumpIndex after.
void ListPicker_Open(int32_t initial, int32_t mode);
void ListPicker_Step();
void ListPicker_Draw();
void ListPicker_Release();
// Release, and every field back to its start value (process start; tests).
void ListPicker_Reset();

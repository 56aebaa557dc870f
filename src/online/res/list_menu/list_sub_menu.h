// The small menu a list opens over its rows (online/res/list_menu/
// list_menu.h): a titled window of a few choices centred on the screen over
// the list, a cursor moved with up and down (wrapping), decide taking
// the choice under it and cancel closing the menu without one. The owner
// gives the texts and the number each choice answers; the window fades in
// and out over eight frames and reads no key while it fades.
//
// States: 0 closed, 1 opening, 2 choosing, 3 closing.
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "scene/scene_menu_cursor.h"

enum NetListSubMenuState : int32_t {
    kNetSubMenuClosed = 0,
    kNetSubMenuOpening = 1,
    kNetSubMenuChoosing = 2,
    kNetSubMenuClosing = 3,
};

constexpr int32_t kNetSubMenuMostItems = 4;
// What Update answers on a frame no choice was taken.
constexpr int32_t kNetSubMenuNoChoice = 0;
constexpr int32_t kNetSubMenuLayer = 300;

struct NetListSubMenuItem {
    const char* text = "";
    // The number the choice answers (above 0).
    int32_t choice = 0;
};

class NetListSubMenu {
public:
    // Opens over the list on the first item; at most four items are taken.
    void Open(const char* title, const NetListSubMenuItem* items, int32_t count);
    // Gone at once (the list was closed under it).
    void Shut();
    // One frame: the choice decided this frame, else kNetSubMenuNoChoice.
    int32_t Update();
    void Draw();
    // Shown: opening, choosing or fading out; the list beneath reads no key.
    bool IsShown() const { return state != kNetSubMenuClosed; }

    int32_t state = kNetSubMenuClosed;
    int32_t row = 0;
    int32_t count = 0;
    float open = 0.0f;
    std::string title;
    std::array<std::string, kNetSubMenuMostItems> texts;
    std::array<int32_t, kNetSubMenuMostItems> choices{};
    SceneMenuCursor cursor;

private:
    int32_t StepChoosing();
};

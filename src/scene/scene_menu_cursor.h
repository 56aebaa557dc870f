// The menu cursor: a set of pattern animations chosen by cursor type, moved
// and faded by its owner each frame.
#pragma once
#include <cstdint>

#include "sprite/pani_anime.h"

enum SceneMenuCursorType : int32_t {
    kCursorDialog = 0,
    kCursorEpisodeRow = 1,
    kCursorItemPage = 3,  // item pages, the talk pause menu, the chat picker
    kCursorCategory = 10,
    kCursorList = 11,
};

// The pattern the cursor animations are cut from, registered once the system
// patterns are loaded; null leaves every cursor empty (nothing drawn).
void SceneMenuCursor_SetPattern(CPaniData* pattern);

class SceneMenuCursor {
public:
    SceneMenuCursor() = default;
    // Replaces the animations with the set of that type: one animation named
    // "cursorNN" (NN the type) from the registered pattern.
    void SetType(int32_t cursorType);
    // Copies position, alpha, visibility and layer onto the animations and
    // steps them.
    void Update();
    void Draw() { animations.Draw(); }

    int32_t type = -1;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t alpha = 255;
    int32_t visible = 1;
    int32_t layer = 1000;
    CPaniData_AnimeManager animations;
};

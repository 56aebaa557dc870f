#include "scene/scene_menu_cursor.h"

#include <cstdio>

namespace {
CPaniData* g_cursorPattern = nullptr;
}

void SceneMenuCursor_SetPattern(CPaniData* pattern) { g_cursorPattern = pattern; }

void SceneMenuCursor::SetType(int32_t cursorType) {
    type = cursorType;
    animations.Release();
    if (!g_cursorPattern) return;
    char name[16];
    std::snprintf(name, sizeof name, "cursor%02d", cursorType);
    animations.AddAnime(g_cursorPattern, name);
}

void SceneMenuCursor::Update() {
    for (auto& anime : animations.animations) {
        anime->offsetX = x;
        anime->offsetY = y;
        anime->colour = uint32_t(alpha & 0xFF) << 24 | (anime->colour & 0xFFFFFFu);
        anime->visible = visible;
        anime->priority = layer;
    }
    animations.Update();
}

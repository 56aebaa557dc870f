/*
 * Builds a cursor's animation from one shared pattern and places it each frame. The pattern must
 * be set before SetType, which otherwise leaves the cursor without animations.
 */
#include "scene/scene_menu_cursor.h"

#include <cstdio>

#include "sprite/pani_anime_build.h"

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
    CPaniData_Anime* anime = PaniAnime_CreateNamed(&animations, g_cursorPattern, name, 9);
    // The set's frames: "cursorNN_000" to "_003" as it appears, then
    // "_100" to "_103" over and over (a pattern without them draws nothing).
    char frames[24];
    // The doubled percent sign survives this pass: type 3 gives "cursor03_%03d", whose number is
    // filled in per frame.
    std::snprintf(frames, sizeof frames, "%s_%%03d", name);
    PaniAnime_AddNumberedFrames(frames, anime, 0, 4, 3);
    anime->AddLabel("Loop");
    PaniAnime_AddNumberedFrames(frames, anime, 100, 4, 20);
    anime->AddTagJump("Loop");
}

void SceneMenuCursor::Update() {
    for (auto& anime : animations.animations) {
        anime->offsetX = x;
        anime->offsetY = y;
        // Replaces only the top byte: alpha 128 over 0xFFFFFFFF gives 0x80FFFFFF. The mask makes
        // 256 wrap to 0.
        anime->colour = uint32_t(alpha & 0xFF) << 24 | (anime->colour & 0xFFFFFFu);
        anime->visible = visible;
        anime->priority = layer;
    }
    animations.Update();
}

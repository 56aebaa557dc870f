// The 1280 x 720 screen target that every scene draws into, its three work
// targets and the copy target, and the present that puts the screen target
// on the back buffer, scaled and letterboxed, with the brightness option.
#pragma once
#include <cstdint>

#include "gfx/dx_texture.h"
#include "shell/aspect_fit.h"

class DxDrawList;

constexpr int32_t kScreenTargetWidth = 1280;
constexpr int32_t kScreenTargetHeight = 720;
constexpr int32_t kScreenTargetSlots = 4;

struct ScreenTargetSet {
    int32_t created = 0;
    // Slot 0 the screen target, 1-3 work targets of the character techniques.
    DxTexHandle targets[kScreenTargetSlots] = {};
    int32_t width = kScreenTargetWidth;
    int32_t height = kScreenTargetHeight;
    int32_t current = 0;
    // A scene asks for a copy of the current picture.
    int32_t copyRequested = 0;
    DxTexHandle copyTarget = nullptr;
    int32_t copyWidth = 0;
    int32_t copyHeight = 0;
};
extern ScreenTargetSet g_ScreenTargets;

void ScreenTargetSet_Reset();
// Makes the screen target (when not made yet; a failed one stays null). The
// work targets and the copy target are made when first used.
void ScreenTargetSet_Create();
// The same at 1280 x 720.
void ScreenTargetSet_CreateDefault();
void ScreenTargetSet_Release();
// The current screen target (null when it could not be made).
DxTexHandle ScreenTarget_Current();
// Work target slot (1-3), made on first use; null before the set is made or
// when it could not be made.
DxTexHandle ScreenTarget_Work(int32_t slot);
// Binds the current screen target as target 0, or the back buffer when it is missing.
int ScreenTarget_Bind();
// When a copy was requested: draws the current screen target into the copy target.
void ScreenTargetSet_CopyToCopyTarget();
// Queues the copy target on the default draw list over the whole screen.
void ScreenTargetSet_DrawCopy(uint32_t colour, int32_t layer);

// Diffuse and specular colours of a brightness option: 0-3 darken to
// (b + 6) / 10, 4 leaves the picture alone, above 4 adds 9 b - 36.
struct PresentColours {
    uint32_t diffuse;
    uint32_t specular;
};
PresentColours ScreenPresent_Colours(int32_t brightness);
// Queues the screen target onto the back buffer into the present list (and a
// black clear first when asked), with the brightness of the settings.
void ScreenPresent_Draw(const ScreenPresentParams& params);
void ScreenPresent_SelectList();
// Flushes the present list; the filter mode goes back to point sampling.
void ScreenPresent_Flush();
DxDrawList* ScreenPresent_List();

// Flushes the default draw list into the screen target (depth off) and
// binds back what was bound before.
void Screen_DrawDefaultList();

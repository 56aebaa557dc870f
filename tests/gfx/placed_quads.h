// World quads of the placed-quads test effect: a square of clip space moved
// right by its tag's world matrix, tinted by its tag.
#pragma once
#include "gfx/draw_list.h"
#include "gfx/dx_effect.h"
#include "gfx/dx_math.h"

inline constexpr const char* kPlacedEffectFile = "Shader/placed_effect.txt";
inline constexpr const char* kPlacedTechnique = "Placed";

// A tag of the technique, current until DxEffTag_Clear.
inline void PushPlacedTag(float shift, const float tint[4]) {
    if (CDxEffTag* tag = DxEffTag_NewByName(kPlacedTechnique)) {
        DxMatrix world = DxMatrix_Identity();
        world.m[12] = shift;
        tag->SetMatrix("g_mWorld", world);
        tag->SetFloatArray("tint", tint, 4);
    }
}

// Left edge at clip x `left` (-1: the target's left edge), a quarter of the
// target wide, the top half of the target high.
inline void QueueWorldSquare(DxDrawList* list, int32_t layer, float left = -1.0f) {
    if (DxDrawCommand* quad = DrawList_NewWorldQuad(list)) {
        const float right = left + 0.5f;
        const float corners[4][2] = {{left, 1.0f}, {right, 1.0f}, {left, 0.0f}, {right, 0.0f}};
        for (int i = 0; i < 4; ++i)
            quad->worldQuad.v[i] = {corners[i][0], corners[i][1], 0.5f, 0xFFFFFFFFu, 0, 0.0f, 0.0f};
        DrawList_LinkCommand(list, layer, quad);
    }
}

inline void QueuePlacedQuad(DxDrawList* list, int32_t layer, float shift, const float tint[4]) {
    PushPlacedTag(shift, tint);
    QueueWorldSquare(list, layer);
    DxEffTag_Clear();
}

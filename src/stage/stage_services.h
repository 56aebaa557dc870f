// What the stage asks of the parts above it: the character table, the
// system words, the battle's hold state and its camera. The battle hands
// the whole table over at start-up; an empty entry gives the answer written
// beside it.
#pragma once
#include <cstdint>

#include "gfx/dx_math.h"

// The camera the stage is drawn through: its view, projection and screen
// matrices, its aspect (half height over half width) and the inverses of
// its half width and height in pixels.
struct BtlStageCamera {
    DxMatrix view = DxMatrix_Identity();
    DxMatrix projection = DxMatrix_Identity();
    DxMatrix screen = DxMatrix_Identity();
    float aspect = 0.5625f;
    float invHalfWidth = 1.0f / 640.0f;
    float invHalfHeight = 1.0f / 360.0f;
};

struct BtlStageServices {
    // The character-table index of a short name (none: -1).
    int32_t (*charaIndexByName)(const char* name) = nullptr;
    // System word n (none: "").
    const char* (*systemWord)(int32_t n) = nullptr;
    // -1 while the battle is halted, -2 in its second hold, else 0 (none: 0).
    int32_t (*haltState)() = nullptr;
    // Whether stop time holds the stage (none: false).
    bool (*stopped)() = nullptr;
    // The battle camera (none: false, and the scene is not drawn).
    bool (*camera)(BtlStageCamera* out) = nullptr;
};

void BtlStage_SetServices(const BtlStageServices& services);
const BtlStageServices& BtlStage_Services();

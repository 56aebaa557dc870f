// The character light block: the stage's light colours, brightness and
// per-mode value for the current light mode, with the character's transform,
// gathered for one character draw. The stage, the battle, its camera and the
// characters answer through a small table of functions that their subsystems
// fill in; without one the block carries mode 0, no colours, the default
// per-mode value and no transform, and the camera is not zoomed in.
// CharaLight_Draw (sprite/chara_light_draw.h) draws a character with it.
#pragma once
#include <cstdint>

#include "gfx/dx_math.h"

class CHARA_DATA;

struct CharaLightBlock {
    int32_t mode = 0;
    uint8_t flag = 0;
    float baseColour[4] = {};
    float colourDifference[4] = {};
    float brightness = 0;
    float modeValue = 0;
    DxMatrix transform = DxMatrix_Identity();
};

// A stage's brightness animation for one light mode.
struct CharaLightBrightness {
    bool loaded = false;
    bool playing = false;
    int frameCount = 0;
};

struct CharaLightServices {
    bool (*battleLightSwitch)() = nullptr;
    int (*battleLightValue)() = nullptr;  // -1 when no battle runs
    void (*stageColours)(int mode, int timeOffset, float base[4], float difference[4]) = nullptr;
    CharaLightBrightness (*stageBrightness)(int mode) = nullptr;
    // First colour component of a brightness animation frame, 0-255.
    int (*stageBrightnessComponent)(int mode, int frame) = nullptr;
    bool (*stageModeValueValid)(int mode) = nullptr;
    float (*stageModeValue)(int mode, int index) = nullptr;
    // Applies a character's draw offset, scale and rotation to a matrix.
    void (*applyDrawTransform)(const CHARA_DATA* character, DxMatrix* matrix) = nullptr;
    // The battle camera's scale, 1.0 when not zoomed.
    float (*battleCameraScale)() = nullptr;
};

inline constexpr int kCharaLightModes = 4;
inline constexpr float kCharaLightDefaultModeValue = 400.0f;

void CharaLight_SetServices(const CharaLightServices& services);
void CharaLight_UpdateMode();
int CharaLight_GetMode();
void CharaLight_ClearMode();
// Fills the block for a draw at the given time offset, with the character's
// draw transform when a character is given.
void CharaLight_Build(CharaLightBlock* block, const CHARA_DATA* character, int timeOffset, int index, uint8_t flag);

// True while the battle camera's scale is above 1.0.
bool BtlCamera_IsZoomedIn();

/*
 * Gathers the light values for drawing one character from functions that other subsystems
 * register. CharaLight_Build first refreshes the shared light mode from the battle, then uses it
 * to ask for colours, brightness and the per-mode value. Each function pointer is tested before
 * use, so a part without one keeps a fallback.
 */
#include "gfx/chara_light.h"

#include <algorithm>

namespace {

CharaLightServices g_Services;
int32_t g_LightMode = 0;

// The battle's special lighting is on when its switch is set or the running
// battle asks for light value 2.
constexpr int kBattleSpecialLight = 2;

float Brightness(int mode, int timeOffset) {
    if (!g_Services.stageBrightness || !g_Services.stageBrightnessComponent) return 0;
    const CharaLightBrightness anim = g_Services.stageBrightness(mode);
    if (!anim.loaded || !anim.playing || anim.frameCount <= 0) return 0;
    // Offset 0 is the middle of the animation and the clamp holds the ends: with 60 frames, offset
    // 0 gives frame 30 and offset 40 gives 59, not 70.
    const int frame = std::clamp(timeOffset + anim.frameCount / 2, 0, anim.frameCount - 1);
    return float(g_Services.stageBrightnessComponent(mode, frame)) / 255.0f;
}

// A mode outside the table gives 0, while a valid mode without a stage value gives the default
// 400.
float ModeValue(int mode, int index) {
    if (mode < 0 || mode >= kCharaLightModes) return 0;
    if (g_Services.stageModeValueValid && g_Services.stageModeValue && g_Services.stageModeValueValid(mode))
        return g_Services.stageModeValue(mode, index);
    return kCharaLightDefaultModeValue;
}

}  // namespace

void CharaLight_SetServices(const CharaLightServices& services) { g_Services = services; }

void CharaLight_UpdateMode() {
    const bool on = g_Services.battleLightSwitch && g_Services.battleLightSwitch();
    const bool special = g_Services.battleLightValue && g_Services.battleLightValue() == kBattleSpecialLight;
    g_LightMode = on || special ? 1 : 0;
}

int CharaLight_GetMode() { return g_LightMode; }

void CharaLight_ClearMode() { g_LightMode = 0; }

void CharaLight_Build(CharaLightBlock* block, const CHARA_DATA* character, int timeOffset, int index, uint8_t flag) {
    // Runs first, as the block below copies g_LightMode.
    CharaLight_UpdateMode();
    *block = CharaLightBlock{};
    block->mode = g_LightMode;
    block->flag = flag;
    if (g_Services.stageColours) g_Services.stageColours(block->mode, timeOffset, block->baseColour, block->colourDifference);
    if (block->mode >= 0 && block->mode < kCharaLightModes) block->brightness = Brightness(block->mode, timeOffset);
    block->modeValue = ModeValue(block->mode, index);
    if (character && g_Services.applyDrawTransform) g_Services.applyDrawTransform(character, &block->transform);
}

bool BtlCamera_IsZoomedIn() { return g_Services.battleCameraScale && g_Services.battleCameraScale() > 1.0f; }

// One stage of the stage list: its folder under "bg", the camera, fog,
// light, bloom and anti-aliasing settings of its 3D scene, and what the
// select screens and the battle ask of it. Defaults are those of a key the
// list file leaves out; the built-in default entry (all defaults) stands in
// wherever the current stage is asked while no stage is current.
#pragma once
#include <cstdint>

constexpr int32_t kBgShadowLightMax = 8;

struct BgShadowLight {
    int32_t type = 0;
    float position = 0.0f;
    float power = 0.0f;
    float colour[4] = {};
};

struct BgListEntry {
    char folder[32] = {};
    char name[64] = {};
    int32_t selectDisable = 0;
    int32_t randomDisable = 0;
    int32_t vsDisable = 0;
    float scale[3] = {1.0f, 1.0f, 1.0f};
    float position[3] = {};
    float fov = 0.0f;  // degrees
    // Vertical eye offset of the battle camera.
    float vanishingPoint = 0.0f;
    float viewRotationX = 0.0f;  // degrees
    float viewRotationY = 0.0f;
    int32_t isFog = 0;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    float fogColor[4] = {};
    int32_t isBloom = 0;
    int32_t bloomEnable = 0;
    float bloomBrightness = 1.0f;
    float bloomPower = 1.0f;
    float bloomBiasR = 1.0f;
    float bloomBiasG = 1.0f;
    float bloomBiasB = 1.0f;
    float bloomBlurRadius = 3.0f;
    int32_t bloomTextureSize = 256;
    float bloomAlpha = 0.5f;
    int32_t fxaaEnable = 0;
    float fxaaThreshold = 0.2f;
    float fxaaLerpT = 0.5f;
    int32_t viewGrid = 0;
    // The multisample level asked for; the device may offer less.
    int32_t msaa = 0;
    int32_t targetW = 1280;
    int32_t targetH = 720;
    int32_t shadowLightType = 0;
    int32_t shadowLightCount = 0;
    BgShadowLight shadowLights[kBgShadowLightMax];
    float shadowReflexColor[4] = {};
    int32_t lightType = 0;
    float lightColor[4] = {};
    int32_t stageWidth = 2560;  // pixels
    int32_t branchStage = 0;
    int32_t branchChara = -1;
    float charaColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float shadowScale = 0.6f;
    float shadowAlpha = 0.7f;
    int32_t interpolationType = 0;
    int32_t interpolationNum = 1;
    int32_t selectTexture = -1;
};

const BgListEntry& BtlBg_DefaultEntry();

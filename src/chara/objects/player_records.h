// Records a fighter carries besides the common object fields: its input
// history, its after-image state and its aura effect.
#pragma once
#include <cstdint>
#include <vector>

#include "input/input_history.h"

class PLAYER_DATA;

// One stored after-image: where the fighter stood and which frame it showed.
struct AfterImageImage {
    int32_t posX = 0;
    int32_t posY = 0;
    int32_t action = 0;
    int32_t frame = 0;
    uint8_t muki = 0;
    int32_t age = 0;
};

constexpr int32_t kAfterImageCapacity = 60;

struct AfterImageState {
    PLAYER_DATA* owner = nullptr;
    int32_t counter = 0;  // frames since the last image was taken
    int32_t type = 0;
    int32_t range = -1;  // -1 when none
    int32_t delay = 0;
    uint8_t blendMode = 0;
    uint32_t color = 0;
    std::vector<AfterImageImage> images;
};

// A fighter's aura: a colour that pulses between two colours over `delay`
// frames until `time` frames have run. Colours are 0xAARRGGBB; the
// character colour's alpha is always full.
struct BtlAura {
    int32_t type = -1;
    int32_t time = 0;
    int32_t delay = 60;
    float power = 1.0f;
    uint32_t color1 = 0xFF000000u;
    uint32_t color2 = 0xFF000000u;
    int32_t blend = 0;
    int32_t prioType = 0;
    uint32_t colorChara = 0xFF000000u;
    int32_t frame = 0;  // frames run since the aura started
};

// Type -1, time 0, delay 60, power 1.0, both colours opaque black, blend and
// priority type 0.
void BtlAura_Reset(BtlAura& aura);

// Records a fighter carries besides the common object fields: its input
// history, its after-image record and its aura record.
#pragma once
#include <cstdint>
#include <vector>

#include "input/input_history.h"

class PLAYER_DATA;

// One stored after-image: where the fighter stood, what it showed and how it
// is tinted, and how long it still lasts.
struct AfterImageImage {
    int32_t x = 0;
    int32_t y = 0;
    uint8_t facing = 0;
    uint8_t drawState = 0;  // the owner's draw type when it was taken
    int16_t remaining = 0;  // frames it still shows
    int16_t mode = 0;
    int16_t life = 0;       // frames it showed at first
    uint8_t blend = 0;      // non-zero: added to what lies behind
    uint8_t palette = 0;    // the owner's palette slot
    uint32_t colour = 0;    // 0xAARRGGBB
    // The owner's animation cursor: action, its link, frame, the frame's link.
    int16_t anim[4] = {};
};

constexpr int32_t kAfterImageCapacity = 60;

// The after-images of one fighter. Mode -1 takes none; mode 1 takes one every
// `interval` frames in step with the counter, other modes whenever the
// interval allows.
struct AfterImageState {
    PLAYER_DATA* owner = nullptr;
    int32_t counter = 0;  // frames since the record was set up
    int16_t mode = -1;
    uint16_t blend = 0;   // non-zero: images fade by their life left
    uint32_t colour = 0xFFFFFFFFu;
    int16_t life = 0;      // frames an image lasts
    int16_t interval = 0;  // frames between images; 0 or less takes none
    std::vector<AfterImageImage> images;
};

// A fighter's aura: a copy of its frame, spread by the aura shader, drawn
// behind it in a colour that pulses between the start and end colours over
// the period, for `maxCount` frames (0: until cleared). Colours are A, R, G,
// B floats 0..1. The render targets it is drawn through belong to the
// drawing, not to this record.
struct BtlAura {
    PLAYER_DATA* owner = nullptr;
    int32_t mode = -1;  // -1 off; 1 and 3 pulse the scale
    int32_t blend = 0;  // non-zero: added to what lies behind
    int32_t maxCount = 0;
    int32_t period = 60;
    float baseScale = 1.0f;
    float startColour[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    float endColour[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    float charaColour[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    float scale = 1.0f;
    uint32_t colour = 0xFF000000u;
    int32_t priority = 349;
    int32_t front = 0;  // 1: drawn in front of the fighter's own layer
    int32_t count = 0;  // frames the aura has run
    float phase = 0.0f;
    int32_t particleCount = 0;
};

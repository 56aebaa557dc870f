// What the pattern, frame and move-status natives need of an object's
// animation and pattern data beyond its animation cursor: setting the action
// and frame with everything that follows from it, finding actions and frames,
// and what the frame now showing carries. The action and frame code hands its
// whole table over in one call; an empty entry does nothing, and an empty
// query gives the answer written beside it.
#pragma once
#include <cstdint>

class CHARA_DATA;

// The frame now showing, as the natives read it.
struct CharaFrameView {
    uint8_t present = 0;   // the object has a frame record
    uint16_t frameId = 0;
    uint8_t params[4] = {};
    uint8_t finalizes = 0;  // the frame's end kind finalizes the action
    float speed = 0.0f;     // the animation's frame speed (1.0 normal)
};

struct CharaPatternServices {
    // Sets the action and frame (-1 keeps either), restarting the animation
    // or entering the frame as a change needs.
    void (*setActionFrame)(CHARA_DATA& object, int32_t action, int32_t frame) = nullptr;
    // The index of the action of that name in the object's action list
    // (none: -1).
    int32_t (*findAction)(const CHARA_DATA& object, const char* name) = nullptr;
    // The name of an action of the object's action list; null when the list
    // has no such action (none: null).
    const char* (*actionName)(const CHARA_DATA& object, int32_t action) = nullptr;
    // The index of the first frame of the action (the current one when
    // negative) with that frame id (none: -1).
    int32_t (*findFrameById)(const CHARA_DATA& object, int32_t action, int32_t id) = nullptr;
    // The frame now showing (none: no frame record).
    CharaFrameView (*currentFrame)(const CHARA_DATA& object) = nullptr;
};

void CharaPattern_SetServices(const CharaPatternServices& services);
const CharaPatternServices& CharaPattern_Services();

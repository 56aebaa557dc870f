// What battle objects hold of the sprite subsystem's character data. The
// sprite subsystem owns these types and will provide them in full; until then
// this header gives only the animation cursor the objects embed and names the
// data-set records they refer to.
#pragma once
#include <cstdint>

// A character's loaded pattern data, its motion list and the action and frame
// records inside it.
class CCharaDataSet;
struct CharaMotionList;
struct Kdx6ActionRecord;
struct Kdx6FrameRecord;
struct Kdx6FrameData;

// The animation cursor inside every battle object.
struct CharaAnimState {
    int32_t action = 0;
    int32_t frame = 0;
    int32_t links[2] = {-1, -1};  // the two cursors, -1 when unset
    int32_t frameTime = 0;
    int32_t holdTime = 0;
    int32_t serial = 0;
    int32_t scale = 128;
};

// Action and frame 0, both links unset, scale 128, everything else 0.
inline void CharaAnimState_Reset(CharaAnimState& anim) { anim = CharaAnimState{}; }

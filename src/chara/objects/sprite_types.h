// What battle objects hold of the sprite subsystem's character data: the
// pattern list of a character (its motion list), the pattern and frame
// records in it, a frame's motion-state record, and the animation cursor
// every object embeds.
#pragma once
#include <cstdint>

#include "sprite/kdx6_pattern.h"

// A character's loaded pattern data.
class CCharaDataSet;
// The motion list is the data set's kdx6 pattern list; an action is one of
// its patterns, a frame record one of a pattern's frames, and a frame's data
// the motion state of that frame (movement, posture, cancel and attack
// bytes).
using CharaMotionList = Kdx6PatternList;
using Kdx6ActionRecord = Kdx6Pattern;
using Kdx6FrameRecord = Kdx6Frame;
using Kdx6FrameData = Kdx6AsRecord;

// The animation cursor inside every battle object: the kdx6 cursor's state
// under the battle's names. The links are the pending action and frame (-1
// when none), frameTime the whole ticks spent in the frame (-1: stopped),
// holdTime the frame's duration, scale the speed in 1/128 ticks a step, and
// serial the stamp of the last restart.
struct CharaAnimState {
    int32_t action = 0;
    int32_t frame = 0;
    int32_t links[2] = {-1, -1};
    int32_t frameTime = 0;
    int32_t holdTime = 0;
    int32_t serial = 0;
    int32_t scale = 128;
    int32_t accumulator = 0;  // 1/128 ticks not yet counted
    int32_t loopCounter = 0;  // loops left of a frame's jump within its action
};

// Action and frame 0, both links unset, scale 128, everything else 0.
inline void CharaAnimState_Reset(CharaAnimState& anim) { anim = CharaAnimState{}; }

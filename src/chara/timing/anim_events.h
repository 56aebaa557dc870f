// The record between a battle object's animation step and the character
// loop's frame update, which the loop's services hand to the move changes.
#pragma once
#include <cstdint>

// What one animation step reports to the frame update.
struct CharaAnimEvents {
    int32_t status = 0;         // 1 while the step handles a landing
    uint8_t actionChanged = 0;  // the animation restarted with another action
    uint8_t frameChanged = 0;
    uint8_t objectEnded = 0;    // the animation asks to end the object
};

// One battle object's update inside the character loop: its animation steps
// with the script callbacks and move changes, then motion, wall bound and
// screen limits, repeated while the object keeps landing. A command matched
// with "run now" updates the fighter through here too, outside the loop's
// passes.
//
// Loops that run script code are cut off after 32 passes: a cut-off calls the
// stuck handler, which ends the repetition, and the frame goes on.
#pragma once
#include <cstdint>

class CHARA_DATA;

constexpr int32_t kAnimStepCountCap = 200;

// One object's full update: animation and scripts, motion, wall bound and
// screen clamp, repeated while the object keeps landing.
void UpdateCharaData_Func(CHARA_DATA& object);
// One object's animation and script step, repeated while the scripts keep
// changing moves. Returns the last move-change result.
int32_t Chara_FrameUpdate(CHARA_DATA& object);

// The stuck handler of the loop guards: ends a landing that keeps repeating,
// else ends an effect object or sends a fighter back to "Mv_Neutral".
void Chara_OnLoopGuard(CHARA_DATA& object, const char* message);

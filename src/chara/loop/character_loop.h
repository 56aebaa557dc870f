// The per-frame character loop: once per battle frame it rebuilds the update
// list, feeds input, and runs every live battle object's update with its
// script callbacks, animation, motion and screen limits, then counts down the
// per-side and global timers.
//
// Loops that run script code are cut off after 32 passes: a cut-off calls the
// stuck handler, which ends the repetition, and the frame goes on.
#pragma once
#include <cstdint>

class CHARA_DATA;
class PLAYER_DATA;

constexpr int32_t kAnimStepCountCap = 200;

// Draw-priority kinds of sub-characters that draw just above or below their
// parent.
enum BtlLoopDrawPrioKind : uint16_t {
    kDrawPrioAboveParent = 23,
    kDrawPrioBelowParent = 24,
};

// The whole per-frame pass. Returns the new value of the last countdown of the
// pause and training tools.
int32_t BtlCharaUpdate_Loop();

// One object's full update: animation and scripts, motion, wall bound and
// screen clamp, repeated while the object keeps landing.
void UpdateCharaData_Func(CHARA_DATA& object);
// One object's animation and script step, repeated while the scripts keep
// changing moves. Returns the last move-change result.
int32_t Chara_FrameUpdate(CHARA_DATA& object);

// The stuck handler of the loop guards: ends a landing that keeps repeating,
// else ends an effect object or sends a fighter back to "Mv_Neutral".
void Chara_OnLoopGuard(CHARA_DATA& object, const char* message);

// One frame of a player's reverse correction: the delay counts down first,
// then the correction decays, faster while it is small.
void ReverseCorrect_Step(PLAYER_DATA& player);

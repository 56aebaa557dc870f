// The push step after the update passes: each object takes the movement it
// gathered during the frame, the fighters are kept within 1400 pixels of each
// other and inside the camera's view, and an attacker is pushed back when its
// victim is pinned at the screen edge.
#pragma once
#include <cstdint>

class CHARA_DATA;

// The farthest two fighters may stand apart: 1400 pixels.
constexpr int32_t kBtlFighterSpanMax = 179200;

enum BtlPushPass : int32_t {
    kPushPassFirst = 1,
    kPushPassSecond = 2,
};

// Pushes the live entries of the update list (with `firstOnly`, only those
// still marked first-pending, whose mark it clears), then, without it, a
// second pass over the same objects.
void BtlCharaUpdate_ApplyPushes(bool firstOnly);
// Adds the gathered movement to the position and keeps the fighters within
// their span; the first pass then checks the wall bound and clamps to the
// screen. In the second pass an object without movement does nothing.
void Chara_ApplyPush(CHARA_DATA& object, int32_t pass);
// Keeps a fighter of the pool inside the camera's view (with `cornerPush`,
// the overflow also goes into its movement); a victim pinned there during a
// reaction passes its last push back to its attacker.
void Chara_ScreenClamp(CHARA_DATA& object, bool cornerPush);

// The small per-frame steps the character loop runs for every battle object
// around its script and animation update: the pre-update (countdowns, then
// the hit-reaction step and the move changes), the pre-motion (hit stop,
// facing, the timed status slots) and a fighter's frame step (recovery,
// button-press window, life regeneration, rapid-hit counter, detectors,
// command check, pressure meter).
#pragma once
#include <cstdint>

class CHARA_DATA;

constexpr uint8_t kTurnDelayCap = 200;
// The button-press window: how long it stays open, and the cool-down after
// it closed by itself.
constexpr int32_t kPressWindowFrames = 4;
constexpr int32_t kPressWindowCoolDown = 6;
// The rapid-hit counter grows by itself once its frame count passed this,
// and both go back to 0 when it reaches kRapidHitEnd.
constexpr int32_t kRapidHitDelay = 6;
constexpr int32_t kRapidHitEnd = 100;

// Countdowns and counters, then (live and not frozen) the hit-reaction step
// and the move changes. Returns 1 when those ran.
int32_t Chara_PreUpdate(CHARA_DATA& object);
// For a live object that is not frozen: the hit-stop step, facing, and the
// timed-slot countdown when it may run a frame. Returns 1 when the countdown
// ran.
int32_t Chara_PreMotion(CHARA_DATA& object);
// moveAllowed for this frame from the hit stop and its shake counter, then
// the command delay, invulnerability, virtual-guard and after-image steps.
void Chara_HitStopStep(CHARA_DATA& object);
// Asks to face the nearest opponent: mukiNext becomes the other side when
// the wanted facing differs from muki (a turn, answered 1); mukiLast takes
// the wanted facing; turnDelay grows up to 200. Fighters at the same x face
// by the side-order table.
int32_t Chara_FaceNearestEnemy(CHARA_DATA& object);
// A fighter's frame step; the frozen flag skips all but the detectors and
// the owner's frame counters.
void BtlPlayer_FrameStep(CHARA_DATA& fighter, bool frozen);

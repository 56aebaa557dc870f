// What the player does while a replay plays: the controls (seek, step back,
// resume, speeds, fast play, round jumps, the on-screen aids) and what is
// drawn over the battle (the progress bar with the playback time, the button
// guide). The battle reaches all of it through its service tables; the
// install hands them over.
//
// Controls, read once a frame from all pads while a round runs:
//   button 0      input-history display on or off
//   button 1      button guide on or off
//   L2 (7)        previous round; on the first round, the round again
//   R2 (6)        next round, when there is one
//   decide        start a seek; while seeking, resume from the shown point
//   L1 (5)        half speed on or off
//   R1 (4)        quarter speed on or off
//   left          start a seek; while seeking, one snapshot back
//   cancel        while seeking, back to where the seek began
//   right         while seeking, fast play for 300 frames, then a seek
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t kReplayProgressFrames = 60;

// The replay's round `delta` rounds from the battle's exists (play mode);
// with apply it becomes the battle's round and the replay's.
bool ReplayCtl_SelectRound(int32_t delta, bool apply);
// Restarts the battle on the round `delta` rounds away (0: this round again).
void ReplayCtl_JumpRound(int32_t delta);

// One frame of the controls and the drawing over the battle.
void ReplayHud_Controls();
void ReplayHud_Draw();
// "mm:ss" of a frame count at 60 frames a second.
std::string ReplayHud_TimeText(int32_t frames);
// The button guide's second line (the controls), with its button tags.
std::string ReplayHud_GuideControls();

// Hands the battle its replay services: the seek and the hash check at each
// pass, fast play, the speed holds and the overlays.
void ReplayViewer_Install();

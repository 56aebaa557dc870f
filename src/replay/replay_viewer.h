// What the player does while a replay plays: the controls (seek, step back,
// resume, speeds, fast play, round jumps, the on-screen aids) and what is
// drawn over the battle (the progress bar with the playback time, the button
// guide in the viewer's own words, a takeover's status). The battle reaches
// all of it through its service tables; the install hands them over. No
// control changes what is played: the seek (replay_seek.h) plays on from
// states the playback itself passed through.
//
// Controls, read once a frame from all pads while a round runs (each one
// that acts is logged with the hashes compared so far):
//   button 0      input-history display on or off
//   button 1      button guide on or off
//   L2 (7)        back to the previous round's start; on the first round,
//                 this round's start
//   R2 (6)        on to the next round's start, when there is one
//   decide        pause (start a seek); while paused, resume from the shown point
//   L1 (5)        half speed on or off
//   R1 (4)        quarter speed on or off
//   left          pause; while paused, one 300-frame snapshot back
//   cancel        while paused, back to where the pause began
//   right         while paused, fast play for 300 frames, then pause again
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t kReplayProgressFrames = 60;

// The viewer's words, rows of its text file (one file per language).
enum ReplayViewerWord : int32_t {
    kViewerWordInputs = 0,         // button 0: the input display
    kViewerWordGuide = 1,          // button 1: the guide
    kViewerWordPause = 2,          // decide without a seek
    kViewerWordResume = 3,         // decide while seeking
    kViewerWordReturn = 4,         // cancel: back to where the pause began
    kViewerWordStepBack = 5,       // left
    kViewerWordStepForward = 6,    // right
    kViewerWordHalf = 7,           // L1, half speed off
    kViewerWordHalfOff = 8,        // L1, half speed on
    kViewerWordQuarter = 9,        // R1, quarter speed off
    kViewerWordQuarterOff = 10,    // R1, quarter speed on
    kViewerWordNextRound = 11,     // R2
    kViewerWordPreviousRound = 12,  // L2
    kViewerWordRestartRound = 13,  // L2 on the first round
    kViewerWordTakeoverRecord1P = 14,
    kViewerWordTakeoverRecord2P = 15,
    kViewerWordTakeoverPlay1P = 16,
    kViewerWordTakeoverPlay2P = 17,
};

// Reads the viewer's words in the present language (each playback start);
// a word of a missing file is empty.
void ReplayViewer_LoadTexts();
const char* ReplayViewer_Word(ReplayViewerWord row);

// The replay's round `delta` rounds from the battle's exists (play mode);
// with apply it becomes the battle's round and the replay's.
bool ReplayCtl_SelectRound(int32_t delta, bool apply);
// Plays on from the start of the round `delta` rounds away (0: this round
// again): a round reached before from its kept start, a later one by
// playing the battle on to it.
void ReplayCtl_JumpRound(int32_t delta);

// One frame of the controls and the drawing over the battle.
void ReplayHud_Controls();
void ReplayHud_Draw();
// "mm:ss" of a frame count at 60 frames a second.
std::string ReplayHud_TimeText(int32_t frames);
// The button guide's lines with their button tags: 0 the aids and the
// seek, 1 the speeds and the round jumps.
std::string ReplayHud_GuideLine(int32_t line);

// Hands the battle its replay services: the seek and the hash check at each
// pass, fast play, the speed holds and the overlays.
void ReplayViewer_Install();

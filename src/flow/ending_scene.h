// The ending (scene 11), which a cleared story run's battle enters: the
// screen fades in from black, holds, and fades out again; then the scene
// the request named follows (game clear), or the title. Where the ending's
// talk belongs the scene asks the talk engine's seam to start it; while a
// started talk plays it shows in place of the fade.
#pragma once
#include <cstdint>

struct FlowEndingServices {
    // Starts the run's ending talk; true when one plays (none: false).
    bool (*startEndingTalk)() = nullptr;
};
void FlowEnding_SetServices(const FlowEndingServices& services);

constexpr int32_t kEndingFadeFrames = 60;
constexpr int32_t kEndingHoldFrames = 120;

// Scene 11, once a frame. 1.
int32_t Ending_Step();
// Start values (tests): no talk, no step under way.
void Ending_Reset();

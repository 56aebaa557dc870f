// The ending (scene 11), which a cleared story run's battle enters: the
// screen fades in from black, holds, and fades out again; then the scene
// the request named follows (game clear), or the title. First the talk
// side's ending talk plays (its talk 90, then the staff roll and the last
// pictures) where the fighter has one; a talk left through its pause menu
// for character select or the main menu goes there instead.
#pragma once
#include <cstdint>

constexpr int32_t kEndingFadeFrames = 60;
constexpr int32_t kEndingHoldFrames = 120;

// Scene 11, once a frame. 1.
int32_t Ending_Step();
// Start values (tests): no talk, no step under way.
void Ending_Reset();

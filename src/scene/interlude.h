// The interlude before the VS screen (scene 16): a black screen for two and
// a half seconds with a sound, between an arcade fight and the next VS
// screen. Interlude_Start sets its words; the scene counts them.
#pragma once
#include <cstdint>

// Sound elements of "normal_se" the interlude plays: 155 when started with
// mode 1, 153 with mode 0.
constexpr int32_t kInterludeSeMode1 = 155;
constexpr int32_t kInterludeSeMode0 = 153;
// The scene hands over once more than this many seconds have passed.
constexpr float kInterludeSeconds = 2.5f;

struct InterludeState {
    int32_t mode = 1;
    int32_t counter = 0;
    float seconds = 0.0f;
    int32_t waitWord = 0;    // 1 while the wait counts its frames
    int32_t waitFrames = 0;
    // The mode the scene starts the interlude with (callers set it before
    // they enter the scene).
    int32_t requestedMode = 1;
};
extern InterludeState g_Interlude;

// Mode 0 or 1: the mode word, counter and seconds 0, the music stopped, the
// mode's sound played, the wait word 1 with no frames counted. The caller
// stops the asynchronous voice player, which lies above this layer.
void Interlude_Start(int32_t mode);
// One frame of the interlude's counting: the wait's frames, the counter and
// the seconds. True once more than kInterludeSeconds have passed.
bool Interlude_Step();

// Frame-counted fades: an integer value moved from a start to an end over a
// whole number of frames, stepped once a frame. Message textures and talk
// pictures use the value as an alpha from 0 to 255; the three spare words
// belong to the owner (a screen fade keeps its colour there).
#pragma once
#include <cstdint>

struct FrameFade {
    int32_t active = 0;
    int32_t words[3] = {};
    int32_t start = 0;
    int32_t range = 0;
    int32_t totalFrames = 1;
    int32_t currentFrame = 1;
};

// Inactive and finished: total and current frame 1.
void FrameFade_Clear(FrameFade* fade);
// Active from start to end over frames; 1 when it is finished at once
// (frames of 0 or less), else 0.
int FrameFade_Init(FrameFade* fade, int32_t start, int32_t end, int32_t frames);
// A new length from the first frame; answers whether it is finished at once.
int FrameFade_SetFrames(FrameFade* fade, int32_t frames);
void FrameFade_SetRange(FrameFade* fade, int32_t start, int32_t end);
// Speed kinds 0-5 last 180, 135, 90, 60, 40 and 20 frames, 6 is immediate;
// any other speed changes nothing.
void FrameFade_SetSpeed(FrameFade* fade, int32_t speed);
// Alpha fades: out from 255 to 0, in from 0 to 255.
void FrameFade_FadeOut(FrameFade* fade, int32_t speed);
void FrameFade_FadeIn(FrameFade* fade, int32_t speed);
void FrameFade_Step(FrameFade* fade);
int32_t FrameFade_Value(const FrameFade* fade);
bool FrameFade_IsDone(const FrameFade* fade);
int32_t FrameFade_IsActive(const FrameFade* fade);
void FrameFade_SetWords(FrameFade* fade, int32_t a, int32_t b, int32_t c);
void FrameFade_ClearWords(FrameFade* fade);

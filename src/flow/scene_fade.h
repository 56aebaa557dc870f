// The shared screen fade: one full-screen colour rectangle whose alpha moves
// from a start to an end over a number of frames. Callers start a fade by
// filling the record (colour bytes, start and end alpha, frame count 12 as
// a rule, layer, active), or with SceneFade_FadeOut; they step it once a
// frame and wait until it stops.
#pragma once
#include <cstdint>

struct SceneFade {
    uint8_t active = 0;
    // The colour drawn: the alpha of the current frame over red, green, blue.
    uint32_t argb = 0;
    uint8_t red = 0, green = 0, blue = 0;
    int32_t layer = 1000;
    uint8_t startAlpha = 0, endAlpha = 0;
    int32_t counter = 0;
    int32_t count = 0;
};
extern SceneFade g_SceneFade;

// While active: counter + 1, alpha = start + counter / count x (end -
// start) truncated, the colour rebuilt; on the step where the counter
// reaches the count the fade stops (a count of 0 or less stops it on its
// first step). Answers whether the fade still runs after the step.
bool SceneFade_Update();
// While active: the 1280 x 720 rectangle in the fade's colour on its layer.
void SceneFade_Draw();
// A fade in the record's colour from its start to its end alpha over frames.
void SceneFade_Start(uint8_t startAlpha, uint8_t endAlpha, int32_t frames);
// From clear to the fade colour over frames.
void SceneFade_FadeOut(int32_t frames);

// Start values (process start; tests).
void SceneFade_Reset();

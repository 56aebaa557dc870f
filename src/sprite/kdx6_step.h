// Frame stepping of a kdx6 animation cursor: one call per game step applies
// waiting changes, counts time and runs the frame's end action, and reports
// what happened for the character engine. Cursors save as 65-byte snapshots.
#pragma once
#include <cstdint>

#include "sprite/kdx6_pattern.h"

struct Kdx6AnimCursor {
    int32_t pattern = 0;
    int32_t frame = 0;
    int32_t duration = 0;
    int32_t pendingPattern = -1;
    int32_t pendingFrame = -1;
    int32_t elapsed = 0;      // whole ticks; -1 = stopped
    int32_t accumulator = 0;  // 1/128 ticks
    int32_t loopCounter = 0;
    int32_t speed = 128;      // 1/128 ticks per step
    int32_t stepPattern = 0;
    int32_t nextFrame = 0;
    float progress = 0;
    int32_t stepCount = 0;
    int32_t reserved = 0;
    Kdx6PatternList* data = nullptr;
    uint8_t stepped = 0;
    int32_t stepCount2 = 0;
};

struct Kdx6StepEvents {
    int32_t command = 0;  // in: 1 takes the frame's command jump
    int32_t lock = 0;     // in: forbids pattern changes
    int32_t patternChanged = 0;
    int32_t frameChanged = 0;
    int32_t tick = 0;
    int32_t stopped = 0;
    int32_t jumped = 0;
};

inline constexpr int kKdx6CursorSnapshotSize = 65;

int KDX6_FrameStep(Kdx6AnimCursor* cursor, Kdx6StepEvents* events);
// Negative pattern or frame means the cursor's current one.
Kdx6Frame* Kdx6Draw_GetFrame(const Kdx6AnimCursor* cursor, int pattern, int frame);
void Kdx6Draw_RestartFrame(Kdx6AnimCursor* cursor);
int Kdx6AnimCursor_ApplyPending(Kdx6AnimCursor* cursor, Kdx6StepEvents* events);
bool Kdx6AnimCursor_GetDisplay(const Kdx6AnimCursor* cursor, const Kdx6FrameDisplay** out);
int Kdx6AnimCursor_PredictNextFrame(const Kdx6AnimCursor* cursor, int pattern, int frame);
int Kdx6AnimCursor_GetEndAction(const Kdx6AnimCursor* cursor);
// The list reference is saved as the list's id; loading an id of a list that
// no longer exists leaves the cursor without data.
int Kdx6AnimCursor_SaveState(const Kdx6AnimCursor* cursor, uint8_t* buffer);
int Kdx6AnimCursor_LoadState(Kdx6AnimCursor* cursor, const uint8_t* buffer);
void Kdx6AnimCursor_Copy(Kdx6AnimCursor* to, const Kdx6AnimCursor* from);
void Kdx6AnimCursor_ClearStepped(Kdx6AnimCursor* cursor);

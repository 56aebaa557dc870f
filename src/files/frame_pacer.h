// Holds the game at 60 frames a second and keeps the frames-per-second figure
// and its history.
#pragma once
#include <cstdint>
#include <string>

constexpr float kFramePeriod = 0.016666668f;

// Waits out the rest of the frame measured from the end of the previous wait.
// Answers 1 when it waited, 0 when it skipped the wait to catch up.
int FramePacer_Wait(float period);
// Seconds since the last wait ended: how much of the current frame has gone.
double FramePacer_SecondsIntoFrame();
// Frames counted in the last full second.
int32_t FramePacer_FramesPerSecond();
// Stores the last second's figure in the frame-rate history ring.
void FramePacer_PushHistory();
struct FrameRateStats {
    int32_t average;
    int32_t minimum;
};
// Average and minimum over the non-zero history entries; clears the history.
FrameRateStats FramePacer_HistoryStats();
// Back to the start state (tests and restart).
void FramePacer_Reset();

// The window title the pacer asks for once a second; the main loop takes it.
// Answers false when no title is pending.
bool FramePacer_TakeWindowTitle(std::string* title);
void FramePacer_RequestWindowTitle(const std::string& title);

// Play statistics: total time, play count, play time, VS count and VS time.
// The counters live in the play-time save record; this module keeps the
// timers that feed them and asks the save code to write when they change.
#pragma once
#include <cstdint>

#include "platform/os/dx_timer.h"

struct PlayTimeStatistics {
    int32_t totalTime = 0;
    int32_t playCount = 0;
    int32_t playTime = 0;
    int32_t vsCount = 0;
    int32_t vsTime = 0;
};

// What the save code provides; empty entries mean there is no save record.
struct PlayTimeSaveHooks {
    // The statistics inside the play-time save record, or null when it holds no data.
    PlayTimeStatistics* (*record)() = nullptr;
    // The record is ready to write its file.
    bool (*recordReady)() = nullptr;
    // Each writes one save record's file: play time, score rank, VS-win
    // rank and character result. A change of the statistics writes all four
    // in that order.
    void (*writePlayTime)() = nullptr;
    void (*writeScoreRank)() = nullptr;
    void (*writeVsWinRank)() = nullptr;
    void (*writeCharaResult)() = nullptr;
    // The frame step's write of the play-time file alone, about once a
    // second while the game runs: it may skip the flush to disk.
    void (*writePlayTimePeriodic)() = nullptr;
};
extern PlayTimeSaveHooks g_PlayTimeSaveHooks;

// A stopped-or-running timer pair.
struct PlayTimer {
    CDxTimer timer;
    int32_t running = 0;

    void Restart() { timer.Command(CDxTimer::Reset); }
    int32_t WholeSeconds() { return running == 1 ? int32_t(timer.Command(CDxTimer::AppTime)) : 0; }
};

struct PlayTimeClocks {
    int32_t totalBase = 0;
    PlayTimer total;
    PlayTimer play;
    PlayTimer side[2];
    PlayTimer vs;
};
extern PlayTimeClocks g_PlayTime;

// Stop record of PlayTime_Update.
struct PlayTimeStop {
    int32_t stopSide0 = 0;
    int32_t stopSide1 = 0;
    int32_t stopVs = 0;
    int32_t playCountAdd = 0;
    int32_t vsCountAdd = 0;
};

// Total time: the base plus the running clock in whole seconds.
int32_t PlayTime_Total();
// Restarts the total-time clock; the base stays unless a new one is given.
void PlayTime_RestartTotal();
void PlayTime_SetTotalBase(int32_t base);

void PlayTime_Start(int32_t side);
int32_t PlayTime_Update(const PlayTimeStop& stop);
void PlayTime_ResetCounters();
// The frame step's check: stores a changed total and writes the play-time file.
void PlayTime_SaveCheck();
// Start state (process start; tests).
void PlayTime_Reset();

/*
 * Runs second-counting timers and feeds them into a statistics record that a hook supplies.
 * PlayTime_Start starts a side's clock and the shared play clock; when a stop comes,
 * PlayTime_Update adds the elapsed seconds to the record and calls the file writers. The total
 * works differently: it is a base plus a clock, and PlayTime_SaveCheck overwrites the stored value
 * with it.
 */
#include "shell/play_time.h"

#include "shell/hook_call.h"

#include <initializer_list>

PlayTimeSaveHooks g_PlayTimeSaveHooks;
PlayTimeClocks g_PlayTime;

namespace {
// A timer that starts counting from now.
void StartTimer(PlayTimer& timer) {
    timer.Restart();
    timer.running = 1;
}

void StopTimer(PlayTimer& timer) {
    timer.Restart();
    timer.running = 0;
}

PlayTimeStatistics* Record() { return Hook_Ask(g_PlayTimeSaveHooks.record, static_cast<PlayTimeStatistics*>(nullptr)); }
}  // namespace

int32_t PlayTime_Total() { return g_PlayTime.totalBase + g_PlayTime.total.WholeSeconds(); }

void PlayTime_RestartTotal() {
    StopTimer(g_PlayTime.total);
    StartTimer(g_PlayTime.total);
}

void PlayTime_SetTotalBase(int32_t base) { g_PlayTime.totalBase = base; }

void PlayTime_Start(int32_t side) {
    if (side < 0 || side > 1) return;
    // A running clock is left alone: when side 1 joins 40 seconds after side 0, the shared play
    // clock keeps those 40 seconds.
    if (g_PlayTime.play.running != 1) StartTimer(g_PlayTime.play);
    if (g_PlayTime.side[side].running != 1) StartTimer(g_PlayTime.side[side]);
}

int32_t PlayTime_Update(const PlayTimeStop& stop) {
    PlayTimeStatistics* record = Record();
    bool changed = false;
    if (stop.stopSide0 || stop.stopSide1) {
        // Copied first, because the loop below clears both flags and the side that plays on is
        // restarted from them.
        const int32_t wasRunning[2] = {g_PlayTime.side[0].running, g_PlayTime.side[1].running};
        const int32_t stopped[2] = {stop.stopSide0, stop.stopSide1};
        for (int side = 0; side < 2; ++side) StopTimer(g_PlayTime.side[side]);
        for (int side = 0; side < 2; ++side)
            if (stopped[side] == 0 && wasRunning[side] == 1) StartTimer(g_PlayTime.side[side]);
        // Read before StopTimer, since a stopped timer answers 0. If side 0 stops at 90 seconds
        // while side 1 plays on, 90 is added and the play clock restarts, so no second counts
        // twice.
        const int32_t played = g_PlayTime.play.WholeSeconds();
        if (record) record->playTime += played;
        StopTimer(g_PlayTime.play);
        if (g_PlayTime.side[0].running || g_PlayTime.side[1].running) StartTimer(g_PlayTime.play);
        changed = true;
    }
    if (stop.stopVs) {
        const int32_t played = g_PlayTime.vs.WholeSeconds();
        if (record) record->vsTime += played;
        StopTimer(g_PlayTime.vs);
        changed = true;
    }
    if (stop.playCountAdd == 0 && stop.vsCountAdd == 0 && !changed) return 1;
    if (record && stop.playCountAdd > 0) record->playCount += stop.playCountAdd;
    if (record && stop.vsCountAdd > 0) record->vsCount += stop.vsCountAdd;
    Hook_Call(g_PlayTimeSaveHooks.writePlayTime);
    Hook_Call(g_PlayTimeSaveHooks.writeScoreRank);
    Hook_Call(g_PlayTimeSaveHooks.writeVsWinRank);
    Hook_Call(g_PlayTimeSaveHooks.writeCharaResult);
    return 1;
}

// Drops the seconds counted so far without adding them to the record; the total clock runs on.
void PlayTime_ResetCounters() {
    StopTimer(g_PlayTime.play);
    StopTimer(g_PlayTime.vs);
    for (PlayTimer& side : g_PlayTime.side) StopTimer(side);
}

void PlayTime_SaveCheck() {
    PlayTimeStatistics* record = Record();
    if (!record) return;
    const int32_t total = PlayTime_Total();
    // Whole seconds are compared, so further calls within the same second write nothing.
    if (total == record->totalTime) return;
    record->totalTime = total;
    if (Hook_Ask(g_PlayTimeSaveHooks.recordReady, false)) Hook_Call(g_PlayTimeSaveHooks.writePlayTimePeriodic);
}

void PlayTime_Reset() {
    g_PlayTime.totalBase = 0;
    for (PlayTimer* timer : {&g_PlayTime.total, &g_PlayTime.play, &g_PlayTime.side[0], &g_PlayTime.side[1],
                             &g_PlayTime.vs}) {
        timer->timer.Init();
        timer->running = 0;
    }
    g_PlayTimeSaveHooks = PlayTimeSaveHooks{};
}

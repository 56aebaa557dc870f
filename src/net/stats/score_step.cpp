/*
 * Carries one score request from a free slot to its last poll result, blocking the calling thread,
 * and turns a failed result into the run's state.
 */
#include "net/stats/score_step.h"

#include <chrono>
#include <thread>

#include "net/stats/np_score.h"

int32_t ScoreStep_Run(WebApiRun& run, const std::function<int32_t(int32_t slot)>& setup) {
    const int32_t slot = NpScore_CreateRequest();
    if (slot < 0) return kNpScoreBadSlot;
    int32_t result = setup(slot);
    if (result >= 0) {
        int32_t count = 0;
        // The poll comes before the cancel test, so a request that was set up is polled at least
        // once.
        while ((result = NpScore_Poll(slot, &count)) == 1 && !run.Cancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    NpScore_DeleteRequest(slot);
    return result;
}

void ScoreStep_SetFailure(WebApiRun& run, int32_t result) {
    if (result == -1)
        run.SetState(-1);
    else
        run.SetErrorState(result, kWebApiOperationFailed);
}

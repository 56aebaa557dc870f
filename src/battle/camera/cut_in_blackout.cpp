#include "battle/camera/cut_in_blackout.h"

#include <algorithm>

#include "chara/effects/cut_in.h"
#include "chara/timing/stop_time.h"

void BtlCutIn_Reset() {
    g_BtlCutInList.requests.clear();
    g_BtlCutInIndex = -1;
}

void BtlCutIn_Update() {
    auto& queue = g_BtlCutInList.requests;
    for (BtlCutInRequest& request : queue) request.Step();
    std::erase_if(queue, [](const BtlCutInRequest& request) { return request.doneFlag != 0; });
    g_BtlCutInIndex = queue.empty() ? -1 : 0;
}

namespace {
bool BlackOutRuns(const BtlCutInRequest* request) { return request && !request->doneFlag && request->alpha > 0.0f; }
}  // namespace

// Held requests (a paused cut-in) still darken the screen.
float BtlCutIn_GetDarkness() {
    float darkness = 0.0f;
    for (const BtlCutInRequest& request : g_BtlCutInList.requests)
        if (BlackOutRuns(&request)) darkness = std::max(darkness, request.alpha);
    for (const BtlCutInRequest* request : g_BtlCutInList.held)
        if (BlackOutRuns(request)) darkness = std::max(darkness, request->alpha);
    return darkness;
}

// One score-service request run from a request worker: a slot taken, set
// up, polled every 10 ms until it stops running, and given back.
#pragma once
#include <cstdint>
#include <functional>

#include "services/webapi_request.h"

// The set-up's negative result (0x8055070e without a free slot), or the last
// poll's: 0 done, -1 failed. A cancelled run stops polling.
int32_t ScoreStep_Run(WebApiRun& run, const std::function<int32_t(int32_t slot)>& setup);
// A failed step's state: -1 when the service failed while polled, else the
// set-up's code mapped (-9994 for codes the mapping does not know).
void ScoreStep_SetFailure(WebApiRun& run, int32_t result);

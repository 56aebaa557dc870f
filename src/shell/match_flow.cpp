/*
 * Holds one shared match-flow record, handed out by reference so that a reset shows to every
 * holder, and steps a two-word latch.
 */
#include "shell/match_flow.h"

namespace {
MatchFlowRecord g_matchFlowRecord;
}  // namespace

void MatchFlow_ResetRecord() { g_matchFlowRecord = MatchFlowRecord{}; }

MatchFlowRecord& MatchFlow_GetRecord() { return g_matchFlowRecord; }

void StepPair_Init(StepPair& pair) {
    pair.first = 1;
    pair.second = 0;
}

int32_t StepPair_Advance(StepPair& pair) {
    if (pair.second != 1) return 0;
    pair.second = 2;
    return 1;
}

// Small records of the shell's start-up module: the three-word match-flow
// record that the battle and the post-match flow read, and a two-step
// latch. Nothing in the game calls them yet: the battle and the post-match
// flow keep their own words.
#pragma once
#include <cstdint>

struct MatchFlowRecord {
    int32_t first = 1;
    int32_t second = 0;
    int32_t third = 1000;
};

// The record back at 1, 0 and 1000.
void MatchFlow_ResetRecord();
MatchFlowRecord& MatchFlow_GetRecord();

// A pair of step words: Init makes them 1 and 0; Advance answers 1 and
// moves the second word on to 2 when it finds it at 1 (its owner sets it),
// else it answers 0 and changes nothing.
struct StepPair {
    int32_t first = 0;
    int32_t second = 0;
};
void StepPair_Init(StepPair& pair);
int32_t StepPair_Advance(StepPair& pair);

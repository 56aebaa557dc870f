// The common effect data: the hit sparks, guard marks and other effects that
// every character's scripts may create, loaded from "./data/effect.txt" into
// the common effect data set and carried by the standalone battle object,
// from which effect objects of the common kind take their data.
#pragma once
#include <cstdint>

constexpr const char* kCommonEffectPath = "./data/effect.txt";

// Loads the common effect data with its palette ("./data/effect.pal") and
// places the standalone object (side 255) on it. A battle goes on without
// common effects when either file is missing or broken: the failure is
// logged and the answer is still 1.
int32_t BtlEffect_LoadCommonData();
// Frees the common effect data set and its textures; at shutdown, before the
// graphics device goes (the set lives as long as the program).
void BtlEffect_ReleaseCommonData();

// The guard of the loops that run script code: after this many passes the
// loop is cut off and the stuck handler gets one of these texts.
#pragma once
#include <cstdint>

constexpr int32_t kCharaLoopGuard = 32;

// The texts the guards pass to the stuck handler.
extern const char* const kLoopGuardTextUpdate;
extern const char* const kLoopGuardTextInner;
extern const char* const kLoopGuardTextOuter;

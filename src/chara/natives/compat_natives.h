// The family "tCompat": the mode queries, the life adder, the timed
// life-source mode and the reverse-correction setter that character
// scripts call, and a block of natives kept so that character scripts
// written for game systems this battle does not have still run: each of
// those answers a fixed value (0, 1, -1, or nothing) and ignores its
// arguments. Registration also binds the root slot "BMvConst" to the
// constant table again.
#pragma once
#include <cstdint>

class CSquirrel;

// The natives of "tCompat", in registration order.
constexpr int32_t kCompatNativeCount = 69;

void CompatNatives_Register(CSquirrel& host);

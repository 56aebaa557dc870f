#include "chara/timing/loop_guard.h"

// The warnings are kept in the developers' code page (Shift-JIS): "... seems to
// loop for ever".
#define LOOPS_FOR_EVER " \x82\xaa\x96\xb3\x8c\xc0\x83\x8b\x81\x5b\x83\x76\x82\xb5\x82\xc4\x82\xbb\x82\xa4\x82\xc5\x82\xb7"
const char* const kLoopGuardTextUpdate = "UpdateCharaData_Func()" LOOPS_FOR_EVER;
const char* const kLoopGuardTextInner = "Chara_FrameUpdate_CountPlus()" LOOPS_FOR_EVER;
const char* const kLoopGuardTextOuter = "Chara_FrameUpdate()" LOOPS_FOR_EVER;
#undef LOOPS_FOR_EVER

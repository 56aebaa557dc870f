/*
 * Holds the progress globals and answers unlock byte lookups, giving 0 outside the array.
 */
#include "battle/progress_records.h"

SaveDataUnlocks g_SaveDataUnlocks;
CSaveData_VsWinRank g_SaveDataVsWinRank;

uint8_t SaveDataUnlocks_Byte(int32_t index) {
    return index >= 0 && index < kUnlockByteCount ? g_SaveDataUnlocks.unlockBytes[index] : 0;
}

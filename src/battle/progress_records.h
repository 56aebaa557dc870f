// The play-progress values the battle's tables read from the save data: the
// unlock mask and the unlock bytes that gate characters, and the versus
// ranking's per-character random-pool flags. The save data fills them when
// it loads; until then nothing is unlocked beyond what needs no unlock.
#pragma once
#include <cstdint>

constexpr int32_t kUnlockByteCount = 256;
constexpr int32_t kRandomPoolCount = 64;

struct SaveDataUnlocks {
    uint32_t unlockMask = 0;
    uint8_t unlockBytes[kUnlockByteCount] = {};
};
extern SaveDataUnlocks g_SaveDataUnlocks;

// The unlock byte at an index the data names; 0 outside the array.
uint8_t SaveDataUnlocks_Byte(int32_t index);

struct CSaveData_VsWinRank {
    int32_t randomPool[kRandomPoolCount] = {};  // 1: random select may pick the character
};
extern CSaveData_VsWinRank g_SaveDataVsWinRank;

// The play-progress values the battle's tables read from the save data: the
// unlock mask and the unlock bytes that gate characters, and the versus
// ranking's per-character random-pool flags. The save data fills them when
// it loads; until then nothing is unlocked beyond what needs no unlock.
#pragma once
#include <cstdint>

constexpr int32_t kUnlockByteCount = 256;
constexpr int32_t kRandomPoolCount = 64;

constexpr int32_t kProgressCharaCount = 64;
constexpr int32_t kBeatenColumns = 28;

struct SaveDataUnlocks {
    uint32_t unlockMask = 0;
    uint8_t unlockBytes[kUnlockByteCount] = {};
    uint8_t perfectWins = 0;  // held at 255
    // Per character: the opponents it beat in the arcade course, and the
    // best stage it reached.
    uint8_t beaten[kProgressCharaCount][kBeatenColumns] = {};
    uint8_t bestStage[kProgressCharaCount] = {};
};
extern SaveDataUnlocks g_SaveDataUnlocks;

// The unlock byte at an index the data names; 0 outside the array.
uint8_t SaveDataUnlocks_Byte(int32_t index);

struct CSaveData_VsWinRank {
    int32_t randomPool[kRandomPoolCount] = {};  // 1: random select may pick the character
};
extern CSaveData_VsWinRank g_SaveDataVsWinRank;

// A round confirmed with a human winner (outside replays, training and the
// lesson kinds): the perfect count, and in the arcade course the opponent
// beaten and, when the match is decided, the best stage. Character numbers
// outside the save record's tables write nothing.
void BtlProgress_RecordRound(int32_t winner, int32_t perfect, int32_t matchDecided);

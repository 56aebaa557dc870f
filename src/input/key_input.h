// The keyboard's battle keys as the frame step leaves them each frame: for
// players 1 and 2 a held flag for each of 16 keys (0 up, 1 right, 2 down,
// 3 left, 4-7 buttons A-D, 8 A+B, 9 A+D, 10 B+C, 11 A+B+C, 12 A+B+C+D,
// 13-15 three extra buttons), and the queries that read them.
#pragma once
#include <cstdint>

constexpr int32_t kBattleKeyCount = 16;

enum BattleKey : int32_t {
    kBattleKeyUp = 0,
    kBattleKeyRight = 1,
    kBattleKeyDown = 2,
    kBattleKeyLeft = 3,
    kBattleKeyFirstButton = 4,
    kBattleKeyAllFour = 12,
};

struct KeyBattleRecord {
    uint8_t held[2][kBattleKeyCount] = {};
};
extern KeyBattleRecord g_KeyBattleRecord;

// Numpad direction of the player's keys; up wins over down and right over
// left. 0 for neutral and for a player other than 0 and 1.
int32_t KeyInput_GetDirection(int32_t player);
// The player's game-button bits: A 1, B 2, C 4, D 8 (the combination keys
// give their sums, A+B+C+D exactly 15), extra buttons 16, 32, 64.
int32_t KeyInput_GetButtonBits(int32_t player);

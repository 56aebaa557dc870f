// The per-character statistics the ranking's usage list and matchup chart
// are built from: 32 rows, each a character number, its rank among the
// listed characters (32 and above: not listed), its use count and its
// matchup values against every other character (tenths of a 10-point
// scale, 50 even). Until the player profiles keep their own, both are read
// from this machine's character results (the save record): times chosen
// and the match-up ratings, for the characters the table lists.
#pragma once
#include <cstdint>

constexpr int32_t kCharaStatRows = 32;
constexpr int32_t kCharaStatUnlisted = 32;

struct CharaStatRow {
    int32_t chara = -1;
    int32_t rank = kCharaStatUnlisted;
    int32_t useCount = 0;
    int32_t matchup[kCharaStatRows] = {};
};

struct CharaStats {
    CharaStatRow rows[kCharaStatRows];
};
extern CharaStats g_CharaStats;

void CharaUsageStats_Refresh();
void CharaDiagramStats_Refresh();

// The record and time texts of the player plates and result screens: a
// player's match record with its win ratio, the colours of the rank
// classes, the single-play rank thresholds, and a frame count split into
// minutes, seconds and hundredths.
#pragma once
#include <cstdint>
#include <string>

constexpr const char* kRankThresholdPath = "System/str_jp/SinglePlayRankText.csv";
constexpr int32_t kRankThresholdCount = 20;
// A match count of this value means no record; wins of it or more show only
// the matches.
constexpr int32_t kRankNoRecord = 0xFFFF;
constexpr int32_t kRankWinsHidden = 0x7FFF;

// "<matches> <word 101> <wins> <word 102><word 104><word 103> <ratio>.<tenth><word 105>",
// the ratio in per mille of wins over matches; only "<matches> <word 101>"
// with wins of 0x7FFF or more; empty for negative matches.
std::string BtlRankText_Format(int32_t matches, int32_t wins);
// The colour of a rank class with the alpha of `colour`: class 1 violet,
// 2-5 blue, 6-10 red, 11-15 orange, 16-20 yellow; other classes `colour`.
uint32_t BtlRankText_Color(int32_t rankClass, uint32_t colour);
// The rank class of a value by five thresholds, highest first: 5 when it
// reaches the first, 4 the second ... 1 the fifth, else 0. The time form
// counts "at most" (a lower time is better) and gives 0 for a time of 0.
int32_t BtlRankText_ClassOf(const int32_t* thresholds, int32_t value);
int32_t BtlRankText_ClassOfTime(const int32_t* thresholds, int32_t frames);
// Reads the thresholds: row n's second cell as a decimal number, 0 for a
// missing row or cell. False, all 0, without the file.
bool BtlRankText_LoadThresholds();
const int32_t* BtlRankText_Thresholds();

struct BtlTimeParts {
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t hundredths = 0;
};
// At 60 frames a second; above 360,000 frames (100 minutes) 99:59.99.
BtlTimeParts BtlTime_SplitFrames(int32_t frames);
// minutes << 16 | seconds << 8 | hundredths; 0 frames packs as 99:59.99.
int32_t BtlTime_Pack(int32_t frames);
// The three parts limited to 99, 59 and 99.
BtlTimeParts BtlTime_Unpack(int32_t packed);
// "Time MM:SS" of the frames left, whole seconds rounded up.
std::string BtlTime_FormatRemaining(int32_t frames);

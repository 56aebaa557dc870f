#include "battle/hud/rank_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "files/csv_cell_table.h"
#include "scene/sys_string.h"

namespace {

constexpr int32_t kWordMatches = 101;
constexpr int32_t kWordWins = 102;
constexpr int32_t kWordRatioOpen = 104;
constexpr int32_t kWordRatioLabel = 103;
constexpr int32_t kWordRatioClose = 105;
constexpr int32_t kRankClassesPerForm = 5;
constexpr int32_t kFramesCap = 360000;
constexpr int32_t kThresholdColumn = 1;

int32_t g_thresholds[kRankThresholdCount] = {};

const char* RankWord(int32_t n) {
    const char* word = SysString_Get(n);
    return word ? word : "";
}

}  // namespace

std::string BtlRankText_Format(int32_t matches, int32_t wins) {
    if (matches < 0) return {};
    char text[256];
    if (wins >= kRankWinsHidden) {
        std::snprintf(text, sizeof text, "%u %s", unsigned(matches), RankWord(kWordMatches));
        return text;
    }
    int32_t ratio = 0;
    if (matches > 0 && wins != 0) ratio = wins == matches ? 1000 : int32_t(int64_t(wins) * 1000 / matches);
    std::snprintf(text, sizeof text, "%u %s %u %s%s%s %u.%u%s", unsigned(matches), RankWord(kWordMatches), unsigned(wins),
                  RankWord(kWordWins), RankWord(kWordRatioOpen), RankWord(kWordRatioLabel), unsigned(ratio / 10),
                  unsigned(ratio % 10), RankWord(kWordRatioClose));
    return text;
}

uint32_t BtlRankText_Color(int32_t rankClass, uint32_t colour) {
    const uint32_t alpha = colour & 0xFF000000u;
    if (rankClass == 1) return alpha | 0xC896FFu;
    if (rankClass >= 2 && rankClass <= 5) return alpha | 0x5096FFu;
    if (rankClass >= 6 && rankClass <= 10) return alpha | 0xFF5050u;
    if (rankClass >= 11 && rankClass <= 15) return alpha | 0xE18C00u;
    if (rankClass >= 16 && rankClass <= 20) return alpha | 0xE1E100u;
    return colour;
}

int32_t BtlRankText_ClassOf(const int32_t* thresholds, int32_t value) {
    for (int32_t i = 0; i < kRankClassesPerForm; ++i)
        if (value >= thresholds[i]) return kRankClassesPerForm - i;
    return 0;
}

int32_t BtlRankText_ClassOfTime(const int32_t* thresholds, int32_t frames) {
    if (frames == 0) return 0;
    for (int32_t i = 0; i < kRankClassesPerForm; ++i)
        if (frames <= thresholds[i]) return kRankClassesPerForm - i;
    return 0;
}

bool BtlRankText_LoadThresholds() {
    std::fill(std::begin(g_thresholds), std::end(g_thresholds), 0);
    CsvFileTable file;
    if (!file.Load(kRankThresholdPath)) return false;
    for (int32_t row = 0; row < kRankThresholdCount; ++row) {
        const char* cell = file.Table().GetCell(kThresholdColumn, uint32_t(row));
        g_thresholds[row] = cell ? int32_t(std::strtol(cell, nullptr, 10)) : 0;
    }
    file.Release();
    return true;
}

const int32_t* BtlRankText_Thresholds() { return g_thresholds; }

BtlTimeParts BtlTime_SplitFrames(int32_t frames) {
    if (frames > kFramesCap) return {99, 59, 99};
    frames = std::max(frames, 0);
    return {frames / 3600, frames % 3600 / 60, frames % 60 * 5 / 3};
}

int32_t BtlTime_Pack(int32_t frames) {
    const BtlTimeParts parts = frames == 0 ? BtlTimeParts{99, 59, 99} : BtlTime_SplitFrames(frames);
    return parts.minutes << 16 | parts.seconds << 8 | parts.hundredths;
}

BtlTimeParts BtlTime_Unpack(int32_t packed) {
    return {std::min((packed >> 16) & 0xFF, 99), std::min((packed >> 8) & 0xFF, 59), std::min(packed & 0xFF, 99)};
}

std::string BtlTime_FormatRemaining(int32_t frames) {
    const int32_t seconds = (std::max(frames, 0) + 59) / 60;
    char text[32];
    std::snprintf(text, sizeof text, "Time %02d:%02d", seconds / 60, seconds % 60);
    return text;
}

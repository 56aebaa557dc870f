#include "battle/hud/score_line.h"

#include <cctype>
#include <cstdio>

#include "scene/sys_string.h"

namespace {
constexpr int32_t kScoreLabelWord = 184;
constexpr int32_t kRankShownMax = 20;
// The grouped line's room, as the plates keep it.
constexpr size_t kScoreLineBytes = 260;
}  // namespace

std::string BtlText_GroupThousands(const std::string& text) {
    std::string grouped;
    int32_t run = 0;
    for (size_t i = text.size(); i-- > 0;) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (digit && run == 3) {
            grouped.insert(grouped.begin(), ',');
            run = 0;
        }
        grouped.insert(grouped.begin(), text[i]);
        run = digit ? run + 1 : 0;
    }
    return grouped;
}

std::string BtlScore_FormatLine(int32_t score, int32_t delta, int32_t rank) {
    if (score < 0) return {};
    const char* label = SysString_Get(kScoreLabelWord);
    char line[kScoreLineBytes];
    if (delta != 0)
        std::snprintf(line, sizeof line, "%s %8d(%+d)", label, score, delta);
    else if (rank >= 1 && rank <= kRankShownMax)
        std::snprintf(line, sizeof line, "%s %8d  RANK %d", label, score, rank);
    else
        std::snprintf(line, sizeof line, "%s %8d", label, score);
    std::string grouped = BtlText_GroupThousands(line);
    if (grouped.size() >= kScoreLineBytes) grouped.resize(kScoreLineBytes - 1);
    return grouped;
}

/*
 * Picks values from threshold tables by scanning from the front, and scales gauge gains by
 * percentages. A scan stops at its first match, so the order of the pairs decides the result.
 */
#include "chara/state/value_tables.h"

#include <algorithm>
#include <limits>

namespace {

int32_t ClampToInt(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t ThresholdTable_Lookup(std::span<const ThresholdPair> table, int32_t argument) {
    if (argument == 0 || table.empty()) return 0;
    // With {100, 3}, {50, 2}, {10, 1}, argument 60 gives 2 and argument 5 gives 1, as the last
    // threshold is not tested.
    for (size_t i = 0; i + 1 < table.size(); ++i)
        if (table[i].threshold <= argument) return table[i].value;
    return table.back().value;
}

ComboTimeCorrection ComboTimeCorrection_Find(std::span<const ThresholdPair> table, int32_t time) {
    if (table.empty()) return {};
    size_t index = table.size() - 1;
    if (time >= 0) {
        for (size_t i = 0; i < table.size(); ++i) {
            // The test is strict: with thresholds 300 and 100, time 300 skips index 0 and takes
            // index 1.
            if (table[i].threshold < time) {
                index = i;
                break;
            }
        }
    }
    return ComboTimeCorrection{int32_t(index), table[index].value};
}

int32_t GaugeGain_Scale(int32_t amount, uint32_t flags, int32_t firstPercent, int32_t secondPercent) {
    int64_t scaled = amount;
    if (flags & kGaugeGainFirstPercent) scaled = scaled * firstPercent / 100;
    // Each division drops its fraction: 5 at 50 and 50 percent gives 2, then 1. Clamping first
    // keeps the second product within 64 bits.
    if (flags & kGaugeGainSecondPercent) scaled = ClampToInt(scaled) * int64_t(secondPercent) / 100;
    return ClampToInt(scaled);
}

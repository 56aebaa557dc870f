// Small lookups over the value tables of the character data and the gauge
// records: a threshold table, the combo-time correction table and the
// gauge-gain correction.
#pragma once
#include <cstdint>
#include <span>

// One {threshold, value} pair of a threshold table.
struct ThresholdPair {
    int32_t threshold = 0;
    int32_t value = 0;
};

// 0 for a zero argument or an empty table; else the value of the first pair
// (of all but the last) whose threshold is at most the argument, else the
// last pair's value.
int32_t ThresholdTable_Lookup(std::span<const ThresholdPair> table, int32_t argument);

// The entry of a combo-time correction table for a combo time: the first
// whose threshold is below the time (the last entry for a negative time or
// when none is), with its percent; percent 100 and index -1 for an empty
// table.
struct ComboTimeCorrection {
    int32_t index = -1;
    int32_t percent = 100;
};
ComboTimeCorrection ComboTimeCorrection_Find(std::span<const ThresholdPair> table, int32_t time);

// Which corrections a gauge gain takes.
enum GaugeGainFlag : uint32_t {
    kGaugeGainSecondPercent = 0x1,
    kGaugeGainFirstPercent = 0x2,
};
// An amount scaled by the first percent (flag 2), then by the second (flag
// 1); a zero amount gives 0. The products are taken in 64 bits and the
// result is clamped to the 32-bit range.
int32_t GaugeGain_Scale(int32_t amount, uint32_t flags, int32_t firstPercent, int32_t secondPercent);

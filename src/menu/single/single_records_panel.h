// The records panel beside the mode list: five labelled lines about the
// chosen character, built from the side's play-result record each time the
// mode list opens.
//   0 cleared or not (text 36 / 35)
//   1 best score, a comma every three digits, or "----"
//   2 best time mm'ss"hh, or --'--"--
//   3 best survival count with its unit word (system words 137 / 138), or
//     "-----"
//   4 lessons "cleared/count(percent%)"
#pragma once
#include <cstdint>
#include <string>

#include "menu/single/single_result_record.h"

constexpr int32_t kSingleRecordLines = 5;

struct SingleRecordsPanel {
    const char* labels[kSingleRecordLines] = {};
    std::string values[kSingleRecordLines];
};

// 1234567 -> "1,234,567"; works on the whole 64-bit range.
std::string SingleRecords_FormatScore(uint64_t score);
SingleRecordsPanel SingleRecords_Build(const SingleResultRecord& record, int32_t chara);

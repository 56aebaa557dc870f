// The score line of the player plates and result screens: system word 184
// as its label, the score in an 8-wide field with its thousands grouped,
// then the change ("(+12)") or the rank ("  RANK 3", ranks 1 to 20).
#pragma once
#include <cstdint>
#include <string>

// Empty for a score below 0.
std::string BtlScore_FormatLine(int32_t score, int32_t delta, int32_t rank);
// A "," between every three digits of each run of digits, counted from the
// run's right end: "1234567" -> "1,234,567", "-1234" -> "-1,234".
std::string BtlText_GroupThousands(const std::string& text);

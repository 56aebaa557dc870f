/*
 * Formats a number in groups of three digits, choosing the format by its size.
 */
#include "systext/number_text.h"

#include <cstdio>

void FormatNumberWithCommas(uint32_t value, char* out, size_t size) {
    if (!out || size == 0) return;
    if (value < 1000u)
        std::snprintf(out, size, "%u", value);
    else if (value < 1000000u)
        std::snprintf(out, size, "%u,%03u", value / 1000u, value % 1000u);
    else if (value < 1000000000u)
        std::snprintf(out, size, "%u,%03u,%03u", value / 1000000u, value % 1000000u / 1000u, value % 1000u);
    else
        out[0] = '\0';
}

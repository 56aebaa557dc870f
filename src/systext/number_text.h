// Numbers as the menus show them: thousands separated by commas.
#pragma once
#include <cstddef>
#include <cstdint>

// "999", "1,000", "1,234,567". Values of 1,000,000,000 and more have no
// text: out becomes empty. out holds at least 12 bytes ("999,999,999").
void FormatNumberWithCommas(uint32_t value, char* out, size_t size);

// The small constant tables the online screens share: layout numbers,
// colours, scale factors and display maxima, each read by index, the
// counter clamps, and the width of a setting panel. Two of the layout
// numbers and the panel width depend on the language (indices 0-8 are the
// languages the game ships; any other value falls back to the narrow
// layout).
#pragma once
#include <cstdint>

constexpr int32_t kNetLayoutValues = 67;
constexpr int32_t kNetLayoutColours = 13;
constexpr int32_t kNetLayoutScales = 8;
constexpr int32_t kNetLayoutMaxima = 12;

// True for the language indices 0-8.
bool NetLayout_IsShippedLanguage(int32_t language);

// The entry at that index; 0 for an index outside the table (an assertion
// in debug builds, since the screens name fixed indices). The language is
// the settings record's; values 9 and 10 read 800 and 840 while it is 0-8.
int32_t NetLayout_GetValue(int32_t index);
uint32_t NetLayout_GetColour(int32_t index);
float NetLayout_GetScale(int32_t index);
int32_t NetLayout_GetMaximum(int32_t index);
// The largest 64-bit counter shown.
int64_t NetLayout_GetMaximum64();

// Counters as the screens show them: 1000 and above read 999; 1000000 and
// above read 999999; negative values read 0 and values above 99999999 read
// 99999999.
uint32_t NetLayout_Clamp999(uint32_t value);
uint32_t NetLayout_Clamp999999(uint32_t value);
int32_t NetLayout_Clamp99999999(int32_t value);

// A setting panel's width: 880 wide and 840 narrow for the languages 0-8,
// 472 and 432 for any other language index.
int32_t NetMenu_PanelWidth(int32_t language, bool wide);

// The combo counter's pattern file "grpdat/System/sys_combo00.pat": the
// count's digits and the "HITS" word under them, each in two sets (the
// second for a combo display whose style value is positive), lettered in
// the cockpit's letters on one 256 x 256 page.
//
// Every piece is a pattern of one part whose top-left corner is the point
// it is drawn at: the count's digits stand 50 pixels apart, so a digit cell
// is 48 pixels wide and 56 high, and the word drawn 55 pixels below the
// digits fits under them. The patterns are named
//     combo_digit<set>_<digit>   the digit 0-9 of set 0 or 1
//     combo_hits<set>            the word of set 0 or 1
#pragma once
#include <cstdint>
#include <string>

#include "sprite/pat_writer.h"

constexpr int32_t kComboArtSets = 2;
constexpr int32_t kComboDigitWidth = 48, kComboDigitHeight = 56;
constexpr int32_t kComboHitsWidth = 96, kComboHitsHeight = 32;

std::string ComboArt_DigitName(int32_t set, int32_t digit);
std::string ComboArt_HitsName(int32_t set);

// The whole file's description: the page as a PNG image, the parts and the
// named patterns.
PatFileDesc ComboArt_Paint();

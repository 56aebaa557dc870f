// The combo counter's pattern file "grpdat/System/sys_combo00.pat": the
// count's digits and the "HITS" word under them, each in two sets (the
// second for a combo display whose style value is positive), the damage
// popup's glyphs with its "DAMAGE" mark, and the hit labels (counter,
// punish, TUG break), lettered in the cockpit's letters on three 256 x 256
// pages.
//
// Every piece is a pattern of one part whose top-left corner is the point
// it is drawn at: the count's digits stand 50 pixels apart, so a digit cell
// is 48 pixels wide and 56 high, and the word drawn 55 pixels below the
// digits fits under them. The patterns are named
//     combo_digit<set>_<digit>   the digit 0-9 of set 0 or 1
//     combo_hits<set>            the word of set 0 or 1
// The popup's glyphs are centred in 22 x 28 cells; the HUD finds the block
// by its first name and counts six patterns a glyph from there:
//     damage_<glyph>_1<step>     glyph 0-9, m ("-"), p ("+"); step 0 the
//                                resting glyph, 1-5 its pop
//     damage_damage01            the mark, 96 x 24 from its top-left corner
// The hit labels are 240 x 48 banners whose patterns stand 8 pixels in from
// the screen edge their side's label is placed at, centred on its y:
//     C_Counter_<side + 1>p<frame>, C_Punish_..., C_TugBreak_...
//                                frames 000-002 grow in, 100 held,
//                                200-202 squeeze out
#pragma once
#include <cstdint>
#include <string>

#include "sprite/pat_writer.h"

constexpr int32_t kComboArtSets = 2;
constexpr int32_t kComboDigitWidth = 48, kComboDigitHeight = 56;
constexpr int32_t kComboHitsWidth = 96, kComboHitsHeight = 32;
constexpr int32_t kComboPopupWidth = 22, kComboPopupHeight = 28;
constexpr int32_t kComboMarkWidth = 96, kComboMarkHeight = 24;
constexpr int32_t kComboHitLabels = 3;
constexpr int32_t kComboHitLabelWidth = 240, kComboHitLabelHeight = 48, kComboHitLabelMargin = 8;

std::string ComboArt_DigitName(int32_t set, int32_t digit);
std::string ComboArt_HitsName(int32_t set);
std::string ComboArt_PopupName(const std::string& glyph, int32_t step);
// Label 0 counter, 1 punish, 2 TUG break.
std::string ComboArt_HitLabelName(int32_t label, int32_t side, int32_t frame);

// The whole file's description: the page as a PNG image, the parts and the
// named patterns.
PatFileDesc ComboArt_Paint();

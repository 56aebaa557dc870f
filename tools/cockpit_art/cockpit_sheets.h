// The pictures of the battle cockpit. Each piece is painted into the source
// rectangle the cockpit reads it from (src/battle/cockpit_*.cpp), in the
// sizes it reads; the colours are the sample game's cel-shaded look.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "gfx/image_pixels.h"

// grpdat/Cockpit/gauge_00: the life and meter frames, the separators, the
// timer's digits and plate, the round label, the meter's digits and the
// meter's flash labels.
ImagePixels Cockpit_PaintGaugeSheet();
// grpdat/Cockpit/gauge_02: the life rows, the damage trail, the meter rows
// and the life bar's additive sheen.
ImagePixels Cockpit_PaintBarSheet();
// grpdat/Cockpit/gauge_03: the backing under the portraits and life bars and
// the accents under the bars.
ImagePixels Cockpit_PaintTopSheet();
// The TUG gauge's pieces and the win marks, painted onto gauge_00 (cells,
// break marks, plates, labels, the timer bars, the clock's disc, the round
// win icons and their plate) and gauge_02 (partial cells, the judged side's
// glow, the convert label and the clock's 32 frames) where the HUD reads them
// (src/battle/hud/tug_gauge_draw.cpp, cockpit_win_count.cpp).
void Cockpit_PaintTugGaugePieces(cairo_t* cr);
void Cockpit_PaintTugBarPieces(cairo_t* cr);
// The player plate's four parts, 512 x 176 each (kind 0 the frame, 1 the
// panel, 2 the character emblem, 3 the base: grpdat/Customize/plate/fr_,
// pa_, ch_ and ba_ with the numbers 0000-0002, one look in three
// colourings), the select screen's plate (368 x 112,
// grpdat/sys_card/csel_sysplate00) and a side's banner of the battle
// information (256 x 64: sys_card/sys_player00, Winner/winner_side00).
constexpr int32_t kPlatePartVariants = 3;
ImagePixels Cockpit_PaintPlatePart(int32_t kind, int32_t variant);
ImagePixels Cockpit_PaintSelectPlate();
ImagePixels Cockpit_PaintSideBanner(uint32_t colour);
// grpdat/Cockpit/gauge_ef01.pat: the glows of the cockpit's effect
// animations.
std::vector<uint8_t> Cockpit_PaintEffectPatterns();
// grpdat/Cockpit/gauge_ef00.pat: the TUG gauge's bursts and glows.
std::vector<uint8_t> Cockpit_PaintTugEffectPatterns();

// The one palette every common effect is painted in: a ramp of colours per
// kind of effect, from a faint, see-through rim up to an opaque core. The
// character shader honours palette alpha, so a ramp's low entries are the
// soft glow and the anti-aliased edges of the sparks.
#pragma once
#include <cstdint>

#include "sprite/bmp_cut_file.h"

enum EffectRamp : int {
    kRampHit,      // orange glow, yellow, white core
    kRampGuard,    // deep blue glow, cyan, white core
    kRampCounter,  // red glow, gold, white core
    kRampClash,    // violet glow, silver, white core
    kRampDust,     // sandy dust in three tones
    kRampCount,
};

// The tones of the dust ramp: the light from the upper front leaves a lit
// top and a shaded underside on every puff.
enum EffectTone : int {
    kToneMid,
    kToneLit,
    kToneShade,
    kToneCount,
};

// The palette index of a pixel of the ramp whose coverage is `level` (0 to
// 1: 0 stays transparent, index 0) in the given tone (tones other than mid
// exist only for dust).
uint8_t EffectRamp_Index(EffectRamp ramp, float level, EffectTone tone = kToneMid);
// The whole palette: entry 0 transparent, every ramp's entries with alpha.
BmpCutPalette EffectRamp_Palette();

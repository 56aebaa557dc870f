// The flash and tint colours of battle objects and how strong they are over
// time. A flash goes from white (none) towards the flash colour; a tint goes
// from black (none) towards the tint colour. Both follow a curve by type
// over the counter that counts down from the duration, with a fade length.
#pragma once
#include <array>
#include <cstdint>

#include "sprite/kdx6_draw.h"

class CHARA_DATA;

// The colour (0xRRGGBB) the object's flash gives now: white when it is not
// flashing.
uint32_t Chara_EvalFlashColor(const CHARA_DATA& object);
// The colour (0xRRGGBB) its tint gives now: black when it is not tinted.
uint32_t Chara_EvalTintColor(const CHARA_DATA& object);

// The layer entries an object's frame is drawn with: the flash colour
// multiplies every layer and the tint colour is added to it. Reads the
// object only.
void Chara_ColourEntries(const CHARA_DATA& object, std::array<Kdx6LayerEntry, kKdx6Layers>& entries);

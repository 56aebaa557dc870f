// A fighter's after-images and its aura as they run from frame to frame:
// after-images are copies of where the fighter stood and what it showed,
// taken every `delay` frames and kept for `range` frames; the aura pulses
// between its two colours until its time runs out.
#pragma once
#include <cstdint>

struct AfterImageState;
struct BtlAura;

// Ages the images, drops those older than the range and, while a delay is
// set, takes a new one every `delay` frames.
void AfterImage_Step(AfterImageState& images);
// Counts the aura's frames; when its time has run it ends (type -1).
void BtlAura_Step(BtlAura& aura);
// The aura's colour now (0xAARRGGBB): the first colour fading into the
// second over `delay` frames and back.
uint32_t BtlAura_Colour(const BtlAura& aura);
// Its strength now: the power, pulsing for types 1 and 3.
float BtlAura_Power(const BtlAura& aura);

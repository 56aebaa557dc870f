// The fighters' auras: one record for each of the first four player slots,
// started by a move's script and stepped once a frame. The record holds what
// the simulation decides (the pulse, the colour, the scale); the drawing
// (battle/camera/aura_drawing.h) renders the owner's frame through the aura
// shader with the parameters asked here.
#pragma once
#include <cstddef>
#include <cstdint>

#include "chara/objects/player_records.h"

constexpr int32_t kAuraCount = 4;

// The aura of player slot 0..3 (null above 3, or while the slot's fighter
// has none).
BtlAura* Aura_Get(int32_t index);
// Mode -1, period 60, scale 1.0, colours opaque black, layer words 0 and 349,
// counts 0; the owner stays.
void Aura_Reset(BtlAura& aura);

struct AuraSettings {
    int32_t mode = -1;
    int32_t maxCount = 60;
    int32_t front = 0;
    float power = 1.0f;
    int32_t blend = 0;
    int32_t period = 60;
    uint32_t colour = 0xFF000000u;
    uint32_t colourB = 0xFF000000u;
    uint32_t charaColour = 0xFF000000u;  // its alpha is taken as full
};
// Resets the aura and starts it with the settings (nothing more for mode -1).
void Aura_Start(BtlAura& aura, const AuraSettings& settings);

// Once a frame: nothing while off; a run past its maximum count ends it.
// Otherwise the phase e = |(count mod (period + 1)) / period x 2 - 1| moves
// the colour from the start toward the end colour by e and, in modes 1 and 3,
// the scale to the base scale x e; the count goes on.
void Aura_Update(BtlAura& aura);

// The shader's "g_fPower": the scale over the half-size target's width and
// height, and the fixed spread of the glow.
void Aura_GetShaderParams(const BtlAura& aura, float out[4]);
// The draw-list layer: the owner's draw order + 254 (behind it), + 258 when
// the aura is drawn in front.
int32_t Aura_DrawLayer(const BtlAura& aura);

// The 100-byte snapshot form: made flag (always written 0: the render
// targets are the drawing's), mode, blend word, maximum count, period
// (big-endian); base scale, scale (little-endian floats); colour, priority,
// front word (big-endian); count, phase (little-endian); particle count
// (big-endian); the start, end and character colours (little-endian floats).
constexpr size_t kAuraSnapshotBytes = 100;
size_t Aura_SnapshotWrite(const BtlAura& aura, uint8_t* out, size_t room);
// 0 and nothing changed when fewer than 100 bytes are there.
size_t Aura_SnapshotRead(BtlAura& aura, const uint8_t* in, size_t size);

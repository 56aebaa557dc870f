// Drawing a fighter's aura. Each of the four aura records has two render
// targets of 640 x 360: the fighter's frame is drawn into one in three views
// (as it stands and grown by the shader parameters twice), the aura shader
// spreads it into a glow in the other, the two swap, and the glow is laid
// over the whole 1280 x 720 screen in the aura's colour at its layer.
//
// Only the drawing touches the targets; the records' state is the
// simulation's (chara/effects/aura.h).
#pragma once
#include <cstdint>

#include "gfx/dx_texture.h"

class DxDrawList;
struct BtlAura;

constexpr int32_t kAuraTargetWidth = 640;
constexpr int32_t kAuraTargetHeight = 360;

// Makes the two targets of aura `index` (0..3), releasing old ones first;
// nothing without a device.
void Aura_Create(int32_t index);
// Frees the targets of aura `index` and, once none is left, the shared work
// list.
void Aura_Release(int32_t index);
void Aura_CreateAll();
// The battle's end releases them all.
void Aura_ReleaseAll();
// Whether aura `index` has its targets.
bool Aura_IsMade(int32_t index);
// The target holding the last glow drawn for aura `index` (null before one).
DxTexHandle Aura_Front(int32_t index);

// Renders and queues the aura into `list` (null: the default list). Nothing
// while it is off, has no owner, or is not one of the four records; the
// targets are made on the first draw.
void Aura_Draw(const BtlAura& aura, DxDrawList* list);

// The stage the battle stands on until stages are drawn as 3D scenes: the
// sample stage's depth layers (stage_layers.h) behind the fighters, each
// following its share of the battle camera. A plain sky fills the screen under them; without the
// floor picture a plain floor still shows where the fighters stand, so a
// missing or broken picture only leaves its layer out.
#pragma once
#include <cstdint>

class DxDrawList;

// The plain sky lies under every layer of the stage; the layers follow it
// up to 250, all under the objects (256 up) and their shadows.
constexpr int32_t kBackdropFillLayer = 245;

// Queues the stage into the list through the camera's matrices; the
// pictures are read on the first draw of a battle, and each one missing or
// unreadable is logged once.
void BtlBackdrop_Draw(DxDrawList* list);
// Drops the pictures; the next draw reads them again.
void BtlBackdrop_Release();

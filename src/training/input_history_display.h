// The on-screen input history of a battle: for each side a column of the last
// 16 distinct inputs (direction and attack buttons), each with the frames it
// was held. Training, replay playback, the tutorial and the online screens
// each own one and drive it through these calls; its owner sets each side's
// fighter and mode every frame before the update. In online battles it is part
// of the battle-state snapshot (436 big-endian bytes), so every rollback shows
// the same history.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gfx/dx_texture.h"

class PLAYER_DATA;
struct DxDrawList;

constexpr int32_t kInputDispSides = 2;
constexpr int32_t kInputDispEntries = 16;
constexpr size_t kInputDispSnapshotBytes = 436;
constexpr int32_t kInputDispLayer = 460;

enum InputDispMode : int32_t {
    kInputDispOff = 0,     // the ring is emptied every frame
    kInputDispOn = 1,
    kInputDispFrozen = 2,  // the ring is kept, neither updated nor drawn
};

struct BtlInputDispEntry {
    int32_t direction = 0;  // numpad 1-9, 0 neutral
    int32_t buttons = 0;    // four bits
    int32_t frames = 0;     // 0: empty, ends the column
};

struct BtlInputDispSide {
    const PLAYER_DATA* object = nullptr;  // the fighter shown; none: nothing to show
    int32_t head = 0;                     // ring index of the newest entry
    int32_t mode = kInputDispOff;
    BtlInputDispEntry entries[kInputDispEntries];
    int32_t rightSide = 0;  // 0 at the left edge, 1 at the right
    int32_t topY = 180;     // y of the newest row
    int32_t rows = kInputDispEntries;
    int32_t wideCount = 1;  // 1: counts up to 9999; 0: up to 99, the right column 28 pixels further right
    const DxTexHandle* icons = nullptr;  // where the monitor picture is kept
};

struct BtlInputDisp {
    int32_t enabled = 0;
    const int32_t* ownerHide = nullptr;  // when set and non-zero, nothing is drawn
    BtlInputDispSide sides[kInputDispSides];
};

// Everything to its start values, the owner's hide flag kept, then cleared,
// enabled, side 0 at the left and side 1 at the right.
BtlInputDisp& BtlInputDisp_Init(BtlInputDisp& disp, const int32_t* ownerHide);
// Disabled; both sides without a fighter, off, their rings empty. The layout
// (side, top, rows, count width, icons) stays.
void BtlInputDisp_Clear(BtlInputDisp& disp);
void BtlInputDisp_ClearSide(BtlInputDisp& disp, int32_t side);
// One battle frame of both sides (nothing while the battle is halted).
void BtlInputDisp_Update(BtlInputDisp& disp);
// Queues both columns (layer 460) into the list (null: the default list).
void BtlInputDisp_Draw(const BtlInputDisp& disp, DxDrawList* list);
// The snapshot: the enabled word, then per side head, mode, side, top, rows,
// count width and the 16 entries. The fighters, the icons and the owner are
// not stored. Each returns 436, or 0 when out has no room / in is cut short
// or holds a head or a row count no display has (nothing is read then).
size_t BtlInputDisp_Serialize(const BtlInputDisp& disp, uint8_t* out, size_t room);
size_t BtlInputDisp_Deserialize(BtlInputDisp& disp, const uint8_t* in, size_t size);

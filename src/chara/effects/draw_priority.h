// Each battle object's draw priority, changed through a small set of
// priority kinds. The battle frame turns the priorities into draw-order
// numbers once a frame (battle/camera/draw_order.h).
#pragma once
#include <cstdint>

class CHARA_DATA;

// Priority kinds.
enum BtlDrawPrioKind : int32_t {
    kDrawPrioFront = 1,  // a fighter comes to the front of the others
    kDrawPrioBack = 2,   // a fighter goes behind the others
};

// Stores the kind and changes the object's priority by it: fighters move to
// the front or the back of the first four fighters; a sub-character takes
// the kind's priority (or its parent's plus or minus one), then `adjust`,
// never below 0. Other effect objects keep their priority.
void Chara_SetDrawPrio(CHARA_DATA& object, int32_t kind, int32_t adjust);

// Puts the line primitives' release into the objects' table.
void CharaDraw_InstallServices();

// The order in which battle objects are drawn: each object's draw priority,
// changed through a small set of priority kinds, and the draw-order numbers
// handed out from it once a frame (lower priorities draw first).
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

// Numbers the live objects of the update list in draw order: by priority
// (below 0 counts as 0, above 1999 as 1999), and within one priority the
// object listed last first.
void BtlCharaPrio_AssignDrawOrder();

// Puts the priority change and the after-image and aura steps into the move
// steps' service table, and the line primitives' step and release into the
// character loop's and the objects' tables.
void CharaDraw_InstallServices();

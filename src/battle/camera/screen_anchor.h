// A screen anchor: ties a point on the screen to a battle object. Attached,
// the point is the object's place as the battle camera shows it plus an
// offset; detached, the offset is the screen position itself. Moving the
// anchor to another object (or to none) keeps the point where it is seen.
#pragma once
#include <cstdint>
#include <string>

class CHARA_DATA;

struct BtlAnchor {
    CHARA_DATA* owner = nullptr;
    int32_t attached = 0;
    int32_t x = 0;  // the offset from the owner, or the screen position
    int32_t y = 0;
    std::string name;
    int32_t value = 0;
    int32_t changed = 0;  // set when the offset moves while attached
};

// Names the anchor and stores its value; the changed mark is cleared.
void Anchor_Set(BtlAnchor& anchor, const char* name, int32_t value);
void Anchor_SetOffset(BtlAnchor& anchor, int32_t x, int32_t y);
// Ties the anchor to `owner` (null: to the screen), converting the point it
// shows now into an offset from the new owner.
void Anchor_Attach(BtlAnchor& anchor, CHARA_DATA* owner);
void Anchor_GetScreenPos(const BtlAnchor& anchor, int32_t& x, int32_t& y);
void Anchor_SetScreenPos(BtlAnchor& anchor, int32_t x, int32_t y);

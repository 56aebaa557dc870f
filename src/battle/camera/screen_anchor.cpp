/*
 * Stores a point as an offset from a base recomputed through the camera on each call, adding the
 * base to read the point and subtracting it to store one.
 */
#include "battle/camera/screen_anchor.h"

#include "battle/camera/battle_camera.h"
#include "chara/objects/battle_object.h"

namespace {

// Where the owner is seen: its world position through the battle camera.
BtlCameraPoint OwnerPoint(const BtlAnchor& anchor) {
    // With a zero base the offset is itself the screen position.
    if (!anchor.attached || !anchor.owner) return {};
    BtlCameraPoint point{EffVisibleX(*anchor.owner), EffVisibleY(*anchor.owner)};
    BtlCamera_WorldToScreen(point);
    return point;
}

}  // namespace

void Anchor_Set(BtlAnchor& anchor, const char* name, int32_t value) {
    anchor.name = name ? name : "";
    anchor.value = value;
    anchor.changed = 0;
}

void Anchor_SetOffset(BtlAnchor& anchor, int32_t x, int32_t y) {
    anchor.x = x;
    anchor.y = y;
    // A detached move leaves the mark as it was.
    if (anchor.attached) anchor.changed = 1;
}

void Anchor_Attach(BtlAnchor& anchor, CHARA_DATA* owner) {
    int32_t x = 0, y = 0;
    // Must run before the owner changes: old base 300 plus offset 20 shows 320, which a new base
    // of 500 stores as -180.
    Anchor_GetScreenPos(anchor, x, y);
    anchor.owner = owner;
    anchor.attached = owner != nullptr;
    Anchor_SetScreenPos(anchor, x, y);
}

void Anchor_GetScreenPos(const BtlAnchor& anchor, int32_t& x, int32_t& y) {
    const BtlCameraPoint base = OwnerPoint(anchor);
    x = base.x + anchor.x;
    y = base.y + anchor.y;
}

void Anchor_SetScreenPos(BtlAnchor& anchor, int32_t x, int32_t y) {
    const BtlCameraPoint base = OwnerPoint(anchor);
    anchor.x = x - base.x;
    anchor.y = y - base.y;
}

/*
 * Keeps one global draw filter, which BtlObjRender_Set changes and BtlObjRender_Allows tests per
 * object. Save and Load pass it through one visitor, whose field order is the snapshot layout.
 */
#include "chara/state/object_render.h"

#include "chara/objects/battle_object.h"
#include "files/snapshot_archive.h"

BtlObjRenderState g_BtlObjRenderState;

namespace {
constexpr auto kVisitObjRender = [](auto& ar, auto& s) {
    ar.Int(s.mode);
    ar.Int(s.selectedSide);
    ar.Int(s.restriction);
};
}  // namespace

void BtlObjRender_Set(int32_t type, int32_t side) {
    BtlObjRenderState& s = g_BtlObjRenderState;
    switch (type) {
    case 0: s = BtlObjRenderState{}; break;
    case 1: s = {1, side, 0}; break;
    // Side -1 matches no object, so the test in BtlObjRender_Allows hides those with the
    // render-select flag; objects without it still draw.
    case 2: s = {1, -1, -1}; break;
    default: break;
    }
}

bool BtlObjRender_Allows(const CHARA_DATA& object) {
    const BtlObjRenderState& s = g_BtlObjRenderState;
    if (s.mode != 1 || !(object.objectFlags & kObjFlag_RenderSelect)) return true;
    if (s.selectedSide == -1 || s.selectedSide != object.side) return false;
    return !((object.objectFlags & kObjFlag_RenderRestricted) && s.restriction == 1);
}

size_t BtlObjRender_Save(uint8_t* out, size_t room) { return Snap_Save(out, room, kVisitObjRender, g_BtlObjRenderState); }
size_t BtlObjRender_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitObjRender, g_BtlObjRenderState);
}

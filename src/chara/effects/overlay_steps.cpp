/*
 * Owns the step and the release of an object's ribbon; clearing the pointer after the delete makes
 * a repeated release harmless.
 */
#include "chara/effects/overlay_steps.h"

#include "chara/effects/line_prim.h"
#include "chara/objects/battle_object.h"

void BtlLinePrim_Free(BtlLinePrim* line) { delete line; }

void Chara_ReleaseLinePrim(CHARA_DATA& object) {
    BtlLinePrim_Free(object.linePrim);
    object.linePrim = nullptr;
}

void Chara_StepLinePrim(CHARA_DATA& object) {
    if (!object.linePrim) return;
    // Fed first, so this frame's position is what the step works on.
    BtlLinePrim_SetPoint(*object.linePrim, EffVisibleX(object), EffVisibleY(object), object.posZ);
    BtlLinePrim_Step(*object.linePrim);
}

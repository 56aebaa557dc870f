/*
 * Turns a priority kind into a number by two rules. A fighter takes a fixed front or back value,
 * and the pool fighters it passes are shifted a step the other way; a sub-character takes its
 * kind's value with the adjustment on top. The kind is stored even where the priority stays as it
 * is.
 */
#include "chara/effects/draw_priority.h"

#include <algorithm>

#include "chara/objects/object_services.h"
#include "chara/effects/overlay_steps.h"
#include "chara/objects/object_pools.h"

namespace {

constexpr int32_t kFrontFighters = 4;  // the fighters that trade places
constexpr int32_t kFrontPrio = 131;
constexpr int32_t kBackPrio = 98;
constexpr int32_t kPrioStep = 7;
// Shifted fighters are held between 101 and 128, so they do not draw level with the one just put
// at 98 or 131.
constexpr int32_t kPushedBackFloor = 101;
constexpr int32_t kPushedFrontCeiling = 128;

// Kinds of sub-characters that follow their parent.
constexpr int32_t kAboveParent = 23;
constexpr int32_t kBelowParent = 24;

void SetFighterPrio(CHARA_DATA& fighter, int32_t kind) {
    const int32_t old = fighter.drawPrio;
    if (kind != kDrawPrioFront && kind != kDrawPrioBack) return;
    for (int32_t i = 0; i < kFrontFighters; ++i) {
        PLAYER_DATA& other = g_BtlPlayerPool[i];
        if (&other == &fighter || !other.IsInUse()) continue;
        // With 131, 124 and 117, the third coming to the front moves the others to 124 and 117;
        // fighters already below it stay put.
        if (kind == kDrawPrioFront && other.drawPrio >= old)
            other.drawPrio = int16_t(std::max(other.drawPrio - kPrioStep, kPushedBackFloor));
        if (kind == kDrawPrioBack && other.drawPrio <= old)
            other.drawPrio = int16_t(std::min(other.drawPrio + kPrioStep, kPushedFrontCeiling));
    }
    fighter.drawPrio = int16_t(kind == kDrawPrioFront ? kFrontPrio : kBackPrio);
}

// The priority a sub-character's kind gives; `current` for kinds without one.
int32_t SubCharaPrio(const CHARA_DATA& object, int32_t kind, int32_t current) {
    if (kind == 1) return 147;
    if (kind == 2) return 82;
    if (kind >= 3 && kind <= 12) return 149 - kind;
    if (kind >= 13 && kind <= 22) return kind + 70;
    // The parent's priority is read at this call; without a parent the kind leaves the current
    // value.
    if (kind == kAboveParent && object.parentLink) return object.parentLink->drawPrio + 1;
    if (kind == kBelowParent && object.parentLink) return object.parentLink->drawPrio - 1;
    if (kind == 25) return 15;
    if (kind == 26) return 148;
    if (kind == 27) return 460;
    if (kind == 28) return 74;
    return current;
}

}  // namespace

void Chara_SetDrawPrio(CHARA_DATA& object, int32_t kind, int32_t adjust) {
    object.drawPrioKind = uint16_t(kind);
    if (object.objectType == kObjectTypeFighter) {
        SetFighterPrio(object, kind);
        return;
    }
    if (!object.IsSubChara()) return;
    int32_t prio = SubCharaPrio(object, kind, object.drawPrio);
    // For a kind without a value of its own this adjusts the current priority, so repeated calls
    // add up.
    if (adjust != 0) prio = std::max(prio + adjust, 0);
    object.drawPrio = int16_t(prio);
}

void CharaDraw_InstallServices() {
    g_BtlObjectServices.releaseLinePrim = BtlLinePrim_Free;
}

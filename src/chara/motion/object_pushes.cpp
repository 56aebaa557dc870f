#include "chara/motion/object_pushes.h"

#include <array>

#include "chara/loop/loop_services.h"
#include "chara/motion/hit_reactions.h"
#include "chara/motion/wall_bound.h"
#include "chara/moves/move_step_services.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/update_list.h"
#include "shell/hook_call.h"

namespace {

constexpr uint32_t kExistNoSpan = 0x1;   // the fighter does not count for the span
constexpr uint32_t kExistNoClamp = 0x2;  // the fighter may leave the screen

int32_t PushVisibleX(const CHARA_DATA& object) { return int32_t(int64_t(object.originX) + object.posX); }

// Sets the position so that the visible x becomes `x`.
void PlaceAt(CHARA_DATA& object, int64_t x) { object.posX = int32_t(x - object.originX); }

bool PushOwnerActive(const CHARA_DATA& object) {
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    return !owner || !(owner->playerFlags & kPlayerFlag_TagPartner);
}

bool PushIsPoolFighter(const CHARA_DATA& object) {
    return object.objectType == kObjectTypeFighter && object.GetObjectKind() == kObjectKindPlayer;
}

struct FighterSpan {
    bool found = false;
    int32_t left = 0;
    int32_t right = 0;
};

// The leftmost and rightmost visible x of the fighters on the field that
// are free and count for the span.
FighterSpan SpanOfFighters() {
    FighterSpan span;
    for (const int32_t i : BtlCharaUpdateList_FighterPoolEntries()) {
        const CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i);
        if (!object || !PushIsPoolFighter(*object) || !PushOwnerActive(*object)) continue;
        if (object->captureState || (object->existFlags & kExistNoSpan)) continue;
        const int32_t x = PushVisibleX(*object);
        if (!span.found || x < span.left) span.left = x;
        if (!span.found || x > span.right) span.right = x;
        span.found = true;
    }
    return span;
}

void KeepWithinSpan(CHARA_DATA& object) {
    const FighterSpan span = SpanOfFighters();
    if (!span.found || int64_t(span.right) - span.left <= kBtlFighterSpanMax) return;
    if (PushVisibleX(object) == span.left) PlaceAt(object, int64_t(span.right) - kBtlFighterSpanMax);
    if (PushVisibleX(object) == span.right) PlaceAt(object, int64_t(span.left) + kBtlFighterSpanMax);
}

// What an object holds and the children that follow it go where it is.
void CarryHeldAndChildren(CHARA_DATA& object) {
    if (object.captureLink && object.jointFlag) {
        object.captureLink->originX = object.originX + object.posX;
        object.captureLink->originY = object.originY + object.posY;
    }
    Hook_Call(g_BtlLoopServices.moveChildren, object);
}

BtlViewRange ViewRange() { return Hook_Ask(CharaMoveSteps_Services().viewRange, kBtlDefaultViewRange); }

// The fighter that pays for a hit by `attacker`: the attacker itself when it
// is a fighter, or the fighter behind a sub-character that passes hits on.
CHARA_DATA* AttackingFighter(CHARA_DATA& attacker) {
    if (attacker.objectType == kObjectTypeFighter) return &attacker;
    if (!attacker.IsSubChara() || !(attacker.objectFlags & kObjFlag_PassHitStop)) return nullptr;
    CHARA_DATA* player = attacker.GetPlayerOrSelf();
    return player->objectType == kObjectTypeFighter ? player : nullptr;
}

// A victim pinned at the border early in a reaction step passes its last
// push back to the attacker, at the step's rate, so a combo in the corner
// moves the attacker away instead of the victim. The attacker is not pushed
// past the border.
void PushBackAttacker(CHARA_DATA& victim, const BtlViewRange& range) {
    if (victim.lastPushX == 0 || victim.boundPending.kind == kReactionNone) return;
    const BtlReactionReturn back = Chara_ReactionReturn(victim.boundPending);
    if (victim.boundPending.framesInStep >= back.time) return;
    CHARA_DATA* attacker = victim.lastDamageLink;
    if (!attacker || !attacker->IsLive()) return;
    CHARA_DATA* fighter = AttackingFighter(*attacker);
    const int64_t x = PushVisibleX(*attacker);
    if (!fighter || x <= range.left || x >= range.right) return;
    int64_t push = victim.lastPushX;
    if (x - push > range.right) push = x - range.right;
    if (x - push < range.left) push = x - range.left;
    if (push == 0) return;
    fighter->moveX = int32_t(fighter->moveX + push * back.rate / -100);
}

}  // namespace

void BtlCharaUpdate_ApplyPushes(bool firstOnly) {
    static std::array<CHARA_DATA*, kBtlUpdateListCapacity> pushed;
    int32_t count = 0;
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
        CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i);
        if (!object) continue;
        if (firstOnly) {
            uint8_t& flags = g_BtlCharaUpdateList.entries[i].flags;
            if (!(flags & kUpdateFirstPending)) continue;
            flags &= ~kUpdateFirstPending;
        }
        pushed[size_t(count++)] = object;
    }
    for (int32_t i = 0; i < count; ++i) Chara_ApplyPush(*pushed[size_t(i)], kPushPassFirst);
    if (firstOnly) return;
    for (int32_t i = 0; i < count; ++i) Chara_ApplyPush(*pushed[size_t(i)], kPushPassSecond);
}

void Chara_ApplyPush(CHARA_DATA& object, int32_t pass) {
    if (pass == kPushPassSecond && object.moveX == 0 && object.moveY == 0) return;
    object.posX = int32_t(int64_t(object.posX) + object.moveX);
    object.posY = int32_t(int64_t(object.posY) + object.moveY);
    KeepWithinSpan(object);
    object.moveX = object.moveY = 0;
    CarryHeldAndChildren(object);
    if (pass != kPushPassFirst) return;
    Chara_CheckWallBound(object);
    Chara_ScreenClamp(object, false);
}

void Chara_ScreenClamp(CHARA_DATA& object, bool cornerPush) {
    if (object.GetObjectKind() != kObjectKindPlayer || !PushOwnerActive(object)) return;
    if (object.captureState || (object.existFlags & kExistNoClamp)) return;
    const BtlViewRange range = ViewRange();
    int32_t border;
    if (object.posX < range.left) {
        border = range.left;
    } else if (object.posX > range.right) {
        border = range.right;
    } else {
        return;
    }
    if (cornerPush) object.moveX = int32_t(int64_t(object.moveX) + object.posX - border);
    object.posX = border;
    PushBackAttacker(object, range);
    Hook_Call(g_BtlLoopServices.moveChildren, object);
}

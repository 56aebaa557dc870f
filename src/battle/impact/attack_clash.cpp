/*
 * Finds attacks of opposing sides that meet and makes them stop each other. BtlClash_Check tests
 * one attacker against the collision list, gathers the partners its script accepts, and only then
 * applies the reaction, the hit count, the hit stop and the script notice to both sides.
 */
#include <vector>

#include "battle/impact/attack_impact.h"
#include "battle/impact/collision_list.h"
#include "battle/impact/hit_marks.h"
#include "chara/hits/attack_data.h"
#include "chara/hits/hit_detection.h"
#include "chara/hits/hit_services.h"
#include "chara/moves/named_script_calls.h"
#include "chara/natives/core_natives.h"
#include "chara/objects/object_pools.h"

namespace {

constexpr uint32_t kClashExcludedCondition = 0x4000;
constexpr uint8_t kAttackSingleClashMask = 0x41;
constexpr uint32_t kClashReaction = 0x4;
constexpr uint32_t kClashReactionPlain = 0x10000;
constexpr uint32_t kClashReactionOwnerFlag = 0x20000;
constexpr uint32_t kOwnerClashFlag = 0x4;

int32_t g_clashMarkCache = -1;

// The clash class: the sousaiFlag slot's value while it runs.
int32_t ClashClass(const CHARA_DATA& object) { return object.sousaiFlag.Runs() ? object.sousaiFlag.value : 0; }

// Gives 0x20004 when the owner carries the flag, and 0x10004 when it does not or there is no
// owner.
uint32_t ClashReactionFlags(const CHARA_DATA& from) {
    const PLAYER_DATA* owner = from.GetOwnerPlayer();
    const bool flagged = owner && (owner->playerFlags & kOwnerClashFlag);
    return kClashReaction | (flagged ? kClashReactionOwnerFlag : kClashReactionPlain);
}

void ApplyClashStop(CHARA_DATA& object, CHARA_DATA& from) {
    if (const auto react = BtlHit_Services().applyReaction)
        react(object, from, from.GetMoveKind(), ClashReactionFlags(from));
    // A clash uses up one hit as a landed attack would; at 0 BtlClash_CanClash refuses the object.
    if (object.remainingHits > 0) --object.remainingHits;
    ++object.hitCount;
    Chara_SetHitStop(object, kClashHitStop, 0);
}

void NotifyClash(CHARA_DATA& object, const CHARA_DATA& partner) {
    BtlMvFunc::MvHitImpactInfo info;
    info.type = kImpactClash;
    info.d_state = int16_t(partner.GetMoveKind());
    Chara_CallHitImpact(object, "AttackImpact", info);
}

// Stops at the first overlapping pair, so rect belongs to that pair alone. Read it only after a
// true result.
bool AttacksMeet(const BtlHitBoxList& own, const CHARA_DATA& other, ContactRect& rect) {
    BtlHitBoxList otherBoxes;
    BtlHit_CollectAttackBoxes(other, otherBoxes);
    for (const BtlHitBox& a : own)
        for (const BtlHitBox& b : otherBoxes)
            if (BtlHit_BoxesOverlap(a, b, &rect)) return true;
    return false;
}

}  // namespace

bool BtlClash_CanClash(const CHARA_DATA& object) {
    const Kdx6AtRecord* attack = Chara_AttackData(object);
    if (object.remainingHits == 0 || BtlHit_IsHitStopped(object) || ClashClass(object) == 0 || !attack) return false;
    const uint32_t conditions = BtlHit_CurrentConditions(object);
    if (conditions == kHitConditionsNone || (conditions & kClashExcludedCondition)) return false;
    // Both masked bits are compared together: an attack is refused only when they equal
    // kAttackSingleTarget exactly.
    return (Attack_FlagByte(*attack) & kAttackSingleClashMask) != kAttackSingleTarget;
}

int32_t BtlClash_Check(CHARA_DATA& attacker) {
    if (!BtlClash_CanClash(attacker)) return 0;
    BtlHitBoxList boxes;
    if (BtlHit_CollectAttackBoxes(attacker, boxes) == 0) return 0;
    CHARA_DATA* list[kBtlPlayerCount];
    const int32_t count = BtlObj_GatherCollisionList(list, kBtlPlayerCount);
    struct Clash {
        CHARA_DATA* partner;
        ContactRect rect;
    };
    // Partners are gathered before any is touched, so one clash's reaction or hit stop cannot
    // change whether the next is found.
    std::vector<Clash> clashes;
    for (int32_t i = 0; i < count; ++i) {
        CHARA_DATA& other = *list[i];
        if (&other == &attacker || other.side == attacker.side) continue;
        if (!BtlClash_CanClash(other) || ClashClass(other) != ClashClass(attacker)) continue;
        ContactRect rect;
        if (!AttacksMeet(boxes, other, rect)) continue;
        // The script sees the other object as its parameter only during this call; it is cleared
        // before the answer is tested, so a refusal leaves nothing set.
        BtlCore_SetParamObject(&other);
        const int32_t answer = Chara_CallIntByName(attacker, "CheckSousai");
        BtlCore_SetParamObject(nullptr);
        if (answer != 1) continue;
        clashes.push_back({&other, rect});
    }
    for (const Clash& clash : clashes) {
        // The mark goes to the middle of the overlap: 100 to 140 gives 120. With several partners
        // the attacker keeps the last one's point.
        attacker.hitPosX = (clash.rect.left + clash.rect.right) / 2;
        attacker.hitPosY = (clash.rect.top + clash.rect.bottom) / 2;
        ApplyClashStop(*clash.partner, attacker);
        NotifyClash(*clash.partner, attacker);
        BtlEffect_SpawnCommon(attacker, "Eff_Sousai", &g_clashMarkCache, attacker.hitPosX, attacker.hitPosY);
    }
    if (!clashes.empty()) {
        // The attacker pays once, against the first partner: meeting two attacks costs it one hit,
        // and each partner one.
        ApplyClashStop(attacker, *clashes.front().partner);
        NotifyClash(attacker, *clashes.front().partner);
    }
    // 1 means the attacker could clash and had attack boxes, even if no partner was found.
    return 1;
}

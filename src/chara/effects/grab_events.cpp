/*
 * Carries out the two frame events by which an object works on the character it holds. Both find
 * the held one through a capture link and do nothing without it; the grab event then picks one
 * action by w1, while the throw follow turns, poses, places and finally may release. Damage and
 * gauge changes ask the battle rules through one shared service table. The follow's steps depend
 * on their order, since the held one's place is stored relative to the thrower's final position.
 */
#include "chara/effects/grab_events.h"

#include <algorithm>
#include <cstdlib>

#include "chara/objects/battle_object.h"
#include "chara/effects/frame_events.h"
#include "chara/motion/chara_animation.h"
#include "chara/hits/grab_release.h"
#include "chara/hits/life_bookkeeping.h"
#include "chara/objects/object_services.h"
#include "shell/hook_call.h"
#include "sound/se_play_record.h"
#include "sound/sound_effect_manager.h"

namespace {

BtlGrabEventServices g_grabEventServices;

// Bits of the throw follow's w5 and w8.
constexpr int32_t kFollowReleaseNow = 0x1;
// Tested on w5, as is the release bit above.
constexpr int32_t kFollowNoPlacement = 0x10;
// Tested on w8.
constexpr int32_t kFollowMoveThrower = 0x1;
// Tested on w4 after the remainder by 10000. A remainder of 0 to 9999 lies below this bit, while a
// negative one has it set, so w4 = -1 leaves the angle as it was and w4 = 2500 sets it.
constexpr int32_t kFollowNoRotation = 0x4000;
constexpr int32_t kFollowTurnUnits = 10000;
constexpr int32_t kGrabSoundSource = 9;
constexpr const char* kGrabSoundList = "normal_se";

// Keeps the low 32 bits of a sum made in 64 bits, so a result out of range wraps round instead of
// overflowing a signed int.
int32_t GrabWrap(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

bool GrabNoDamage() { return Hook_Ask(g_grabEventServices.noDamage, 0) != 0; }

// The held one turns to face `toward` (unchanged when level with it).
void FaceToward(CHARA_DATA& held, const CHARA_DATA& toward) {
    const int32_t own = EffVisibleX(held);
    const int32_t other = EffVisibleX(toward);
    if (other != own) Chara_SetMuki(held, other < own ? 1 : 0, 0);
}

// With the no-damage switch on, life, knockout and clamp are skipped, but score, hit stop and
// sound still follow.
void ThrowDamage(CHARA_DATA& thrower, CHARA_DATA& held, const Kdx6EfRecord& e) {
    int32_t damage = BtlEvent_Word(e, 2);
    // A w6 of 0 takes w2 as it stands, without the damage formula.
    if (BtlEvent_Word(e, 6)) damage = Hook_Ask(g_grabEventServices.throwDamage, damage, held, thrower, damage);
    if (!GrabNoDamage()) {
        held.hp = GrabWrap(int64_t(held.hp) - damage);
        // A throw that takes the last life knocks out as a strike does.
        const int32_t ko = BtlChara_KoCheck(held);
        if (ko != 0 && ko != kKoCheckAlready)
            BtlChara_MarkKnockedOut(held, BtlChara_FinishKoKind(kFinishByThrow));
        // Clamped after the knockout check, which therefore sees the life as the subtraction left
        // it.
        Chara_ClampLife(held);
    }
    Hook_Call(g_grabEventServices.scoreDamage, thrower, damage);
    // Both get the same w4, so neither is given a longer stop than the other.
    Chara_SetHitStop(thrower, BtlEvent_Word(e, 4), 0);
    Chara_SetHitStop(held, BtlEvent_Word(e, 4), 0);
    if (BtlEvent_Word(e, 5)) {
        SePlayRecord record;
        record.key0 = kGrabSoundSource;
        record.key1 = thrower.playerNo;
        record.key2 = thrower.anim.action;
        record.key3 = thrower.anim.frame;
        SoundEffect_GetManager().Play(kGrabSoundList, BtlEvent_Word(e, 5), &record);
    }
}

void GaugeChange(CHARA_DATA& held, int32_t amount) {
    if (amount == 0 || GrabNoDamage()) return;
    // INT32_MIN has no positive counterpart, so its size is capped at INT32_MAX; an amount of -300
    // becomes size 300 with kGaugeAdd.
    const int32_t size = amount == INT32_MIN ? INT32_MAX : std::abs(amount);
    Hook_Ask(g_BtlObjectServices.gaugeChangeLife, 0, held.GetRoot()->gauge, size,
             amount > 0 ? int32_t(kGaugeSubtract) : int32_t(kGaugeAdd), 0);
}

}  // namespace

void BtlGrabEvents_SetServices(const BtlGrabEventServices& services) { g_grabEventServices = services; }
const BtlGrabEventServices& BtlGrabEvents_Services() { return g_grabEventServices; }

void BtlEvent_Grab(CHARA_DATA& object, const Kdx6EfRecord& event) {
    CHARA_DATA* held = object.captureLink;
    if (!held) return;
    switch (BtlEvent_Word(event, 1)) {
    case kGrabBoundEffect: Hook_Call(g_grabEventServices.startBoundEffect, *held, BtlEvent_Word(event, 2)); break;
    case kGrabDamage: ThrowDamage(object, *held, event); break;
    case kGrabTurn: Chara_SetMuki(*held, -1, 1); break;
    case kGrabGauge: GaugeChange(*held, BtlEvent_Word(event, 2)); break;
    default: break;
    }
}

void BtlEvent_ThrowFollow(CHARA_DATA& object, const Kdx6EfRecord& event) {
    auto w = [&event](int32_t n) { return BtlEvent_Word(event, n); };
    // The root's link wins over the object's own when both are set.
    CHARA_DATA* held = object.GetRoot()->captureLink ? object.GetRoot()->captureLink : object.captureLink;
    if (!held) return;
    FaceToward(*held, object);
    const bool releaseNow = (w(5) & kFollowReleaseNow) != 0;
    Chara_SetActionFrame(*held, w(1), releaseNow ? 0 : w(7));
    if (!(w(5) & kFollowNoPlacement)) {
        const int32_t turn = w(4) % kFollowTurnUnits;
        if (!(turn & kFollowNoRotation)) held->angle = turn;
        FaceToward(*held, object);
        if (w(8) & kFollowMoveThrower) {
            // The thrower steps to the held one, which stays where it is.
            const int64_t heldX = EffVisibleX(*held);
            const int64_t heldY = EffVisibleY(*held);
            // Mirrored by the held one's facing, since it is the fixed point here: w2 = 10 gives
            // +1280 units, or -1280 when muki is set.
            const int32_t dx = held->muki ? -w(2) : w(2);
            object.posX = GrabWrap(heldX + int64_t(dx) * 128 - object.originX);
            object.posY = GrabWrap(std::min<int64_t>(0, int64_t(held->posY) + int64_t(w(3)) * 128));
            // Needs the thrower's new position. With heldX 5000 and the thrower now at 6280, posX
            // becomes -1280, and the origin of 6280 set below brings the sum back to 5000.
            held->posX = GrabWrap(heldX - EffVisibleX(object));
            held->posY = GrabWrap(heldY - EffVisibleY(object));
        } else {
            const int32_t dx = object.muki ? -w(2) : w(2);
            held->posX = GrabWrap(int64_t(dx) * 128);
            held->posY = GrabWrap(int64_t(w(3)) * 128);
        }
        held->originX = EffVisibleX(object);
        held->originY = EffVisibleY(object);
    }
    // Comes last, so the pose and any placement are already in force when the held one is let go.
    if (releaseNow) {
        object.captureLink = nullptr;
        Chara_ReleaseGrab(*held, w(6));
    }
}

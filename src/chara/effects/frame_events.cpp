/*
 * Fires the events attached to an object's current frame, such as effect spawns, sounds, speed
 * changes and camera shakes. Two passes, one over the fighters and one over the effect list, call
 * Chara_RunFrameEvents, which hands the records in order to BtlEvent_Dispatch. The eventPending
 * mark keeps a frame's events from firing again once they have run. A flag shared by the sound
 * events is reset at the start of an object's run, so one sound can silence those after it. Random
 * ranges draw from the battle generator, so the order of events and draws matters.
 */
#include "chara/effects/frame_events.h"

#include <numbers>
#include <string>

#include "chara/effects/effect_create.h"
#include "chara/effects/effect_manager.h"
#include "chara/effects/effect_spawn.h"
#include "chara/effects/grab_events.h"
#include "chara/effects/system_events.h"
#include "chara/motion/fighter_queries.h"
#include "chara/natives/effect_family.h"
#include "chara/objects/battle_object.h"
#include "chara/timing/slow_motion.h"
#include "files/det_math.h"
#include "sound/se_play_record.h"
#include "sound/sound_effect_manager.h"
#include "sound/sync_rand.h"

namespace {

// System event subkinds.
enum BtlSystemEvent : int32_t {
    // A system event with a number not listed here is passed on to BtlEvent_SystemState.
    kSysCamera = 1,
    kSysInvulnerable = 2,
    kSysFacing = 5,
    kSysSpeed = 6,
    kSysAngleSpeed = 16,
    kSysScale = 22,
    kSysObjectFlags = 106,
    kSysRotationSpeed = 116,
    kSysFrontOrder = 153,
    kSysAddFlags = 310,
    kSysRemoveFlags = 311,
    kSysNegateSpeed = 1100,
};

constexpr int32_t kFrontOrderWord = 66;
constexpr int32_t kSlowMotionEventPower = 4000;
// Angles count 10000 to a full turn, so 2500 is a quarter. Scales use the same figure for 1.0.
constexpr int32_t kTurnUnits = 10000;
constexpr int32_t kSoundChanceMask = 0x1FF;
// The highest sound index that is played; a larger one is dropped.
constexpr int32_t kSoundNoIndex = 254;
constexpr int32_t kSoundSourceObject = 6;
constexpr const char* kEventNormalList = "normal_se";

// Whether a sound event already played during the current frame's events.
bool g_eventSoundPlayed = false;

int32_t EventWrap(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

// Turns an x value given relative to facing into a stage value: 300 becomes -300 when muki is set.
int32_t Mirrored(const CHARA_DATA& object, int32_t value) { return object.muki ? EventWrap(-int64_t(value)) : value; }

// A draw below n, 0 for n of 0 or less.
int32_t DrawBelow(int32_t n) { return n > 0 ? SyncRand_Next(n) : 0; }

bool IsHeld(const CHARA_DATA& object) { return object.captureState != 0; }

void TurnTo(CHARA_DATA& object, int32_t facing) {
    // The angle is mirrored only when Chara_SetMuki returns true, so a refused turn leaves the
    // drawing angle alone.
    if (Chara_SetMuki(object, facing, 0)) object.angle = EventWrap(-int64_t(object.angle));
}

void FaceEvent(CHARA_DATA& object, const Kdx6EfRecord& e) {
    switch (BtlEvent_Word(e, 2)) {
    case 0: TurnTo(object, -1); break;
    case 1: {
        int32_t distance = 0;
        const CHARA_DATA* opponent = Chara_GetEnemyAndDistance(object, distance);
        if (!opponent) break;
        // Faces a point beside the opponent, offset by word 4 in steps of 256 along the opponent's
        // facing. With the opponent at 1000, muki set and word 4 at 2, the point is 488; an object
        // at 600 then turns to 1. Standing exactly on the point changes nothing.
        const int32_t x = EventWrap(int64_t(EffVisibleX(*opponent)) + Mirrored(*opponent, BtlEvent_Word(e, 4) * 256));
        const int32_t own = EffVisibleX(object);
        if (x != own) TurnTo(object, x < own ? 1 : 0);
        break;
    }
    case 4: TurnTo(object, 0); break;
    case 5: TurnTo(object, 1); break;
    case 6: TurnTo(object, SyncRand_Raw() & 1); break;
    case 7: TurnTo(object, object.GetRoot()->muki); break;
    default: break;
    }
}

// Subkind 6: speed and acceleration set directly (w13 0), by angle (1) or
// as a throw that lands on the root after n frames (2).
void SpeedEvent(CHARA_DATA& object, const Kdx6EfRecord& e) {
    auto w = [&e](int32_t n) { return BtlEvent_Word(e, n); };
    switch (w(13)) {
    case 0: {
        // The speed lies from word 2 up to one below word 3: 100 and 150 give 100 to 149. When
        // word 3 is not larger, the speed is word 2 and no number is drawn.
        const int32_t speed = EventWrap(int64_t(w(2)) + (w(3) != w(2) ? DrawBelow(w(3) - w(2)) : 0));
        // The acceleration is cut to 16 bits, so values outside -32768 to 32767 wrap.
        const int32_t accel = int16_t(EventWrap(int64_t(w(4)) + (w(5) != w(4) ? DrawBelow(w(5) - w(4)) : 0)));
        // Word 6 picks the axis. Only x is mirrored, since facing has no effect on up and down.
        if (w(6)) {
            object.speed.y = speed;
            object.speed.yAdd = accel;
        } else {
            object.speed.x = Mirrored(object, speed);
            object.speed.xAdd = Mirrored(object, accel);
        }
        break;
    }
    case 1: {
        int32_t turn = EventWrap(int64_t(w(5)) + (w(6) ? DrawBelow(w(6)) : 0));
        // Angle 0 points up and 2500 right, so 10000 less the angle mirrors it: 2500 becomes 7500,
        // which is left.
        if (object.muki) turn = kTurnUnits - turn;
        const int32_t magnitude = EventWrap(int64_t(w(2)) + (w(3) ? DrawBelow(w(3)) : 0));
        int32_t accel = w(4);
        // With word 7 at 1, word 4 is a number of frames to brake over: speed 1200 and 30 frames
        // give -40 a frame. Word 4 at 0 is handled apart to avoid dividing by it.
        if (w(7) == 1) accel = w(4) == 0 ? magnitude : -(magnitude / w(4));
        const double radians = 2.0 * std::numbers::pi * turn / kTurnUnits;
        object.speed.x = Trunc_ToInt32(DetSin(radians) * magnitude);
        object.speed.y = Trunc_ToInt32(-DetCos(radians) * magnitude);
        object.speed.xAdd = int16_t(Trunc_ToInt32(DetSin(radians) * accel));
        object.speed.yAdd = int16_t(Trunc_ToInt32(-DetCos(radians) * accel));
        break;
    }
    case 2: {
        const int32_t n = w(2);
        const int32_t g = w(3);
        // A flight shorter than 2 frames or without downward acceleration is ignored, which also
        // rules out the divisions by zero below.
        if (n < 2 || g <= 0) break;
        const CHARA_DATA& root = *object.GetRoot();
        const int64_t half = n / 2;
        // The product s * g is the fall that gravity adds over the flight. For n = 4, s is 5 * 2 =
        // 10, or 1 + 2 + 3 + 4; with g = 10 and a target at equal height the launch speed is -100
        // / 4 = -25.
        const int64_t s = (n % 2 == 0) ? (n + 1) * half : half * (n + 2);
        // Word 4 shifts the landing height from the root in pixels, and a negative value raises
        // it.
        object.speed.y = EventWrap((int64_t(w(4)) * 128 + root.posY - s * g - object.posY) / n);
        object.speed.x = EventWrap((int64_t(root.posX) - object.posX) / n);
        object.speed.xAdd = 0;
        object.speed.yAdd = g;
        break;
    }
    default: break;
    }
}

void AngleSpeedEvent(CHARA_DATA& object, const Kdx6EfRecord& e) {
    if (BtlEvent_Word(e, 13) != 0) return;
    // The remainder keeps its sign, so a negative angle stays negative and needs its own mirror
    // case below.
    int32_t angle = EventWrap(int64_t(BtlEvent_Word(e, 2)) + (BtlEvent_Word(e, 3) ? DrawBelow(BtlEvent_Word(e, 3)) : 0)) % 360;
    // Degrees are used here, with 0 to the right and 90 down. Mirroring turns 30 into 150, and -30
    // into 570, which is the same direction as 210.
    if (object.muki) angle = angle < 0 ? 540 - angle : 180 - angle;
    // The spread of the speed includes its upper end, unlike that of the angle: words 100 and 10
    // give 100 to 110.
    const int32_t speed = EventWrap(int64_t(BtlEvent_Word(e, 4)) + (BtlEvent_Word(e, 5) ? DrawBelow(BtlEvent_Word(e, 5) + 1) : 0));
    const double radians = angle * (std::numbers::pi / 180.0);
    object.speed.y = Trunc_ToInt32(DetSin(radians) * speed);
    object.speed.x = Trunc_ToInt32(DetCos(radians) * speed);
}

void ScaleEvent(CHARA_DATA& object, const Kdx6EfRecord& e) {
    const int32_t value = EventWrap(int64_t(BtlEvent_Word(e, 2)) + (BtlEvent_Word(e, 3) ? DrawBelow(BtlEvent_Word(e, 3)) : 0));
    // A value of 15000 is a scale of 1.5. Mode 10 ignores the scale and stores the raw value as
    // the angle.
    const float scale = float(value) / float(kTurnUnits);
    switch (BtlEvent_Word(e, 7)) {
    case 0: object.scaleX = scale; break;
    case 1: object.scaleY = scale; break;
    case 2: object.scaleX = object.scaleY = scale; break;
    case 10: object.angle = value; break;
    default: break;
    }
}

void RotationSpeedEvent(CHARA_DATA& object, const Kdx6EfRecord& e) {
    // Sends the object along the angle it already has, mirrored when muki is set. Its
    // accelerations stay as they were.
    const int32_t turn = object.muki ? kTurnUnits - object.angle : object.angle;
    const double radians = 2.0 * std::numbers::pi * turn / kTurnUnits;
    object.speed.x = Trunc_ToInt32(DetSin(radians) * BtlEvent_Word(e, 2));
    object.speed.y = Trunc_ToInt32(-DetCos(radians) * BtlEvent_Word(e, 2));
}

void CameraEvent(const Kdx6EfRecord& e) {
    const EffectFamilyServices& services = EffectFamily_Services();
    const bool clear = (BtlEvent_Word(e, 12) & 1) != 0;
    // A clear request goes through even with word 2 at 0, which otherwise means no shake.
    if ((clear || BtlEvent_Word(e, 2) != 0) && services.cameraQuake)
        services.cameraQuake(clear ? 1 : 0, BtlEvent_Word(e, 2), BtlEvent_Word(e, 6), BtlEvent_Word(e, 7));
    // The slow motion depends on the low 16 bits of word 5 alone, so an event can slow the battle
    // without shaking the camera.
    const int32_t slowFrames = BtlEvent_Word(e, 5) & 0xFFFF;
    if (slowFrames != 0) {
        BtlSlowMotionEntry entry;
        entry.frames = slowFrames;
        entry.power = kSlowMotionEventPower;
        Slowmotion_Add(entry, 0);
    }
}

void SystemEvent(CHARA_DATA& object, const Kdx6EfRecord& e) {
    switch (e.number) {
    case kSysCamera: CameraEvent(e); break;
    case kSysInvulnerable:
        // The timers are bytes, so a value of 300 would be stored as 44.
        object.mutekiTimers[0] = uint8_t(BtlEvent_Word(e, 2));
        object.mutekiTimers[1] = uint8_t(BtlEvent_Word(e, 3));
        break;
    case kSysFacing: FaceEvent(object, e); break;
    case kSysSpeed: SpeedEvent(object, e); break;
    case kSysAngleSpeed:
        if (BtlEvent_Word(e, 13) == 0) AngleSpeedEvent(object, e);
        else BtlEvent_SystemState(object, e);
        break;
    case kSysScale: ScaleEvent(object, e); break;
    case kSysObjectFlags:
        // Word 3 is the operation: 1 sets the bits, 0 or 2 clears them, and other values leave the
        // flags alone.
        if (BtlEvent_Word(e, 3) == 1) object.objectFlags |= uint32_t(BtlEvent_Word(e, 2));
        if (BtlEvent_Word(e, 3) == 0 || BtlEvent_Word(e, 3) == 2) object.objectFlags &= ~uint32_t(BtlEvent_Word(e, 2));
        break;
    case kSysRotationSpeed: RotationSpeedEvent(object, e); break;
    case kSysFrontOrder: object.drawPrio = kFrontOrderWord; break;
    case kSysAddFlags:
    case kSysRemoveFlags: {
        if (!object.IsSubChara()) break;
        // Two 16-bit halves form the mask: word 5 = 1 and word 4 = 2 give 0x10002. Masking word 4
        // stops a negative value from filling the upper half.
        const uint32_t mask = (uint32_t(BtlEvent_Word(e, 5)) << 16) | (uint32_t(BtlEvent_Word(e, 4)) & 0xFFFFu);
        if (e.number == kSysAddFlags) BtlObj_SetFlags(object, mask);
        else BtlObj_EraseFlags(object, mask);
        break;
    }
    case kSysNegateSpeed:
        if (BtlEvent_Word(e, 2) == 0) {
            // Speed and acceleration change sign together, so a slowing object keeps slowing: 300
            // with -10 becomes -300 with 10.
            object.speed.x = EventWrap(-int64_t(object.speed.x));
            object.speed.xAdd = EventWrap(-int64_t(object.speed.xAdd));
        } else if (BtlEvent_Word(e, 2) == 1) {
            object.speed.y = EventWrap(-int64_t(object.speed.y));
            object.speed.yAdd = EventWrap(-int64_t(object.speed.yAdd));
        }
        break;
    default: BtlEvent_SystemState(object, e); break;
    }
}

// Subkinds 0 and 1 play one index (with a chance out of 512 and a spread),
// 2 and 3 one of up to five candidates; 0 and 2 from "normal_se", 1 and 3
// from the object's own list.
void SoundEvent(CHARA_DATA& object, const Kdx6EfRecord& e) {
    if (IsHeld(object) || g_eventSoundPlayed) return;
    auto w = [&e](int32_t n) { return BtlEvent_Word(e, n); };
    const int32_t subkind = w(1);
    int32_t index = -1;
    if (subkind == 0 || subkind == 1) {
        // One draw serves both the chance and the spread, and it is taken even when word 3 is 0,
        // so the generator advances the same way in both cases.
        const int32_t value = SyncRand_Raw() & kSoundChanceMask;
        // Word 3 is the highest draw that still plays: 255 passes 256 of 512 draws, while 0 always
        // plays.
        if (w(3) != 0 && value > w(3)) return;
        // Word 8 at 2 silences the later sound events of this run, but only once the chance has
        // passed.
        if (w(8) == 2) g_eventSoundPlayed = true;
        // With word 2 = 10, word 4 = 3 and a draw of 200, the index is 10 + 200 % 3 = 12.
        index = EventWrap(int64_t(w(2)) + (w(4) > 0 ? value % w(4) : 0));
    } else if (subkind == 2 || subkind == 3) {
        int32_t candidates[5];
        int32_t count = 0;
        for (int32_t n = 2; n <= 6; ++n) {
            // A word of -1 is an empty place. The others are packed together so that they have
            // equal shares in the draw.
            if (w(n) != -1) candidates[count++] = w(n);
        }
        if (count == 0) return;
        index = candidates[SyncRand_Next(count)];
    } else {
        return;
    }
    if (index < 0 || index > kSoundNoIndex) return;
    const bool own = subkind == 1 || subkind == 3;
    // The object's own list is named by its playerNo written as a decimal number.
    const std::string list = own ? std::to_string(object.playerNo) : kEventNormalList;
    SePlayRecord record;
    record.key0 = kSoundSourceObject;
    record.key1 = object.playerNo;
    record.key2 = object.playerNoCopy;
    record.key3 = object.anim.action;
    SoundEffect_GetManager().Play(list.c_str(), index, &record);
}

}  // namespace

// The result says whether the type is known, not whether anything happened: a sound that was held
// back still returns 1.
int32_t BtlEvent_Dispatch(CHARA_DATA& object, const Kdx6EfRecord* event) {
    if (!event) return 0;
    switch (event->type) {
    case kEventSpawn:
    case kEventSpawnRelative: BtlEffect_SpawnFromEvent(object, BtlSpawnRecord_FromEvent(*event)); return 1;
    case kEventSystemSpawn:
    case kEventSystemSpawnRelative: BtlEffect_SpawnSystem(object, BtlSpawnRecord_FromEvent(*event)); return 1;
    case kEventScatter:
    case kEventScatterRelative: BtlEffect_SpawnScatter(object, BtlSpawnRecord_FromEvent(*event)); return 1;
    case kEventSystem: SystemEvent(object, *event); return 1;
    case kEventSound: SoundEvent(object, *event); return 1;
    case kEventGrab: BtlEvent_Grab(object, *event); return 1;
    case kEventThrowFollow: BtlEvent_ThrowFollow(object, *event); return 1;
    default: return 0;
    }
}

void Chara_RunFrameEvents(CHARA_DATA& object) {
    // A held object returns with eventPending still set, so its events wait until it is let go.
    if (!object.eventPending || !object.IsLive() || IsHeld(object)) return;
    if (!object.frameRecord) return;
    g_eventSoundPlayed = false;
    // An event can change the frame, so the record is checked and read again each turn.
    for (size_t i = 0; object.frameRecord && i < object.frameRecord->efs.size(); ++i) {
        const Kdx6EfRecord* event = object.frameRecord->efs[i].get();
        if (event) BtlEvent_Dispatch(object, event);
        // Stops as soon as an event has ended the object, before the later events or the mark are
        // touched.
        if (!object.IsLive()) return;
    }
    object.eventPending = 0;
}

void BtlEffect_EventPass() {
    // The count is read each turn, so effects that an event adds to the end of the list are
    // reached in the same pass.
    for (int32_t i = 0; i < g_BtlEffectList.count; ++i) {
        PL_EFFECT* effect = g_BtlEffectList.entries[i];
        if (effect && effect->IsLive()) Chara_RunFrameEvents(*effect);
    }
}

void BtlFrame_EffectPass() {
    for (PLAYER_DATA& player : g_BtlPlayerPool) {
        // Only use of the slot is checked here; Chara_RunFrameEvents tests for a live object
        // itself.
        if (player.inUse) Chara_RunFrameEvents(player);
    }
}

// The natives of "BMvEff" through which a throw is scripted: capture the
// opponent, pose and place it frame by frame, hand it on and release it into
// a hit reaction; and the timers that decide whether a character can be
// thrown or struck. The holder is the current object's player when that
// holds somebody, else the current object: an effect may act on what its
// fighter holds.
#include <algorithm>
#include <cmath>

#include "chara/hits/capture.h"
#include "chara/motion/chara_animation.h"
#include "chara/motion/vector_table.h"
#include "chara/natives/effect_family.h"
#include "chara/natives/effect_native_args.h"
#include "chara/natives/script_current.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/object_boxes.h"
#include "script/slot_readers.h"
#include "shell/hook_call.h"
#include "sqbind/sqbind.h"

namespace {

enum CaptureState : uint8_t {
    // One bit within captureState. The whole byte is zero once a character is released, and the
    // natives below take a nonzero byte to mean that it is held.
    kCameraFollows = 0x20,
};

enum ThrowMutekiTimer : int32_t {
    // These values index mutekiTimers directly, so their order must match that array.
    kThrowMutekiStrike = 0,
    kThrowMutekiThrow = 1,
    kThrowMutekiStrikeX = 2,
    kThrowMutekiThrowX = 3,
};

enum TimerMode : int32_t {
    kTimerStore = 0,
    kTimerKeepLonger = 1,
};

enum ThrowParamFlag : int32_t {
    kMoveHolder = 0x1,
};

enum TransferSource : int32_t {
    kTransferSelf = 0,
    kTransferPlayer = 1,
    kTransferParent = 2,
};

constexpr int32_t kThrowStdCallParams = 12;
// Leaves bit 31 out, so the bits set here cannot make the flag word negative when it is answered
// as a signed number.
constexpr int32_t kVecHitBitMax = 30;
// The limit itself is still allowed; a wall count of 3 is the first to exceed it.
constexpr int32_t kWallCountLimit = 2;
constexpr uint32_t kThrowExistNoHurtBoxes = 0x200;
constexpr int32_t kThrowFullyInvulnerable = 10;

// Answers the held character, not the holder. The player's link comes first, so an effect acts on
// its fighter's captive before one of its own; null means that neither holds anybody.
CHARA_DATA* ThrowHolder(CHARA_DATA& object) {
    CHARA_DATA* held = object.GetPlayerOrSelf()->captureLink;
    return held ? held : object.captureLink;
}

// The object stands on its own again: its origin goes into its position.
void MakeAbsolute(CHARA_DATA& object) {
    // Both visible coordinates are taken while the origin still counts; clearing it first would
    // lose that part of the position.
    object.posX = EffVisibleX(object);
    object.posY = EffVisibleY(object);
    object.originX = object.originY = 0;
}

int32_t ThrowStdCall(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return 0;
    BtlStdCallRecord record;
    record.type = Sqrat_GetIntSlot(params, "type", 0);
    // Type 0 means no call, so an absent "type" is refused before the other slots are read.
    if (record.type == 0) return 0;
    record.no = Sqrat_GetIntSlot(params, "no", 0);
    EffReadIntArray(params.GetSlot("param"), record.param, kThrowStdCallParams);
    Hook_Call(EffectFamily_Services().standardCall, *object, static_cast<const BtlStdCallRecord&>(record));
    // Tells the script that the record was handed on, not what the call achieved.
    return 1;
}

// The vector a release names: an id, or a set's name in the vector table.
int32_t ReleaseVector(const sqbind::Object& type) {
    if (type.GetType() == OT_INTEGER) return int32_t(type.ToInt());
    if (type.GetType() == OT_STRING) return BtlVectorTable_GetSetNumber(type.ToString());
    // Any other type of value gives -1, which ThrowRelease refuses.
    return -1;
}

// The held character stands on its own again and takes the release
// vector's first step as its next reaction; the character engine's release
// does the rest.
void ReleaseHeld(CHARA_DATA& holder, CHARA_DATA& held, const BtlThrowReleaseRecord& record, int32_t posCheck) {
    MakeAbsolute(held);
    // Has to follow MakeAbsolute, since before it posY may be an offset from the holder and the
    // limit would be tested against the wrong height.
    if (held.posY > 0) held.posY = 0;
    held.captureState = 0;
    // The hold can be recorded on the player, on the acting object or on both, so both are cut.
    // Only links that name this character are touched, and when holder and player are the same
    // object the second pass finds nothing left to do.
    for (CHARA_DATA* link : {holder.GetPlayerOrSelf(), &holder}) {
        if (link->captureLink != &held) continue;
        link->captureLink = nullptr;
        link->jointFlag = 0;
    }
    ReactionRecord next;
    next.active = 1;
    next.kind = kReactionNamedStep;
    next.vectorSet = record.vectorId;
    // The reaction takes its side from the holder's facing, not from that of the character
    // released.
    next.flip = holder.muki;
    next.hitFlags = record.flags;
    // If the set has no first step, the frame counts keep the record's defaults.
    if (const BtlVectorStep* step = BtlVectorTable_GetStep(record.vectorId, 0))
        next.framesLeft = next.stepFrames = step->vectorTime;
    held.boundNext = next;
    // Comes last so that the hook finds the character free, standing in absolute coordinates and
    // with its next reaction already in place.
    Hook_Call(EffectFamily_Services().throwRelease, held, holder, record, posCheck);
}

int32_t ThrowRelease(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return 0;
    CHARA_DATA* held = ThrowHolder(*object);
    if (!held) return 0;
    BtlThrowReleaseRecord record;
    record.vectorId = ReleaseVector(params.GetSlot("type"));
    // Checked before anything is changed, so an unusable vector leaves the hold as it was.
    if (record.vectorId < 0) return 0;
    record.airRecover = Sqrat_GetIntSlot(params, "airrecover", -1);
    record.flags = Sqrat_GetIntSlot(params, "flags", 0);
    ReleaseHeld(*object, *held, record, Sqrat_GetIntSlot(params, "poscheck", 1));
    return 1;
}

// The left and top edge of box 0 of a selection on the held character's
// frame, in pixels, unmirrored; (0, 0) without such a box.
ContactRect RotationBox(const CHARA_DATA& held, const sqbind::Object& selection) {
    EffBoxSelection spec;
    ContactRect box;
    if (!EffReadBoxSelection(selection, spec)) return box;
    BoxQuery query;
    // A failed query answers a fresh rectangle rather than `box`, which the query may already have
    // written to.
    if (!EffBoxQuery_Open(query, held, spec) || !BoxQuery_Get(query, 0, box, false)) return ContactRect{};
    return box;
}

int32_t ThrowParam(sqbind::Object params) {
    CHARA_DATA* holder = BtlScript_CurrentObject();
    if (!holder || !EffIsTable(params)) return 0;
    CHARA_DATA* held = ThrowHolder(*holder);
    if (!held) return 0;
    const int32_t flags = Sqrat_GetIntSlot(params, "flags", 0);
    const int32_t x = Sqrat_GetIntSlot(params, "x", 0);
    const int32_t y = Sqrat_GetIntSlot(params, "y", 0);

    // The held character is posed with its own patterns; its frame id is
    // looked up in its own data as well.
    const int32_t pattern = EffResolvePattern(params.GetSlot("pattern"), *held, 0);
    const int32_t frameId = Sqrat_GetIntSlot(params, "frameID", kSlotAbsent);
    // The frame id takes precedence. When it is absent or not found, "frame" is used, and that
    // defaults to 0.
    int32_t frame = frameId != kSlotAbsent ? Chara_FindFrameById(*held, pattern, frameId) : -1;
    if (frame < 0) frame = Sqrat_GetIntSlot(params, "frame", 0);
    // Since "frame" defaults to 0, a script that wants to keep the present pose must pass a
    // negative frame along with no usable pattern.
    const bool posed = pattern >= 0 || frame >= 0;
    if (posed) Chara_SetActionFrame(*held, pattern, frame);

    // Read after the pose is set, because the box belongs to the frame now shown; the same numbers
    // become the rotation centre and enter the placement below.
    const ContactRect box = RotationBox(*held, params.GetSlot("kordex_rect"));
    held->rotCenterX = box.left;
    held->rotCenterY = box.top;

    // The captive is turned to face opposite the holder. This comes before the signs are worked
    // out, as `s` depends on the new facing.
    Chara_SetMuki(*held, 1 - holder->muki, 1);
    held->mukiNext = held->muki;

    const int32_t s = held->muki ? -1 : 1;
    const int32_t t = holder->muki ? -1 : 1;
    if (flags & kMoveHolder) {
        // Here the captive stays where it is and the holder is moved to it, with 128 position
        // units to a pixel. The holder's height is capped at 0.
        holder->posX = int32_t(int64_t(EffVisibleX(*held)) + int64_t(s) * (x + box.left) * 128);
        holder->posY = int32_t(std::min<int64_t>(int64_t(held->posY) + int64_t(y + box.top) * 128 + held->originY, 0));
        // Re-expresses the captive's place relative to the moved holder without shifting it:
        // position 1000 with origin 500 stands at 1500, and with the holder now at 1200 the
        // position becomes 300. The holder must be placed first, and the old origin must still be
        // intact.
        held->posX = int32_t(uint32_t(held->posX) + uint32_t(held->originX) - uint32_t(holder->posX));
        held->posY = int32_t(uint32_t(held->posY) + uint32_t(held->originY) - uint32_t(holder->posY));
    } else {
        // The captive is placed relative to the holder. With the holder unmirrored, the captive
        // mirrored, x 50 and a box left of -20, this gives (50 - 20) * 128 = 3840.
        held->posX = int32_t((int64_t(t) * x - int64_t(s) * box.left) * 128);
        held->posY = int32_t((int64_t(y) - box.top) * 128);
    }
    // Both branches leave the position as an offset from the holder, so the origin is replaced
    // only after the last use of the old one.
    held->originX = holder->posX;
    held->originY = holder->posY;
    return 1;
}

int32_t ThrowChara_SetJoint(int32_t on) {
    CHARA_DATA* holder = BtlScript_CurrentObject();
    if (!holder) return 0;
    CHARA_DATA* held = ThrowHolder(*holder);
    if (!held) return 0;
    const uint8_t wanted = on != 0 ? 1 : 0;
    // A negative argument only asks for the flag. The flag changes only while the captive's state
    // is nonzero, and a call that asks for the present setting does nothing.
    if (on >= 0 && held->captureState && holder->jointFlag != wanted) {
        // On letting go of the joint, the captive's offset is turned into a place of its own, so
        // it stays where it was seen.
        if (holder->jointFlag) MakeAbsolute(*held);
        holder->jointFlag = wanted;
    }
    return holder->jointFlag;
}

int32_t ThrowChara_SetCamera(int32_t on) {
    CHARA_DATA* holder = BtlScript_CurrentObject();
    CHARA_DATA* held = holder ? ThrowHolder(*holder) : nullptr;
    if (!held) return 0;
    // The bit is added only to a state that is already nonzero; otherwise it would make a free
    // character count as held.
    if (held->captureState) {
        if (on)
            held->captureState |= kCameraFollows;
        else
            held->captureState &= uint8_t(~kCameraFollows);
    }
    return on;
}

int32_t ThrowChara_Transfer(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return 0;
    CHARA_DATA* holder = nullptr;
    // An unknown "datatype" leaves no holder, and a parent link may be null too; both end in the
    // answer 0 below.
    switch (Sqrat_GetIntSlot(params, "datatype", kTransferSelf)) {
        case kTransferSelf: holder = object; break;
        case kTransferPlayer: holder = object->GetPlayerOrSelf(); break;
        case kTransferParent: holder = object->parentLink; break;
        default: break;
    }
    CHARA_DATA* target = EffSlotTarget(params, "target");
    if (!target || !holder) return 0;
    CHARA_DATA* held = ThrowHolder(*holder);
    if (!held) return 0;
    // The target's link is cleared before the new links are written, because the target may be the
    // holder or its player. In the other order the fresh link would be wiped. The captive was
    // looked up above for the same reason.
    target->captureLink = nullptr;
    target->jointFlag = 0;
    holder->GetPlayerOrSelf()->captureLink = held;
    holder->captureLink = held;
    holder->jointFlag = 1;
    // Replaces the whole state byte, including a camera bit set for the earlier hold.
    held->captureState = BtlCapture_HeldStateFor(*holder);
    BtlObj_RebaseOnto(*target, *holder);
    // A sub-character carrying this object flag passes the blame on, so the target records the
    // player instead of the sub-character as its last source of damage.
    const bool passesBlame = holder->IsSubChara() && (holder->objectFlags & 0x8000u);
    target->lastDamageLink = passesBlame ? holder->GetPlayerOrSelf() : holder;
    holder->vguardTime = 0;
    return 1;
}

int32_t CapturePlayer(sqbind::Object params) {
    CHARA_DATA* holder = BtlScript_CurrentObject();
    if (!holder || !EffIsTable(params)) return 0;
    CHARA_DATA* target = EffSlotTarget(params, "target");
    if (!target) return 0;
    BtlCapture_Begin(*holder, *target);
    return 1;
}

// Sets the switch that GetPlayerMuteki reads: while it is on, a wall count above the limit no
// longer gives full invulnerability. The answer is 1 even without a current object.
int32_t SetHitLimitCancel(int32_t on) {
    if (CHARA_DATA* object = BtlScript_CurrentObject()) object->hitLimitCancel = on != 0 ? 1 : 0;
    return 1;
}

int32_t SetBoundSt(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return 0;
    ReactionRecord& bound = object->GetPlayerOrSelf()->boundPending;
    // Without a running timed step there is nothing to stretch, and the count is answered as it
    // stands.
    if (bound.stepFrames < 1) return bound.stepFrames;
    const int32_t set = Sqrat_GetIntSlot(params, "settime", 0);
    // A "settime" of 1 or more restarts the step at that length and makes "addtime" irrelevant.
    if (set >= 1) return bound.framesLeft = bound.stepFrames = set;
    const int32_t add = Sqrat_GetIntSlot(params, "addtime", 0);
    if (add == 0) return bound.framesLeft;
    // The remaining time does not drop below 1, and the step length grows when needed so that it
    // is not shorter than what remains. With 5 of 20 frames left, adding 30 makes both 35, while
    // adding -10 leaves 1 of 20.
    bound.framesLeft = std::max(bound.framesLeft + add, 1);
    bound.stepFrames = std::max(bound.stepFrames, bound.framesLeft);
    return bound.framesLeft;
}

int32_t SetUkemiTime(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return 0;
    CHARA_DATA& player = *object->GetPlayerOrSelf();
    if (player.boundPending.kind != kReactionNamedStep) return 0;
    const int32_t set = Sqrat_GetIntSlot(params, "settime", 0);
    if (set > 0) return player.ukemiTime = int16_t(set);
    const int32_t add = Sqrat_GetIntSlot(params, "addtime", 0);
    int32_t time = player.ukemiTime + add;
    // The floor of 1 applies only when time is taken away: 5 minus 8 gives 1, while an "addtime"
    // of 0 reads a time of 0 as 0.
    if (add < 0 && time <= 0) time = 1;
    return player.ukemiTime = int16_t(time);
}

// Answers the flags as they were before the change, so a script can test and set in one call: with
// flags 5, switching on bit 1 answers 5 and stores 7. A negative bit only reads; a bit above 30
// answers 0.
int32_t VecHitFlag_Set(int32_t bit, int32_t on) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    PLAYER_DATA* owner = object ? object->GetOwnerPlayer() : nullptr;
    if (!owner || bit > kVecHitBitMax) return 0;
    const uint32_t before = owner->vecHitFlags;
    if (bit >= 0) {
        if (on)
            owner->vecHitFlags |= 1u << bit;
        else
            owner->vecHitFlags &= ~(1u << bit);
    }
    return int32_t(before);
}

int32_t SetPlayerTimer(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return 1;
    const int32_t mode = Sqrat_GetIntSlot(params, "mode", kTimerStore);
    // Pairs the script's slot names with the timers, so that several can be changed in one call.
    const struct {
        const char* key;
        int32_t timer;
    } keys[] = {{"muteki_nage", kThrowMutekiThrow},
                {"muteki_dage", kThrowMutekiStrike},
                {"muteki_nageX", kThrowMutekiThrowX},
                {"muteki_dageX", kThrowMutekiStrikeX}};
    for (const auto& key : keys) {
        const int32_t value = Sqrat_GetIntSlot(params, key.key, kSlotAbsent);
        // A timer whose slot is absent is left alone, unlike one given as 0, which is cleared in
        // store mode.
        if (value == kSlotAbsent) continue;
        // Stored as a byte: larger values wrap, as scripts expect.
        uint8_t& timer = object->mutekiTimers[key.timer];
        if (mode == kTimerStore) timer = uint8_t(value);
        // The comparison uses the wrapped byte: against a timer of 60, a value of 300 counts as 44
        // and the 60 stays.
        if (mode == kTimerKeepLonger) timer = std::max(timer, uint8_t(value));
    }
    return 1;
}

int32_t GetPlayerMutekiTimer(int32_t kind) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 0;
    const uint8_t* t = object->mutekiTimers;
    // Either timer of a pair protects, so the longer one is the answer.
    if (kind == 0) return std::max(t[kThrowMutekiStrike], t[kThrowMutekiStrikeX]);
    if (kind == 1) return std::max(t[kThrowMutekiThrow], t[kThrowMutekiThrowX]);
    return 0;
}

int32_t GetPlayerMuteki(int32_t kind) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 0;
    // While aliveFlag runs, its value decides; otherwise the separate outOfPlay mark does.
    const bool outOfPlay = object->aliveFlag.Runs() ? object->aliveFlag.value == 0 : object->outOfPlay == 1;
    if (outOfPlay) return 0;
    // Tested before the missing hurt boxes, so an object over the wall limit answers 10 even when
    // it has none.
    if (object->wallCount > kWallCountLimit && !object->hitLimitCancel) return kThrowFullyInvulnerable;
    if (object->existFlags & kThrowExistNoHurtBoxes) return 0;
    // Kind 0 asks about strikes and any other kind about throws, whereas GetPlayerMutekiTimer
    // answers 0 for kinds above 1.
    return kind ? GetThrowInvul(*object) : GetStrikeInvul(*object);
}

// Whole turns clockwise from straight up.
float TurnsOf(float x, float y) {
    // Negative y points up. The two axis cases are settled exactly, and with them the zero vector,
    // which answers 0 and would otherwise divide by a zero length.
    if (x == 0.0f) return y <= 0.0f ? 0.0f : 0.5f;
    if (y == 0.0f) return x >= 0.0f ? 0.25f : 0.75f;
    const float length = std::sqrt(x * x + y * y);
    // The arc cosine gives 0 to half a turn from the right-hand axis, and the upper half is
    // mirrored to the rest of the circle. The quarter added moves zero to straight up: (1, 1)
    // gives 0.125 + 0.25 = 0.375, and (1, -1) gives 0.875 + 0.25, wrapped to 0.125.
    const float c = float(EffAcos(x / length)) / 3.1415f * 0.5f;
    float angle = (y < 0.0f ? 1.0f - c : c) + 0.25f;
    if (angle >= 1.0f) angle -= 1.0f;
    return angle;
}

float GetBoundVectorAngle(int32_t id) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    // A non-negative id asks about the first step of a vector set; a negative one asks about the
    // object's current push. Outside a reaction the vector stays zero.
    if (id >= 0) {
        const BtlVectorValue vector = BtlVectorTable_GetVector(id, 0);
        x = float(vector.x);
        y = float(vector.y);
    } else if (object->boundPending.kind != kReactionNone) {
        x = float(object->pushVector.x);
        y = float(object->pushVector.y);
    }
    const float angle = TurnsOf(x, y);
    // A mirrored object has its angle reflected left to right, so 0.25 becomes 0.75. Straight up
    // then reads as 1 instead of 0.
    return object->muki ? 1.0f - angle : angle;
}

}  // namespace

// Adds these natives to the table the caller is filling. The strings are what scripts call, and
// they need not match the function names: ThrowStdCall is bound as "StdCall".
void ThrowNatives_Bind(sqbind::Table& table) {
    table.Func("StdCall", ThrowStdCall)
        .Func("ThrowRelease", ThrowRelease)
        .Func("ThrowParam", ThrowParam)
        .Func("ThrowChara_SetJoint", ThrowChara_SetJoint)
        .Func("ThrowChara_SetCamera", ThrowChara_SetCamera)
        .Func("ThrowChara_Transfer", ThrowChara_Transfer)
        .Func("CapturePlayer", CapturePlayer)
        .Func("SetHitLimitCancel", SetHitLimitCancel)
        .Func("SetBoundSt", SetBoundSt)
        .Func("SetUkemiTime", SetUkemiTime)
        .Func("VecHitFlag_Set", VecHitFlag_Set)
        .Func("SetPlayerTimer", SetPlayerTimer)
        .Func("GetPlayerMutekiTimer", GetPlayerMutekiTimer)
        .Func("GetPlayerMuteki", GetPlayerMuteki)
        .Func("GetBoundVectorAngle", GetBoundVectorAngle);
}

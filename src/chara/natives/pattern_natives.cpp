/*
 * Lets move scripts change and query the current object's animation, facing, posture, draw
 * priority and move status. Questions about pattern data go through the hooks of
 * CharaPattern_Services, each asked with a fallback answer. Pattern and frame changes come in two
 * kinds: SetActionFrame acts at once, while the _Reserve natives write the animation's two cursors
 * for its next step. Facing changes also spread from the object to the objects it created. Without
 * a current object a native changes nothing and gives a neutral answer, which is 0, -1 or an empty
 * status.
 */
#include "chara/natives/pattern_natives.h"

#include <cstring>
#include <iterator>

#include "chara/effects/draw_priority.h"
#include "chara/input/fighter_commands.h"
#include "chara/moves/move_change.h"
#include "chara/moves/move_status_views.h"
#include "chara/moves/pattern_services.h"
#include "chara/natives/script_current.h"
#include "chara/objects/frame_attributes.h"
#include "script/slot_readers.h"
#include "shell/hook_call.h"
#include "sqbind/sqbind.h"

using BtlMvFunc::MvStatus;

namespace {

// The animation's two cursors hold the action and frame that its next step
// applies (-1 when none is reserved).
constexpr int32_t kReservedAction = 0;
constexpr int32_t kReservedFrame = 1;

// Facing requests of "SetMuki".
enum Direction : int32_t {
    kDirectionLeft = 0,
    kDirectionRight = 1,
    kDirectionReverse = 10,
};

// Facing is 0 or 1, so muki ^ 1 turns an object round.
constexpr uint8_t kFacingRight = 0;
constexpr uint8_t kFacingLeft = 1;

// Bits of a created object's objectFlags that tie it to its creator's facing.
constexpr uint32_t kFollowFacing = 0x1000;
constexpr uint32_t kFaceOpposite = 0x800;
// Two bits in one mask: PassFacing wants both set, so one of them alone does not mirror the
// origin.
constexpr uint32_t kMirrorOrigin = 0x2004;
// Chains of created objects deeper than this are not followed.
constexpr int32_t kFacingDepthLimit = 32;

// Position-state kinds of "CheckPosState".
enum PosStateKind : int32_t {
    kPosKindStand = 1,
    kPosKindAir = 2,
    kPosKindCrouch = 4,
    kPosKindGround = 5,
    kPosKindAlways = 7,
};

// Modes of "Frame_Proc".
enum FrameProcMode : int32_t {
    kFrameProcSet = 0,
    kFrameProcMove = 2,
};

// "SetSpPrio" keeps its priorities above the 148 that kinds use.
constexpr int32_t kSpecialPrioBase = 148;

const CharaPatternServices& Pattern() { return CharaPattern_Services(); }

// Callers must test present or finalizes before relying on the rest, since the fallback is a
// default view.
CharaFrameView FrameOf(const CHARA_DATA& object) {
    return Hook_Ask(Pattern().currentFrame, CharaFrameView{}, object);
}

// The frame jumps below pass action -1, as they name a frame but no action.
void SetActionFrame(CHARA_DATA& object, int32_t action, int32_t frame) {
    Hook_Call(Pattern().setActionFrame, object, action, frame);
}

// An action named by a string or given by number; -1 for anything else.
int32_t ActionOf(const CHARA_DATA& object, const sqbind::Object& value) {
    switch (value.GetType()) {
    case OT_STRING:
        return Hook_Ask(Pattern().findAction, -1, object, value.ToString());
    case OT_INTEGER:
        return int32_t(value.ToInt());
    default:
        return -1;
    }
}

int32_t SetPattern(sqbind::Object value) {
    if (CHARA_DATA* object = BtlScript_CurrentObject()) SetActionFrame(*object, ActionOf(*object, value), 0);
    return 0;
}

int32_t SetPattern_Reserve(sqbind::Object value) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 0;
    const int32_t action = ActionOf(*object, value);
    // A name or value that gives no action leaves an earlier reservation standing.
    if (action < 0) return 0;
    object->anim.links[kReservedAction] = action;
    // The frame cursor is set along with the action, so JumpFrameID_Reserve has to come after
    // SetPattern_Reserve; called before it, its frame would be overwritten with 0.
    object->anim.links[kReservedFrame] = 0;
    return 0;
}

// The creator's facing passes to the objects it created that follow it,
// and on from each one that turned to its own.
void PassFacing(CHARA_DATA& creator, int32_t depth) {
    // SetMuki starts at depth 0, so facing is passed on from depths 0 to 31 and the recursion ends
    // even if the links form a loop.
    if (depth >= kFacingDepthLimit) return;
    for (CHARA_DATA* child : creator.myObjects) {
        if (!child || !(child->objectFlags & kFollowFacing)) continue;
        // With a creator facing 1, a child with kFaceOpposite gets 1 ^ 1 = 0 and one without it
        // gets 1.
        const uint8_t facing = (child->objectFlags & kFaceOpposite) ? uint8_t(creator.muki ^ 1) : creator.muki;
        // A child that already faces the right way is skipped together with everything below it.
        // This also keeps its originX from being mirrored without a turn.
        if (child->muki == facing) continue;
        child->muki = facing;
        // Mirroring flips the sign, so an originX of 40 becomes -40.
        if ((child->objectFlags & kMirrorOrigin) == kMirrorOrigin) child->originX = -child->originX;
        PassFacing(*child, depth + 1);
    }
}

void SetMuki(int32_t direction) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return;
    // A direction that is none of the three below falls back to the facing held in mukiNext.
    uint8_t facing = object->mukiNext;
    if (direction == kDirectionLeft) facing = kFacingLeft;
    if (direction == kDirectionRight) facing = kFacingRight;
    if (direction == kDirectionReverse) facing = uint8_t(object->muki ^ 1);
    Chara_SetMuki(*object, facing, 1);
    // Turning an object of another type does not raise its owner's turnRequest.
    if (object->objectType == kObjectTypeFighter) {
        if (PLAYER_DATA* owner = object->GetOwnerPlayer()) owner->turnRequest = 1;
    }
    // PassFacing reads the object's muki, so it has to come after Chara_SetMuki.
    PassFacing(*object, 0);
}

int32_t GetMuki() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 0;
    // Scripts get the facing as a sign: 1 for right, -1 for left, and 0 for any other stored
    // value.
    if (object->muki == kFacingRight) return 1;
    return object->muki == kFacingLeft ? -1 : 0;
}

int32_t CheckFurimuki() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    // A turn still to be made shows as muki differing from mukiNext; this only reports it.
    return object && object->muki != object->mukiNext ? 1 : 0;
}

int32_t CheckPosState(int32_t kind) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 0;
    const int32_t position = Chara_PositionState(*object);
    switch (kind) {
    case kPosKindStand:
        return position == kPostureStand;
    case kPosKindAir:
        return position == kPostureAir;
    case kPosKindCrouch:
        return position == kPostureCrouch;
    case kPosKindGround:
        // Ground is asked of Chara_IsOnGround and not worked out from the posture value.
        return Chara_IsOnGround(*object);
    case kPosKindAlways:
        return 1;
    default:
        return 0;
    }
}

// A string must equal the action's name exactly, case included; an integer must equal its number.
// Any other type does not match.
bool MatchesAction(const sqbind::Object& value, int32_t action, const char* name) {
    if (value.GetType() == OT_STRING) return std::strcmp(value.ToString(), name) == 0;
    return value.GetType() == OT_INTEGER && value.ToInt() == action;
}

int32_t CheckPattern(sqbind::Object value) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 0;
    const int32_t action = object->anim.action;
    const char* name = Hook_Ask(Pattern().actionName, static_cast<const char*>(nullptr), *object, action);
    // An action without a name answers 0 even if the script passes its correct number.
    if (!name) return 0;
    // A single value is compared directly, while an array matches if one of its elements does:
    // during action 12, the list [10, 12] gives 1. An empty array gives 0.
    if (value.GetType() != OT_ARRAY) return MatchesAction(value, action, name);
    SQ_ObjectArray list(value);
    const int32_t length = list.Length();
    for (int32_t i = 0; i < length; ++i) {
        sqbind::Object element;
        if (list.GetAt(element, i) && MatchesAction(element, action, name)) return 1;
    }
    return 0;
}

int32_t GetFrameParam(int32_t n) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    // The upper bound is taken from the view's own array, so it follows if the number of
    // parameters changes.
    if (!object || n < 0 || n >= int32_t(std::size(CharaFrameView{}.params))) return 0;
    const CharaFrameView frame = FrameOf(*object);
    return frame.present ? frame.params[n] : 0;
}

int32_t GetFrameID() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 0;
    const CharaFrameView frame = FrameOf(*object);
    return frame.present ? frame.frameId : 0;
}

// Gives -1 when the hook is empty; callers treat every negative answer as no such frame.
int32_t FrameWithId(const CHARA_DATA& object, int32_t id) {
    return Hook_Ask(Pattern().findFrameById, -1, object, -1, id);
}

int32_t JumpFrameID(int32_t id) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return -1;
    const int32_t frame = FrameWithId(*object, id);
    if (frame < 0) return -1;
    SetActionFrame(*object, -1, frame);
    // Answers the frame the animation holds after the jump, read back instead of assumed.
    return object->anim.frame;
}

int32_t JumpFrameID_Reserve(int32_t id) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return -1;
    const int32_t frame = FrameWithId(*object, id);
    // Only the frame cursor is written, so an action reserved earlier stays. When no frame has the
    // id, the old reservation stays too and the negative answer tells the script.
    if (frame >= 0) object->anim.links[kReservedFrame] = frame;
    return frame;
}

int32_t Frame_Proc(int32_t frame, int32_t mode) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 0;
    // A negative target changes nothing, so the call only answers the current frame. From frame 5
    // in mode 2, a frame of -2 goes to 3, while -6 would give -1 and leaves the animation at 5.
    // Moving by 0 is a plain query, but setting frame 0 in mode 0 does jump.
    int32_t target = -1;
    if (mode == kFrameProcSet) target = frame;
    if (mode == kFrameProcMove && frame != 0) target = object->anim.frame + frame;
    if (target >= 0) SetActionFrame(*object, -1, target);
    return object->anim.frame;
}

int32_t CheckFrameFinalize(int32_t n) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !FrameOf(*object).finalizes) return 0;
    // Tells whether the frame's hold time is reached within n more counts: with frameTime 7 and
    // holdTime 10, n = 3 gives 1 and n = 2 gives 0. The sum is made in 64 bits so that a large n
    // cannot overflow.
    return int64_t(object->anim.frameTime) + n >= object->anim.holdTime ? 1 : 0;
}

void SetDrawPrio(CHARA_DATA& object, int32_t kind, int32_t adjust) {
    Chara_SetDrawPrio(object, kind, adjust);
}

void SetPatternPrio(int32_t kind) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    // Kind 0 means leave the priority as it is.
    if (object && kind != 0) SetDrawPrio(*object, kind, 0);
}

void SetSpPrio(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || params.GetType() != OT_TABLE) return;
    const int32_t prio = Sqrat_GetIntSlot(params, "prio", 0);
    // A prio of 2 is stored as 150; 0, also the default for a missing slot, leaves drawPrio
    // unchanged.
    if (prio != 0) object->drawPrio = int16_t(prio + kSpecialPrioBase);
    const int32_t kind = Sqrat_GetIntSlot(params, "priodef", -1);
    // This runs after prio has been stored, so when a script gives both, the kind's priority is
    // applied last.
    if (kind > 0) SetDrawPrio(*object, kind, Sqrat_GetIntSlot(params, "prioplus", 0));
}

MvStatus GetMvStatus() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? Chara_GetMvStatus(*object) : MvStatus{};
}

MvStatus GetMvStatusBF() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    // An effect object gets an empty status even when it has an owner. For others this answers the
    // status stored on the owner, whereas GetMvStatus asks for that of the object itself.
    if (!object || object->GetObjectKind() == kObjectKindEffect) return {};
    const PLAYER_DATA* owner = object->GetOwnerPlayer();
    return owner ? owner->moveStatus : MvStatus{};
}

int32_t SetKdx6LayerMask(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || params.GetType() != OT_TABLE) return 0;
    // Only the low eight bits are kept, so 0x1FF is stored as 0xFF; a missing val stores 0.
    object->layerMask = uint8_t(Sqrat_GetIntSlot(params, "val", 0));
    return 1;
}

int32_t GetMvCancel(int32_t attribute) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 0;
    // Byte 0 is the general latch, and entry i of kLatchedCancelBits has its own at byte 1 + i, so
    // a match at i = 2 reads byte 3. The match is by equality: a combination of bits that is not
    // itself an entry reads byte 0. The order of that table and of these bytes must stay in step.
    const uint8_t* latches = object->GetPlayerOrSelf()->attrBytes;
    for (size_t i = 0; i < std::size(kLatchedCancelBits); ++i)
        if (kLatchedCancelBits[i] == attribute) return latches[1 + i];
    return latches[0];
}

}  // namespace

void PatternNatives_Bind(sqbind::Table& table) {
    // Scripts know SetPatternPrio as SetPrio; the other names are the same on both sides.
    table.Func("SetPattern", SetPattern)
        .Func("SetPattern_Reserve", SetPattern_Reserve)
        .Func("SetMuki", SetMuki)
        .Func("GetMuki", GetMuki)
        .Func("CheckFurimuki", CheckFurimuki)
        .Func("CheckPosState", CheckPosState)
        .Func("CheckPattern", CheckPattern)
        .Func("GetFrameParam", GetFrameParam)
        .Func("GetFrameID", GetFrameID)
        .Func("JumpFrameID", JumpFrameID)
        .Func("JumpFrameID_Reserve", JumpFrameID_Reserve)
        .Func("Frame_Proc", Frame_Proc)
        .Func("CheckFrameFinalize", CheckFrameFinalize)
        .Func("SetPrio", SetPatternPrio)
        .Func("SetSpPrio", SetSpPrio)
        .Func("GetMvStatus", GetMvStatus)
        .Func("GetMvStatusBF", GetMvStatusBF)
        .Func("SetKdx6LayerMask", SetKdx6LayerMask)
        .Func("GetMvCancel", GetMvCancel);
}

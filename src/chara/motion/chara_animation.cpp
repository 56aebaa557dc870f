/*
 * Moves an object's animation state through its motion list and keeps the cached frame records in
 * line with it. A normal step copies the state into a kdx6 cursor, lets the library advance it and
 * copies the result back, reporting the changes as events without reloading the records. A forced
 * change goes through Chara_SetActionFrame, which sets the cursor, restarts the timers, restarts
 * the animation for a new action and then enters the frame. The drawing side reads the same cursor
 * without advancing it.
 */
#include "chara/motion/chara_animation.h"

#include <algorithm>

#include "chara/loop/loop_services.h"
#include "chara/motion/frame_entry.h"
#include "chara/objects/object_services.h"
#include "chara/objects/timed_slots.h"
#include "chara/timing/anim_serial.h"
#include "shell/hook_call.h"
#include "sprite/chara_data_set.h"
#include "sprite/kdx6_step.h"

namespace {

constexpr uint32_t kEndChildrenOnStep = 0x20;
constexpr int32_t kBlendPlain = 1;
constexpr int32_t kBlendMorph = 3;

// The kdx6 cursor that the object's animation state stands for. The step
// only reads the pattern list.
Kdx6AnimCursor CursorOf(const CHARA_DATA& object) {
    const CharaAnimState& a = object.anim;
    Kdx6AnimCursor cursor;
    cursor.pattern = a.action;
    cursor.frame = a.frame;
    cursor.duration = a.holdTime;
    cursor.pendingPattern = a.links[0];
    cursor.pendingFrame = a.links[1];
    cursor.elapsed = a.frameTime;
    cursor.accumulator = a.accumulator;
    cursor.loopCounter = a.loopCounter;
    cursor.speed = a.scale;
    cursor.reserved = a.serial;
    cursor.data = const_cast<CharaMotionList*>(object.motionList);
    return cursor;
}

// Speed, serial and pattern list are not copied back, so the object's own scale, serial and motion
// list stay as they were whatever the step did to the cursor.
void TakeCursor(CHARA_DATA& object, const Kdx6AnimCursor& cursor) {
    CharaAnimState& a = object.anim;
    a.action = cursor.pattern;
    a.frame = cursor.frame;
    a.holdTime = cursor.duration;
    a.links[0] = cursor.pendingPattern;
    a.links[1] = cursor.pendingFrame;
    a.frameTime = cursor.elapsed;
    a.accumulator = cursor.accumulator;
    a.loopCounter = cursor.loopCounter;
}

bool HasBox(const Kdx6Slots<Kdx6Box>& boxes) {
    return std::any_of(boxes.begin(), boxes.end(), [](const auto& box) { return Kdx6Box_IsValid(box.get()); });
}

}  // namespace

// The range is tested before the list is indexed. An empty slot also gives null, so callers need
// only one check. The list keeps ownership of the pattern.
const Kdx6Pattern* CharaAnim_Pattern(const CHARA_DATA& object, int32_t action) {
    if (!object.motionList || action < 0 || action >= kKdx6MaxPatterns) return nullptr;
    return object.motionList->patterns[size_t(action)].get();
}

void Chara_UseFirstMotionTable(CHARA_DATA& object) {
    if (!object.dataSet) return;
    object.motionList = object.dataSet->data.patterns;
}

bool Chara_AnimStep(CHARA_DATA& object, CharaAnimEvents& events) {
    Kdx6AnimCursor cursor = CursorOf(object);
    Kdx6StepEvents step;
    // Only status 1 asks for the command branch; other status values step normally. The status
    // itself is left unchanged for the caller.
    step.command = events.status == 1 ? 1 : 0;
    const int stepped = KDX6_FrameStep(&cursor, &step);
    TakeCursor(object, cursor);
    events.actionChanged = step.patternChanged ? 1 : 0;
    events.frameChanged = step.frameChanged ? 1 : 0;
    events.objectEnded = step.stopped ? 1 : 0;
    return stepped != 0;
}

void Chara_RestartFrameTimers(CHARA_DATA& object) {
    object.anim.frameTime = 0;
    object.anim.accumulator = 0;
    const Kdx6Frame* frame = object.motionList ? Kdx6PatternList_GetFrame(object.motionList, object.anim.action,
                                                                         object.anim.frame)
                                               : nullptr;
    // A duration of 0 keeps the previous hold time. The action and frame must already be set,
    // since the duration is looked up through them.
    if (frame && frame->display.duration != 0) object.anim.holdTime = frame->display.duration;
}

int32_t Chara_ValidateMotion(CHARA_DATA& object) {
    if (!object.motionList) return 0;
    CharaAnimState& a = object.anim;
    const Kdx6Pattern* pattern = CharaAnim_Pattern(object, a.action);
    if (!pattern || pattern->frames.empty()) {
        // The answer is 0 even if action 0 has frames, so the caller can tell that the requested
        // action was not usable.
        a.action = a.frame = 0;
        a.links[0] = a.links[1] = -1;
        return 0;
    }
    const int32_t frames = int32_t(pattern->frames.size());
    if (a.frame < 0 || a.frame >= frames) {
        // Frame 7 of an action with 5 frames becomes frame 0 and the answer is 5. The action link
        // stays, because the action itself was valid.
        a.frame = 0;
        a.links[1] = -1;
    }
    return frames;
}

// The records are plain pointers into the motion list and do not follow the cursor by themselves.
// They have to be loaded again after the action, frame or list changes, or they describe the old
// frame. A box slot counts only when its box is valid.
void Chara_LoadFrameRecords(CHARA_DATA& object) {
    object.actionRecord = CharaAnim_Pattern(object, object.anim.action);
    object.frameRecord =
        object.motionList ? Kdx6PatternList_GetFrame(object.motionList, object.anim.action, object.anim.frame) : nullptr;
    object.frameData = object.frameRecord ? object.frameRecord->as.get() : nullptr;
    object.hasAttackBox = object.frameRecord && HasBox(object.frameRecord->attackBoxes) ? 1 : 0;
    object.hasHurtBox = object.frameRecord && HasBox(object.frameRecord->hurtBoxes) ? 1 : 0;
}

void Chara_SetActionFrame(CHARA_DATA& object, int32_t action, int32_t frame) {
    CharaAnimState& a = object.anim;
    const bool newAction = action >= 0;
    if (newAction) {
        a.action = action;
        // Frame 0 is the default for a new action and a given frame then replaces it: action 12
        // with frame 3 ends at frame 3. Action -1 with frame 3 keeps the action and its link and
        // clears only the frame link.
        a.frame = 0;
        a.links[0] = a.links[1] = -1;
    }
    if (frame >= 0) {
        a.frame = frame;
        a.links[1] = -1;
    }
    if (!newAction && frame < 0) return;
    Chara_RestartFrameTimers(object);
    // A jump inside the current action does not come through here, so it gets no new serial and
    // does not clear the timed slots or the landing.
    if (newAction) Chara_RestartAnimation(object);
    Chara_EnterFrame(object);
}

void Chara_RestartAnimation(CHARA_DATA& object) {
    // Validation comes first so that the records loaded below belong to the corrected action and
    // frame.
    Chara_ValidateMotion(object);
    object.anim.serial = BtlAnimSerial_Next();
    object.posByte = 2;
    object.counterHit = 0;
    Chara_LoadFrameRecords(object);
    object.landedFlag = 0;
    Chara_ClearTimedSlots(object, kTimedEventRestart);
    Hook_Call(g_BtlLoopServices.endChildren, object, kEndChildrenOnStep, 0u);
}

// Empty frame slots are skipped and do not shift the result: the answer is the frame's real index,
// ready for Chara_SetActionFrame.
int32_t Chara_FindFrameById(const CHARA_DATA& object, int32_t action, int32_t id) {
    const Kdx6Pattern* pattern = CharaAnim_Pattern(object, action < 0 ? object.anim.action : action);
    if (!pattern) return -1;
    for (size_t i = 0; i < pattern->frames.size(); ++i)
        if (pattern->frames[i] && pattern->frames[i]->display.frameId == id) return int32_t(i);
    return -1;
}

void CharaAnimState_GetDrawInfo(const CHARA_DATA& object, CharaAnimDrawInfo& out) {
    const CharaAnimState& a = object.anim;
    out = CharaAnimDrawInfo{};
    out.action = a.action;
    out.frame = a.frame;
    out.frameTime = a.frameTime;
    const Kdx6AnimCursor cursor = CursorOf(object);
    const Kdx6Frame* frame = Kdx6Draw_GetFrame(&cursor, -1, -1);
    // A frame without interpolation leaves the blend fields at their zero defaults, which means no
    // blend.
    if (!frame || frame->display.interpolation == 0) return;
    out.blendAction = a.action;
    out.blendFrame = Kdx6AnimCursor_PredictNextFrame(&cursor, -1, -1);
    // Time is counted in 1/128 frame, less one step of the current speed. With a duration of 4, a
    // frame time of 3, a scale of 128 and an empty accumulator, 256 of 512 is shown and the weight
    // is 0.5. At frame time 1 nothing is shown yet and the weight is 1.
    const int64_t shown = int64_t(a.frameTime) * 128 - a.scale + a.accumulator;
    const int64_t length = int64_t(frame->display.duration) * 128;
    const float progress = shown > 0 && length > 0 ? float(shown) / float(length) : 0.0f;
    out.blendWeight = 1.0f - progress;
    out.blendKind = (frame->display.endFlags & Kdx6EndFlag_Morph) ? kBlendMorph : kBlendPlain;
}

// The animation of battle objects: each object's cursor (CharaAnimState)
// steps through the patterns of its motion list, the kdx6 patterns of its
// data set. An action is a pattern, played frame by frame; a frame's end
// action leads to the next frame, a jump or another action, and a frame that
// stops its animation ends the move (the frame update then asks for the
// move's finalize). A landing takes the current frame's command branch.
#pragma once
#include <cstdint>

#include "chara/objects/battle_object.h"
#include "chara/timing/anim_events.h"

// The motion list becomes the data set's first (and only) pattern list.
void Chara_UseFirstMotionTable(CHARA_DATA& object);
// One animation step. With events.status 1 (a landing) the step takes the
// current frame's command branch; the events report an action change, a
// frame change and an animation that stopped (objectEnded). Answers whether
// something changed, false without a current frame.
bool Chara_AnimStep(CHARA_DATA& object, CharaAnimEvents& events);

// The frame timers start again; the hold time is the frame's when it has one.
void Chara_RestartFrameTimers(CHARA_DATA& object);
// An action the motion list does not have (or one without frames) resets
// action, frame and both links and answers 0; a frame past its action's end
// resets the frame and its link. Answers the action's frame count. An object
// without a motion list is left alone (0).
int32_t Chara_ValidateMotion(CHARA_DATA& object);
// The action record, the frame record and its motion state of the current
// action and frame (none out of range), and whether the frame has attack and
// hurt boxes.
void Chara_LoadFrameRecords(CHARA_DATA& object);

// Sets the action and frame; -1 (any negative value) keeps either. A new
// action starts at frame 0 with both links unset and restarts the
// animation; a new frame unsets the frame link. The frame timers restart and
// the frame is entered.
void Chara_SetActionFrame(CHARA_DATA& object, int32_t action, int32_t frame);
// After an action change: validates the cursor, stamps the next animation
// serial, marks the frame effects (posByte 2), clears the counter hit,
// reloads the frame records, clears the landing, clears the timed slots of a
// restart and ends the child effects that end with a step.
void Chara_RestartAnimation(CHARA_DATA& object);
// The first frame of `action` (the current one when negative) whose frame
// id is `id`; -1 when none.
int32_t Chara_FindFrameById(const CHARA_DATA& object, int32_t action, int32_t id);

// What the drawing needs of the cursor: action, frame and frame time, and
// for a frame that blends into the next one, that frame and the blend.
struct CharaAnimDrawInfo {
    int32_t action = 0;
    int32_t frame = 0;
    int32_t frameTime = 0;
    int32_t blendAction = 0;
    int32_t blendFrame = 0;
    float blendWeight = 0.0f;  // 1 - the share of the frame already shown
    int32_t blendKind = 0;     // 0 none, 1 blend, 3 morph
};
void CharaAnimState_GetDrawInfo(const CHARA_DATA& object, CharaAnimDrawInfo& out);
// The pattern of the object's motion list for an action (none: null).
const Kdx6Pattern* CharaAnim_Pattern(const CHARA_DATA& object, int32_t action);

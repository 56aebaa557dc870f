/*
 * Connects the animation code to the move steps and the scripts through two service tables. The
 * local functions translate between script terms, such as titles and a plain speed factor, and the
 * object's cursor and motion list.
 */
#include "chara/motion/chara_motion_install.h"

#include "chara/motion/chara_animation.h"
#include "chara/motion/frame_entry.h"
#include "chara/moves/move_step_services.h"
#include "chara/moves/pattern_services.h"
#include "sprite/kdx6_pattern.h"

namespace {

// Scripts name actions by the pattern titles of the motion list.
int32_t FindAction(const CHARA_DATA& object, const char* name) {
    if (!name) return -1;
    // A linear search on each call; with duplicate titles the lowest action wins, and -1 means
    // none.
    for (int32_t action = 0; action < kKdx6MaxPatterns; ++action) {
        const Kdx6Pattern* pattern = CharaAnim_Pattern(object, action);
        if (pattern && pattern->title == name) return action;
    }
    return -1;
}

const char* ActionName(const CHARA_DATA& object, int32_t action) {
    const Kdx6Pattern* pattern = CharaAnim_Pattern(object, action);
    // The text belongs to the pattern, so it is valid only as long as the motion list keeps that
    // pattern.
    return pattern ? pattern->title.c_str() : nullptr;
}

CharaFrameView CurrentFrame(const CHARA_DATA& object) {
    CharaFrameView view;
    const Kdx6Frame* frame = Kdx6PatternList_GetFrame(object.motionList, object.anim.action, object.anim.frame);
    if (!frame) return view;
    view.present = 1;
    view.frameId = frame->display.frameId;
    for (size_t i = 0; i < 4; ++i) view.params[i] = frame->display.parameters[i];
    view.finalizes = frame->display.endAction == Kdx6End_Stop ? 1 : 0;
    // A scale of 128 is normal speed, 1.0; 64 gives 0.5.
    view.speed = float(object.anim.scale) / 128.0f;
    return view;
}

}  // namespace

void CharaMotion_InstallServices() {
    // Starts from the installed table and puts it back, so that entries set by others survive.
    CharaMoveStepServices steps = CharaMoveSteps_Services();
    steps.animStep = Chara_AnimStep;
    CharaMoveSteps_SetServices(steps);

    // This table is built anew: an entry not assigned here is installed with its default value.
    CharaPatternServices pattern;
    pattern.setActionFrame = Chara_SetActionFrame;
    pattern.findAction = FindAction;
    pattern.actionName = ActionName;
    pattern.findFrameById = Chara_FindFrameById;
    pattern.currentFrame = CurrentFrame;
    CharaPattern_SetServices(pattern);

}

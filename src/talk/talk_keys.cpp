/*
 * Turns one frame of pad state into the talk key record: each key gets a yes-or-no test, and from
 * it a pressed word and a running count. Both are rewritten on each update, so a key marked as
 * used stays so only until the next one.
 */
#include "talk/talk_keys.h"

#include "input/pad_state.h"

namespace {
bool ButtonIs(const PadState& view, int32_t button, uint8_t flag) {
    return view.source != nullptr && (view.buttons[button] & flag) != 0;
}

bool NewDir(const PadState& view, uint8_t dir) { return view.source != nullptr && view.dir.newDir == dir; }

bool HeldDirIn(const PadState& view, uint8_t low) {
    const uint8_t dir = view.source ? view.dir.dir : 0;
    // Three directions starting at low count, 7 to 9 for up and 1 to 3 for down, so diagonals are
    // included; without a source dir is 0 and neither range matches.
    return dir >= low && dir <= low + 2;
}
}  // namespace

void TalkKeys_Update(TalkKeyRecord& record, const PadState& view, bool recording) {
    const bool decide = PadState_CheckDecide(view, kPadTestPressed) != 0;
    const bool cancel = PadState_CheckCancel(view, kPadTestPressed) != 0;
    const bool tests[kTalkKeyCount] = {
        recording || decide,
        recording || PadState_CheckDecide(view, kPadTestHeld) != 0,
        !recording && PadState_CheckSubButton(view, kPadTestPressed) != 0,
        !recording && PadState_CheckSubButton(view, kPadTestHeld) != 0,
        decide,
        cancel,
        NewDir(view, 8),
        NewDir(view, 2),
        NewDir(view, 4),
        NewDir(view, 6),
        ButtonIs(view, 0, kPadPressed),
        cancel,
        HeldDirIn(view, 7),
        HeldDirIn(view, 1),
        ButtonIs(view, 0, kPadHeld),
        ButtonIs(view, 4, kPadPressed),
    };
    for (int32_t key = 0; key < kTalkKeyCount; ++key) {
        record.pressed[key] = tests[key] ? 1 : 0;
        record.count[key] = tests[key] ? record.count[key] + 1 : 0;
    }
}

void TalkKeys_Clear(TalkKeyRecord& record) { record = TalkKeyRecord{}; }

int32_t Talk_IsTalkScene(int32_t scene) {
    // The -1 is non-zero, so a plain truth test would count scene 20 as a talk scene.
    if (scene == 20) return -1;
    return scene > 55 || scene == 43 || scene == 47 || scene == 48 ? 1 : 0;
}

/*
 * Runs the dialog as a small phase machine driven by one Update call per frame. Open starts the
 * fade-in. The input phase then ends through Finish, whether by a button, by cancel, by the hold
 * timer or by a fading Close, and Finish starts the fade-out. A chosen answer stands in `result`
 * as soon as it is made, while `finished` waits for the fade-out to end, so the two must not be
 * read as the same signal. SetButtons returns the machine to idle and therefore has to come before
 * Open.
 */
#include "scene/scene_message_dlg.h"

#include <algorithm>
#include <cstring>

#include "input/input_lock.h"
#include "input/pad_state.h"
#include "scene/sys_string.h"
#include "sound/sound_effect_manager.h"

namespace {

// System sound effects of the menus.
enum DlgSound : int32_t {
    kSeCursor = 0,
    kSeDecide = 1,
    kSeCancel = 2,
};

// Buttons of each button kind: system word and id, accepting button first.
struct ButtonSpec {
    int32_t word;
    int32_t id;
};
struct ButtonSet {
    ButtonSpec buttons[2];
    int32_t count;
};
// The kinds without buttons, and unknown values, take the default and get an empty set; what sets
// them apart is decided in Update by `kind`.
ButtonSet ButtonsOfKind(int32_t kind) {
    switch (kind) {
        case kDlgButtonsAcceptCancel:
            return {{{kSysStrAccept, kDlgResultAccepted}, {kSysStrCancel, kDlgResultDeclined}}, 2};
        case kDlgButtonsYesNo:
            return {{{kSysStrYes, kDlgResultAccepted}, {kSysStrEraseMenu, kDlgResultDeclined}}, 2};
        case kDlgButtonsOk:
            return {{{kSysStrOk, kDlgResultAccepted}, {}}, 1};
        default:
            return {{}, 0};
    }
}

// Direction words that move the cursor back and forth over the buttons.
int32_t CursorStep(uint8_t newDir) {
    switch (newDir) {
        case 4:
        case 8:
            return -1;
        case 6:
        case 2:
            return 1;
        default:
            return 0;
    }
}

void PlaySe(int32_t n) { SoundEffect_GetManager().PlayNormalSe(n); }

}  // namespace

CSceneMessageDlg::CSceneMessageDlg() { SetButtons(kDlgButtonsOk); }

CSceneMessageDlg::~CSceneMessageDlg() { LeaveModalStack(); }

void CSceneMessageDlg::SetButtons(int32_t buttonKind, int32_t defaultId) {
    kind = buttonKind;
    buttons.Clear();
    phase = kDlgPhaseIdle;
    frame = 0;
    result = kDlgResultNone;
    finished = 0;
    programClose = 0;
    // Set back before the default is looked up, because an id that no button carries leaves the
    // selection as it is and the cursor then starts on the first button.
    selected = 0;
    const ButtonSet set = ButtonsOfKind(buttonKind);
    for (int32_t i = 0; i < set.count; ++i) AddButton(SysString_Get(set.buttons[i].word), set.buttons[i].id);
    defaultButton = defaultId;
    SelectButtonById(defaultId);
}

void CSceneMessageDlg::AddButton(const char* text, int32_t id) {
    SceneDlgItem item;
    item.SetText(text);
    // The count is taken before the push, so a first button without an id gets 2 + 0 = 2 and a
    // second one 2 + 1 = 3.
    item.id = id == kDlgNoId ? kDlgResultAccepted + buttons.Count() : id;
    buttons.Push(item);
    hasChoice = buttons.Count() >= 2 ? 1 : 0;
}

void CSceneMessageDlg::AddMessageLine(const char* text) { lines.emplace_back(text ? text : ""); }

// The end of the text closes a line just as a break does: "A\r\nB" adds "A" and "B", an empty text
// adds one empty line, and a trailing break adds an empty line after it. The flag has no effect.
void CSceneMessageDlg::SetMessage(const char* text, int32_t) {
    if (!text) return;
    const char* start = text;
    for (const char* p = text;; ++p) {
        if (*p == '\r' || *p == '\n' || *p == '\0') {
            lines.emplace_back(start, p);
            if (*p == '\0') return;
            // Steps over the LF of a CR LF pair, which would otherwise add an empty line. A lone
            // CR breaks the line too.
            if (*p == '\r' && p[1] == '\n') ++p;
            start = p + 1;
        }
    }
}

void CSceneMessageDlg::SelectButtonById(int32_t id) {
    const int32_t index = SceneDlgItemList_IndexOfId(buttons, id);
    if (index >= 0) selected = index;
}

void CSceneMessageDlg::SetInputPlayer(int32_t all, int32_t player) {
    owner = player;
    // One bit per pad: player 2 gives 1 << 2 = 4. A player outside 0 to 3 gives an empty mask, so
    // no pad is heard and a dialog that waits for buttons ends only through Close.
    acceptedPlayers = all ? kDlgAllPlayers : (player >= 0 && player < 4 ? 1u << player : 0u);
}

void CSceneMessageDlg::SetKeyGuide(const char* text) {
    std::strncpy(keyGuide, text ? text : "", kDlgKeyGuideSize - 1);
    // strncpy writes no terminator when the text fills the space it is given, so the last byte is
    // set by hand.
    keyGuide[kDlgKeyGuideSize - 1] = '\0';
}

void CSceneMessageDlg::SetModalLayer(int32_t level) {
    // One push is paired with one removal, so a second level is ignored while the first is held.
    if (modalLayer != kDlgNoModalLayer || level <= 0) return;
    modalLayer = level;
    PadInputLock_Push(level);
}

void CSceneMessageDlg::LeaveModalStack() {
    if (modalLayer == kDlgNoModalLayer) return;
    PadInputLock_Remove(modalLayer);
    // Forgetting the level keeps the destructor from removing it again after a Reset.
    modalLayer = kDlgNoModalLayer;
}

void CSceneMessageDlg::Open() {
    visible = 1;
    phase = kDlgPhaseFadeIn;
    frame = 0;
    pulse = 0;
    alpha = 0.0f;
    cursorType = 0;
    finished = 0;
    programClose = 0;
}

// A dialog without a modal layer holds -1 and is tested at level 0 instead.
bool CSceneMessageDlg::IsTopmost() const { return PadInputLock_Allows(std::max(modalLayer, 0)); }

void CSceneMessageDlg::Update() {
    switch (phase) {
        case kDlgPhaseFadeIn:
            ++pulse;
            // Counts before dividing: the first update gives 1/8 = 0.125 and the eighth gives 1.0.
            alpha = static_cast<float>(++frame) / kDlgFadeFrames;
            if (frame >= kDlgFadeFrames) {
                phase = kDlgPhaseInput;
                // The timed kind counts its hold with the same counter, so it must start from 0
                // here.
                frame = 0;
            }
            break;
        case kDlgPhaseInput:
            ++pulse;
            if (kind == kDlgButtonsTimed) {
                // A holdFrames of 0 or less closes on the first frame of this phase.
                if (++frame >= holdFrames) Finish(kDlgResultDeclined);
            } else if (kind != kDlgButtonsNoInput && IsTopmost()) {
                StepInput();
            }
            break;
        case kDlgPhaseFadeOut:
            alpha = 1.0f - static_cast<float>(++frame) / kDlgFadeFrames;
            if (frame >= kDlgFadeFrames) {
                alpha = 0.0f;
                phase = kDlgPhaseDone;
                visible = 0;
                finished = 1;
                // A fading Close leaves the result at 0 while the fade runs; it turns into 1 only
                // here.
                if (programClose || result == kDlgResultNone) result = kDlgResultDeclined;
            }
            break;
        default:
            break;
    }
}

void CSceneMessageDlg::StepInput() {
    const int32_t level = std::max(modalLayer, 0);
    // The lowest accepted pad that does something ends the frame's input, so two pads cannot both
    // move the cursor in one frame. On one pad, decide goes before cancel and cancel before a
    // direction.
    for (int32_t pad = 0; pad < 4; ++pad) {
        if (!(acceptedPlayers & (1u << pad))) continue;
        PadState view;
        PadState_GetPad(view, pad, level);
        if (PadState_CheckDecide(view, kPadTestPressed)) {
            const SceneDlgItem* button = buttons.At(selected);
            PlaySe(kSeDecide);
            // Without a button to take an id from, decide answers 1, the same as cancel.
            Finish(button ? button->id : kDlgResultDeclined);
            return;
        }
        if (PadState_CheckCancel(view, kPadTestPressed)) {
            PlaySe(kSeCancel);
            Finish(kDlgResultDeclined);
            return;
        }
        const int32_t step = CursorStep(view.dir.newDir);
        if (step && buttons.Count() > 1) {
            // Adding the count keeps the remainder from going negative: from button 0 of 2, a step
            // back gives (0 - 1 + 2) % 2 = 1, the last button.
            selected = (selected + step + buttons.Count()) % buttons.Count();
            PlaySe(kSeCursor);
            return;
        }
    }
}

void CSceneMessageDlg::Finish(int32_t answer) {
    result = answer;
    phase = kDlgPhaseFadeOut;
    frame = 0;
}

void CSceneMessageDlg::Close(int32_t immediate) {
    // The immediate form tests no phase, so it replaces even an answer already chosen with 1.
    if (immediate) {
        result = kDlgResultDeclined;
        phase = kDlgPhaseDone;
        visible = 0;
        finished = 1;
        alpha = 0.0f;
        return;
    }
    // A dialog that is idle, fading out or done ignores the request, which keeps a chosen answer
    // from being overwritten during its fade.
    if (phase != kDlgPhaseFadeIn && phase != kDlgPhaseInput) return;
    programClose = 1;
    Finish(kDlgResultNone);
}

// Phase, visibility and result are left as they stand.
void CSceneMessageDlg::Reset() {
    lines.clear();
    buttons.Clear();
    hasChoice = 0;
    selected = 0;
    LeaveModalStack();
}

/*
 * Builds a view by merging pad records into it, then answers button questions by turning the
 * view's per-button flags into a bit mask and testing it against a mask from the view's source
 * object. The fills check the input lock before they merge; MergePad, PadState_MergeAll and
 * PadState_MergeOne do not, which leaves that check to their callers. The source tells the tests
 * whose decide, cancel, sub, back or face mask applies, so a view has to be given one before it is
 * tested. The swap flag is read at test time, so a change also affects views that are already
 * filled.
 */
#include "input/pad_state.h"

#include "input/input_devices.h"
#include "input/input_lock.h"
#include "input/player_pad.h"
#include "platform/input/mouse_state.h"
#include "shell/scene_state.h"

int32_t g_PadDecideCancelSwap = 0;

namespace {

// Windows virtual-key codes of the quit keys.
constexpr int32_t kVkBack = 8, kVkAlt = 18, kVkEscape = 27, kVkF4 = 115;

// Indexed by PadTestKind, so the order must stay held, pressed, released.
constexpr PadButtonFlag kTestFlags[] = {kPadHeld, kPadPressed, kPadReleased};

bool IsStatePad(int32_t pad) { return pad >= 0 && pad < kPadCount; }


// The mirror of PadState_DecideMask: both read the same flag, so decide and cancel trade masks
// together.
uint32_t CancelMask(const CPadInput& input) {
    return g_PadDecideCancelSwap ? input.GetDecideMask() : input.GetCancelMask();
}

// A mouse button clicked this frame: the state its per-frame step leaves on
// the frame after the press.
bool Clicked(int32_t mouseState) { return mouseState == kMouseButtonClicked; }

bool DecideClicked() { return Clicked(g_PadDecideCancelSwap ? MouseState_Left() : MouseState_Right()); }
bool CancelClicked() { return Clicked(g_PadDecideCancelSwap ? MouseState_Right() : MouseState_Left()); }

// Clears the view and merges one pad; the view takes the object as its
// source only when the pad was merged, so an absent pad reads as nothing.
void FillOne(PadState& view, CPadInput* input, int32_t pad, int32_t dirKind) {
    PadState_Init(view);
    if (view.MergePad(input, pad, dirKind)) view.source = input;
}

// The plain fill of one pad, which any held lock blocks.
void FillOneUnlocked(PadState& view, CPadInput* input, int32_t pad) {
    if (PadInputLock_Current() > 0) {
        PadState_Init(view);
        return;
    }
    FillOne(view, input, pad, kPadDirPlain);
}

// Merges pads 0 to 3 in order. `merged` remembers whether one of them was taken and so decides the
// source, while `result` is overwritten on each pass: with just pad 0 connected the view is filled
// and has a source, yet the return value is 0.
int32_t FillAll(PadState& view, CPadInput* input, int32_t dirKind) {
    PadState_Init(view);
    if (PadInputLock_Current() > 0) return 0;
    int32_t result = 0;
    bool merged = false;
    for (int32_t pad = 0; pad < kPadCount; ++pad) {
        result = view.MergePad(input, pad, dirKind);
        merged = merged || result;
    }
    if (merged) view.source = input;
    return result;
}

// Bit n stands for button n, the layout of the source's masks, so a plain AND compares the two.
// For example, buttons 0 and 3 carrying the flag give 0x9.
uint32_t MaskOfFlag(const uint8_t (&buttons)[kPadButtonCount], uint8_t flag) {
    uint32_t mask = 0;
    for (int32_t button = 0; button < kPadButtonCount; ++button)
        if (buttons[button] & flag) mask |= 1u << button;
    return mask;
}

}  // namespace

void PadState_SetDecideCancelSwap(int32_t swap) { g_PadDecideCancelSwap = swap; }

uint32_t PadState_DecideMask(const CPadInput& input) {
    return g_PadDecideCancelSwap ? input.GetCancelMask() : input.GetDecideMask();
}

void PadState_Init(PadState& view) { view = PadState{}; }

int32_t PadState::MergePad(CPadInput* input, int32_t pad, int32_t dirKind) {
    // The pointer and the range are checked first because IsPadPresent and the index into `pads`
    // depend on them.
    if (!input || !IsStatePad(pad) || !input->IsPadPresent(pad)) return 0;
    const PadRecord& record = input->pads[pad];
    // Once the view has a direction, later pads are no longer consulted for it. kPadDirKeep
    // matches neither kind and so skips this merge, though the d-pad word below is merged for
    // every kind.
    if (dir.dir == 0 && (dirKind == kPadDirPlain || dirKind == kPadDirRepeat))
        PadDir_Merge(dir, dirKind == kPadDirPlain ? record.dir : record.repeatDir);
    // Traced for one button: pressed on pad 0 and held on pad 1 ends as held; held on pad 0 and
    // pressed on pad 1 stays held, since neither branch applies; released on pad 0 and pressed on
    // pad 1 takes pad 1's flags, since a release does not count as held.
    for (int32_t button = 0; button < kPadButtonCount; ++button) {
        uint8_t& mine = buttons[button];
        const uint8_t theirs = record.buttons[button];
        if (mine & kPadPressed) {
            // Pressed on an earlier pad but held on this one: no new press.
            if (theirs & kPadHeld) mine = kPadHeld;
        } else if (!(mine & kPadHeld) && theirs) {
            // A pad that does not use the button keeps what an earlier pad
            // gave, so a release on any merged pad still shows.
            mine = theirs;
        }
    }
    leftX = record.leftX;
    leftY = record.leftY;
    rightX = record.rightX;
    rightY = record.rightY;
    PadDir_Merge(dpadDir, record.dpadDir);
    return 1;
}

void PadState_GetPad(PadState& view, int32_t pad, int32_t level) {
    // A blocked call clears the view instead of just returning; otherwise the caller would go on
    // reading whatever the view held before.
    if (!PadInputLock_Allows(level)) {
        PadState_Init(view);
        return;
    }
    FillOne(view, g_MenuPadInput, pad, kPadDirRepeat);
}

void PadState_GetPadBase(PadState& view, int32_t pad) { FillOneUnlocked(view, g_MenuPadInput, pad); }

void PadState_GetBattlePadBase(PadState& view, int32_t pad) { FillOneUnlocked(view, g_BattlePadInput, pad); }

int32_t PadState_GetAnyPad(PadState& view) { return FillAll(view, g_MenuPadInput, kPadDirRepeat); }

int32_t PadState_GetAllPadsBase(PadState& view) { return FillAll(view, g_MenuPadInput, kPadDirPlain); }

void PadState_GetPlayerPad(PadState& view, int32_t player, int32_t level) {
    const int32_t pad = PlayerPad_Get(player);
    if (pad == kNoPad) {
        PadState_Init(view);
        return;
    }
    PadState_GetPad(view, pad, level);
}

void PadState_GetPlayerPadAlt(PadState& view, int32_t player) {
    if (PadInputLock_Current() > 0) return;
    // A player without a pad gives -1 here, which MergePad rejects, so the view ends up cleared
    // and without a source.
    FillOne(view, g_BattlePadInput, PlayerPad_Get(player), kPadDirPlain);
}

// Unlike the fills, this sets the source even when no pad was merged. The tests therefore still
// run on such a view, and decide and cancel can answer a mouse click although no button flag is
// set.
int32_t PadState_MergeAll(PadState& view, CPadInput* input, int32_t dirKind) {
    for (int32_t pad = 0; pad < kPadCount; ++pad) view.MergePad(input, pad, dirKind);
    view.source = input;
    return 1;
}

int32_t PadState_MergeOne(PadState& view, CPadInput* input, int32_t pad, int32_t dirKind) {
    view.MergePad(input, pad, dirKind);
    view.source = input;
    return 1;
}

int32_t PadState_AnyInMask(const PadState& view, uint32_t mask, int32_t kind) {
    // The kind is checked here because it indexes kTestFlags; an unknown kind answers 0.
    if (!view.source || kind < kPadTestHeld || kind > kPadTestReleased) return 0;
    return (MaskOfFlag(view.buttons, kTestFlags[kind]) & mask) != 0;
}

int32_t PadState_CheckDecide(const PadState& view, int32_t kind) {
    // This comes before the mouse is asked, so a view left without a source by a lock or an absent
    // pad ignores clicks too.
    if (!view.source) return 0;
    return PadState_AnyInMask(view, PadState_DecideMask(*view.source), kind) || DecideClicked();
}

int32_t PadState_CheckCancel(const PadState& view, int32_t kind) {
    if (!view.source) return 0;
    return PadState_AnyInMask(view, CancelMask(*view.source), kind) || CancelClicked();
}

int32_t PadState_CheckSubButton(const PadState& view, int32_t kind) {
    if (!view.source) return 0;
    return PadState_AnyInMask(view, view.source->GetSubMask(), kind);
}

int32_t PadState_CheckBack(const PadState& view) {
    if (!view.source) return 0;
    return PadState_AnyInMask(view, view.source->GetBackMask(), kPadTestPressed);
}

int32_t PadState_AnyFacePressed(const PadState& view) {
    if (!view.source) return 0;
    // The cancel mask is the one after the swap, so with the flag set it is the decide buttons
    // that drop out. A face mask of 0xF and a cancel mask of 0x2 leave 0xD.
    const uint32_t mask = view.source->GetFaceMask() & ~CancelMask(*view.source);
    return PadState_AnyInMask(view, mask, kPadTestPressed);
}

int32_t PadState_IsDecideButton(const PadState& view, int32_t button) {
    // The range check also bounds the shift count below.
    if (!view.source || button < 0 || button >= kPadButtonCount) return 0;
    return (PadState_DecideMask(*view.source) >> button) & 1;
}

int32_t PadState_IsCancelButton(const PadState& view, int32_t button) {
    if (!view.source || button < 0 || button >= kPadButtonCount) return 0;
    return (CancelMask(*view.source) >> button) & 1;
}

int32_t PadState_FirstCancelButton(const PadState& view) {
    if (!view.source) return 0;
    const uint32_t held = MaskOfFlag(view.buttons, kPadHeld) & CancelMask(*view.source);
    for (int32_t button = 0; button < kPadButtonCount; ++button)
        if ((held >> button) & 1) return button;
    return 0;
}

int32_t Pad_CheckSubButton(int32_t pad) {
    PadState view;
    PadState_GetPad(view, pad, 0);
    return PadState_CheckSubButton(view, kPadTestPressed);
}

int32_t Pad_CheckDecide(int32_t pad) {
    PadState view;
    PadState_GetPad(view, pad, 0);
    return PadState_CheckDecide(view, kPadTestPressed);
}

int32_t Pad_FirstPressedPad() {
    // MergePad does not look at the lock, so it has to be tested here.
    if (PadInputLock_Current() > 0) return -1;
    for (int32_t pad = 0; pad < kPadCount; ++pad) {
        // Each pad gets a fresh view; in a shared one, a button held on one pad would hide its
        // press on another.
        PadState view;
        if (view.MergePad(g_MenuPadInput, pad, kPadDirRepeat) && (view.buttons[0] & kPadPressed)) return pad;
    }
    return -1;
}

int32_t Pad_FirstUnassignedPressedPad() {
    if (PadInputLock_Current() > 0) return -1;
    for (int32_t pad = 0; pad < kPadCount; ++pad) {
        // A player without a pad gives -1, which equals no pad number and so rules out none.
        if (pad == PlayerPad_Get(0) || pad == PlayerPad_Get(1)) continue;
        PadState view;
        if (!view.MergePad(g_MenuPadInput, pad, kPadDirPlain)) continue;
        for (const uint8_t button : view.buttons)
            if (button & kPadPressed) return pad;
    }
    return -1;
}

// Reads the records directly instead of filling a view, so the input lock has no effect on the
// answer.
int32_t Pad_AnyPadPressed(CPadInput* input) {
    if (!input) return -1;
    for (int32_t pad = 0; pad < kPadCount; ++pad)
        if (MaskOfFlag(input->pads[pad].buttons, kPadPressed)) return pad;
    return -1;
}

void PadState_Summary(uint8_t* newDir, uint32_t* pressedMask, uint32_t* heldMask) {
    PadState view;
    // Under a lock this leaves a cleared view, and the outputs are still written: both masks are 0
    // and the direction is the initial one.
    PadState_GetAnyPad(view);
    if (newDir) *newDir = view.dir.newDir;
    if (pressedMask) *pressedMask = MaskOfFlag(view.buttons, kPadPressed);
    if (heldMask) *heldMask = MaskOfFlag(view.buttons, kPadHeld);
}

int32_t Input_CheckEscape() {
    if (g_SceneState.scene == kSceneTitle) {
        // The lock guards just the pad loop; Escape and Backspace are read after it whether or not
        // a lock is held.
        if (PadInputLock_Current() <= 0) {
            for (int32_t pad = 0; pad < kPadCount; ++pad) {
                PadState view;
                // PadState_MergeOne returns 1 for an absent pad as well; the fresh view then has
                // no button flags, so the BACK test answers 0.
                if (PadState_MergeOne(view, g_MenuPadInput, pad, kPadDirRepeat) && PadState_CheckBack(view)) return 1;
            }
        }
        if (Key_IsPressed(kVkEscape) || Key_IsPressed(kVkBack)) return 1;
    }
    return Key_IsHeld(kVkAlt) && Key_IsPressed(kVkF4);
}

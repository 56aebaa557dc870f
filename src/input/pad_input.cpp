/*
 * Converts raw device entries and keyboard keys into one input per pad, then compares it with the
 * previous frame to get button flags, direction changes and key repeat. Update converts all four
 * pads and then steps them, so the raw entries must be polled before it. The menu and battle
 * objects share this path and differ in the keyboard rows they read. The repeat settings go to the
 * menu object alone, and those functions do nothing until PadInput_Init has set its pointer.
 */
#include "input/pad_input.h"

#include "input/input_devices.h"
#include "input/input_services.h"
#include "shell/hook_call.h"
#include "shell/play_modes.h"
#include "shell/scene_state.h"

CPadInput* g_MenuPadInput = nullptr;
CPadInput* g_BattlePadInput = nullptr;
int32_t g_PadKeyboardSlots[2] = {1, 0};

namespace {

// The argument picks the keyboard rows: 0 reads the menu keys, 1 the short battle rows.
CPadInput_Windows g_menuPadObject(0);
CPadInput_Windows g_battlePadObject(1);

constexpr PadDirWord kClearedDir{};

// Key assignment positions.
enum PadKeyPosition : int32_t {
    kKeyUp = 0,
    kKeyRight = 1,
    kKeyDown = 2,
    kKeyLeft = 3,
    kKeyFirstAttack = 4,  // positions 4-7: the attack buttons
    kKeyFirstOther = 8,   // positions 8-15: the other buttons
};
// The button each key position 4-15 sets.
constexpr int32_t kKeyButtons[kPadKeyCount] = {-1, -1, -1, -1, 2, 3, 0, 1, 4, 5, 8, 9, 6, 7, 10, 11};
// The raw button bit each pad button 0-11 is taken from; on an XInput-style
// pad: X, Y, B, A, right and left shoulder, right and left trigger, START,
// BACK, right and left thumb.
constexpr int32_t kButtonRawBits[kPadRawButtonCount] = {4, 5, 3, 2, 7, 6, 9, 8, 0, 1, 11, 10};

// The settings record's start rows, read until the settings register theirs.
constexpr uint8_t kDefaultMenuKeyRows[2 * kPadKeyCount] = {
    'W', 'D', 'S', 'A', 'K', 'J', 'U', 'I', 'L', 'O', 0x0D, 0x08, 0xBB, 'P', 0, 0,
    0x26, 0x27, 0x28, 0x25, 0x66, 0x61, 0x64, 0x65, 0x62, 0x63, 0x67, 0x69, 0x60, 0x6E, 0, 0,
};
// The battle object takes only START (Return, numpad 0) and BACK (Backspace,
// numpad minus) from the keyboard; the battle keys come from their own record.
constexpr uint8_t kBattleKeyRows[2][kPadKeyCount] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0D, 0x08, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x60, 0x6D, 0, 0, 0, 0},
};

constexpr int32_t kStickThreshold = 64;

bool IsPad(int32_t pad) { return pad >= 0 && pad < kPadCount; }

// Numpad direction of four held directions; the first of each pair named
// wins when both are held.
int32_t NumpadDir(bool vertical, bool verticalIsDown, bool horizontal, bool horizontalIsLeft) {
    // Callers settle opposing keys through the "is" flags: up and down together arrive with
    // verticalIsDown true and give 2, or 3 with right added.
    if (vertical && verticalIsDown) return horizontal ? (horizontalIsLeft ? 1 : 3) : 2;
    if (vertical) return horizontal ? (horizontalIsLeft ? 7 : 9) : 8;
    if (horizontal) return horizontalIsLeft ? 4 : 6;
    return 0;
}

// A change to neutral still counts as a change: going from 6 to 0 sets newDir 0 and oldDir 6, and
// 0 differs from the unchanged mark 255.
void MarkChange(PadDirWord& now, const PadDirWord& before) {
    if (now.dir != before.dir) {
        now.newDir = now.dir;
        now.oldDir = before.dir;
    } else {
        now.newDir = now.oldDir = kPadDirUnchanged;
    }
}

// Character select reads the attack and direction keys itself, except in
// the tutorial modes, under the room overlay and while it shows a dialog.
bool CharaSelectTakesKeyboard() {
    const int32_t playType = Hook_Ask(Input_Services().playType, 0);
    return g_SceneState.scene == kSceneCharaSelect && playType != kPlayKindTutorial && playType != kPlayKindSkillTraining &&
           !Hook_Ask(Input_Services().roomOverlayOpen, 0) && !Hook_Ask(Input_Services().charaSelectDialogOpen, 0);
}

// Keyboard buttons are added to those of the pad, while a held direction key replaces the pad's
// direction. dpadDir is left alone, so it still shows the pad's own inputs.
void ApplyKeyboard(int32_t pad, PadRawInput& out, int32_t useBattleKeys) {
    uint8_t keys[kPadKeyCount];
    PadKeys_Get(pad, useBattleKeys, keys);
    // These positions come before the character select test, so START, BACK and the other buttons
    // work there even when the attack and direction keys are withheld.
    for (int32_t position = kKeyFirstOther; position < kPadKeyCount; ++position)
        if (Key_IsHeld(keys[position])) out.buttons[kKeyButtons[position]] = 1;
    if (CharaSelectTakesKeyboard()) return;
    for (int32_t position = kKeyFirstAttack; position < kKeyFirstOther; ++position)
        if (Key_IsHeld(keys[position])) out.buttons[kKeyButtons[position]] = 1;
    const bool up = Key_IsHeld(keys[kKeyUp]), down = Key_IsHeld(keys[kKeyDown]);
    const bool left = Key_IsHeld(keys[kKeyLeft]), right = Key_IsHeld(keys[kKeyRight]);
    // Down wins over up and left over right.
    if (up || down || left || right) out.dir.dir = uint8_t(NumpadDir(up || down, down, left || right, left));
}

}  // namespace

CPadInput::CPadInput() {
    for (int32_t pad = 0; pad < kPadCount; ++pad) pads[pad].padNo = pad;
}

void CPadInput::Step() {
    for (int32_t pad = 0; pad < kPadCount; ++pad) StepPad(pad);
}

void CPadInput::StepPad(int32_t pad) {
    if (!IsPad(pad)) return;
    PadRecord& record = pads[pad];
    // A full copy is needed because the lines below overwrite the direction and button bytes that
    // the change tests compare against.
    const PadRecord before = record;
    const PadRawInput& raw = record.raw;

    record.dir = kClearedDir;
    record.dir.dir = raw.dir.dir;
    record.dpadDir = kClearedDir;
    record.dpadDir.dir = uint8_t(raw.dpadDir & 0xFF);
    record.leftX = raw.leftX;
    record.leftY = raw.leftY;
    record.rightX = raw.rightX;
    record.rightY = raw.rightY;

    for (int32_t button = 0; button < kPadButtonCount; ++button) {
        const bool held = raw.buttons[button] & kPadHeld;
        const bool was = before.buttons[button] & kPadHeld;
        // A new press gives 1 | 2 = 3, holding gives 1 and letting go gives 4. The next idle frame
        // gives 0, since only the held bit is carried into the comparison.
        record.buttons[button] =
            uint8_t((held ? kPadHeld : 0) | (held && !was ? kPadPressed : 0) | (!held && was ? kPadReleased : 0));
    }

    MarkChange(record.dir, before.dir);
    if (record.dir.Changed()) record.heldFrames = 0;

    // Key repeat: the stage of the previous frame decides, and sinceRepeat
    // keeps counting across direction changes, so the first repeat comes on
    // the frame after the first delay ran out.
    record.repeatDir = record.dir;
    // With delay 20 and interval 4, a direction first held on frame 1 reaches stage 1 at the end
    // of frame 21. The repeats then fall on frames 22, 26, 30 and so on.
    if (record.dir.dir != 0 && record.repeatStage > 0 &&
        record.sinceRepeat >= record.interval[record.repeatStage]) {
        record.sinceRepeat = 0;
        // Only newDir is set, so a pure repeat shows oldDir 255 while a real change carries the
        // previous direction. Readers of repeatDir see both as a change.
        record.repeatDir.newDir = record.dir.dir;
    }
    // Together with the increment below, this holds the count at 1 during neutral, so time spent
    // in neutral never counts towards a delay.
    if (record.dir.dir == 0) record.heldFrames = 0;
    ++record.heldFrames;
    ++record.sinceRepeat;

    int32_t stage = 0;
    int32_t remaining = record.heldFrames;
    // The delays are used up in turn: with 20 and 20, stage 1 starts at 21 held frames and stage 2
    // at 41. A delay of 0 or less stops the climb, so a first delay of 0 turns repeat off.
    while (stage < 2 && record.delay[stage] > 0) {
        remaining -= record.delay[stage];
        if (remaining <= 0) break;
        ++stage;
    }
    record.repeatStage = stage;

    MarkChange(record.dpadDir, before.dpadDir);
}

void CPadInput::ResetRepeat(int32_t pad) {
    if (!IsPad(pad)) return;
    PadRecord& record = pads[pad];
    // A direction still held has to run through the first delay again before it repeats. A change
    // marked this frame stays visible in repeatDir.
    record.repeatDir = record.dir;
    record.heldFrames = record.sinceRepeat = record.repeatStage = 0;
}

int32_t CPadInput_Windows::IsPadPresent(int32_t pad) const {
    if (pad < 0) return 0;
    // The negative check comes first because such a number would pass as below the device count.
    // PadInput_HasKeyboardSlot guards the index into the two-entry slot array.
    return pad < Input_GetManager().GetDeviceCount() || (PadInput_HasKeyboardSlot(pad) && g_PadKeyboardSlots[pad]);
}

bool PadInput_IsKeyboardOnly(int32_t pad) {
    return pad >= Input_GetManager().GetDeviceCount() && PadInput_HasKeyboardSlot(pad) && g_PadKeyboardSlots[pad];
}

void CPadInput_Windows::Update() {
    for (int32_t pad = 0; pad < kPadCount; ++pad) PadInput_ConvertPad(pad, &pads[pad].raw, useBattleKeys);
    Step();
}

// Update overwrites raw from the devices, so input supplied here takes effect only if Step or
// StepPad runs before the next Update.
void CPadInput_Windows::SetRawInput(int32_t pad, const PadRawInput& raw) {
    if (IsPad(pad)) pads[pad].raw = raw;
}

void PadInput_SetKeyboardPads(int32_t mode) {
    // The mode doubles as the flag for pad 1; pad 0 is switched on in both cases.
    if (mode == 0 || mode == 1) {
        g_PadKeyboardSlots[0] = 1;
        g_PadKeyboardSlots[1] = mode;
    }
}

int32_t PadInput_HasKeyboardSlot(int32_t pad) { return pad >= 0 && pad < 2; }

void PadKeys_Get(int32_t player, int32_t battle, uint8_t out[kPadKeyCount]) {
    const uint8_t* row = nullptr;
    if (player == 0 || player == 1) {
        // The battle rows are chosen before the player 2 setting is asked, so that setting limits
        // only the menu keys.
        if (battle) {
            row = kBattleKeyRows[player];
        } else if (player == 0 || Hook_Ask(Input_Services().keyboardPlayer2, 0)) {
            const uint8_t* rows = Hook_Ask(Input_Services().menuKeyRows, static_cast<const uint8_t*>(nullptr));
            // Both players' rows lie back to back, so player 1 starts at byte 16 of either source.
            row = (rows ? rows : kDefaultMenuKeyRows) + player * kPadKeyCount;
        }
    }
    for (int32_t i = 0; i < kPadKeyCount; ++i) out[i] = row ? row[i] : 0;
}

void PadInput_ConvertPad(int32_t pad, PadRawInput* out, int32_t useBattleKeys) {
    *out = PadRawInput{};
    // The output is already cleared here, so under the overlay the pads turn neutral and the next
    // step reports buttons that were down as released.
    if (Input_StoreOverlayActive() || !IsPad(pad)) return;
    const PadRawRecord& raw = g_PadRawRecords[pad];
    // The digital direction wins; the stick is consulted only when that is 0.
    out->dir.dir = uint8_t(raw.dir != 0 ? raw.dir : Pad_StickToDirection(raw.leftX, raw.leftY));
    out->dpadDir = raw.dir & 0xFF;
    out->leftX = raw.leftX;
    out->leftY = raw.leftY;
    out->rightX = raw.rightX;
    out->rightY = raw.rightY;
    // Raw bits are reordered into pad button numbers: raw bit 4 becomes button 0 and raw bit 0
    // becomes button 8.
    for (int32_t button = 0; button < kPadRawButtonCount; ++button)
        out->buttons[button] = (raw.buttons >> kButtonRawBits[button]) & 1;
    if (PadInput_HasKeyboardSlot(pad)) ApplyKeyboard(pad, *out, useBattleKeys);
}

int32_t PadInput_Init(PadBackend& backend) {
    const int32_t result = Input_Init(backend);
    if (result) PadRaw_Clear();
    // The pointers are set whatever the result, so the pad objects can be used even when the
    // devices did not start.
    g_MenuPadInput = &g_menuPadObject;
    g_BattlePadInput = &g_battlePadObject;
    return result;
}

void PadInput_Release() { Input_Release(); }

void PadRepeat_InitAll() {
    if (!g_MenuPadInput) return;
    for (PadRecord& record : g_MenuPadInput->pads) {
        for (int32_t stage = 0; stage < kRepeatStageCount; ++stage) {
            record.delay[stage] = kRepeatDefaultDelay;
            record.interval[stage] = kRepeatDefaultInterval;
        }
    }
    PadRepeat_Reset(-1);
}

void PadRepeat_Set(int32_t stage, int32_t delay, int32_t interval) {
    if (stage < 0 || stage >= kRepeatStageCount || !g_MenuPadInput) return;
    for (PadRecord& record : g_MenuPadInput->pads) {
        record.delay[stage] = delay;
        // An interval of 1 repeats on every frame once the first delay is over. The running
        // counters are not reset, so a held direction meets the new values on its next step.
        record.interval[stage] = interval < 1 ? 1 : interval;
    }
}

void PadRepeat_Reset(int32_t pad) {
    if (!g_MenuPadInput) return;
    if (pad >= 0) {
        g_MenuPadInput->ResetRepeat(pad);
        return;
    }
    for (int32_t each = 0; each < kPadCount; ++each) g_MenuPadInput->ResetRepeat(each);
}

int32_t Pad_StickToDirection(int32_t x, int32_t y) {
    // Y grows downwards and the threshold itself counts: (63, -64) gives 8 and (64, 64) gives 3.
    const bool up = y <= -kStickThreshold, down = y >= kStickThreshold;
    const bool left = x <= -kStickThreshold, right = x >= kStickThreshold;
    return NumpadDir(up || down, down, left || right, left);
}

int32_t PadInput_DeviceNumber(int32_t pad) { return Input_DeviceExists(pad) ? pad + 1 : 0; }

int32_t PadInput_PadMaskAll() { return 15; }

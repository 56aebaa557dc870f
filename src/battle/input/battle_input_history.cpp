/*
 * Feeds each side's input through a short queue whose front entry the fighters read.
 * BtlInput_SetDelay runs the step: it first moves the dummy's playback on, then BtlInput_Advance
 * shifts each side's queue and stores what BtlInput_ReadPad returns, a played dummy word or the
 * live pad. Inputs from a replay or an online match skip the queue and overwrite the front entry.
 * Reading goes through BtlInput_ReadTurned, which mirrors the direction and maps pad buttons to
 * game buttons. The queues, the delay and the shortcut hold are global state that is reset and
 * saved together.
 */
#include "battle/input/battle_input_history.h"

#include <algorithm>
#include <iterator>

#include "battle/input/dummy_recording.h"
#include "chara/input/fighter_input_services.h"
#include "chara/loop/loop_services.h"
#include "chara/objects/key_state.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/online_input_state.h"
#include "chara/state/replay_state.h"
#include "files/snapshot_archive.h"
#include "input/key_player.h"
#include "input/pad_config.h"
#include "input/pad_state.h"

BtlInputHistory g_BtlInputHistory;

namespace {

constexpr int32_t kButtonFlags = 4;
constexpr uint8_t kEntryUnused = 0xFF;

void ClearEntry(BtlInputEntry& entry) {
    std::fill(std::begin(entry.bytes), std::end(entry.bytes), uint8_t(0));
    entry.bytes[0] = kBtlInputNeutral;
    entry.bytes[1] = entry.bytes[2] = kEntryUnused;
}

// Spreads the button bits over one byte each: buttons 0x5 sets bytes 4 and 6. Bits from 12 up are
// dropped.
void FillEntry(BtlInputEntry& entry, uint8_t direction, uint32_t buttons) {
    ClearEntry(entry);
    entry.bytes[0] = direction;
    for (int32_t i = 0; i < kBtlInputButtons; ++i) entry.bytes[kButtonFlags + i] = (buttons >> i) & 1;
}

bool InputsFromOutside() { return g_BtlOnlineInputState.active || g_BtlReplayState.playback; }

// A side a person took over from a replay plays on its own pad.
bool PadPlaysSide(int32_t side) {
    return !g_BtlOnlineInputState.active && g_BtlReplayState.playback && (g_BtlReplayState.padSides >> side & 1);
}

bool ValidSide(int32_t side) { return side >= 0 && side < kBtlInputSides; }

uint32_t PadReadTurned(int32_t side, uint8_t facing) { return BtlInput_ReadTurned(side, facing); }

// A fighter's pad input goes into the dummy's recordings as it faces, so
// that a recording plays back the same way on the other side.
void PadRecordInput(int32_t side, uint8_t facing) { BtlInput_Record(side, facing == 1); }

// Game-button rows 4-8 press several buttons at once; one of them held
// holds the mapping of its configuration for 18 calls.
constexpr int32_t kShortcutRowFirst = 4;
constexpr int32_t kShortcutRowLast = 8;
constexpr int32_t kShortcutHoldFrames = 18;
constexpr int32_t kSystemConfig = -1;

struct ShortcutHold {
    int32_t frames = 0;
    int32_t config = kSystemConfig;
};
// One hold serves all configurations. While it runs for one, the others map normally, but a
// shortcut pressed on another replaces it and so ends the first one's suppression early.
ShortcutHold g_shortcutHold;

}  // namespace

uint32_t BtlInputEntry::Buttons() const {
    uint32_t buttons = 0;
    for (int32_t i = 0; i < kBtlInputButtons; ++i)
        if (bytes[kButtonFlags + i]) buttons |= 1u << i;
    return buttons;
}

void BtlInput_Reset() {
    for (auto& side : g_BtlInputHistory.entries)
        for (BtlInputEntry& entry : side) ClearEntry(entry);
    g_BtlInputHistory.delay = 0;
    g_shortcutHold = ShortcutHold{};
}

void BtlInput_SetDelay(int32_t delay) {
    BtlInputHistory& history = g_BtlInputHistory;
    history.delay = delay >= 0 && delay <= kBtlInputMaxDelay ? delay : 0;
    if (InputsFromOutside()) {
        const BtlOnlineInputState& outside = g_BtlOnlineInputState;
        for (int32_t side = 0; side < kBtlInputSides; ++side) {
            // A side played on its own pad still goes through the queue, so the delay applies to
            // it; the other side gets its input at once.
            if (PadPlaysSide(side)) BtlInput_Advance(side, history.delay);
            else FillEntry(history.entries[side][0], outside.dir[side], outside.buttons[side]);
        }
        return;
    }
    // The playback has to step before the sides advance, because BtlInput_ReadPad picks up the
    // word this step leaves in the track.
    if (g_BtlDummyRecording && g_BtlDummyRecording->playback.state != kDummyOff) BtlInput_PlaybackStep();
    for (int32_t side = 0; side < kBtlInputSides; ++side) BtlInput_Advance(side, history.delay);
}

void BtlInput_Advance(int32_t side, int32_t delay) {
    if (!ValidSide(side)) return;
    BtlInputEntry(&entries)[kBtlInputEntries] = g_BtlInputHistory.entries[side];
    // After the shift the last entry still holds its old value, and the new input then replaces
    // the entry at `delay`. With delay 3 it lands in entry 3 and is at the front three advances
    // later; with delay 0 it replaces the entry just shifted to the front.
    std::copy(std::begin(entries) + 1, std::end(entries), std::begin(entries));
    const BtlPadInput input = BtlInput_ReadPad(side);
    FillEntry(entries[std::clamp(delay, 0, kBtlInputMaxDelay)], input.direction, input.buttons);
}

BtlPadInput BtlInput_ReadPad(int32_t side) {
    uint16_t played = 0;
    if (!BtlInput_DummyWord(side, played)) return BtlInput_ReadSidePad(side);
    BtlPadInput input;
    const uint8_t direction = uint8_t(played >> 8);
    // A direction outside 1-9, such as the 0 a track gives past its recording's end, leaves the
    // neutral default.
    if (direction >= 1 && direction <= 9) input.direction = direction;
    input.buttons = played & 0xFFu;
    return input;
}

BtlPadInput BtlInput_ReadSidePad(int32_t side) {
    BtlPadInput input;
    // The battle's pad object: the pads, and of the keyboard only START and
    // BACK, so the menu keys move no fighter. The plain direction: a fighter
    // needs no menu key repeat.
    PadState pad;
    PadState_GetBattlePadBase(pad, side);
    if (pad.dir.dir >= 1 && pad.dir.dir <= 9) input.direction = pad.dir.dir;
    uint32_t buttons = 0;
    for (int32_t i = 0; i < kBtlInputButtons; ++i)
        if (pad.buttons[i] & kPadHeld) buttons |= 1u << i;
    // The side's keyboard player plays on its battle keys: a direction where
    // the pad gives none, and its game buttons on the pad buttons the side's
    // configuration gives them. A locked or absent pad reads no keys either.
    const PadButtonConfig* config = PadConfig_GetRecord(side);
    if (pad.source && config && PadInput_HasKeyboardSlot(side)) {
        if (input.direction == kBtlInputNeutral) {
            const int32_t keys = KeyInput_GetDirection(side);
            if (keys) input.direction = uint8_t(keys);
        }
        buttons |= PadConfig_ButtonsOfGameBits(*config, KeyInput_GetButtonBits(side));
    }
    // An entry has flags for 12 buttons only, so any higher bit the keyboard mapping may add is
    // cut here.
    input.buttons = buttons & ((1u << kBtlInputButtons) - 1);
    return input;
}

const BtlInputEntry& BtlInput_GetEntry(int32_t side) {
    // An invalid side gets side 0's entry, so the returned reference is always valid; callers that
    // must tell the difference check the side first, as BtlInput_ReadTurned does.
    return g_BtlInputHistory.entries[ValidSide(side) ? side : 0][0];
}

// More than a plain read: for a side on its own pad it calls BtlInput_MapButtons, which counts the
// shortcut hold down. An extra call in a frame therefore shortens the hold. A left-facing fighter
// with 4 stored and no buttons gets 0x06000000.
uint32_t BtlInput_ReadTurned(int32_t side, uint8_t facing) {
    if (!ValidSide(side)) return 0;
    const BtlInputEntry& entry = BtlInput_GetEntry(side);
    uint8_t direction = entry.Direction();
    if (direction < 1 || direction > 9 || direction == kBtlInputNeutral) direction = 0;
    if (direction && facing == 1) direction = Direction_Mirror(direction);
    const bool outside = InputsFromOutside() && !PadPlaysSide(side);
    const uint32_t buttons = outside ? entry.Buttons() : BtlInput_MapButtons(side, entry);
    return uint32_t(direction) << 24 | (buttons & kKeyButtonMask);
}

uint32_t BtlInput_MapButtons(int32_t config, const BtlInputEntry& data) {
    const PadButtonConfig* record = config == kSystemConfig ? &PadConfigSys_Get().defaults : PadConfig_GetRecord(config);
    if (!record) return 0;
    ShortcutHold& hold = g_shortcutHold;
    // During the hold the ordinary buttons of this configuration give nothing either. A missing
    // configuration has already returned above and uses up none of the hold.
    if (hold.frames > 0 && hold.config == config) {
        --hold.frames;
        return 0;
    }
    uint8_t buttons[kPadButtonCount] = {};
    for (int32_t i = 0; i < kBtlInputButtons; ++i) buttons[i] = data.bytes[kButtonFlags + i] ? kPadHeld : 0;
    uint32_t shortcut = 0;
    for (int32_t row = kShortcutRowFirst; row <= kShortcutRowLast; ++row) {
        const int32_t button = PadConfig_GetAssignment(*record, row);
        // The range check keeps a row without a usable button from indexing outside the array.
        // Several held rows combine their bits.
        if (button >= 0 && button < kPadButtonCount && buttons[button]) shortcut |= uint32_t(g_GameButtonTable[row].gameBits);
    }
    if (shortcut) {
        // The call that starts the hold returns the shortcut's bits alone, without the normal
        // mapping of the other held buttons.
        hold = ShortcutHold{kShortcutHoldFrames, config};
        return shortcut;
    }
    return uint32_t(CPadConfigSys::MapKeysToButtons(*record, buttons));
}

void BtlInput_InstallServices() {
    // Starts from the services already installed, so the entries not set here keep their values.
    FighterInputServices services = FighterInput_Services();
    services.padReadTurned = PadReadTurned;
    services.padRecordInput = PadRecordInput;
    FighterInput_SetServices(services);
}

namespace {

// Saving and loading share this one list, which keeps their field order the same. Adding or moving
// a field changes the layout of the snapshot block.
constexpr auto kVisitInput = [](auto& ar, auto& history, auto& hold) {
    for (auto& side : history.entries)
        for (auto& entry : side) ar.Ints(entry.bytes);
    ar.Int(history.delay);
    ar.Int(hold.frames);
    ar.Int(hold.config);
};

}  // namespace

size_t BtlInputHistory_Save(uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitInput, g_BtlInputHistory, g_shortcutHold);
}
size_t BtlInputHistory_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitInput, g_BtlInputHistory, g_shortcutHold);
}

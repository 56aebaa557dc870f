// The pad-input objects: four pad records each, converted from the input
// devices once a frame and stepped into held, pressed and released flags with
// key repeat for menu cursors. The keyboard stands in for pads 0 and 1
// through 16-key assignments. The menus read MenuPadInput, the battle and the
// player-level queries BattlePadInput.
#pragma once
#include <cstdint>

#include "input/pad_dir.h"
#include "input/pad_raw.h"

constexpr int32_t kPadButtonCount = 32;
constexpr int32_t kRepeatStageCount = 3;
constexpr int32_t kRepeatDefaultDelay = 20;
constexpr int32_t kRepeatDefaultInterval = 4;

// Flags of a button byte.
enum PadButtonFlag : uint8_t {
    kPadHeld = 1,
    kPadPressed = 2,   // up last frame, down now
    kPadReleased = 4,  // down last frame, up now
};

// One pad's converted input of a frame: what Step turns into flags.
struct PadRawInput {
    PadDirWord dir;
    uint8_t buttons[kPadButtonCount] = {};  // 0 or 1
    int32_t leftX = 0;
    int32_t leftY = 0;
    int32_t rightX = 0;
    int32_t rightY = 0;
    int32_t dpadDir = 0;  // low byte: the direction from the pad's own inputs
};

struct PadRecord {
    int32_t padNo = 0;
    PadDirWord dir;
    uint8_t buttons[kPadButtonCount] = {};
    PadDirWord repeatDir;  // dir, with the change marker set again by key repeat
    int32_t heldFrames = 0;   // frames since the direction last changed or went neutral
    int32_t sinceRepeat = 0;  // frames since the last repeat
    int32_t repeatStage = 0;  // 0, 1 or 2
    int32_t delay[kRepeatStageCount] = {kRepeatDefaultDelay, kRepeatDefaultDelay, kRepeatDefaultDelay};
    int32_t interval[kRepeatStageCount] = {kRepeatDefaultInterval, kRepeatDefaultInterval, kRepeatDefaultInterval};
    int32_t leftX = 0;
    int32_t leftY = 0;
    int32_t rightX = 0;
    int32_t rightY = 0;
    PadDirWord dpadDir;  // from the pad's own direction inputs only
    PadRawInput raw;
};

class CPadInput {
public:
    CPadInput();
    CPadInput(const CPadInput&) = delete;
    CPadInput& operator=(const CPadInput&) = delete;
    virtual ~CPadInput() = default;

    virtual int32_t IsPadPresent(int32_t) const { return 1; }
    virtual void Update() {}
    // Button sets as masks, bit n for button n. Decide and cancel are the
    // names of the base convention; the swap flag of the pad views exchanges
    // them.
    virtual uint32_t GetCancelMask() const { return 0x8; }
    virtual uint32_t GetDecideMask() const { return 0x4; }
    virtual uint32_t GetSubMask() const { return 0x100; }
    virtual uint32_t GetBackMask() const { return 0x200; }
    virtual uint32_t GetFaceMask() const { return 0x8; }
    virtual void SetRawInput(int32_t, const PadRawInput&) {}

    // Turns each pad's raw input into the frame's flags, change markers and
    // key repeat.
    void Step();
    void StepPad(int32_t pad);
    // repeatDir = dir and the repeat counters 0; pads outside 0-3 are ignored.
    void ResetRepeat(int32_t pad);

    PadRecord pads[kPadCount];
};

class CPadInput_Windows : public CPadInput {
public:
    explicit CPadInput_Windows(uint8_t useBattleKeys) : useBattleKeys(useBattleKeys) {}

    // A pad is present when a device has its number, or for pads 0 and 1
    // when the keyboard counts as that pad.
    int32_t IsPadPresent(int32_t pad) const override;
    // Converts pads 0-3 from the devices and the keyboard, then steps.
    void Update() override;
    uint32_t GetFaceMask() const override { return 0xFF; }
    void SetRawInput(int32_t pad, const PadRawInput& raw) override;

    uint8_t useBattleKeys;  // which keyboard assignment the conversion reads
};

// The two global pad-input objects; none until the input devices start, and
// the views read nothing from a missing object.
extern CPadInput* g_MenuPadInput;
extern CPadInput* g_BattlePadInput;

// Whether the keyboard counts as pad 0 and as pad 1 (start: on, off).
extern int32_t g_PadKeyboardSlots[2];
// 0 sets (on, off), 1 sets (on, on); other values change nothing.
void PadInput_SetKeyboardPads(int32_t mode);
int32_t PadInput_HasKeyboardSlot(int32_t pad);
// The pad is the keyboard alone: no device has its number, and the keyboard
// counts as it.
bool PadInput_IsKeyboardOnly(int32_t pad);

// The 16 key codes of a player (0 or 1) in assignment order: up, right, down,
// left, then the keys of buttons 2, 3, 0, 1, 4, 5, 8, 9, 6, 7, 10, 11. The
// battle table gives the keyboard only START and BACK; the menu keys come
// from the settings record, player 2's only with the keyboard-for-player-2
// setting on. A player other than 0 and 1 gets all 0.
void PadKeys_Get(int32_t player, int32_t battle, uint8_t out[16]);

// One pad's raw entry, plus the keyboard for pads 0 and 1, as a converted
// input. Empty while the store overlay is shown.
void PadInput_ConvertPad(int32_t pad, PadRawInput* out, int32_t useBattleKeys);

// Creates the global objects and starts the devices; returns the manager's
// result.
int32_t PadInput_Init(PadBackend& backend);
void PadInput_Release();

// Repeat settings of MenuPadInput's pads, set as menus and scenes start.
void PadRepeat_InitAll();
// Stage 0-2 (others ignored): delay and interval (at least 1).
void PadRepeat_Set(int32_t stage, int32_t delay, int32_t interval);
// Resets one pad's repeat, or all four for a pad below 0.
void PadRepeat_Reset(int32_t pad);

// The direction of a stick: 64 or more right or down, -64 or less left or up.
int32_t Pad_StickToDirection(int32_t x, int32_t y);
// pad + 1 while a device has the pad's number, else 0.
int32_t PadInput_DeviceNumber(int32_t pad);
int32_t PadInput_PadMaskAll();

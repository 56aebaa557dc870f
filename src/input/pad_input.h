// The pad-input objects: four pad records each, converted from the input
// devices once a frame. The menus read MenuPadInput, the battle and the
// player-level queries BattlePadInput. This header gives what the pad views
// read of them; the conversion from the devices fills the records.
#pragma once
#include <cstdint>

#include "input/pad_dir.h"

constexpr int32_t kPadCount = 4;
constexpr int32_t kPadButtonCount = 32;

// Flags of a button byte.
enum PadButtonFlag : uint8_t {
    kPadHeld = 1,
    kPadPressed = 2,   // up last frame, down now
    kPadReleased = 4,  // down last frame, up now
};

struct PadRecord {
    int32_t padNo = 0;
    PadDirWord dir;
    uint8_t buttons[kPadButtonCount] = {};
    PadDirWord repeatDir;  // dir, with the change marker set again by key repeat
    int32_t leftX = 0;
    int32_t leftY = 0;
    int32_t rightX = 0;
    int32_t rightY = 0;
    PadDirWord dpadDir;  // from the pad's own direction inputs only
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

    PadRecord pads[kPadCount];
};

// The two global pad-input objects; none until the input devices start, and
// the views read nothing from a missing object.
extern CPadInput* g_MenuPadInput;
extern CPadInput* g_BattlePadInput;

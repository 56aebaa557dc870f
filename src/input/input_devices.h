// The input devices: XInput-style pads, DirectInput-style controllers (those
// that are not XInput-style pads), the keyboard and the mouse behind one
// device interface, owned by one manager. The manager's ordered pad list
// (XInput-style pads first, then the other controllers) gives the pad
// numbers the pad conversion polls. Every device turns its API state into
// per-input flags: pressed this frame, released this frame and held.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/input/keyboard_state.h"
#include "platform/input/pad_backend.h"

namespace qox {

// Flags of one input.
enum InputFlag : uint8_t {
    kInputPressed = 1,
    kInputReleased = 2,
    kInputHeld = 4,
};
// The flags of an input that is down now (or not) after the given flags.
uint8_t InputFlag_Next(uint8_t flags, bool down);

enum InputDeviceKind : int32_t {
    kDeviceKeyboard = 0,
    kDeviceDirectInput = 1,
    kDeviceXInput = 2,
    kDeviceMouse = 3,
};

class InputDevice {
public:
    virtual ~InputDevice() = default;
    virtual void Release() = 0;
    virtual int32_t GetKind() const = 0;
    virtual const char* GetName() const = 0;
    virtual void Update() = 0;
    virtual int32_t IsPressed(int32_t code) const = 0;
    virtual int32_t IsReleased(int32_t code) const = 0;
    virtual int32_t IsHeld(int32_t code) const = 0;
    virtual int32_t IsConnected() const = 0;

    // The controller's USB vendor and product ids (0 when unknown).
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

// XInput-style state bits beyond the buttons word.
enum XInputStateBit : int32_t {
    kXInputBitLeftTrigger = 10,
    kXInputBitRightTrigger = 11,
    kXInputBitLeftUp = 16,
    kXInputBitLeftDown = 17,
    kXInputBitLeftLeft = 18,
    kXInputBitLeftRight = 19,
    kXInputBitRightUp = 20,
    kXInputBitRightDown = 21,
    kXInputBitRightLeft = 22,
    kXInputBitRightRight = 23,
};
// The 32-bit state of a pad: the buttons word, the triggers above 30 and the
// sticks past their thresholds (left 16383, right 20000).
uint32_t XInput_StateMask(const XInputPadState& state);

class XInputDevice final : public InputDevice {
public:
    XInputDevice(PadBackend& backend, int32_t user);
    void Release() override {}
    int32_t GetKind() const override { return kDeviceXInput; }
    const char* GetName() const override { return "xinput"; }
    // A pad that cannot be read reads as released, so a pad pulled out with
    // a button down does not leave it held.
    void Update() override;
    int32_t IsPressed(int32_t code) const override { return Bit(pressed, code); }
    int32_t IsReleased(int32_t code) const override { return Bit(released, code); }
    int32_t IsHeld(int32_t code) const override { return Bit(current, code); }
    int32_t IsConnected() const override { return connected; }
    int32_t User() const { return user; }

private:
    static int32_t Bit(uint32_t mask, int32_t code) { return code >= 0 && code < 32 ? (mask >> code) & 1 : 0; }

    PadBackend& backend;
    int32_t user;
    uint32_t pressed = 0;
    uint32_t released = 0;
    uint32_t current = 0;
    uint8_t connected = 0;
};

// DirectInput-style input codes beyond the 128 buttons.
enum DInputCode : int32_t {
    kDInputHatUp = 128,
    kDInputHatDown = 129,
    kDInputHatLeft = 130,
    kDInputHatRight = 131,
    kDInputYLow = 132,
    kDInputYHigh = 133,
    kDInputXLow = 134,
    kDInputXHigh = 135,
    kDInputRzLow = 136,
    kDInputRzHigh = 137,
    kDInputZLow = 138,
    kDInputZHigh = 139,
};
constexpr int32_t kInputCodeCount = 256;
// The down values of all 256 codes: buttons, the hat (diagonals hold two
// directions) and the axes past 100.
void DInput_DownValues(const JoystickPadState& state, bool down[kInputCodeCount]);

// Per-input flags of 256 codes, the common part of the keyboard and the
// DirectInput-style controllers.
class FlagTable {
public:
    void Apply(const bool down[kInputCodeCount]);
    void Clear();
    int32_t Has(int32_t code, uint8_t flag) const {
        return code >= 0 && code < kInputCodeCount && (flags[code] & flag) ? 1 : 0;
    }

private:
    uint8_t flags[kInputCodeCount] = {};
};

class DInputDevice final : public InputDevice {
public:
    DInputDevice(PadBackend& backend, const PadDeviceInfo& info);
    void Release() override {}
    int32_t GetKind() const override { return kDeviceDirectInput; }
    const char* GetName() const override { return name.c_str(); }
    // A controller that is gone reads as released.
    void Update() override;
    int32_t IsPressed(int32_t code) const override { return flags.Has(code, kInputPressed); }
    int32_t IsReleased(int32_t code) const override { return flags.Has(code, kInputReleased); }
    int32_t IsHeld(int32_t code) const override { return flags.Has(code, kInputHeld); }
    int32_t IsConnected() const override { return 1; }
    int32_t Id() const { return id; }

private:
    PadBackend& backend;
    int32_t id;
    std::string name;
    FlagTable flags;
};

class KeyboardDevice final : public InputDevice {
public:
    void Release() override {}
    int32_t GetKind() const override { return kDeviceKeyboard; }
    const char* GetName() const override { return "keyboard"; }
    // The keyboard is set from the main thread's poll, not updated here.
    void Update() override {}
    // While the store overlay is shown every key answers 0.
    int32_t IsPressed(int32_t code) const override;
    int32_t IsReleased(int32_t code) const override;
    int32_t IsHeld(int32_t code) const override;
    int32_t IsConnected() const override { return valid; }
    // Takes a keyboard poll: 256 bytes by virtual-key code, high bit down. A
    // failed poll keeps the last flags.
    void SetState(int32_t ok, const uint8_t state[kVirtualKeyCount]);

private:
    FlagTable flags;
    uint8_t valid = 0;
};

class MouseDevice final : public InputDevice {
public:
    void Release() override { hasRecords = false; }
    int32_t GetKind() const override { return kDeviceMouse; }
    const char* GetName() const override { return "mouse"; }
    // Steps the button words the window events wrote.
    void Update() override;
    // Code 1 left, 2 right: the button's record exists.
    int32_t IsPressed(int32_t code) const override { return HasButton(code); }
    int32_t IsReleased(int32_t code) const override { return !HasButton(code); }
    int32_t IsHeld(int32_t code) const override { return HasButton(code); }
    int32_t IsConnected() const override { return 0; }

private:
    int32_t HasButton(int32_t code) const { return hasRecords && (code == 1 || code == 2); }
    bool hasRecords = true;
};

class InputDeviceManager {
public:
    virtual ~InputDeviceManager() = default;
    // Creates the keyboard, lists the pads and creates the mouse. Returns 1.
    virtual int32_t Init(PadBackend& backend);
    virtual void ReleaseAll();
    // Every listed pad reads its state, then the mouse steps.
    virtual void Update();
    virtual int32_t GetDeviceCount() const { return int32_t(devices.size()); }
    // Device i of the list; null when i is out of range.
    virtual InputDevice* GetDevice(int32_t i) const;
    virtual int32_t IsInitialised() const { return initialised; }
    virtual KeyboardDevice* GetKeyboard() const { return keyboard.get(); }
    virtual MouseDevice* GetMouse() const { return mouse.get(); }
    // Follows pads that came and went: more XInput-style pads readable than
    // listed rebuilds the list (both kinds); fewer drops the disconnected
    // pads at the end of the XInput-style run; a change in the other
    // controllers relists them. Returns 1 when the list changed.
    virtual int32_t Refresh();

private:
    void EnumerateXInput();
    void EnumerateDirectInput();
    void DropDisconnectedXInput();
    int32_t ListedXInputCount() const;
    int32_t ReadableXInputCount() const;
    std::vector<int32_t> AttachedDirectInputIds() const;
    std::vector<int32_t> ListedDirectInputIds() const;

    uint8_t initialised = 0;
    PadBackend* backend = nullptr;
    std::unique_ptr<KeyboardDevice> keyboard;
    std::unique_ptr<MouseDevice> mouse;
    std::vector<std::unique_ptr<InputDevice>> devices;
};

}  // namespace qox

// The record of a listed device that the key configuration page reads.
struct InputDeviceRecord {
    int32_t axes[7] = {};  // X, Y, Z, Rx, Ry, Rz, slider
    uint32_t hat = 0;
    uint32_t buttons = 0;
};
constexpr int32_t kInputDeviceRecordCount = 4;
extern InputDeviceRecord g_InputDeviceRecords[kInputDeviceRecordCount];

qox::InputDeviceManager& Input_GetManager();
int32_t Input_Init(PadBackend& backend);
void Input_Release();
// Updates the devices and clears the record of every listed device.
void Input_RefreshDeviceTable();
int32_t Input_DeviceExists(int32_t i);
// The record of listed device i; null when there is none.
InputDeviceRecord* Input_GetDeviceRecord(int32_t i);
// The keyboard's pressed and held flags; 0 for code 0, codes outside 0-255
// and before the devices start.
int32_t Key_IsPressed(int32_t code);
int32_t Key_IsHeld(int32_t code);

// The game pads as the input devices read them, in the shapes the game's
// device layer was written for: an XInput-style state for pads SDL knows as
// game controllers, and a DirectInput-style joystick state for every other
// controller. The SDL backend fills them on the main thread; the device layer
// reads them on the game thread, so nothing here holds an SDL object.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kXInputUserCount = 4;
constexpr int32_t kJoystickButtonCount = 128;
// The hat is centred: no direction.
constexpr uint32_t kPovCentred = 0xFFFFFFFFu;

// XInput's buttons word.
enum XInputButton : uint16_t {
    kXInputDpadUp = 0x0001,
    kXInputDpadDown = 0x0002,
    kXInputDpadLeft = 0x0004,
    kXInputDpadRight = 0x0008,
    kXInputStart = 0x0010,
    kXInputBack = 0x0020,
    kXInputLeftThumb = 0x0040,
    kXInputRightThumb = 0x0080,
    kXInputLeftShoulder = 0x0100,
    kXInputRightShoulder = 0x0200,
    kXInputA = 0x1000,
    kXInputB = 0x2000,
    kXInputX = 0x4000,
    kXInputY = 0x8000,
};

// A pad as XInput reports it: triggers 0-255, sticks -32768..32767 with Y
// positive upwards.
struct XInputPadState {
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0;
    int16_t thumbLY = 0;
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};

// A controller as DirectInput reports it after the game set each axis to
// -1000..1000 with a 15 % dead zone: the axes the game reads, the hat in
// hundredths of a degree clockwise from up, buttons with the high bit down.
struct JoystickPadState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t rz = 0;
    uint32_t pov = kPovCentred;
    uint8_t buttons[kJoystickButtonCount] = {};
};

// One attached controller.
struct PadDeviceInfo {
    int32_t id = -1;          // stable while the controller stays attached
    int32_t xinputUser = -1;  // 0-3 for an XInput-style pad, else -1
    std::string name;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

class PadBackend {
public:
    virtual ~PadBackend() = default;
    // XInputGetState: false while no pad has this user index.
    virtual bool ReadXInput(int32_t user, XInputPadState& state) = 0;
    // Every attached controller, the XInput-style ones included.
    virtual std::vector<PadDeviceInfo> Devices() = 0;
    // The joystick state of a controller; false once it is gone.
    virtual bool ReadJoystick(int32_t id, JoystickPadState& state) = 0;
};

// The DirectInput range of an SDL axis value (-32768..32767): -1000..1000
// with the 15 % around the centre reading 0.
int32_t PadAxis_ToDirectInput(int32_t sdlValue);
// The XInput trigger (0-255) of an SDL trigger value (0..32767).
uint8_t PadTrigger_ToXInput(int32_t sdlValue);
// XInput's Y axis grows upwards, SDL's downwards.
int16_t PadStickY_ToXInput(int32_t sdlValue);
// The POV of an SDL hat bit set (SDL_HAT_*), or kPovCentred.
uint32_t PadHat_ToPov(uint8_t hat);

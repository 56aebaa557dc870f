/*
 * Turns raw pad and keyboard state into pressed, released and held answers, and keeps the list of
 * devices. The manager owns the devices and must be initialised first, since updates and refreshes
 * do nothing before that. An update polls the backend for each listed pad and derives the edges by
 * comparing with the state kept from the previous update; keyboard state is handed in separately
 * through SetState. A refresh can destroy and recreate pad objects, so device pointers must not be
 * kept across it. The free functions work on one shared manager.
 */
#include "input/input_devices.h"

#include "input/input_services.h"
#include "platform/input/mouse_state.h"

#include <algorithm>

InputDeviceRecord g_InputDeviceRecords[kInputDeviceRecordCount];

namespace qox {

namespace {
constexpr uint8_t kTriggerThreshold = 30;
constexpr int32_t kLeftStickThreshold = 16383;
constexpr int32_t kRightStickThreshold = 20000;
constexpr int32_t kAxisThreshold = 100;
// Hat angles run clockwise from up in hundredths of a degree, so 4500 is 45 degrees.
constexpr uint32_t kPovUpRight = 4500, kPovDownRight = 13500, kPovDownLeft = 22500, kPovUpLeft = 31500;

// Sets bits in the order up, down, left, right from upBit. With threshold 16383 and upBit 16, x =
// -20000 and y = 17000 give bits 16 and 18, a diagonal.
uint32_t StickBits(int32_t x, int32_t y, int32_t threshold, int32_t upBit) {
    uint32_t bits = 0;
    if (y >= threshold) bits |= 1u << upBit;
    if (y <= -threshold) bits |= 1u << (upBit + 1);
    if (x <= -threshold) bits |= 1u << (upBit + 2);
    if (x >= threshold) bits |= 1u << (upBit + 3);
    return bits;
}

void AxisPair(bool down[kInputCodeCount], int32_t value, int32_t lowCode) {
    down[lowCode] = value < -kAxisThreshold;
    down[lowCode + 1] = value > kAxisThreshold;
}
}  // namespace

// Only the held bit of the old flags matters. An input down for two updates and then let go runs
// through 5 (pressed and held), 4, 2 and 0.
uint8_t InputFlag_Next(uint8_t flags, bool down) {
    const bool was = flags & kInputHeld;
    return uint8_t((down ? kInputHeld : 0) | (down && !was ? kInputPressed : 0) | (was && !down ? kInputReleased : 0));
}

uint32_t XInput_StateMask(const XInputPadState& state) {
    uint32_t mask = state.buttons;
    // The triggers take bits 10 and 11, which XInput's documented button masks leave free.
    if (state.leftTrigger > kTriggerThreshold) mask |= 1u << kXInputBitLeftTrigger;
    if (state.rightTrigger > kTriggerThreshold) mask |= 1u << kXInputBitRightTrigger;
    mask |= StickBits(state.thumbLX, state.thumbLY, kLeftStickThreshold, kXInputBitLeftUp);
    mask |= StickBits(state.thumbRX, state.thumbRY, kRightStickThreshold, kXInputBitRightUp);
    return mask;
}

void DInput_DownValues(const JoystickPadState& state, bool down[kInputCodeCount]) {
    std::fill(down, down + kInputCodeCount, false);
    for (int32_t button = 0; button < kJoystickButtonCount; ++button) down[button] = state.buttons[button] & 0x80;
    if (state.pov != kPovCentred) {
        const uint32_t pov = state.pov;
        // Up spans the wrap at 0, hence the "or". The ends are inclusive so that a diagonal sets
        // both neighbours: 4500 gives up and right.
        down[kDInputHatUp] = pov <= kPovUpRight || pov >= kPovUpLeft;
        down[kDInputHatRight] = pov >= kPovUpRight && pov <= kPovDownRight;
        down[kDInputHatDown] = pov >= kPovDownRight && pov <= kPovDownLeft;
        down[kDInputHatLeft] = pov >= kPovDownLeft && pov <= kPovUpLeft;
    }
    AxisPair(down, state.y, kDInputYLow);
    AxisPair(down, state.x, kDInputXLow);
    AxisPair(down, state.rz, kDInputRzLow);
    AxisPair(down, state.z, kDInputZLow);
}

// One call counts as one frame: a second call with the same values would turn a pressed input into
// a merely held one.
void FlagTable::Apply(const bool down[kInputCodeCount]) {
    for (int32_t code = 0; code < kInputCodeCount; ++code) flags[code] = InputFlag_Next(flags[code], down[code]);
}

void FlagTable::Clear() { std::fill(std::begin(flags), std::end(flags), 0); }

XInputDevice::XInputDevice(PadBackend& backend, int32_t user) : backend(backend), user(user) {}

void XInputDevice::Update() {
    XInputPadState state;
    connected = backend.ReadXInput(user, state) ? 1 : 0;
    const uint32_t now = connected ? XInput_StateMask(state) : 0;
    // Both edges need the old state, so current is replaced last. With current 0110 and now 0011
    // the changed bits are 0101: 0001 is pressed and 0100 released.
    pressed = (current ^ now) & now;
    released = (current ^ now) & current;
    current = now;
}

DInputDevice::DInputDevice(PadBackend& backend, const PadDeviceInfo& info)
    : backend(backend), id(info.id), name(info.name) {
    vendorId = info.vendorId;
    productId = info.productId;
}

void DInputDevice::Update() {
    JoystickPadState state;
    bool down[kInputCodeCount] = {};
    // A failed read leaves all values false, so held inputs get a released flag instead of staying
    // down.
    if (backend.ReadJoystick(id, state)) DInput_DownValues(state, down);
    flags.Apply(down);
}

// The overlay only hides the answers; SetState goes on updating the flags, so a key still down
// when it closes answers as held without a new press.
int32_t KeyboardDevice::IsPressed(int32_t code) const {
    return Input_StoreOverlayActive() ? 0 : flags.Has(code, kInputPressed);
}

int32_t KeyboardDevice::IsReleased(int32_t code) const {
    return Input_StoreOverlayActive() ? 0 : flags.Has(code, kInputReleased);
}

int32_t KeyboardDevice::IsHeld(int32_t code) const {
    return Input_StoreOverlayActive() ? 0 : flags.Has(code, kInputHeld);
}

void KeyboardDevice::SetState(int32_t ok, const uint8_t state[kVirtualKeyCount]) {
    valid = ok ? 1 : 0;
    if (!ok) return;
    bool down[kInputCodeCount];
    for (int32_t code = 0; code < kInputCodeCount; ++code) down[code] = state[code] & 0x80;
    flags.Apply(down);
}

void MouseDevice::Update() { MouseState_Step(); }

int32_t InputDeviceManager::Init(PadBackend& padBackend) {
    // Both enumerations read this pointer, so it is set first. The pads keep references to the
    // backend, which must outlive them.
    backend = &padBackend;
    keyboard = std::make_unique<KeyboardDevice>();
    EnumerateXInput();
    EnumerateDirectInput();
    mouse = std::make_unique<MouseDevice>();
    initialised = 1;
    return 1;
}

void InputDeviceManager::ReleaseAll() {
    for (auto& device : devices) device->Release();
    devices.clear();
    if (keyboard) keyboard->Release();
    if (mouse) mouse->Release();
    keyboard.reset();
    mouse.reset();
    initialised = 0;
}

void InputDeviceManager::Update() {
    // This check also guards the mouse pointer, which is null before Init and after ReleaseAll.
    if (!initialised) return;
    for (auto& device : devices) device->Update();
    mouse->Update();
}

InputDevice* InputDeviceManager::GetDevice(int32_t i) const {
    return i >= 0 && i < GetDeviceCount() ? devices[size_t(i)].get() : nullptr;
}

// Empties the whole list, other controllers included, so EnumerateDirectInput has to follow. New
// pad objects start with nothing held, so a button kept down through a rebuild reads as pressed
// again at the next update.
void InputDeviceManager::EnumerateXInput() {
    devices.clear();
    XInputPadState state;
    for (int32_t user = 0; user < kXInputUserCount; ++user) {
        // Users that do not answer are skipped, so users 0 and 2 alone take list places 0 and 1.
        if (!backend->ReadXInput(user, state)) continue;
        auto pad = std::make_unique<XInputDevice>(*backend, user);
        for (const PadDeviceInfo& info : backend->Devices())
            if (info.xinputUser == user) {
                pad->vendorId = info.vendorId;
                pad->productId = info.productId;
            }
        devices.push_back(std::move(pad));
    }
}

// The XInput-style pads are skipped: they are listed once, as XInput devices.
void InputDeviceManager::EnumerateDirectInput() {
    for (const PadDeviceInfo& info : backend->Devices())
        if (info.xinputUser < 0) devices.push_back(std::make_unique<DInputDevice>(*backend, info));
}

int32_t InputDeviceManager::ListedXInputCount() const {
    return int32_t(std::count_if(devices.begin(), devices.end(),
                                 [](const auto& device) { return device->GetKind() == kDeviceXInput; }));
}

int32_t InputDeviceManager::ReadableXInputCount() const {
    XInputPadState state;
    int32_t count = 0;
    for (int32_t user = 0; user < kXInputUserCount; ++user) count += backend->ReadXInput(user, state);
    return count;
}

// A pad pulled out keeps its place while pads after it stay, so the players'
// pad numbers do not move; only a run of missing pads at the end goes.
void InputDeviceManager::DropDisconnectedXInput() {
    XInputPadState state;
    for (int32_t user = 0; user < kXInputUserCount; ++user) {
        const int32_t listed = ListedXInputCount();
        // XInput pads lead the list, so the last of them sits at listed - 1.
        if (!backend->ReadXInput(user, state) && listed == user + 1) devices.erase(devices.begin() + (listed - 1));
    }
}

std::vector<int32_t> InputDeviceManager::AttachedDirectInputIds() const {
    std::vector<int32_t> ids;
    for (const PadDeviceInfo& info : backend->Devices())
        if (info.xinputUser < 0) ids.push_back(info.id);
    return ids;
}

std::vector<int32_t> InputDeviceManager::ListedDirectInputIds() const {
    std::vector<int32_t> ids;
    for (const auto& device : devices)
        if (device->GetKind() == kDeviceDirectInput) ids.push_back(static_cast<const DInputDevice&>(*device).Id());
    return ids;
}

int32_t InputDeviceManager::Refresh() {
    if (!initialised) return 0;
    const int32_t readable = ReadableXInputCount();
    const int32_t listed = ListedXInputCount();
    if (readable > listed) {
        EnumerateXInput();
        EnumerateDirectInput();
        return 1;
    }
    int32_t changed = 0;
    if (readable < listed) {
        DropDisconnectedXInput();
        changed = 1;
    }
    // The ids are compared in order, so the same controllers reported in another order are
    // relisted too.
    if (AttachedDirectInputIds() != ListedDirectInputIds()) {
        // Removal keeps the XInput pads in order at the front, and the new entries are appended
        // behind them.
        devices.erase(std::remove_if(devices.begin(), devices.end(),
                                     [](const auto& device) { return device->GetKind() == kDeviceDirectInput; }),
                      devices.end());
        EnumerateDirectInput();
        changed = 1;
    }
    return changed;
}

}  // namespace qox

qox::InputDeviceManager& Input_GetManager() {
    static qox::InputDeviceManager manager;
    return manager;
}

int32_t Input_Init(PadBackend& backend) { return Input_GetManager().Init(backend); }

void Input_Release() { Input_GetManager().ReleaseAll(); }

void Input_RefreshDeviceTable() {
    qox::InputDeviceManager& manager = Input_GetManager();
    manager.Update();
    // The list can be longer than the record array, so the smaller count bounds the loop.
    for (int32_t i = 0; i < std::min(manager.GetDeviceCount(), kInputDeviceRecordCount); ++i) {
        g_InputDeviceRecords[i] = InputDeviceRecord{};
        // Zero would mean a hat pointing up; 0xFFFF in the low word is how DirectInput marks a
        // centred one.
        g_InputDeviceRecords[i].hat = 0xFFFF;
    }
}

int32_t Input_DeviceExists(int32_t i) { return i >= 0 && i < Input_GetManager().GetDeviceCount(); }

InputDeviceRecord* Input_GetDeviceRecord(int32_t i) {
    // A device listed past the fourth place exists but has no record, so it answers null too.
    return Input_DeviceExists(i) && i < kInputDeviceRecordCount ? &g_InputDeviceRecords[i] : nullptr;
}

int32_t Key_IsPressed(int32_t code) {
    const qox::KeyboardDevice* keyboard = Input_GetManager().GetKeyboard();
    // The keyboard is null before Init and after a release; a code out of range gets its 0 from
    // the flag table.
    return code != 0 && keyboard ? keyboard->IsPressed(code) : 0;
}

int32_t Key_IsHeld(int32_t code) {
    const qox::KeyboardDevice* keyboard = Input_GetManager().GetKeyboard();
    return code != 0 && keyboard ? keyboard->IsHeld(code) : 0;
}

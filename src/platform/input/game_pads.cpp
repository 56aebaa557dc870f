/*
 * Reads pads through SDL on the main thread and publishes their state to other threads. Open
 * devices live in g_open; GamePads_Poll reads each one into a fresh list and swaps it into
 * g_snapshot under g_snapshotLock, and SdlPadBackend answers from that list without calling SDL. A
 * pad is held either as a game controller with an XInput user slot or as a plain joystick, never
 * both. Device events are ignored until GamePads_Start succeeds, and starting or handling a device
 * change ends with a poll, so the snapshot follows the set of open pads.
 */
#include "platform/input/game_pads.h"

#include "platform/os/folders.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

namespace {

constexpr int32_t kSdlAxisMax = 32767;
// DirectInput's range and dead zone as the game sets them on every axis.
constexpr int32_t kDirectInputRange = 1000;
// In units of kDirectInputRange, so 150 is 15% of full travel.
constexpr int32_t kDirectInputDeadZone = 150;
constexpr const char* kMappingFile = "gamecontrollerdb.txt";

// Once in g_open, exactly one of the two handles is set. There is no destructor and copies share
// the handle, so Close must run once for each entry before it is dropped.
struct OpenPad {
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;  // XInput-style pads
    SDL_Joystick* joystick = nullptr;          // the others
    PadDeviceInfo info;
};

// Only the state matching the pad's kind is filled in; the other keeps its defaults.
struct PadSnapshot {
    PadDeviceInfo info;
    XInputPadState xinput;
    JoystickPadState joystick;
};

// Main thread only.
bool g_started = false;
std::vector<OpenPad> g_open;

// Guards g_snapshot only. g_open needs no lock because a single thread uses it.
std::mutex g_snapshotLock;
std::vector<PadSnapshot> g_snapshot;

constexpr struct {
    SDL_GameControllerButton button;
    uint16_t bit;
} kXInputButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kXInputDpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kXInputDpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kXInputDpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kXInputDpadRight},
    {SDL_CONTROLLER_BUTTON_START, kXInputStart},
    {SDL_CONTROLLER_BUTTON_BACK, kXInputBack},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, kXInputLeftThumb},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kXInputRightThumb},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kXInputLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kXInputRightShoulder},
    {SDL_CONTROLLER_BUTTON_A, kXInputA},
    {SDL_CONTROLLER_BUTTON_B, kXInputB},
    {SDL_CONTROLLER_BUTTON_X, kXInputX},
    {SDL_CONTROLLER_BUTTON_Y, kXInputY},
};

XInputPadState ReadController(SDL_GameController* pad) {
    XInputPadState state;
    for (const auto& entry : kXInputButtons)
        if (SDL_GameControllerGetButton(pad, entry.button)) state.buttons |= entry.bit;
    state.leftTrigger = PadTrigger_ToXInput(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    state.rightTrigger = PadTrigger_ToXInput(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    state.thumbLX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    // SDL counts a stick pushed down as positive and XInput counts up as positive, so the Y axes
    // are flipped while the X axes pass through unchanged.
    state.thumbLY = PadStickY_ToXInput(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    state.thumbRX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
    state.thumbRY = PadStickY_ToXInput(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    return state;
}

// A generic controller's first four axes are X, Y, Z and Rz, in the order
// the kernel reports them.
JoystickPadState ReadJoystick(SDL_Joystick* stick) {
    JoystickPadState state;
    int32_t* axes[] = {&state.x, &state.y, &state.z, &state.rz};
    // Limits the loop to the four targets above; axes the device lacks keep their default values.
    const int axisCount = std::min(SDL_JoystickNumAxes(stick), 4);
    for (int axis = 0; axis < axisCount; ++axis) *axes[axis] = PadAxis_ToDirectInput(SDL_JoystickGetAxis(stick, axis));
    if (SDL_JoystickNumHats(stick) > 0) state.pov = PadHat_ToPov(SDL_JoystickGetHat(stick, 0));
    // Buttons past kJoystickButtonCount are ignored, which keeps writes inside the array. A
    // pressed button is 0x80, the high bit DirectInput uses.
    const int buttonCount = std::min(SDL_JoystickNumButtons(stick), int(kJoystickButtonCount));
    for (int button = 0; button < buttonCount; ++button)
        state.buttons[button] = SDL_JoystickGetButton(stick, button) ? 0x80 : 0;
    return state;
}

// Gives the lowest free slot, or -1 when all are taken. Pads keep their slots when another leaves:
// if slot 0 closes while slot 1 is in use, the next controller gets 0.
int32_t FreeXInputUser() {
    for (int32_t user = 0; user < kXInputUserCount; ++user) {
        const bool taken = std::any_of(g_open.begin(), g_open.end(),
                                       [&](const OpenPad& pad) { return pad.info.xinputUser == user; });
        if (!taken) return user;
    }
    return -1;
}

// A device index can shift as pads come and go, so the pad is remembered by its instance id, which
// stays the same while it is attached.
void Open(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0) return;
    // SDL also queues an added event for pads present at startup, which GamePads_Start has already
    // opened; without this test they would be listed twice.
    if (std::any_of(g_open.begin(), g_open.end(), [&](const OpenPad& pad) { return pad.id == id; })) return;
    OpenPad pad;
    pad.id = id;
    pad.info.id = id;
    pad.info.vendorId = SDL_JoystickGetDeviceVendor(deviceIndex);
    pad.info.productId = SDL_JoystickGetDeviceProduct(deviceIndex);
    // XInput serves four pads; a fifth game controller is read as a plain joystick.
    const int32_t user = SDL_IsGameController(deviceIndex) ? FreeXInputUser() : -1;
    // If this open fails, the device is tried as a plain joystick below and the slot stays free.
    if (user >= 0) pad.controller = SDL_GameControllerOpen(deviceIndex);
    if (pad.controller) {
        pad.info.xinputUser = user;
        pad.info.name = "xinput";
    } else {
        pad.joystick = SDL_JoystickOpen(deviceIndex);
        if (!pad.joystick) return;
        const char* name = SDL_JoystickName(pad.joystick);
        // SDL may return a null name, which must not be used to build a string.
        pad.info.name = name ? name : "";
    }
    g_open.push_back(pad);
}

void Close(OpenPad& pad) {
    if (pad.controller) SDL_GameControllerClose(pad.controller);
    if (pad.joystick) SDL_JoystickClose(pad.joystick);
}

void CloseId(SDL_JoystickID id) {
    const auto it = std::find_if(g_open.begin(), g_open.end(), [&](const OpenPad& pad) { return pad.id == id; });
    if (it == g_open.end()) return;
    Close(*it);
    g_open.erase(it);
}

void AddMappingsFrom(const std::string& folder) {
    const std::string path = folder + "/" + kMappingFile;
    // The 1 makes SDL close the file after reading. A folder without the file is simply skipped.
    if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) SDL_GameControllerAddMappingsFromRW(file, 1);
}

class SdlPadBackend final : public PadBackend {
public:
    bool ReadXInput(int32_t user, XInputPadState& state) override {
        std::lock_guard<std::mutex> lock(g_snapshotLock);
        // The user >= 0 test stops a negative request from matching a pad that has no slot. When
        // nothing matches, state is left untouched.
        for (const PadSnapshot& pad : g_snapshot)
            if (pad.info.xinputUser == user && user >= 0) {
                state = pad.xinput;
                return true;
            }
        return false;
    }
    std::vector<PadDeviceInfo> Devices() override {
        std::lock_guard<std::mutex> lock(g_snapshotLock);
        std::vector<PadDeviceInfo> devices;
        for (const PadSnapshot& pad : g_snapshot) devices.push_back(pad.info);
        return devices;
    }
    bool ReadJoystick(int32_t id, JoystickPadState& state) override {
        std::lock_guard<std::mutex> lock(g_snapshotLock);
        // Pads with an XInput slot are refused even if the id matches, so a controller is not
        // readable through both interfaces.
        for (const PadSnapshot& pad : g_snapshot)
            if (pad.info.id == id && pad.info.xinputUser < 0) {
                state = pad.joystick;
                return true;
            }
        return false;
    }
};

}  // namespace

// Scales to DirectInput's range, then removes the dead zone. An input of 16384 becomes 500, and
// (500 - 150) * 1000 / 850 gives 411. Clamping first makes -32768 count as -32767, so both ends
// reach exactly 1000 in size.
int32_t PadAxis_ToDirectInput(int32_t sdlValue) {
    const int32_t value = std::clamp(sdlValue, -kSdlAxisMax, kSdlAxisMax) * kDirectInputRange / kSdlAxisMax;
    const int32_t magnitude = value < 0 ? -value : value;
    if (magnitude <= kDirectInputDeadZone) return 0;
    // Stretches what lies beyond the dead zone over the full range, so movement starts near 0
    // instead of jumping to 150.
    const int32_t scaled = (magnitude - kDirectInputDeadZone) * kDirectInputRange / (kDirectInputRange - kDirectInputDeadZone);
    return value < 0 ? -scaled : scaled;
}

// Maps 0..32767 onto 0..255, rounding down: 16384 gives 127. Negative input gives 0.
uint8_t PadTrigger_ToXInput(int32_t sdlValue) {
    return uint8_t(std::clamp(sdlValue, 0, kSdlAxisMax) * 255 / kSdlAxisMax);
}

// Negating -32768 gives 32768, which does not fit in 16 bits, so it is clamped to 32767.
int16_t PadStickY_ToXInput(int32_t sdlValue) { return int16_t(std::clamp(-sdlValue, -32768, 32767)); }

// Angles are hundredths of a degree clockwise from up. Since up is 0, a centred hat needs its own
// value, which also covers impossible combinations such as left with right.
uint32_t PadHat_ToPov(uint8_t hat) {
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return kPovCentred;
    }
}

bool GamePads_Start() {
    if (g_started) return true;
    // XInput pads answer whether or not the window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    // Mappings must be loaded before Open runs, because SDL_IsGameController consults them. The
    // user folder comes second, so its entry for a device replaces the game folder's.
    AddMappingsFrom(Os_GameFolder());
    AddMappingsFrom(Os_UserFolder());
    g_started = true;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) Open(index);
    GamePads_Poll();
    return true;
}

void GamePads_Stop() {
    if (!g_started) return;
    // Handles are closed while the SDL subsystem is still running. The snapshot is then emptied
    // under the lock, so readers see no pads afterwards.
    for (OpenPad& pad : g_open) Close(pad);
    g_open.clear();
    {
        std::lock_guard<std::mutex> lock(g_snapshotLock);
        g_snapshot.clear();
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_started = false;
}

void GamePads_HandleEvent(const void* sdlEvent) {
    if (!g_started) return;
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    // The which field differs by event: a device index when added, an instance id when removed.
    if (event.type == SDL_JOYDEVICEADDED) Open(event.jdevice.which);
    else if (event.type == SDL_JOYDEVICEREMOVED) CloseId(event.jdevice.which);
    else return;
    GamePads_Poll();
}

void GamePads_Poll() {
    std::vector<PadSnapshot> snapshot;
    // SDL updates these values when its events are pumped, so the loop sees the state left by the
    // last pump. It runs without the lock so that readers are not held up by device reads.
    for (const OpenPad& pad : g_open) {
        PadSnapshot entry;
        entry.info = pad.info;
        if (pad.controller) entry.xinput = ReadController(pad.controller);
        else entry.joystick = ReadJoystick(pad.joystick);
        snapshot.push_back(std::move(entry));
    }
    std::lock_guard<std::mutex> lock(g_snapshotLock);
    // Only the swap is locked. The old list ends up in the local vector, which was declared before
    // the lock and so is freed after its release.
    g_snapshot.swap(snapshot);
}

// Built on the first call, which C++ makes thread-safe for a local static. The object has no data
// of its own.
PadBackend& PadBackend_Sdl() {
    static SdlPadBackend backend;
    return backend;
}

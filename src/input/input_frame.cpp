#include "input/input_frame.h"

#include "input/input_devices.h"
#include "input/pad_input.h"
#include "input/pad_state.h"
#include "platform/input/game_pads.h"
#include "shell/frame_step.h"
#include "shell/startup.h"

#include <cstdio>

namespace {
constexpr int32_t kVkPrintScreen = 44;

bool QuitRequested() { return Input_CheckEscape() != 0; }

void ReleaseInputDevices() {
    PadInput_Release();
    GamePads_Stop();
}
}  // namespace

void Input_Register() {
    if (!GamePads_Start()) std::fprintf(stderr, "talvorin: game pads unavailable, playing on the keyboard\n");
    PadInput_Init(PadBackend_Sdl());
    g_FrameServices.pollInputDevices = InputFrame_PollDevices;
    g_FrameServices.padUpdate = InputFrame_PadUpdate;
    g_FrameServices.quitRequested = QuitRequested;
    g_FrameServices.printScreenPressed = InputFrame_PrintScreenPressed;
    g_StartupHooks.releaseInputDevices = ReleaseInputDevices;
}

// The raw table is read on every frame the scene runs rather than only on
// stepped ones, so a frame that does not step keeps what the pads hold
// instead of reading them released.
void InputFrame_PollDevices(bool) {
    qox::InputDeviceManager& manager = Input_GetManager();
    if (qox::KeyboardDevice* keyboard = manager.GetKeyboard()) {
        const KeyboardPoll poll = KeyboardPoll_Latest();
        keyboard->SetState(poll.result, poll.state);
    }
    manager.Update();
    PadRaw_PollAll();
    manager.Refresh();
}

void InputFrame_PadUpdate(bool stepped) {
    if (stepped && g_BattlePadInput) g_BattlePadInput->Update();
    if (g_MenuPadInput) g_MenuPadInput->Update();
}

bool InputFrame_PrintScreenPressed() { return Key_IsPressed(kVkPrintScreen) != 0; }

#include "input/input_frame.h"

#include "input/input_devices.h"
#include "input/key_player.h"
#include "input/pad_input.h"
#include "platform/input/keyboard_state.h"

namespace {
constexpr int32_t kVkPrintScreen = 44;
}  // namespace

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
    if (stepped) {
        if (g_BattlePadInput) g_BattlePadInput->Update();
        KeyPlayers_Update();
    }
    if (g_MenuPadInput) g_MenuPadInput->Update();
}

bool InputFrame_PrintScreenPressed() { return Key_IsPressed(kVkPrintScreen) != 0; }

#include "input/input_shell_hooks.h"

#include "input/input_frame.h"
#include "input/input_services.h"
#include "input/pad_config.h"
#include "input/pad_input.h"
#include "input/pad_state.h"
#include "platform/input/game_pads.h"
#include "platform/input/scripted_input.h"
#include "platform/os/log.h"
#include "services/store_sdk.h"

namespace {
// Pads that cannot be read leave the keyboard: the start never fails. The
// game-button assignments come from the pad setting file as the pads start.
// An input script's pads take the place of the real ones.
bool StartInputDevices() {
    if (ScriptedInput_Active()) {
        PadInput_Init(PadBackend_Scripted());
    } else {
        if (!GamePads_Start()) Log_Line("game pads unavailable, playing on the keyboard");
        PadInput_Init(PadBackend_Sdl());
    }
    PadConfigSys_Get().Init();
    // While the store's overlay shows, it has the keys and the pads.
    InputServices services = Input_Services();
    services.storeOverlayActive = [] { return int32_t(StoreSdk_OverlayActive()); };
    Input_SetServices(services);
    return true;
}

void ReleaseInputDevices() {
    PadInput_Release();
    GamePads_Stop();
}
}  // namespace

ShellHooks Input_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "input";
    hooks.releaseInputDevices = ReleaseInputDevices;
    hooks.startup.setDecideCancelSwap = PadState_SetDecideCancelSwap;
    hooks.direct3D.startInputDevices = StartInputDevices;
    FrameServices& frame = hooks.frame;
    frame.pollInputDevices = InputFrame_PollDevices;
    frame.padUpdate = InputFrame_PadUpdate;
    frame.quitRequested = [] { return Input_CheckEscape() != 0; };
    frame.printScreenPressed = InputFrame_PrintScreenPressed;
    return hooks;
}

/*
 * Runs the main thread's loop and applies display changes. Each round pumps window events, serves
 * calls made to the main thread, then does at most one of three things: apply a pending display
 * request, recover a lost device, or set a new title. Display_ApplyRequest ties a change together:
 * Display_ApplyModeChange stores the new settings and tells the device hooks, the reset phase
 * runs, and Window_ApplyPlacement then places a window that is not exclusive. g_DisplaySettings
 * holds the current state throughout, so the order in which it is read and overwritten matters.
 */
#include "shell/main_loop.h"

#include "files/frame_pacer.h"
#include "platform/gpu/display.h"
#include "platform/gpu/window.h"
#include "platform/input/game_pads.h"
#include "platform/input/keyboard_state.h"
#include "platform/input/mouse_state.h"
#include "platform/input/scripted_input.h"
#include "platform/os/clock.h"
#include "platform/os/main_thread_call.h"
#include "shell/frame_step.h"
#include "shell/hook_call.h"
#include "shell/settings_file.h"
#include "shell/shell_hooks.h"

DisplayHooks g_DisplayHooks;

namespace {
// The upper size limits given to the window; the lower ones are the size it is placed with.
constexpr int32_t kMaxTrackWidth = 3890;
constexpr int32_t kMaxTrackHeight = 2210;

// Set by the Quit event and cleared when MainLoop_Run starts, so an earlier quit cannot end a new
// run.
bool g_quitReceived = false;

bool DeviceLost() { return Hook_Ask(g_DisplayHooks.deviceLost, false); }

// A request that equals the current settings: it serves as the "before" side of a comparison, and
// as the request for a lost device, which needs a reset but no change of mode.
DisplayRequest CurrentSettingsRequest() {
    return {g_DisplaySettings.FullScreen, g_DisplaySettings.ResolutionType, g_DisplaySettings.UseVSync,
            g_DisplaySettings.Antialias};
}

// The size the window or back buffer gets for a resolution and full-screen kind.
ResolutionSize PlacementSize(int32_t fullScreen, int32_t resolutionType) {
    // A window gets the table's size as it is; both full-screen kinds get the nearest mode the
    // display offers, which may differ from the table.
    const ResolutionSize table = Settings_ResolutionSize(resolutionType);
    if (fullScreen == 1 || fullScreen == 2) {
        const GpuDisplayMode mode = Gpu_FindNearestMode(table.width, table.height);
        return {mode.width, mode.height};
    }
    return table;
}

constexpr uint8_t kVkReturn = 0x0D;

void PumpEvents() {
    WindowEvent event;
    while (GpuWindow_PollEvent(&event)) MainWnd_HandleEvent(event);
}
}  // namespace

// Full-screen window (2) also goes to 1, so pressing twice from 2 ends at 0, not back at 2.
int32_t Display_ToggledFullScreen(int32_t current) { return current == 1 ? 0 : 1; }

int32_t Display_AntialiasSamples(int32_t level) {
    switch (level) {
    case 1: return 2;
    case 2: return 4;
    case 3: return kAntialiasHighestSamples;
    default: return 0;
    }
}

void MainWnd_HandleEvent(const WindowEvent& event) {
    switch (event.kind) {
    case WindowEventKind::Quit:
        // The position has to be read while the window still exists.
        Window_StorePosition();
        g_quitReceived = true;
        break;
    case WindowEventKind::FocusGained:
        g_GameThread.keyboardFocus = 1;
        break;
    case WindowEventKind::FocusLost:
        g_GameThread.keyboardFocus = 0;
        break;
    case WindowEventKind::MouseButton: {
        const int32_t word = event.down ? kMouseButtonDown : kMouseButtonUp;
        // Any button other than the left one counts as the right one.
        if (event.button == WindowMouseButton::Left) MouseState_SetLeft(word);
        else MouseState_SetRight(word);
        break;
    }
    case WindowEventKind::KeyDown:
        // Alt+Enter toggles full screen; the change itself waits for the loop.
        if (event.virtualKey == kVkReturn && event.alt && !event.repeat)
            DisplayRequest_Set({Display_ToggledFullScreen(g_DisplaySettings.FullScreen),
                                g_DisplaySettings.ResolutionType, g_DisplaySettings.UseVSync,
                                g_DisplaySettings.Antialias});
        break;
    }
}

void MainWnd_KeyboardPoll() {
    // Without focus the array stays zero and the result stays 1, so no real key counts as held.
    // The scripted input still gets the array, after the real read and before the store.
    uint8_t state[kVirtualKeyCount] = {};
    int32_t result = 1;
    if (g_GameThread.keyboardFocus) result = Keyboard_ReadState(state);
    ScriptedInput_StepFrame(state);
    KeyboardPoll_Store(result, state);
    // The pads are read here too: SDL's joysticks are only touched on this thread.
    GamePads_Poll();
}

void MainLoop_PostQuit() { GpuWindow_PostQuit(); }

void MainLoop_Run() {
    g_quitReceived = false;
    Os_OpenMainThreadCalls();
    for (;;) {
        if (g_DisplayHooks.mixRandom) {
            // The generator is shared with the game thread, so the draw needs the frame lock; the
            // block releases it before events are handled.
            std::lock_guard<std::recursive_mutex> lock(g_GameThread.frameLock);
            g_DisplayHooks.mixRandom();
        }
        PumpEvents();
        Os_ServiceMainThreadCalls();
        // Worked out after the events and calls, so a quit from this round counts at once. The
        // last round skips display work but still waits once for a main-thread call before it
        // leaves.
        const bool leave = g_GameThread.doneFlag || g_quitReceived;
        if (!leave) {
            const DisplayRequest request = DisplayRequest_Get();
            std::string title;
            if (request.Pending()) {
                std::lock_guard<std::recursive_mutex> lock(g_GameThread.frameLock);
                // This flag is what makes Display_ApplyRequest compare the request with the
                // settings; without it a working device would return at once with nothing changed.
                Frame_SetDisplayChangeInProgress(true);
                // The request is cleared only on success; after a failure it stays pending and is
                // tried again next round.
                if (Display_ApplyRequest(request)) DisplayRequest_Set(DisplayRequest{});
            } else if (DeviceLost()) {
                std::lock_guard<std::recursive_mutex> lock(g_GameThread.frameLock);
                Display_ApplyRequest(CurrentSettingsRequest());
            } else if (FramePacer_TakeWindowTitle(&title)) {
                GpuWindow_SetTitle(title.c_str());
            }
        }
        Os_WaitForMainThreadCall(1);
        if (leave) break;
    }
    // The game thread may be waiting for a keyboard poll: let it go.
    Os_CloseMainThreadCalls();
}

// False means the device is not ready or its reset failed. True means the request is dealt with,
// possibly without a reset: when it equals the settings and the device is not lost, only the flag
// is cleared.
bool Display_ApplyRequest(const DisplayRequest& request) {
    bool resetNeeded = false;
    if (DeviceLost()) {
        if (!Hook_Ask(g_DisplayHooks.deviceReadyForReset, false)) return false;
        resetNeeded = true;
    }
    if (Frame_DisplayChangeInProgress()) {
        // Display_ApplyModeChange stands first in the condition so that new settings are stored
        // even when a lost device already requires the reset.
        if (!Display_ApplyModeChange(request) && !resetNeeded) {
            Frame_SetDisplayChangeInProgress(false);
            return true;
        }
    } else if (!resetNeeded) {
        return true;
    }
    // Runs after the hooks have received the new mode, and with the change flag still up if it was
    // set; the flag drops only once the reset succeeds.
    if (!Shell_RunPhase(ShellPhase::ResetDevice)) return false;
    Frame_SetDisplayChangeInProgress(false);
    Hook_Call(g_DisplayHooks.restartMovie);

    // A window returns to its stored position when the request's resolution type is -1 and is
    // centred otherwise. Exclusive full screen needs nothing here, as Display_ApplyModeChange
    // placed it on entry.
    if (g_DisplaySettings.FullScreen == 0)
        request.resolutionType == -1 ? Window_ApplyPlacement(g_DisplaySettings.PosX, g_DisplaySettings.PosY)
                                     : Window_ApplyPlacement(-1, -1);
    else if (g_DisplaySettings.FullScreen == 2)
        Window_ApplyPlacement(-1, -1);
    return true;
}

bool Display_ApplyModeChange(const DisplayRequest& request) {
    // A copy taken before the settings are overwritten; the comparisons below need the old values.
    const DisplayRequest current = CurrentSettingsRequest();
    if (request == current) return false;
    // Must come before the new values are stored: Window_StorePosition checks FullScreen itself
    // and would skip the save once it reads 1.
    if (current.fullScreen != 1) Window_StorePosition();
    g_DisplaySettings.FullScreen = request.fullScreen;
    g_DisplaySettings.ResolutionType = request.resolutionType;
    g_DisplaySettings.UseVSync = request.useVSync;
    g_DisplaySettings.Antialias = request.antialias;

    if (request.useVSync != current.useVSync) Hook_Call(g_DisplayHooks.setVSync, request.useVSync != 0);
    // Either difference can change the size, since PlacementSize depends on both values.
    if (request.resolutionType != current.resolutionType || request.fullScreen != current.fullScreen) {
        const ResolutionSize size = PlacementSize(request.fullScreen, request.resolutionType);
        Hook_Call(g_DisplayHooks.setBackBufferSize, size.width, size.height);
        if (request.fullScreen != current.fullScreen) {
            // Kinds 0 and 2 both count as windowed for the device; only kind 1 is exclusive.
            Hook_Call(g_DisplayHooks.setWindowed, request.fullScreen != 1);
            // Window_ApplyPlacement shows the cursor again after the reset for kinds 0 and 2.
            GpuWindow_ShowCursor(false);
            if (request.fullScreen == 1)
                GpuWindow_Place(GpuWindowMode::Exclusive, 0, 0, size.width, size.height);
        }
    }
    if (request.antialias != current.antialias)
        Hook_Call(g_DisplayHooks.setAntialias, Display_AntialiasSamples(request.antialias));
    return true;
}

WindowRect Window_CenteredRect(int32_t width, int32_t height) {
    const GpuDisplayMode desktop = Gpu_DesktopMode();
    // A window larger than the desktop on either side goes to the corner at its full size.
    // Otherwise, 1280 x 720 on a 1920 x 1080 desktop gives x = 960 - 640 = 320 and y = 540 - 360 =
    // 180.
    if (desktop.width < width || desktop.height < height) return {0, 0, width, height};
    const int32_t x = int32_t(float(desktop.width) / 2.0f - float(width) / 2.0f);
    const int32_t y = int32_t(float(desktop.height) / 2.0f - float(height) / 2.0f);
    return {x, y, width, height};
}

void Window_ApplyPlacement(int32_t x, int32_t y) {
    const int32_t fullScreen = g_DisplaySettings.FullScreen;
    const ResolutionSize size = PlacementSize(fullScreen == 2 ? 2 : 0, g_DisplaySettings.ResolutionType);
    // One negative coordinate is enough to centre the window, and both are then replaced.
    if (x < 0 || y < 0) {
        const WindowRect centred = Window_CenteredRect(size.width, size.height);
        x = centred.x;
        y = centred.y;
    }
    GpuWindow_SetSizeLimits(size.width, size.height, kMaxTrackWidth, kMaxTrackHeight);
    GpuWindow_Place(fullScreen == 2 ? GpuWindowMode::FullScreenWindow : GpuWindowMode::Windowed, x, y, size.width,
                    size.height);
    GpuWindow_ShowCursor(true);
}

// In exclusive full screen, or with no window, the last stored position is kept.
void Window_StorePosition() {
    if (g_DisplaySettings.FullScreen == 1 || !GpuWindow_Exists()) return;
    GpuWindow_GetPosition(&g_DisplaySettings.PosX, &g_DisplaySettings.PosY);
}

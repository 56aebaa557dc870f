/*
 * Brings up input, the device layer, the window and the graphics device in a fixed order through
 * hooks, and takes them down again. Shell_StartDirect3D stops with 0 at the first required step
 * that fails. Shell_CreateDevice derives both the device request and the window placement from the
 * display settings. FullScreen steers both: 1 is exclusive, 2 a window covering the screen,
 * anything else an ordinary window.
 */
#include "shell/direct3d_startup.h"

#include "files/lang_path.h"
#include "platform/gpu/display.h"
#include "platform/os/log.h"
#include "platform/os/message_box.h"
#include "shell/hook_call.h"
#include "shell/launcher.h"
#include "shell/main_loop.h"
#include "shell/settings_file.h"
#include "shell/shell_hooks.h"

Direct3DStartHooks g_Direct3DStartHooks;

namespace {
// Stays set when a later step fails, so another start does not initialise the draw list twice.
bool g_drawListReady = false;
}

void Shell_ReportError(const char* text) { Os_ShowMessage(kShellErrorCaption, text); }

ShellDeviceRequest Shell_DeviceRequest(int32_t width, int32_t height) {
    const DisplaySettings& settings = g_DisplaySettings;
    ShellDeviceRequest request;
    // Also true for FullScreen 2, which is a window as far as the device is concerned.
    request.windowed = settings.FullScreen != 1;
    request.thirdWord = g_LauncherSettings.options[Launcher_OptionIndex(1064)] ? 0 : 1;
    request.width = width;
    request.height = height;
    request.vsync = settings.UseVSync == 1;
    request.antialias = settings.Antialias;
    request.brightness = settings.Brightness;
    request.aspectRatio = settings.AspectRatio;
    return request;
}

ShellWindowPlacement Shell_WindowPlacement(int32_t width, int32_t height) {
    const DisplaySettings& settings = g_DisplaySettings;
    if (settings.FullScreen == 1) return {GpuWindowMode::Exclusive, 0, 0, width, height, false};
    ShellWindowPlacement placement{GpuWindowMode::Windowed, settings.PosX, settings.PosY, width, height, true};
    if (settings.FullScreen == 2) {
        placement.mode = GpuWindowMode::FullScreenWindow;
        placement.x = placement.y = 0;
    }
    // One negative coordinate is enough to centre both axes: -1, 200 loses the 200 too. FullScreen
    // 2 was just put at 0, 0 and is not moved.
    if (placement.x < 0 || placement.y < 0) {
        const WindowRect centred = Window_CenteredRect(width, height);
        placement.x = centred.x;
        placement.y = centred.y;
    }
    return placement;
}

int Shell_CreateDevice() {
    const ResolutionSize size = Settings_ResolutionSize(g_DisplaySettings.ResolutionType);
    int32_t width = size.width, height = size.height;
    // The hook may change both numbers. This must come before the request and the placement are
    // built, so that device and window agree on the size.
    if (g_DisplaySettings.FullScreen == 1) Hook_Call(g_Direct3DStartHooks.nearestMode, &width, &height);
    const ShellDeviceRequest request = Shell_DeviceRequest(width, height);
    const ShellWindowPlacement placement = Shell_WindowPlacement(width, height);
    GpuWindow_ShowCursor(placement.cursorShown);
    GpuWindow_Place(placement.mode, placement.x, placement.y, placement.width, placement.height);
    const auto& hooks = g_Direct3DStartHooks;
    // An empty hook counts as a failure here, unlike the optional ones run through Hook_Call.
    if (hooks.readyToCreate && hooks.readyToCreate() && hooks.createDevice && hooks.createDevice(request)) return 1;
    Shell_ReportError(kShellDeviceCreateFailure);
    Hook_Call(hooks.terminateDevice);
    return 0;
}

int Shell_StartDirect3D() {
    const auto& hooks = g_Direct3DStartHooks;
    Hook_Call(hooks.systemSaveDefaults);
    // An empty input hook passes, whereas an empty initDeviceLayer below fails the start. An input
    // failure is only logged, without a message box.
    if (hooks.startInputDevices && !hooks.startInputDevices()) {
        Log_Line("[%s:%d] %s", __func__, __LINE__, kShellInputFailureLog);
        return 0;
    }
    Hook_Call(hooks.clearPadRecords);
    if (!hooks.initDeviceLayer || !hooks.initDeviceLayer()) {
        Shell_ReportError(kShellDeviceInitFailure);
        return 0;
    }
    if (!g_drawListReady) {
        Hook_Call(hooks.initDefaultDrawList);
        g_drawListReady = true;
    }
    // Shell_CreateDevice has already reported its failure, so nothing is added here.
    if (Shell_CreateDevice() != 1) return 0;
    LangPath_StartUp();
    return 1;
}

int Shell_ReleaseDirect3D() {
    Shell_RunPhase(ShellPhase::TeardownDevice);
    return 1;
}

// The device goes before the input devices, and the settings are written last.
void Shell_EndDirect3D() {
    Shell_ReleaseDirect3D();
    Shell_RunPhase(ShellPhase::ReleaseInputDevices);
    Settings_Write();
}

bool Shell_IsWindowedMode() { return g_DisplaySettings.FullScreen != 1; }

void Shell_GetDesktopSize(int32_t* width, int32_t* height) {
    const GpuDisplayMode desktop = Gpu_DesktopMode();
    *width = desktop.width;
    *height = desktop.height;
}

// Gives the size of the chosen resolution, which can differ from the mode nearestMode picked in
// exclusive full screen.
void Shell_GetScreenSize(int32_t* width, int32_t* height) {
    const ResolutionSize size = Settings_ResolutionSize(g_DisplaySettings.ResolutionType);
    *width = size.width;
    *height = size.height;
}

void Shell_GetClientSize(int32_t* width, int32_t* height) { GpuWindow_DrawableSize(width, height); }

// The start-up step that needs the window: input devices on the window, the
// device layer, the default draw list, the window shaped and placed from the
// display settings, the device, and the language and region search paths.
// The graphics and input layers sit above the shell and fill the hook table.
#pragma once
#include <cstdint>
#include <string>

#include "platform/gpu/window.h"

// What the device is created with, from the display settings.
struct ShellDeviceRequest {
    int32_t windowed = 1;
    int32_t thirdWord = 1;
    int32_t width = 1280;
    int32_t height = 720;
    int32_t colorDepth = 32;
    int32_t depthBuffer = 1;
    int32_t vsync = 1;
    int32_t antialias = 0;
    int32_t brightness = 0;
    int32_t aspectRatio = 0;
};

struct Direct3DStartHooks {
    void (*systemSaveDefaults)() = nullptr;
    // Null: no input layer, which counts as started.
    bool (*startInputDevices)() = nullptr;
    void (*clearPadRecords)() = nullptr;
    bool (*initDeviceLayer)() = nullptr;
    void (*initDefaultDrawList)() = nullptr;
    // The display mode nearest to width x height (exclusive full screen).
    void (*nearestMode)(int32_t* width, int32_t* height) = nullptr;
    // The device layer is up and holds no device yet.
    bool (*readyToCreate)() = nullptr;
    // Creates the device and clears its back buffer; false on failure.
    bool (*createDevice)(const ShellDeviceRequest& request) = nullptr;
    void (*terminateDevice)() = nullptr;
    // The launcher report's texture-format table for the desktop's format.
    void (*appendTextureFormats)(std::string* text) = nullptr;
    // Asks the graphics driver for the launcher report's display lines
    // before the game has a window.
    void (*probeDisplay)() = nullptr;
};
extern Direct3DStartHooks g_Direct3DStartHooks;

constexpr const char* kShellErrorCaption = "Error";
constexpr const char* kShellInputFailureLog = "failure hid initialized";
constexpr const char* kShellDeviceInitFailure = "Failed in initialization of Direct3D";
constexpr const char* kShellDeviceCreateFailure = "Failed in the making of the Direct3D device";

// 1 on success, 0 when a step failed (it has reported once).
int Shell_StartDirect3D();
int Shell_CreateDevice();
void Shell_ReportError(const char* text);
// The device layer released and terminated (the shutdown's device step); 1.
int Shell_ReleaseDirect3D();
// Shell_ReleaseDirect3D, then the input devices released and the settings
// file written.
void Shell_EndDirect3D();

// Where and how the window goes for the display settings and a size.
struct ShellWindowPlacement {
    GpuWindowMode mode;
    int32_t x, y, width, height;
    bool cursorShown;
};
ShellWindowPlacement Shell_WindowPlacement(int32_t width, int32_t height);
ShellDeviceRequest Shell_DeviceRequest(int32_t width, int32_t height);

bool Shell_IsWindowedMode();
void Shell_GetDesktopSize(int32_t* width, int32_t* height);
void Shell_GetScreenSize(int32_t* width, int32_t* height);
void Shell_GetClientSize(int32_t* width, int32_t* height);

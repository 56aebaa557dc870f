// The main thread: pumps window events, answers the game thread's keyboard
// polls and carries out display changes under the frame lock.
#pragma once
#include <cstdint>

#include "platform/gpu/window.h"
#include "shell/game_thread.h"

// What the display code calls of the graphics device, filled from the
// subsystems' hooks (shell/shell_hooks.h); empty entries mean there is no
// device to care for. The reset itself is a phase of the game's order.
struct DisplayHooks {
    // The device exists and is lost.
    bool (*deviceLost)() = nullptr;
    // A lost device may be reset now.
    bool (*deviceReadyForReset)() = nullptr;
    // Reopens a movie that was playing, at its position.
    void (*restartMovie)() = nullptr;
    void (*setVSync)(bool on) = nullptr;
    void (*setBackBufferSize)(int32_t width, int32_t height) = nullptr;
    void (*setWindowed)(bool windowed) = nullptr;
    // Multisampling: 0 none, 2 or 4 samples.
    void (*setAntialias)(int32_t samples) = nullptr;
    // Draws one value from the shared random generator, mixing wall-clock
    // timing into its sequence (taken under the frame lock).
    void (*mixRandom)() = nullptr;
};
extern DisplayHooks g_DisplayHooks;

// Runs until the window is closed or the game thread reports that it ended.
void MainLoop_Run();
// Asks the main loop to end as if the window had been closed (any thread).
void MainLoop_PostQuit();

// Handles one window event (the window procedure).
void MainWnd_HandleEvent(const WindowEvent& event);
// Reads the keyboard for the coming frame (main thread).
void MainWnd_KeyboardPoll();

bool Display_ApplyRequest(const DisplayRequest& request);
bool Display_ApplyModeChange(const DisplayRequest& request);
void Window_ApplyPlacement(int32_t x, int32_t y);
struct WindowRect {
    int32_t x, y, width, height;
};
WindowRect Window_CenteredRect(int32_t width, int32_t height);
void Window_StorePosition();
// The new full-screen value for Alt+Enter from the current one.
int32_t Display_ToggledFullScreen(int32_t current);
// The samples the settings' antialiasing level asks of the device: 0 none,
// 1 two, 2 four, 3 the most the graphics context offers (the device takes
// the highest count it supports up to kAntialiasHighestSamples).
constexpr int32_t kAntialiasHighestSamples = 16;
int32_t Display_AntialiasSamples(int32_t level);

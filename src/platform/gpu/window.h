// The game's one window and its OpenGL 3.3 core context. The window and its
// events belong to the main thread; the context is made current on the game
// thread, which issues every GL call. The main loop reads the window's events
// as small records of the game's own (WindowEvent), never SDL's.
#pragma once
#include <cstdint>

// Starts SDL's video and event systems. Headless runs use the offscreen video
// driver (and the dummy audio driver) unless the environment names others.
bool GpuVideo_Init(bool headless);
void GpuVideo_Shutdown();
bool GpuVideo_IsHeadless();
// True when the environment names an X11 or Wayland display to open.
bool GpuVideo_HasDisplay();

// Creates the window (hidden size until placed) and its GL context, released
// from the creating thread so the game thread can take it.
bool GpuWindow_Create(const char* title, int32_t width, int32_t height);
void GpuWindow_Destroy();
bool GpuWindow_Exists();

// Game thread: take or drop the GL context.
bool GpuWindow_MakeCurrent();
void GpuWindow_ReleaseCurrent();
void GpuWindow_Swap();
// The window's GL context (null without a window), whether the window is
// minimised, and the size in pixels of what it shows.
void* GpuWindow_Context();
bool GpuWindow_IsMinimized();
void GpuWindow_DrawableSize(int32_t* width, int32_t* height);

void GpuWindow_SetTitle(const char* title);
void GpuWindow_GetPosition(int32_t* x, int32_t* y);

enum class GpuWindowMode { Windowed = 0, Exclusive = 1, FullScreenWindow = 2 };
// Sizes and places the window (x, y in desktop pixels) for a mode; the
// smallest size the player can drag it to is its own size.
void GpuWindow_Place(GpuWindowMode mode, int32_t x, int32_t y, int32_t width, int32_t height);
void GpuWindow_SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight);
void GpuWindow_SetVSync(bool on);
void GpuWindow_ShowCursor(bool show);

// What the window's event queue tells the main loop. Pads coming and going
// are looked after below this (platform/input/game_pads.h); events the game
// has no use for never come out.
enum class WindowEventKind { Quit, FocusGained, FocusLost, MouseButton, KeyDown };
enum class WindowMouseButton { Left, Right };
struct WindowEvent {
    WindowEventKind kind = WindowEventKind::Quit;
    // MouseButton: which button, and whether it went down (else up).
    WindowMouseButton button = WindowMouseButton::Left;
    bool down = false;
    // KeyDown: the key's Windows virtual-key code, whether Alt was held, and
    // whether this is the key's own repeat while held.
    uint8_t virtualKey = 0;
    bool alt = false;
    bool repeat = false;
};
// Main thread: the next event the game has a use for; false when none waits.
bool GpuWindow_PollEvent(WindowEvent* event);
// Any thread: queues a Quit, as closing the window does.
void GpuWindow_PostQuit();

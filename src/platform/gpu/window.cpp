/*
 * Keeps the one SDL window and its GL context in file-level globals and turns SDL events into
 * WindowEvent records. GpuVideo_Init comes first, then GpuWindow_Create, which leaves the context
 * current on no thread; the drawing thread claims it with GpuWindow_MakeCurrent. Functions that
 * use g_window test it first, so calls before creation or after destruction do nothing or report
 * zero or false. GpuWindow_PollEvent drains SDL's queue and hands event types it has no case for
 * to the pad code.
 */
#include "platform/gpu/window.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/input/game_pads.h"
#include "platform/input/keyboard_state.h"

namespace {
SDL_Window* g_window = nullptr;
SDL_GLContext g_context = nullptr;
bool g_headless = false;
}  // namespace

bool GpuVideo_Init(bool headless) {
    g_headless = headless;
    if (headless) {
        // SDL reads these variables when it picks its drivers, so they must be set before
        // SDL_Init. The final 0 keeps a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // Keeps SDL from catching SIGINT and SIGTERM and turning them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

void GpuVideo_Shutdown() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

bool GpuVideo_IsHeadless() { return g_headless; }

bool GpuVideo_HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x11 && *x11) || (wayland && *wayland);
}

bool GpuWindow_Create(const char* title, int32_t width, int32_t height) {
    // GL attributes take effect when the window and context are created, so they must all be set
    // before those calls.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window is only ever the target of the present's blit: every scene
    // draws into targets of its own, each with its own depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    g_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!g_window) {
        SDL_Log("window creation failed: %s", SDL_GetError());
        return false;
    }
    g_context = SDL_GL_CreateContext(g_window);
    if (!g_context) {
        SDL_Log("OpenGL 3.3 core context creation failed: %s", SDL_GetError());
        SDL_DestroyWindow(g_window);
        // Reset so that GpuWindow_Exists reports false after a failed creation.
        g_window = nullptr;
        return false;
    }
    // Creating a context also makes it current on this thread, and a context can be current on
    // only one thread at a time, so it is let go here.
    SDL_GL_MakeCurrent(g_window, nullptr);
    SDL_StopTextInput();
    return true;
}

void GpuWindow_Destroy() {
    // The context goes before the window it was made for; clearing both pointers makes a second
    // call harmless.
    if (g_context) SDL_GL_DeleteContext(g_context);
    if (g_window) SDL_DestroyWindow(g_window);
    g_context = nullptr;
    g_window = nullptr;
}

bool GpuWindow_Exists() { return g_window != nullptr; }

bool GpuWindow_MakeCurrent() { return g_window && SDL_GL_MakeCurrent(g_window, g_context) == 0; }

void GpuWindow_ReleaseCurrent() {
    if (g_window) SDL_GL_MakeCurrent(g_window, nullptr);
}

void GpuWindow_Swap() {
    if (g_window) SDL_GL_SwapWindow(g_window);
}

void* GpuWindow_Context() { return g_context; }

bool GpuWindow_IsMinimized() { return g_window && (SDL_GetWindowFlags(g_window) & SDL_WINDOW_MINIMIZED) != 0; }

void GpuWindow_DrawableSize(int32_t* width, int32_t* height) {
    int w = 0, h = 0;
    if (g_window) SDL_GL_GetDrawableSize(g_window, &w, &h);
    *width = w;
    *height = h;
}

void GpuWindow_SetTitle(const char* title) {
    if (g_window) SDL_SetWindowTitle(g_window, title);
}

void GpuWindow_GetPosition(int32_t* x, int32_t* y) {
    int wx = 0, wy = 0;
    if (g_window) SDL_GetWindowPosition(g_window, &wx, &wy);
    *x = wx;
    *y = wy;
}

void GpuWindow_Place(GpuWindowMode mode, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!g_window) return;
    switch (mode) {
    case GpuWindowMode::Exclusive: {
        SDL_DisplayMode wanted{SDL_PIXELFORMAT_RGB888, width, height, 0, nullptr};
        SDL_DisplayMode closest{};
        // Picks the nearest mode on display 0 that is at least the wanted size. If there is none,
        // the window keeps its earlier display mode and still goes full screen.
        if (SDL_GetClosestDisplayMode(0, &wanted, &closest)) SDL_SetWindowDisplayMode(g_window, &closest);
        SDL_SetWindowFullscreen(g_window, SDL_WINDOW_FULLSCREEN);
        break;
    }
    case GpuWindowMode::FullScreenWindow:
        // Uses the desktop's own resolution, so the position and size arguments are ignored.
        SDL_SetWindowFullscreen(g_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        break;
    case GpuWindowMode::Windowed:
        // Full screen is left first so that the border, size and position apply to an ordinary
        // window.
        SDL_SetWindowFullscreen(g_window, 0);
        SDL_SetWindowBordered(g_window, SDL_TRUE);
        SDL_SetWindowSize(g_window, width, height);
        SDL_SetWindowPosition(g_window, x, y);
        break;
    }
    SDL_ShowWindow(g_window);
}

void GpuWindow_SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight) {
    if (!g_window) return;
    SDL_SetWindowMinimumSize(g_window, minWidth, minHeight);
    SDL_SetWindowMaximumSize(g_window, maxWidth, maxHeight);
}

// The swap interval belongs to the current GL context, so call this on the thread that holds it.
void GpuWindow_SetVSync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

void GpuWindow_ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

namespace {
// The game's own record for one SDL event; false for events it has no use for.
bool Translate(const SDL_Event& sdl, WindowEvent* event) {
    *event = WindowEvent{};
    switch (sdl.type) {
    case SDL_QUIT:
        event->kind = WindowEventKind::Quit;
        return true;
    case SDL_WINDOWEVENT:
        if (sdl.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) event->kind = WindowEventKind::FocusGained;
        else if (sdl.window.event == SDL_WINDOWEVENT_FOCUS_LOST) event->kind = WindowEventKind::FocusLost;
        else return false;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (sdl.button.button == SDL_BUTTON_LEFT) event->button = WindowMouseButton::Left;
        else if (sdl.button.button == SDL_BUTTON_RIGHT) event->button = WindowMouseButton::Right;
        else return false;
        event->kind = WindowEventKind::MouseButton;
        event->down = sdl.type == SDL_MOUSEBUTTONDOWN;
        return true;
    case SDL_KEYDOWN:
        event->kind = WindowEventKind::KeyDown;
        // Only presses are reported; key releases fall through to the default case and are
        // dropped.
        event->virtualKey = Keyboard_ScancodeToVirtualKey(sdl.key.keysym.scancode);
        event->alt = (sdl.key.keysym.mod & KMOD_ALT) != 0;
        event->repeat = sdl.key.repeat != 0;
        return true;
    default:
        GamePads_HandleEvent(&sdl);
        return false;
    }
}
}  // namespace

// Skips events that Translate rejects, so false means the queue is empty. Check the result before
// reading the event: a rejected one leaves a default record behind, whose kind is Quit.
bool GpuWindow_PollEvent(WindowEvent* event) {
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl))
        if (Translate(sdl, event)) return true;
    return false;
}

void GpuWindow_PostQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// The OpenGL 3.3 core backend over the game window's context.
#pragma once
#include <memory>

#include "platform/gpu/display.h"
#include "platform/gpu/gpu_backend.h"

// A backend for the window's context; it must be current on the calling
// thread for the first drawing call. Null when there is no window.
std::unique_ptr<GpuBackend> GpuGl_CreateBackend();

// What the driver of the context current on this thread says of itself.
GpuDriverInfo GpuGl_QueryDriverInfo();
// The driver's answers before the game has a window: a hidden window and
// context are made for the question and destroyed again (offscreen without
// a display), and the desktop's mode while the video system is up. Empty
// when the video system or the context cannot start, or when the game window
// already exists.
GpuDriverInfo GpuGl_ProbeDriverInfo(GpuDisplayMode* desktop);

// The debug check that every GL call comes from the thread holding the
// context (off unless asked for; the tests turn it on).
void GpuGl_SetThreadCheck(bool on);

// The OpenGL 3.3 core backend over the game window's context.
#pragma once
#include <memory>

#include "platform/gpu/gpu_backend.h"

// A backend for the window's context; it must be current on the calling
// thread for the first drawing call. Null when there is no window.
std::unique_ptr<GpuBackend> GpuGl_CreateBackend();

// The debug check that every GL call comes from the thread holding the
// context (off unless asked for; the tests turn it on).
void GpuGl_SetThreadCheck(bool on);

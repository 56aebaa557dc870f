#include "platform/os/message_box.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>

namespace {
std::atomic<bool> g_enabled{true};
}

void Os_SetMessageBoxesEnabled(bool enabled) { g_enabled = enabled; }

void Os_ShowMessage(const char* caption, const char* text) {
    // The line goes to stderr in every case so logs keep it.
    std::fprintf(stderr, "%s\n", text);
    if (g_enabled) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr);
}

#include "platform/os/message_box.h"

#include <SDL.h>

#include <atomic>

#include "platform/os/log.h"

namespace {
std::atomic<bool> g_enabled{true};
}

void Os_SetMessageBoxesEnabled(bool enabled) { g_enabled = enabled; }

void Os_ShowMessage(const char* caption, const char* text) {
    // The line goes to the log in every case, so stderr and the log file keep it.
    Log_Line("%s", text);
    if (g_enabled) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr);
}

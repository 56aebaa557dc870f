#include "shell/hook_call.h"

#include <cstring>
#include <mutex>
#include <set>

#include "platform/os/log.h"

namespace {
std::mutex g_emptyHooksLock;
// Never destroyed: the destructors of the game's globals still call hooks at
// exit.
std::set<std::string>& EmptyHooks() {
    static auto* reached = new std::set<std::string>;
    return *reached;
}

// The file's path from the source folder on: the build may name it from the
// checkout's root, from the build folder or absolutely.
const char* FileUnderSource(const char* file) {
    const char* under = file;
    for (const char* at = std::strstr(file, "src/"); at; at = std::strstr(at + 1, "src/"))
        if (at == file || at[-1] == '/') under = at + 4;
    return under;
}
}  // namespace

void Hook_ReportEmpty(HookSite& site) {
    const std::lock_guard<std::mutex> hold(g_emptyHooksLock);
    if (site.reported.exchange(true)) return;
    const char* file = FileUnderSource(site.file);
    Log_Trace("hook: %s is empty at %s:%d, so nothing was done there", site.entry, file, site.line);
    EmptyHooks().insert(std::string(file) + " " + site.entry);
}

std::vector<std::string> Hook_EmptyReached() {
    const std::lock_guard<std::mutex> hold(g_emptyHooksLock);
    return {EmptyHooks().begin(), EmptyHooks().end()};
}

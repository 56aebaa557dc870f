// Calling entries of the hook tables that later subsystems fill: an empty
// entry does nothing, and an empty query gives the stated answer.
//
// An empty entry is also a part of the game that is not there yet, or one
// that the game forgot to hand over. So each call site remembers whether it
// found its entry empty: the first time it does, the log says which entry
// and where (Log_Trace), and the entry joins the list of empty entries this
// run reached, which a test holds against the parts not built yet. Later
// calls at that site cost one flag test. Both are macros so that the entry's
// text and its file come along without the caller naming them.
//
//   Hook_Call(g_Services.roundStart, side);
//   const int32_t round = Hook_Ask(g_Services.roundNumber, 0);
#pragma once
#include <atomic>
#include <string>
#include <vector>

// One call site of a hook entry: the entry as the caller wrote it and the
// file and line of the call.
struct HookSite {
    const char* entry;
    const char* file;
    int line;
    std::atomic<bool> reported{false};
};

// Logs the site's empty entry and adds it to the list (once per site).
void Hook_ReportEmpty(HookSite& site);
// The empty entries this run reached, as "file entry" with the file under
// src/ (so a line moving within its file does not change the list), sorted,
// without repeats.
std::vector<std::string> Hook_EmptyReached();

template <typename Site, typename... Params, typename... Args>
void Hook_CallAt(Site site, void (*fn)(Params...), Args&&... args) {
    if (fn)
        fn(static_cast<Args&&>(args)...);
    else if (HookSite& where = site(); !where.reported.load(std::memory_order_relaxed))
        Hook_ReportEmpty(where);
}

template <typename Site, typename R, typename... Params, typename... Args>
R Hook_AskAt(Site site, R (*fn)(Params...), R otherwise, Args&&... args) {
    if (fn) return fn(static_cast<Args&&>(args)...);
    if (HookSite& where = site(); !where.reported.load(std::memory_order_relaxed)) Hook_ReportEmpty(where);
    return otherwise;
}

// The site record of the expanding line, one per call site.
#define HOOK_SITE_(entry)                                        \
    []() -> HookSite& {                                          \
        static HookSite site{#entry, __FILE__, __LINE__};        \
        return site;                                             \
    }

#define Hook_Call(entry, ...) Hook_CallAt(HOOK_SITE_(entry), entry __VA_OPT__(, ) __VA_ARGS__)
#define Hook_Ask(entry, ...) Hook_AskAt(HOOK_SITE_(entry), entry __VA_OPT__(, ) __VA_ARGS__)

#include "platform/store/store.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/log.h"
#include "platform/store/ping_estimates.h"

namespace {
std::mutex g_queueLock;
std::vector<std::function<void()>> g_queue;
std::atomic<bool> g_initialised{false};
std::atomic<uint64_t> g_pendingLobby{0};
}  // namespace

bool Store_Init() {
    // The ping location and estimates come from the environment once, here;
    // a malformed table is reported and the defaults serve.
    std::string error;
    if (!StorePing_ConfigureFromEnvironment(&error)) Log_Line("store: ping estimates ignored: %s", error.c_str());
    g_initialised = true;
    return true;
}

void Store_Shutdown() {
    g_initialised = false;
    std::lock_guard<std::mutex> lock(g_queueLock);
    g_queue.clear();
    g_pendingLobby = 0;
}

bool Store_IsInitialised() { return g_initialised; }

void Store_PostCallback(std::function<void()> callback) {
    std::lock_guard<std::mutex> lock(g_queueLock);
    g_queue.push_back(std::move(callback));
}

void Store_RunCallbacks() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> lock(g_queueLock);
        ready.swap(g_queue);
    }
    // Callbacks may queue further callbacks; those run on the next frame.
    for (auto& callback : ready) callback();
}

void Store_RequestLobbyJoin(uint64_t lobbyId) { g_pendingLobby = lobbyId; }

uint64_t Store_PendingLobbyJoin() { return g_pendingLobby; }

bool Store_GetBetaBranchName(char* name, size_t size) {
    if (name && size > 0) name[0] = '\0';
    return false;
}

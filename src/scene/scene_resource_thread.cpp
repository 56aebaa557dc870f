/*
 * Runs a loader's Body on its own thread and keeps a mark for the loader started last. Start joins
 * the earlier run, clears the flags and launches RunBody; the scene then polls IsRunning and calls
 * Join before using the results.
 */
#include "scene/scene_resource_thread.h"

std::atomic<int32_t> g_SceneLoaderStop{0};

namespace {
std::atomic<CSceneResourceThread*> g_currentLoader{nullptr};
std::atomic<bool> g_waitOnPoll{false};

void RunBody(void* argument) {
    auto* loader = static_cast<CSceneResourceThread*>(argument);
    loader->Body();
    // Set after Body has returned, so a reader that sees 1 also sees what the body wrote.
    loader->done = 1;
}
}  // namespace

CSceneResourceThread::~CSceneResourceThread() { SceneResourceThread_Join(this); }

int32_t SceneResourceThread_Start(CSceneResourceThread* loader) {
    // Must come before the flags are cleared, or the earlier body could still set `done` for the
    // new run.
    SceneResourceThread_Join(loader);
    loader->done = 0;
    loader->status = 0;
    // Marked before the thread starts, so the body can already find its loader.
    g_currentLoader = loader;
    if (SysThread_Start(&loader->thread, RunBody, loader)) return 1;
    g_currentLoader = nullptr;
    loader->status = -1;
    return 0;
}

bool SceneResourceThread_IsRunning(CSceneResourceThread* loader) {
    if (g_waitOnPoll.load(std::memory_order_relaxed)) SysThread_Wait(&loader->thread);
    return SysThread_IsRunning(&loader->thread) == 1;
}

void SceneResourceThread_SetWaitOnPoll(bool wait) { g_waitOnPoll.store(wait, std::memory_order_relaxed); }
bool SceneResourceThread_WaitsOnPoll() { return g_waitOnPoll.load(std::memory_order_relaxed); }

void SceneResourceThread_Join(CSceneResourceThread* loader) {
    SysThread_Close(&loader->thread);
    CSceneResourceThread* expected = loader;
    // Clears the mark only if it is still this loader's; one started later keeps its own.
    g_currentLoader.compare_exchange_strong(expected, nullptr);
}

CSceneResourceThread* SceneResourceThread_Current() { return g_currentLoader; }

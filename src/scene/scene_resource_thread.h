// Background loaders of the scenes: an object whose Body runs on its own
// thread while the scene keeps drawing, polled each frame and always joined
// before the scene touches what it loaded.
#pragma once
#include <atomic>
#include <cstdint>

#include "files/sys_thread.h"

// Thread tags: the common scene loader, and the training menu's own.
enum SceneLoaderTag : int32_t {
    kSceneLoaderTag = 1111,
    kSceneLoaderTagTraining = 1112,
};

class CSceneResourceThread {
public:
    CSceneResourceThread() = default;
    // Joins a running body, so a loader never outlives the object it fills.
    // A loader whose Body reads its own members joins in its own destructor
    // too: those members are gone by the time this one runs.
    virtual ~CSceneResourceThread();
    CSceneResourceThread(const CSceneResourceThread&) = delete;
    CSceneResourceThread& operator=(const CSceneResourceThread&) = delete;

    // The loading work, run on the loader thread.
    virtual void Body() = 0;

    int32_t tag = kSceneLoaderTag;
    SysThread thread;
    void* owner = nullptr;
    // -1 when the thread could not be started; the body may leave its own result.
    std::atomic<int32_t> status{0};
    // Set by the thread when Body returns normally.
    std::atomic<int32_t> done{0};
};

// Joins the loader's previous run, makes it the one current loader and starts
// its body. 1 when started; otherwise status := -1 and 0.
int32_t SceneResourceThread_Start(CSceneResourceThread* loader);
// True while the body runs (a zero-timeout test of the thread). While
// loaders are waited for (see below) it first waits for the body to end and
// so answers false.
bool SceneResourceThread_IsRunning(CSceneResourceThread* loader);
// Whether a poll waits for the loader to end. Off for play, where the scene
// keeps drawing while it loads; a run with a pinned seed turns it on, so a
// load always ends at the first poll after its start and the frames that
// follow never depend on how fast the loader thread was.
void SceneResourceThread_SetWaitOnPoll(bool wait);
bool SceneResourceThread_WaitsOnPoll();
// Waits for the body, closes the thread and clears the id and the current-
// loader mark. Harmless on a loader that never started or was joined already.
void SceneResourceThread_Join(CSceneResourceThread* loader);

// The loader started last and not yet joined; null when none.
CSceneResourceThread* SceneResourceThread_Current();

// Raised to ask running bodies to give up early; bodies poll it.
extern std::atomic<int32_t> g_SceneLoaderStop;

/*
 * Keeps one script VM, created on demand, behind a recursive mutex, so a thread already holding
 * the lock can still release the VM.
 */
#include "script/scene_vm.h"

#include <memory>

#include "script/squirrel_host.h"

namespace {
std::recursive_mutex g_mutex;
std::unique_ptr<CSquirrel> g_vm;
}  // namespace

SceneVmLock SceneVm_Lock() { return SceneVmLock(g_mutex); }

CSquirrel* SceneVm_Get() {
    if (!g_vm) g_vm = std::make_unique<CSquirrel>();
    return g_vm.get();
}

bool SceneVm_Exists() { return g_vm != nullptr; }

void SceneVm_Release() {
    SceneVmLock lock = SceneVm_Lock();
    g_vm.reset();
}

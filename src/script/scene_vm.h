// The scene VM: the one CSquirrel the scene scripts share (continue, game
// over, game clear, the talk engine's natives). It is made on first use and
// deleted when the scenes release everything.
//
// Scene loaders compile scripts into it on their own thread while the game
// thread only polls them; every use holds the lock SceneVm_Lock hands out,
// so a stray call from the game thread while a loader compiles waits instead
// of corrupting the VM.
#pragma once
#include <mutex>

class CSquirrel;

using SceneVmLock = std::unique_lock<std::recursive_mutex>;
SceneVmLock SceneVm_Lock();

// The VM, made now when there is none (call with the lock held).
CSquirrel* SceneVm_Get();
bool SceneVm_Exists();
// Deletes the VM; scripts held on it must have been released.
void SceneVm_Release();

// Frees every scene's resources when the game ends: run by the release of
// the global resources and by the scene switcher's way out. The scene
// scripts are finalised before the scene VM that holds them goes.
#pragma once

void SceneProc_ReleaseAll();
// Asks the running scene loader to give up and waits for it: the shutdown
// does this before any part frees what a loader may still be reading.
void SceneProc_JoinLoaders();

// Frees every scene's resources when the game ends: run by the release of
// the global resources and by the scene switcher's way out. The scene
// scripts are finalised before the scene VM that holds them goes.
#pragma once

void SceneProc_ReleaseAll();

// The pictures of the in-scene dialogs: window frames, icons, buttons and
// title plates, all sheets of the system window skin. The wake-up load loads
// them once and the global release frees them; a scene that loads them again
// in between finds them loaded and does nothing.
#pragma once
#include <cstdint>

// The count of sheets loaded; does nothing (and answers that count) while
// the pictures are loaded already. A sheet that is missing stays null.
int32_t SceneDlgPictures_Load();
void SceneDlgPictures_Release();
bool SceneDlgPictures_Loaded();

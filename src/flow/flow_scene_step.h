// One frame of a flow scene object for the scene switcher: started on the
// frame the scene is entered, then updated, and drawn until it reached its
// done phase (it has entered the next scene by then).
#pragma once
#include <cstdint>

#include "shell/scene_state.h"

template <class Scene>
int32_t FlowScene_Step(Scene& scene, int32_t donePhase) {
    if (g_SceneEntered) {
        scene.Start();
        g_SceneEntered = kEnteredNone;
    }
    scene.Update();
    if (scene.phase != donePhase) scene.Draw();
    return 1;
}

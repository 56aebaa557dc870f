// The replay menu (scene 23): the replay browser over the folder "./Replay";
// the chosen file is loaded and played (the VS screen, then the battle), and
// the game comes back here when the playback is over. Cancelling returns to
// the title. The scene fades in and out over 16 frames each way.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "replay/browser/replay_browser.h"

constexpr float kReplayMenuFadeStep = 0.0625f;
constexpr uint32_t kReplayMenuBackground = 0xFF000050u;
constexpr int32_t kReplayMenuLayer = 10;

enum ReplayMenuFade : int32_t {
    kMenuFadeStart = 0,
    kMenuFadeIn = 1,
    kMenuFadeOut = 2,
    kMenuShown = 3,
    kMenuFadeDone = 4,
};

struct CSceneReplayVSMenu {
    virtual ~CSceneReplayVSMenu() = default;
    int32_t frames = 0;
    float alpha = 1.0f;
    int32_t fade = kMenuFadeStart;
    std::unique_ptr<CReplayFilerLayer> browser;
    std::string chosenPath;
};

// The scene function and its registration.
int32_t SceneReplayVSMenu_Step();
void ReplayMenu_RegisterScene();
// The running scene object (null outside the scene).
CSceneReplayVSMenu* ReplayMenu_Scene();
// Whether the scene has faded out for good (fade state 4): its choice is
// made and it finishes this frame. False outside the scene.
bool SceneProc_ReplayMenuStateIs4();
// Loads and starts the browser's selected file; true when playback started.
bool SceneReplayVSMenu_LoadSelected(CSceneReplayVSMenu& scene);
// Once a frame: a playback started here comes back when it is over.
void ReplayMenu_FrameStep();
// Scene gone, playback source forgotten (shutdown, tests).
void ReplayMenu_Reset();

// Scene 10, the boot sequence: the caution step, the boot logos
// (menu/boot_logo.h) and the opening movie, then the title. Scene 34, the
// notice picture "./grpdat/System/_Fair": a full-screen picture faded in,
// held and faded out, then the title. The scene switcher calls each once a
// frame while its scene is current.
#pragma once
#include <cstdint>

#include "gfx/dx_texture.h"

enum BootSceneStateId : int32_t {
    kBootStateCaution = 0,
    kBootStateLogos = 1,
    kBootStateMovie = 5,
    kBootStateBlack = -1,
};

struct BootSceneState {
    int32_t state = kBootStateCaution;
    int32_t justEntered = 0;
};
extern BootSceneState g_BootScene;

enum NoticeStateId : int32_t {
    kNoticeFadeIn = 0,
    kNoticeHold = 10,
    kNoticeFadeOut = 100,
    kNoticeDone = 255,
};
constexpr int32_t kNoticeFadeFrames = 60;
constexpr int32_t kNoticeHoldFrames = 600;
// Before this frame of the hold, START does not cut it short.
constexpr int32_t kNoticeSkipFrom = 180;

struct NoticeSceneState {
    DxTexHandle picture = nullptr;
    int32_t counter = 0;
    int32_t state = kNoticeFadeIn;
};
extern NoticeSceneState g_NoticeScene;

// Scene 10. Always 1.
int32_t BootScene_Step();
// Scene 34's frame: 1 while it runs, -1 once done, 0 when abandoned for the
// title.
int32_t NoticeImageScene_Step();
// The cover's alpha over the notice picture now.
int32_t NoticeImage_CoverAlpha();
// Scene 34 as the switcher runs it: once done, the title with its return
// value and the mode's return word set.
int32_t NoticeScene_Proc();

// Registers scenes 10 and 34 with the scene switcher.
void BootSequence_Register();
// Start values, the picture released (tests).
void BootSequence_Reset();

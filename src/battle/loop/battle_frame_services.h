// The steps of the battle frame that later parts provide: the fighters'
// per-frame records, the stage, the tutorial, the combo notices, the
// overlays of training, replays and the online menus, and the return to the
// title. The frame calls them in its fixed order (battle/loop/battle_frame.h);
// their owners hand the whole table over once at start-up. An empty entry
// does nothing; an empty query gives the answer written beside it.
#pragma once
#include <cstdint>

struct BtlFrameServices {
    // Update phase: each live fighter's current action and frame records
    // are refreshed before the objects update.
    void (*refreshPlayerRecords)() = nullptr;

    // Scene update: the stage objects (after the camera), and the stage
    // background's variant (1 while a cut-in shows).
    void (*stageUpdate)() = nullptr;
    void (*setStageVariant)(int32_t variant) = nullptr;

    // Object pass: the tutorial's update and drawing.
    void (*tutorialUpdate)() = nullptr;
    void (*tutorialDraw)() = nullptr;

    // The notices of a side, after its combo tracker (update passes, unless
    // paused or held).
    void (*noticeUpdate)(int32_t side) = nullptr;

    // Effects and post effects (draw passes, overlays on): the stage's
    // presentation, under the cut-in's black-out.
    void (*effectsAndPostEffects)() = nullptr;

    // Overlays (draw passes): training displays and replay control and HUD,
    // before the character names and the HUD.
    void (*trainingOverlays)(bool update) = nullptr;
    void (*replayOverlays)(bool overlaysOn) = nullptr;

    // Network overlays: the status, the room input display, the overlay
    // menu and watch mode.
    void (*networkStatusDraw)() = nullptr;
    void (*roomInputDisplay)(bool update, bool draw) = nullptr;
    void (*networkOverlaysDraw)() = nullptr;
    // Whether an exit that leaves the battle waits for the rollback session
    // to serve it from a confirmed frame.
    bool (*exitWaitsForSession)() = nullptr;

    // Present pass: whether the game must go back to the title (none:
    // false), and going there.
    bool (*mustReturnToTitle)() = nullptr;
    void (*returnToTitle)() = nullptr;

    // Tail (draw passes): the online pause sync, the room leave and the
    // network mode banner.
    void (*tailDraw)() = nullptr;
};

void BtlFrame_SetServices(const BtlFrameServices& services);
const BtlFrameServices& BtlFrame_Services();

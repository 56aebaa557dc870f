// The steps of the battle frame that other parts of the battle provide: the
// pause pre-step, the round flow, collisions, effect objects, the camera and
// stage, the combo trackers and notices, the HUD, the overlays of training,
// replays and the online menus. The frame calls them in its fixed order
// (battle/loop/battle_frame.h); their owners hand the whole table over once at
// start-up. An empty entry does nothing; an empty query gives the answer
// written beside it.
#pragma once
#include <cstdint>

class CHARA_DATA;

struct BtlFrameServices {
    // Round flow. The intro is over once the fighters may act (none: true);
    // the round-flow step runs on every pass; the round update gets whether
    // the world runs this frame.
    bool (*isRoundIntroOver)() = nullptr;
    void (*pausePreStep)() = nullptr;
    void (*roundFlowStep)(bool update, bool draw) = nullptr;
    void (*roundUpdate)(bool worldRuns) = nullptr;

    // Update phase, object updates. Each live fighter's current action and
    // frame records are refreshed first.
    void (*refreshPlayerRecords)() = nullptr;
    void (*hitInterruptAll)(int32_t mode) = nullptr;
    void (*attackImpact)() = nullptr;
    void (*effectUpdate)() = nullptr;
    void (*effectUpdateSecond)() = nullptr;

    // After the character loop: stale hit records go, then (unless stop
    // time freezes everything) the bookkeeping and, per object of the
    // collision list in order, the hit interrupt with mode 1, the attack
    // catch and the clash check; then per object the multi-target and the
    // single-target hit detection. The owners of these steps test the
    // throw lock and the hit-record count that gate them.
    void (*dropStaleHitRecords)() = nullptr;
    void (*collisionBookkeeping)() = nullptr;
    void (*hitInterrupt)(CHARA_DATA& object, int32_t mode) = nullptr;
    void (*attackCatch)(CHARA_DATA& object) = nullptr;
    void (*clashCheck)(CHARA_DATA& object) = nullptr;
    void (*detectHitsMulti)(CHARA_DATA& object) = nullptr;
    void (*detectHitsSingle)(CHARA_DATA& object) = nullptr;

    // Draw prelude: the round fade, the online match result and the network
    // result display.
    void (*drawPrelude)() = nullptr;

    // Scene update: the fighters' frame effects, the effect objects' post
    // update, the camera targets and walls, the stage objects, and the stage
    // background's variant (1 while a cut-in or a talk in mode 2 shows).
    void (*frameEffects)() = nullptr;
    void (*effectPostUpdate)() = nullptr;
    void (*cameraUpdate)() = nullptr;
    void (*stageUpdate)() = nullptr;
    // The super-move black-out's step (unless the battle is paused).
    void (*cutInStep)() = nullptr;
    void (*setStageVariant)(int32_t variant) = nullptr;
    bool (*isCutInOrTalkShowing)() = nullptr;  // none: false

    // Object pass, per object of the update list that is drawn: its bound
    // effect (update passes, unpaused) and its draw step.
    void (*boundEffect)(CHARA_DATA& object) = nullptr;
    void (*objectDrawStep)(CHARA_DATA& object, bool update, bool draw) = nullptr;
    void (*tutorialUpdate)() = nullptr;
    void (*tutorialDraw)() = nullptr;

    // Combo statistics and the cockpit feed (update passes): the per-player
    // round statistics and combo marks, then per side the combo tracker and
    // the notices (unless paused or held), then the feed.
    void (*comboStatistics)() = nullptr;
    void (*comboTrackerStep)(int32_t side) = nullptr;
    void (*noticeUpdate)(int32_t side) = nullptr;
    void (*cockpitFeed)() = nullptr;

    // Overlays (draw passes): training displays, replay control and HUD, the
    // character names and the HUD, then the off-screen list, the cut-in and
    // the stage post effects.
    void (*trainingOverlays)(bool update) = nullptr;
    void (*replayOverlays)(bool overlaysOn) = nullptr;
    void (*hudDraw)() = nullptr;
    void (*effectsAndPostEffects)() = nullptr;

    // Network overlays and the exit: the status, the match window, the
    // battle exit step (update passes), the room input display, the overlay
    // menu and watch mode.
    void (*networkStatusDraw)() = nullptr;
    void (*battleExitStep)() = nullptr;
    void (*roomInputDisplay)(bool update, bool draw) = nullptr;
    void (*networkOverlaysDraw)() = nullptr;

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

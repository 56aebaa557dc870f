// What the character loop calls of the steps other parts of the battle
// provide: the battle flow, the per-object frame steps, input and
// command matching, move changes and script callbacks, motion and reactions,
// pattern data, the CPU opponent and the HUD. Each owner fills its entries
// when it starts; an empty entry does nothing, and an empty query gives the
// answer written beside it.
#pragma once
#include <cstdint>

class CHARA_DATA;
struct BtlTalk;
struct CharaAnimEvents;

struct BtlLoopServices {
    // Battle flow. The pause kind is nonzero while the pause menu, a talk
    // pause or a menu pause halts the battle (none: 0).
    int32_t (*pauseKind)() = nullptr;
    // The replay and demo feed of the pads, and a side's input-display push.
    void (*padFrameStep)() = nullptr;
    void (*padPushDisplay)(int32_t side) = nullptr;
    // Ends an effect object: marks its list entry removed, clears the links
    // to it and frees it.
    void (*deleteObject)(CHARA_DATA& object) = nullptr;
    // Ends the child effects whose object flags meet the flag mask or whose
    // process flags meet the process mask.
    void (*endChildren)(CHARA_DATA& object, uint32_t flagMask, uint32_t procMask) = nullptr;
    // Places the children that follow the object at its visible position.
    void (*moveChildren)(CHARA_DATA& object) = nullptr;

    // Per-object frame steps.
    void (*preUpdate)(CHARA_DATA& object) = nullptr;
    void (*preMotion)(CHARA_DATA& object) = nullptr;
    void (*playerFrameStep)(CHARA_DATA& fighter, bool frozen) = nullptr;
    void (*applyPushes)(bool firstOnly) = nullptr;

    // Input: every fighter's input of this frame, and the command check (with
    // runNow a match updates the fighter at once).
    void (*inputUpdateAll)() = nullptr;
    void (*checkCommandInput)(CHARA_DATA& fighter, bool runNow) = nullptr;
    // Whether the current frame of the object's move allows a cancel (none:
    // false).
    bool (*activeSlotFlag)(const CHARA_DATA& object) = nullptr;

    // Move changes and script callbacks. Running the move changes answers
    // the last change's result (none: 0). One frame-update call advances the
    // animation a step, fills the events and the stop flag, and answers
    // whether a step happened (none: false).
    int32_t (*runMoveChanges)(CHARA_DATA& object, bool apply) = nullptr;
    bool (*callFrameUpdate)(CHARA_DATA& object, CharaAnimEvents& events, bool& stop) = nullptr;

    // Motion and reactions.
    void (*integrate)(CHARA_DATA& object) = nullptr;
    // Starts a ground recovery after a landing; answers whether it started
    // (none: false).
    bool (*tryGroundRecover)(CHARA_DATA& object) = nullptr;
    void (*startReaction)(CHARA_DATA& object) = nullptr;

    // Pattern data: the frame timers and hold time after an action or frame
    // change; the check of the action and frame against the motion table; the
    // frame record of the current frame; the frame entry.
    void (*restartFrameTimers)(CHARA_DATA& object) = nullptr;
    void (*validateAction)(CHARA_DATA& object) = nullptr;
    void (*reloadFrameRecord)(CHARA_DATA& object) = nullptr;
    void (*enterFrame)(CHARA_DATA& object) = nullptr;

    // The CPU opponent's bookkeeping after an object's update.
    void (*comAfterUpdate)(CHARA_DATA& object) = nullptr;

    // HUD and records: the life gauge of the HUD; the per-frame step of a
    // fighter's message record.
    void (*updateGaugeDisplay)(CHARA_DATA& fighter) = nullptr;
    void (*stepMessageList)(BtlTalk& messages) = nullptr;

    // The debug hook: warnings for developers, never shown to players.
    void (*debugMessage)(const char* text) = nullptr;
};

extern BtlLoopServices g_BtlLoopServices;

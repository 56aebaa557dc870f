// What the character loop and the object steps call of the later parts of
// the battle: the pause state, the replay and demo pad feed, the release of
// effect objects and their children, the CPU opponent's bookkeeping, the
// talk messages and the developers' warnings. Each owner fills its entries
// when it starts; an empty entry does nothing, and an empty query gives the
// answer written beside it.
#pragma once
#include <cstdint>

class CHARA_DATA;
struct BtlTalk;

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

    // The CPU opponent's bookkeeping after an object's update.
    void (*comAfterUpdate)(CHARA_DATA& object) = nullptr;

    // The per-frame step of a fighter's message record.
    void (*stepMessageList)(BtlTalk& messages) = nullptr;

    // The debug hook: warnings for developers, never shown to players.
    void (*debugMessage)(const char* text) = nullptr;
};

extern BtlLoopServices g_BtlLoopServices;

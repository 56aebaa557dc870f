// What the battle loop asks of the parts that sit above the battle or come
// later: the online session and its rollback, the replay player, training,
// the round set-up, the pause and attract mode, and the release of their
// battle resources. Each group is handed over whole by its owner; an empty
// entry does nothing and an empty query gives the answer written beside it.
#pragma once
#include <cstddef>
#include <cstdint>

// The whole battle-state snapshot (the rollback subsystem fills it).
struct BtlStateServices {
    // Bytes written, 0 when the snapshot does not fit (none: 0).
    size_t (*save)(uint8_t* out, size_t room) = nullptr;
    // Bytes read, 0 for a short or corrupt snapshot (none: 0).
    size_t (*load)(const uint8_t* in, size_t size) = nullptr;
};
void BtlState_SetServices(const BtlStateServices& services);
const BtlStateServices& BtlState_Services();

struct BtlProcServices {
    // Online. The online path runs while a rollback session or the deferred
    // event mode is on (none: false); an online battle is one played against
    // a peer (none: false); network mode kinds 1 and 2 (none: 0); the local
    // side (-1 while spectating; none: 0).
    bool (*onlinePath)() = nullptr;
    bool (*isOnlineBattle)() = nullptr;
    int32_t (*networkModeKind)() = nullptr;
    int32_t (*localSide)() = nullptr;
    // The rollback session: whether one exists (none: false), its
    // allow-advance flag, its poll, and its feed, which answers 0 after
    // advancing a frame (through BtlProc_Step(1, 0, 0)) or 0x7FFFFFFF while
    // it waits for the peer (none: 0).
    bool (*sessionExists)() = nullptr;
    void (*setAllowAdvance)(bool allow) = nullptr;
    void (*pollSession)() = nullptr;
    int32_t (*feedFrame)() = nullptr;
    void (*pingDisplayStep)() = nullptr;
    // Starts ending the session after a sync time-out.
    void (*endSessionOnTimeout)() = nullptr;
    // The session's shared seed counter, which then goes up by one (none: 0).
    int32_t (*takeSharedSeed)() = nullptr;
    void (*setOnlineHudValues)() = nullptr;
    void (*pingReset)() = nullptr;
    // The deferred online events: commit-delay countdown (update) and aging
    // (draw); at release, commit and drop them all.
    void (*deferredEventsStep)(bool update, bool draw) = nullptr;
    void (*releaseDeferredEvents)() = nullptr;

    // Replays: fast view without single step or seek, while a replay plays
    // (none: false); the replay frame counter; the viewer's frame-skip flag
    // (none: false); the round start and the per-pass step of the player;
    // before each frame the rollback session simulates, first run or again,
    // the recording's state hash as the per-pass step keeps it (a frame run
    // again replaces the hash its first, mispredicted run left).
    bool (*replayFastView)() = nullptr;
    int32_t (*replayFrameCounter)() = nullptr;
    bool (*replayFrameSkip)() = nullptr;
    void (*replayStartRound)() = nullptr;
    void (*replayStep)() = nullptr;
    void (*replaySimulatedFrameStart)() = nullptr;

    // Training: the restart after a state load (the round reset of the
    // player side with the dummy's control kept, the CPU reader restart, the
    // dummy playback restart), and the round set-up of training.
    void (*trainingRestart)(int32_t playerSide) = nullptr;
    void (*trainingRoundSetup)() = nullptr;
    // Training: once the round is set up, the fighters stand where the
    // training menu's restart position puts them.
    void (*trainingPlaceFighters)() = nullptr;

    // Round set-up: the round start of the modules beyond the round timer,
    // and in the lesson modes the lesson's round start (life, gauges, the
    // enemy's behaviour, the lesson's progress), before any frame runs.
    void (*roundInit)() = nullptr;
    void (*lessonRoundStart)() = nullptr;

    // Pause: the network hold request recomputed (draw passes), read and set.
    void (*updateNetworkHold)() = nullptr;
    bool (*networkHold)() = nullptr;
    void (*setNetworkHold)(bool on) = nullptr;
    // Attract mode: the demo logo, whether a credit or start entry arrived
    // (none: false), the demo-exit request.
    void (*drawDemoLogo)() = nullptr;
    bool (*demoEntryAsked)() = nullptr;
    void (*requestDemoExit)() = nullptr;
    // The object-number manager's per-frame marks and lists.
    void (*clearObjectNumberMarks)() = nullptr;

    // Leaving the battle: the pause and training menus, and every battle
    // resource of the other parts (full also frees the stage, the 3D scene,
    // the CPU readers and the character resources; the battle frees its own
    // backdrop and cockpit itself).
    void (*closeMenus)() = nullptr;
    void (*releaseParts)(bool full, int32_t mode) = nullptr;
};
void BtlProc_SetServices(const BtlProcServices& services);
const BtlProcServices& BtlProc_Services();

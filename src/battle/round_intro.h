// The round's opening: fade in, wait for the fighters' entrances (a player
// may skip them in the first round), the round call and "Fight", after which
// the fight runs (phase 14). BtlRoundFlow is the record of that sequence;
// BtlRoundFlow_Run steps it once a frame. The round-intro state gates the
// fight counters: 2 from the round set-up until the round call has run, 1
// while "Fight" shows, 0 once the fight runs.
//
// Phases built here: 0 fade in, 1, 2 round call, 3 entrance wait (at most
// 900 frames), 4 skipped entrance, 6 waiting for the round call, 14 fight.
// Talk scenes, stage changes and the tutorial (phases 7 to 13) belong to
// the talk and tutorial parts and are not entered.
//
// Snapshot blocks: the nine words, big-endian (36 bytes); the start-frames
// word and the repeat-frame flag (5 bytes).
#pragma once
#include <cstddef>
#include <cstdint>

enum BtlRoundFlowPhase : int32_t {
    kFlowFadeIn = 0,
    kFlowFadedIn = 1,
    kFlowRoundCall = 2,
    kFlowEntrance = 3,
    kFlowEntranceSkipped = 4,
    kFlowCallWait = 6,
    kFlowFight = 14,
};

enum BtlRoundFadeKind : int32_t {
    kFadeInFixed = 0,    // from black over the 1280 x 720 screen
    kFadeOutScreen = 10,  // to black over the screen rectangle
    kFadeInScreen = 11,   // from black over the screen rectangle
};

struct BtlRoundFlow {
    int32_t phase = kFlowFadeIn;
    int32_t entered = 1;
    int32_t phaseFrames = 0;
    int32_t fadeKind = kFadeInFixed;
    int32_t fadeLevel = 0;  // 0-10000
    int32_t fullFrames = 0;
    int32_t fadeStep = 333;
    int32_t musicChanged = 0;
    int32_t musicRequest = 0;
};
extern BtlRoundFlow g_BtlRoundFlowRecord;
extern int32_t g_BtlRoundIntroState;
extern uint8_t g_BtlRepeatFrame;
extern int32_t g_BtlStartFrames;

// What the opening asks of the announcements and the fighters. An empty
// entry does nothing; an empty query answers what is written beside it.
struct BtlRoundIntroServices {
    void (*startRoundCall)(int32_t kind) = nullptr;
    int32_t (*roundCallProgress)() = nullptr;  // 0-100; none: 100
    int32_t (*countEntering)() = nullptr;      // fighters still in their entrance; none: 0
    bool (*entranceSkipPressed)() = nullptr;   // none: false
};
void BtlRoundIntro_SetServices(const BtlRoundIntroServices& services);

// Phase 0 with the fade at its start (level 0, step 333); the repeat-frame
// flag cleared.
void BtlRoundFlow_Reset();
bool BtlRoundFlow_IsFadeDone(int32_t minFrames);
bool BtlRoundFlow_IsFighting();
// One step of the phase machine.
void BtlRoundFlow_Run();

constexpr size_t kRoundFlowSnapshotBytes = 36;
constexpr size_t kRoundRepeatSnapshotBytes = 5;
size_t BtlRoundFlow_Serialize(uint8_t* out, size_t room);
size_t BtlRoundFlow_Deserialize(const uint8_t* in, size_t size);
size_t BtlRoundFlow_SaveRepeat(uint8_t* out, size_t room);
size_t BtlRoundFlow_LoadRepeat(const uint8_t* in, size_t size);

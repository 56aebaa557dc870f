// The round's opening: fade in, wait for the fighters' entrances (a player
// may skip them in the first round), the round call and "Fight", after which
// the fight runs (phase 14). BtlRoundFlow is the record of that sequence;
// BtlRoundFlow_Run steps it once a frame and BtlRoundFlow_Step, the battle
// frame's round-flow step, runs it with the announcements, the round-intro
// gate and the fades. The round-intro state gates the fight counters: 2
// from the round set-up until the round call has run, 1 while "Fight"
// shows, 0 once the fight runs.
//
// Phases: 0 fade in, 1, 2 round call, 3 entrance wait (at most 900 frames),
// 4 skipped entrance, 5 restarted opening, 6 waiting for the round call,
// 14 fight. A pre-battle talk runs 7 (start it), 8 (fade), 11 (while it
// shows) and 9 (round restart, then the round call); the lessons run 12
// (their battle part) and 13 (their fight call). 10 does nothing.
//
// The chara-side view g_BtlRoundFlow.phase follows the phase: the fight
// runs, in the battle frame's sense, from phase 1 on.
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
    kFlowRestart = 5,
    kFlowCallWait = 6,
    kFlowTalkStart = 7,
    kFlowTalkFade = 8,
    kFlowTalkRestart = 9,
    kFlowIdle = 10,
    kFlowTalk = 11,
    kFlowLesson = 12,
    kFlowLessonCall = 13,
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

extern uint8_t g_BtlStageShown;  // the battle stage is on screen

// What the opening asks of the lessons. An empty entry
// does nothing; an empty query answers what is written beside it.
struct BtlRoundIntroServices {
    // The lessons' battle part: its start, whether it lets the fight call
    // come (none: yes), whether its entry holds the call (none: no), and the
    // notice that the fight starts.
    void (*startLessonBattle)() = nullptr;
    bool (*lessonReady)() = nullptr;
    bool (*lessonHoldsCall)() = nullptr;
    void (*lessonFightStarts)() = nullptr;
    // Training's music switch: off keeps the battle music from starting
    // when the round call comes (none: on).
    bool (*trainingMusicOn)() = nullptr;
};
void BtlRoundIntro_SetServices(const BtlRoundIntroServices& services);
const BtlRoundIntroServices& BtlRoundIntro_Services();
// A human side pressed decide this frame: the skip of the first round's
// entrance and of the round's end. Online the press is any button of a
// person's side in the inputs the match exchanged, so that both machines
// see the same presses.
bool BtlRound_HumanDecidePressed();
// The first round's entrance is skipped this frame: during replay playback
// any button of any pad, otherwise a person's decide press.
bool BtlRoundFlow_EntranceSkipPressed();
// The battle music asked for once the opening changed it: outside training,
// or in training with its music switch on, the changed flag is taken and
// the music starts at the next step unless the battle has none.
void BtlRoundFlow_RequestBgm();

// Phase 0 with the fade at its start (level 0, step 333); the repeat-frame
// flag cleared.
void BtlRoundFlow_Reset();
bool BtlRoundFlow_IsFadeDone(int32_t minFrames);
// The opening has left its fade-in (the round call or a talk came).
bool BtlRoundFlow_IsPastFadeIn();
// One step of the phase machine.
void BtlRoundFlow_Run();
// The battle frame's round-flow step: on update passes the phase machine
// (unless paused or held by slow motion), the announcements (unless
// paused) and the round-intro gate; on draw passes the announcements and
// the opening's fade.
void BtlRoundFlow_Step(bool update, bool draw);

constexpr size_t kRoundFlowSnapshotBytes = 36;
constexpr size_t kRoundRepeatSnapshotBytes = 5;
size_t BtlRoundFlow_Save(uint8_t* out, size_t room);
size_t BtlRoundFlow_Load(const uint8_t* in, size_t size);
size_t BtlRoundRepeat_Save(uint8_t* out, size_t room);
size_t BtlRoundRepeat_Load(const uint8_t* in, size_t size);
// The round-intro state (4 bytes): whether the fighters may act yet, which a
// rollback across the round call must bring back.
size_t BtlRoundIntroState_Save(uint8_t* out, size_t room);
size_t BtlRoundIntroState_Load(const uint8_t* in, size_t size);
// Whether the stage is on screen (1 byte), which the round's opening sets.
size_t BtlStageShown_Save(uint8_t* out, size_t room);
size_t BtlStageShown_Load(const uint8_t* in, size_t size);

// The practice dummy's recordings in training: the record button (pad
// function 10) puts the player's pad on the dummy (standby) and, held for 30
// frames, records the dummy into the configured slot; the play button (pad
// function 11) plays a random enabled slot that holds a recording. REPTYPE
// chooses automatic playbacks: looping, after the dummy recovers from a
// hit, when it is hit, at a bound-recovery point or at every restart.
//
// The frames live in the storage of the training instance of the replay
// subsystem's input recorder, which hands it over at start-up
// (DummyRec_SetStorage): slot k's entry says where its frames start and how
// many bytes it holds, and the battle's dummy track (battle/input/
// dummy_recording.h) writes and reads them there, one storage, one layout.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>


constexpr int32_t kDummySlots = 10;
constexpr int32_t kDummyMaxFrames = 1499;
constexpr int32_t kDummyHoldFrames = 30;
constexpr int32_t kDummyBoundRows = 5;

// Settings this module reads (byte offsets of the training settings).
enum DummySettingOffset : int32_t {
    kSetEnemyStatus = 0x00C,
    kSetGaugeRows = 0x098,
    kSetAutoPlayBlock = 0x09C,
    kSetSlotInUse = 0x064,
    kSetRepTimeDisp = 0x068,
    kSetRepType = 0x06C,
    kSetDummyRecType = 0x074,
    kSetBoundMove = 0x2FC,
    kSetBoundEnabled = 0x310,
    kSetBoundDelay = 0x324,
    kSetSlotSelected = 0x338,
    kSetFirstInput = 0x368,
};

enum DummyQuickState : int32_t {
    kQuickIdle = 0,
    kQuickRecording = 10,
    kQuickStandby = 100,
    kQuickReleased = 255,
};

enum DummyRunState : int32_t {
    kRunNothing = 0,
    kRunArmed = 1,
    kRunPlaying = 2,
};

// The two training buttons of this frame.
struct DummyButtons {
    bool recHeld = false;
    bool recPressed = false;
    bool playHeld = false;
    bool playPressed = false;
};

// The button-state words (not saved).
struct DummyButtonState {
    int32_t quick = kQuickIdle;
    int32_t holdCounter = 0;
    int32_t pressedAgain = 0;
    int32_t recEdge = 0;   // -1 blocked, 0 up, 1 down, 255 released after a press
    int32_t playEdge = 0;
    int32_t chordLatch = 0;
    int32_t pending[kDummyBoundRows] = {};
};
extern DummyButtonState g_DummyButtons;

// What the rest of training gives this module: the player's side, the round
// reset, opening the menu. Tests replace them.
struct DummyRecorderHooks {
    int32_t (*playerSide)() = nullptr;
    void (*roundReset)(int32_t side, int32_t keep) = nullptr;
    // Whether the training menu is open without a result yet.
    bool (*menuOpen)() = nullptr;
    // The dummy side's fighters: 1 when all can act, -1 when one is in a
    // hit reaction, 0 otherwise.
    int32_t (*dummyState)() = nullptr;
    // Marks a side's active fighter pad-driven (false: the CPU drives it).
    void (*setPadDriven)(int32_t side, bool pad) = nullptr;
    // Hands the player's pad to the other side (true) or back.
    void (*swapPads)(bool swap) = nullptr;
};
void DummyRec_SetHooks(const DummyRecorderHooks& hooks);

// The recorder storage's slots: a slot's frames and their room, its
// recorded length in bytes, placing its entry (emptied, at the slot's
// start), storing its length, emptying it. Without a storage nothing is
// recorded or played.
struct DummySlotStorage {
    uint8_t* (*frames)(int32_t slot) = nullptr;
    size_t (*room)(int32_t slot) = nullptr;
    uint32_t (*length)(int32_t slot) = nullptr;
    void (*place)(int32_t slot) = nullptr;
    void (*setLength)(int32_t slot, uint32_t bytes) = nullptr;
    void (*clear)(int32_t slot) = nullptr;
};
void DummyRec_SetStorage(const DummySlotStorage& storage);

// Hands the battle this module's dummy tracks (idle at first; once handed
// over they are kept, so recordings go on across round restarts).
void DummyRec_Attach();
// Takes the tracks back from the battle (idle), so that no other battle
// plays or records the dummy.
void DummyRec_Detach();
// The battle's track as this module runs it (state, frame, lengths).
int32_t DummyRec_State();
int32_t DummyRec_Frame();
int32_t DummyRec_Slot();
int32_t DummyRec_Length();  // frames of the slot being played

// Control of the two sides: pad_side pad-driven, the other CPU-driven; then
// ENEMYSTATUS 4, or 5 while pad_side differs from side, makes the other side
// pad-driven too. (p, !p) hands the player's pad to the dummy.
void DummyRec_SetDummyControl(int32_t side, int32_t padSide);
// The pad side the last call gave; -1 once the tracks are taken back.
int32_t DummyRec_PadSide();
void DummyRec_StartRecording(int32_t slot);
void DummyRec_StartPlayback(int32_t slot, int32_t keep);
void DummyRec_Stop();
// 0 idle, 1 a recording was closed (its length stored), 2 a playback runs.
int32_t DummyRec_FinishRecording();
// A slot that is enabled and holds a recording, chosen uniformly by a
// generator seeded from the monotonic clock; -1 when none.
int32_t DummyRec_PickSlot();
void DummyRec_PlayRandom();
void DummyRec_RestartOnRoundRestart();
// Empties a slot: its entry zeroed, so it holds no recording.
void DummyRec_ClearSlot(int32_t slot);
// Frames recorded in a slot.
int32_t DummyRec_SlotFrames(int32_t slot);
// Whether automatic playback may start: some slot enabled and not blocked.
bool DummyRec_AutoPlayAllowed();

// Once a battle pre-step in the training kinds; 1 when a recording reached
// its limit (the training menu opens then and ends it).
int32_t DummyRec_PreStep(const DummyButtons& buttons);
// True when both buttons are down and one was pressed this frame, unless
// the chord latch is set; taking it sets the latch.
bool DummyRec_CheckMenuChord(const DummyButtons& buttons);
// The bound-recovery decision of a dummy-side fighter: the move code to
// use (0 none); *rebuild is set when it started a playback.
int32_t DummyRec_BoundRecoveryHook(int32_t* rebuild);
// At battle start: the pending counts and button state cleared, the chord
// latch set (buttons held from the screen before do nothing).
void DummyRec_BattleStart();

// The status line's texts (left one, right one) and the standby bar's
// width (0 none).
struct DummyStatus {
    std::string left;
    std::string right;
    int32_t barWidth = 0;
};
DummyStatus DummyRec_Status();
void DummyRec_DrawStatus();

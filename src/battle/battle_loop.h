// The battle scene (scene 1): once per displayed frame the scene switcher
// calls BtlProc_Loop, which runs the battle passes of the frame. A local
// battle runs one full pass (update, draw, present); online the rollback
// session runs one update-only pass per simulated frame and the loop adds a
// draw pass and a present pass. Each pass is BtlProc_Step: the pre-step, the
// round set-up on the first update after the scene was entered, and the
// battle frame. The loop does no pacing: the game thread's frame step keeps
// 60 frames a second. Around the passes it serves the training mode's state
// save and load, the replay player's fast view and the online sync time-out.
#pragma once
#include <cstdint>

// The three flags of one battle pass.
struct BtlFrameRequest {
    uint8_t update = 0;   // advance the simulation one frame
    uint8_t draw = 0;     // queue this frame's drawing
    uint8_t present = 0;  // the pass that ends a displayed frame
};

// Training requests of the state buffer.
enum BtlTrainingStateRequest : int32_t {
    kTrainingStateNone = 0,
    kTrainingStateSave = 1,
    kTrainingStateLoad = 2,
};

// The network end codes of a sync time-out, by network mode kind.
constexpr int32_t kNetEndCodeMode1 = 11;
constexpr int32_t kNetEndCodeMode2 = 16;
// The rollback feed's answer while it waits for the peer.
constexpr int32_t kFeedWaiting = 0x7FFFFFFF;

// The process state of the battle (cleared by BtlProc_ReleaseResources
// unless said otherwise).
struct BtlProcState {
    uint8_t skipDraw = 0;     // this pass updates without queuing objects, HUD and overlays
    uint8_t repeatFrame = 0;  // the round flow wants more update frames in this displayed frame
    uint8_t battleDrawn = 0;  // set by the round set-up; gates the online draw pass
    int32_t trainingRequest = kTrainingStateNone;
    int32_t trainingPending = 0;  // the request waits while the battle is paused
    int32_t trainingSaved = 0;    // the training buffer holds a snapshot
    uint8_t inSnapshot = 0;       // while the buffer is saved or loaded
    int32_t stateRestoring = 0;   // while the training restart after a load runs
    uint32_t syncWaitFrames = 0;  // passes in a row the feed waited; stops at 1800
    uint8_t syncedOnce = 0;
    int32_t netEndCode = 0;       // set once by a sync time-out
    int32_t hostScene = 1;        // the scene the battle frame runs in (kept)
    int32_t hostDone = 0;
    int32_t roundResultWord = 0;  // only the round set-up writes it (kept)
    uint8_t blackHold = 0;        // the screen stays black after a long online step
    uint8_t stepTimerRunning = 0;
    float holdBudget = 0.0f;      // seconds left in the black hold
};
extern BtlProcState g_BtlProc;

// Scene 1: one displayed frame. 1, or 0 when a pass reported -1 (none does).
int32_t BtlProc_Loop();
// One pass; always 0.
int32_t BtlProc_Step(uint8_t update, uint8_t draw, uint8_t present);
int32_t BtlProc_PreStep(const BtlFrameRequest& request);
// The round set-up of the first update pass after the scene was entered.
int32_t BtlProc_Create();
// Leaves the battle; mode 1 also stops the battle music.
void BtlProc_EndBattle(int32_t mode);
// Releases the battle's resources; full frees the loaded parts too.
void BtlProc_ReleaseResources(bool full, int32_t mode);

// Serves a pending training save or load (the saved flag stays clear when
// the snapshot does not fit the buffer).
void BtlProc_ServeTrainingState();
// Counts a waiting pass of the online feed and, when the wait reached the
// network mode's limit, sets the end code once; true when the time-out
// fired on this pass.
bool BtlProc_CheckSyncTimeout();
void BtlProc_ResetSyncWait();

void BtlProc_SetHostScene(int32_t scene);
int32_t BtlProc_GetHostScene();
void BtlProc_SetHostDone(int32_t value);
int32_t BtlProc_GetHostDone();
int32_t BtlProc_GetRoundResultWord();
// The pause kind: 10 network hold, 1 replay seek, 100 menu pause, else 0.
int32_t BtlProc_PauseKind();
bool BtlProc_IsRunning();
bool BtlProc_CanRepeatFrame();

// Start values (process start; tests).
void BtlProc_Reset();

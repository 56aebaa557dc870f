// The battle process state that the battle loop keeps across its passes,
// the flags of one pass, and the small questions other parts of the battle
// ask of that state: the scene the battle frame runs in, the pause kind and
// whether the round flow wants another update frame.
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

void BtlProc_SetHostScene(int32_t scene);
int32_t BtlProc_GetHostScene();
void BtlProc_SetHostDone(int32_t value);
int32_t BtlProc_GetHostDone();
int32_t BtlProc_GetRoundResultWord();
// The pause kind: 10 network hold, 1 replay seek, 100 menu pause, else 0.
int32_t BtlProc_PauseKind();
bool BtlProc_IsRunning();
bool BtlProc_CanRepeatFrame();

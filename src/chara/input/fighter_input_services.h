// What the fighters' input and command checks call of parts of the battle
// built elsewhere: the battle pad reader, the CPU opponent, the training
// tools, the tutorial and the pattern data of the current frame. Their owners
// hand the whole table over in one call; an empty entry does nothing, and an
// empty query gives the answer written beside it.
#pragma once
#include <cstdint>

class CHARA_DATA;

// A CPU fighter's input of the frame.
struct BtlCpuChoice {
    uint8_t direction = 0;
    uint32_t buttons = 0;
    int32_t hold = -1;
};

// What the input step tells the CPU opponent before it decides.
struct BtlCpuRequest {
    int32_t tutorial = 0;    // 1 in the tutorial and skill-training modes
    int32_t sideValue = -1;  // the training side, -1 none
    // The single-pad modes: the fighter slot's CPU record takes the training
    // dummy's settings; elsewhere they are cleared.
    bool copyDummySettings = false;
    // The control lock or the fighter's first-hit latch holds the input:
    // the decision gives direction 0, buttons 0 and hold -1.
    bool lockedOut = false;
};

// An entry of the training command list that a move code names.
struct TrainingCmdEntry {
    int32_t command = 0;     // the command number to use
    int32_t direction = -1;  // a stick direction to force when 0 or more
    int32_t flags = 0;
};

struct FighterInputServices {
    // The battle pad reader: a pad's key word (direction in the top byte,
    // buttons below) with the directions turned by the facing (none: neutral,
    // no buttons); the side's input for the recorders; the end of the
    // frame's pad reading; the battle's local-side input value, which a pad
    // take-over may use up, and its restore.
    uint32_t (*padReadTurned)(int32_t pad, uint8_t facing) = nullptr;
    void (*padRecordInput)(int32_t side, uint8_t facing) = nullptr;
    void (*padFrameEnd)() = nullptr;
    uint32_t (*localInputSave)() = nullptr;
    void (*localInputRestore)(uint32_t value) = nullptr;

    // The CPU opponent, by fighter slot. The decision sets up the slot's
    // reader (level of the mode, the request's values), decides when the
    // slot's CPU is enabled and gives the slot's choice; false when the slot
    // has no reader (the fighter then stands still). The command the reader
    // chose (none: 0) and its restore; the move code queued for the fighter,
    // taken once (none: 0); whether the mode fixes the CPU, so that it gets
    // no training side (none: false).
    bool (*cpuDecide)(CHARA_DATA& fighter, const BtlCpuRequest& request, BtlCpuChoice& choice) = nullptr;
    int32_t (*cpuChosenCommand)(const CHARA_DATA& fighter) = nullptr;
    void (*cpuRestoreChosenCommand)(CHARA_DATA& fighter, int32_t command) = nullptr;
    int32_t (*cpuTakeQueuedCode)(CHARA_DATA& fighter) = nullptr;
    bool (*cpuFixedByMode)() = nullptr;

    // The training tools: the dummy's move code of the frame (none: 0; it
    // may ask the pad to take over the fighter); the training command list
    // entry of a move code (none: no entry); the dummy-control value of the
    // training side (none: 0).
    int32_t (*dummyDecide)(CHARA_DATA& fighter, int32_t& takeOver) = nullptr;
    bool (*trainingCmdFind)(int32_t list, int32_t group, int32_t entry, TrainingCmdEntry& out) = nullptr;
    int32_t (*dummyControl)() = nullptr;

    // The tutorial's override of a fighter's direction and buttons while a
    // lesson controls the input (asked for human and CPU fighters alike in
    // the lesson modes).
    void (*tutorialOverrideInput)(CHARA_DATA& fighter, uint8_t& direction, uint32_t& buttons) = nullptr;

    // The replay recorder, after a fighter's input of the frame is decided:
    // records it, or gives the recorded one in its place (true; none: false).
    bool (*replayInput)(CHARA_DATA& fighter, uint8_t& direction, uint32_t& buttons) = nullptr;

    // The current frame's pattern data: its position state (0 standing, 1
    // in the air, 2 crouching; none: 0); its cancel level byte 0 or 1 (none:
    // 0); the object's action, frame and frame-data references and its box
    // flags, taken again from its animation cursor.
    int32_t (*framePosState)(const CHARA_DATA& object) = nullptr;
    int32_t (*frameCancelLevel)(const CHARA_DATA& object, int32_t which) = nullptr;
    void (*refreshFrame)(CHARA_DATA& object) = nullptr;
};

void FighterInput_SetServices(const FighterInputServices& services);
const FighterInputServices& FighterInput_Services();

// What the CPU opponent takes from the practice modes: the training menu's
// dummy settings (stance, guard, throw escape, recoveries), which become the
// controller's dummy block every frame, and the current lesson item of a
// tutorial, which overrides the CPU's outputs while a lesson runs. The
// training menu and the tutorial write these records; until they exist the
// records keep their start values (no dummy settings, no lesson item).
#pragma once
#include <cstddef>
#include <cstdint>

class CBtlCom;

// The training menu's settings that the dummy reads.
struct BtlComTrainingSettings {
    int32_t stance = 0;          // 0 stand, 1 jump, 2 crouch; 3-5 turn stance, guard and recoveries off
    int32_t dummyWord = 0;       // passed through to the block, not read by the CPU
    int32_t guardMode = 0;       // 1 or 2 guard
    int32_t guardCondition = 0;  // 1 after the first hit, 2 random, 3 stop after a guard
    int32_t extraSetting = 0;    // passed through to the block, not read by the CPU
    int32_t throwEscape = 0;     // 0 never, 1 at once, 2-4 after a drawn delay
    int32_t commonRecovery = -1; // when 0 or more: all three recoveries below
    int32_t airRecovery = 0;     // 0-3 that choice, 4 random, 5 random or none
    int32_t groundRecovery = 0;
    int32_t wakeRecovery = 0;
};
extern BtlComTrainingSettings g_BtlComTraining;

// The dummy block's words.
enum BtlComDummyWord : int32_t {
    kDummyActive = 0,
    kDummyStance = 1,
    kDummyWord = 2,
    kDummyGuardMode = 3,
    kDummyGuardCondition = 4,
    kDummyExtra = 5,
    kDummyZero = 6,
    kDummyThrowEscape = 7,
    kDummyAirRecovery = 8,
    kDummyGroundRecovery = 9,
    kDummyWakeRecovery = 10,
};

// Fills the controller's dummy block: from the training settings in the
// training modes, else all zero.
void BtlCom_FillDummyBlock(CBtlCom& controller);
// The choice a recovery setting gives: 0-3 that choice, 4 a random 1-3,
// 5 none at one half and 1, 2, 3 at one sixth each, anything else none.
// Draws come from numbered generator 1, which is not battle state.
int32_t BtlCom_DummyRecoveryKind(int32_t setting);
// Stance 3-5 turn the dummy's stance, guard and recovery settings off.
bool BtlCom_DummySettingsOn(const CBtlCom& controller);

// The current lesson item of a tutorial.
struct BtlComLessonItem {
    int32_t stanceCommand = 0;  // 0 stand, 1 jump, 2 crouch, 11-15 and 19 dummy kinds, 255 keep
    int32_t guardKind = 0;      // 0 none, 2 by stance, 3 random
    int32_t airRecovery = 0;
    int32_t wakeRecovery = 0;
    int32_t groundRecovery = 0;
};
struct BtlComLesson {
    bool hasItem = false;
    BtlComLessonItem item;
    int32_t skillPos = 0;   // the position word the CPU scripts ask for
    int32_t dummyKind = 0;  // the mode's dummy kind that stance commands 11-15 and 19 set
};
extern BtlComLesson g_BtlComLesson;

// What the lesson holds the CPU to: its outputs and guard, kept from frame
// to frame (stance command 255 keeps the last).
struct BtlComLessonInput {
    int32_t spSkill = -1;
    int32_t stick = 0;
    int32_t buttons = 0;
    int32_t guard = 0;
};

// Start values of both records (battle start; tests).
void BtlComPractice_Reset();

// The snapshot block of the lesson record (cpu_com_snapshot.cpp): its
// presence byte, the item's five words, the position word and the dummy
// kind. The training settings are not in it: the training menu sets them
// before the fight.
size_t BtlComLesson_Save(uint8_t* out, size_t room);
size_t BtlComLesson_Load(const uint8_t* in, size_t size);

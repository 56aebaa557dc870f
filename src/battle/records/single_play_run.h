// What a single-play run asks of a side's battle record beyond its fields:
// the course read from the character's course file into the stage table,
// the three ways a mode prepares a run (falling back to one default stage
// when the course does not load, so a side with a character always has a
// stage), and the entry timer that counts down arcade training's play time.
// The arcade flow above the battle owns the route word and the entry lock;
// it hands them over through BtlRun_SetServices.
#pragma once
#include <cstdint>

#include "chara/state/battle_side_record.h"

struct BtlRunServices {
    // The arcade route back to the run's start.
    void (*resetArcadeRoute)() = nullptr;
    // The entry lock holds every entry timer (none: false).
    bool (*entryLocked)() = nullptr;
};
void BtlRun_SetServices(const BtlRunServices& services);

// Course kinds (the mode categories).
constexpr int32_t kCourseArcade = 0;
constexpr int32_t kCourseScoreAttack = 1;
constexpr int32_t kCourseTimeAttack = 2;
constexpr int32_t kCourseDefaultOnly = 3;  // one reset stage, no file
constexpr int32_t kCourseBossRushA = 6;
constexpr int32_t kCourseBossRushB = 7;

// The course of `kind` for the record's character: 1 with the table
// loaded; 0 with it empty for a side without a character, a missing or
// broken course file, or a course without that kind.
int32_t BtlPcInfo_LoadStageTable(BTL_PLAYER_RECORD& r, int32_t kind);
int32_t BtlPcInfo_PrepareTimeAttack(BTL_PLAYER_RECORD& r);
int32_t BtlPcInfo_PrepareScoreAttack(BTL_PLAYER_RECORD& r);
// The special courses of the mode's course flags, else the arcade course.
int32_t BtlPcInfo_PrepareForMode(BTL_PLAYER_RECORD& r);

// Frames the entry timer loses per frame while its four speed-up buttons
// are held: 1, then 20 after 60 frames held, 60 after 180, 180 after 300.
int32_t BtlEntryTimer_Step(BtlEntryTimer& t, bool speedUpHeld);
// One frame of the timer: held in the win demo and on the VS screen (which
// marks the hold), stopped by the entry lock, sped up by the owner side's
// four buttons. Running out marks the sides' active fighters time-up.
void BtlEntryTimer_Update(BtlEntryTimer& t);
// The battle frame's step: the player side's timer in arcade training while
// a person plays that side.
void BtlEntryTimer_UpdateMainSide();

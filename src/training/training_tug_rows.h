// Training's TUG gauge rows on the running battle's gauge. The TUG mode row
// picks a side that is out of play: its gauge is kept empty and it is out
// of the judge, so the other side wins every judge and surges; judge wins
// are then not counted, since the mode hands them out. The start rows set
// the other sides' gauges on the round's first fighting frame. The menu
// dims exactly the start row of the side a mode puts out.
#pragma once
#include <array>
#include <cstdint>

enum TrainingTugMode : int32_t {
    kTrainingTugNormal = 0,
    kTrainingTugOut2P = 1,
    kTrainingTugOut1P = 2,
    kTrainingTugPlayerSurge = 3,  // 2P out
    kTrainingTugDummySurge = 4,   // 1P out
    kTrainingTugBothSurge = 5,
    kTrainingTugPlayerAstral = 6,  // 2P out
    kTrainingTugDummyAstral = 7,   // 1P out
};

// The rows as the settings record holds them: the mode, and the start
// value of 1P and of 2P in cells.
struct TrainingTugRows {
    int32_t mode = kTrainingTugPlayerSurge;
    std::array<int32_t, 2> startCells{};
};

// The side the mode puts out of play (0 1P, 1 2P), -1 for none.
int32_t TrainingTug_OutSide(int32_t mode);

// One frame of the rows on both TUG side records: the out side emptied and
// out of the judge, both sides' judge wins held while a side is out; on the
// round's first fighting frame every side in play is emptied and given its
// start cells (0 to 12).
void TrainingTug_Apply(const TrainingTugRows& rows, bool roundFirstFrame);

// The rows from the training settings, applied to this frame of the battle.
void TrainingTug_Upkeep();

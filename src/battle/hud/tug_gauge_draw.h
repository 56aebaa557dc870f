// The TUG gauge at the bottom centre of the battle screen: the 12 cells of
// the shared track in a zigzag row, the marks of broken cells, each side's
// status label (normal, surge or even, broken, convert break with its
// timer), and the judge clock in the middle. It reads the TUG records only
// (battle/records/tug_record.h): drawing never changes them. The cockpit's
// textures 0 and 2 hold the pieces.
#pragma once
#include <cstdint>

class CBattleCockpit;

constexpr int32_t kTugLayer = 706;

// The whole gauge into the cockpit's draw list, slid down by the cockpit's
// slide offset.
void BtlTug_Draw(const CBattleCockpit& cockpit);

// Where cell position p (0..11, 0 at the left end) sits, relative to the
// gauge's origin (640, 656 + slide).
struct BtlTugCellPos {
    int32_t x, y;
};
BtlTugCellPos BtlTug_CellPosition(int32_t position);
// The judge clock's frames: quarter q (0..3) shows frame *frame while the
// clock has reached it; false for a quarter not reached (or no progress).
bool BtlTug_ClockQuarter(int32_t progress, int32_t cycleLength, int32_t quarter, int32_t* frame);

// The raw pad table: once a frame each pad's direction, right stick and 12
// buttons are read from the device with the pad's number in the device list.
#pragma once
#include <cstdint>

class PadBackend;

constexpr int32_t kPadCount = 4;
constexpr int32_t kPadRawButtonCount = 12;

struct PadRawRecord {
    int32_t dir = 0;  // numpad 1-9 without 5; 0 neutral
    int32_t leftX = 0;  // always 0: the left stick reaches the game through dir
    int32_t leftY = 0;
    int32_t rightX = 0;  // -1 left, +1 right
    int32_t rightY = 0;  // -1 up, +1 down
    int32_t buttons = 0;  // bit j: input kind j + 4 held
};
extern PadRawRecord g_PadRawRecords[kPadCount];

// What the raw poll asks a device for.
enum PadInputKind : int32_t {
    kPadKindUp = 0,
    kPadKindDown = 1,
    kPadKindLeft = 2,
    kPadKindRight = 3,
    kPadKindFirstButton = 4,   // kinds 4-15: raw button bits 0-11
    kPadKindRightUp = 20,
    kPadKindRightDown = 21,
    kPadKindRightLeft = 22,
    kPadKindRightRight = 23,
};

// The held state (0 or 1) of one input kind on a pad's device; 0 for a pad
// outside 0-3, a pad without a device, a device that is no pad, and any
// kind the table does not give.
int32_t PadDevice_Query(int32_t pad, int32_t kind);
void PadRaw_PollPad(int32_t pad);
void PadRaw_PollAll();
void PadRaw_Clear();
// The entry of a pad; null outside 0-3.
const PadRawRecord* PadRaw_Get(int32_t pad);

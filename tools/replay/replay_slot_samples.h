// Sample replay slot files for the save tool, the tests, the fuzz seeds and
// the benchmarks: REP-DATA images holding a number of short synthetic
// matches, saved a minute apart from 2024-03-05 07:09 on, with chosen slots
// locked, of an older or a newer format, or of the online match kinds.
#pragma once
#include <cstdint>
#include <vector>

#include "replay/replay_slots.h"
#include "replay/save/system_save.h"

struct ReplaySlotSampleOptions {
    int32_t used = 20;
    // The first `locked` used slots are locked.
    int32_t locked = 0;
    // A used slot of version 4 and one of version 6 (-1: none).
    int32_t oldSlot = -1;
    int32_t newerSlot = -1;
    // Used slots cycle through the kinds 0, 100, 101, 102, 103, the online
    // ones with a side flag, platform marks and points.
    bool onlineKinds = false;
    int32_t framesPerRound = 300;
};

// Sample `index` of the options: its slot header, its replay bytes and the
// time it was saved.
struct ReplaySlotSample {
    std::vector<uint8_t> header;
    std::vector<uint8_t> data;
    SystemTime when;
};
ReplaySlotSample ReplaySlotSample_Make(int32_t index, const ReplaySlotSampleOptions& options);
void ReplaySlotSample_Fill(ReplaySlots& slots, const ReplaySlotSampleOptions& options);

// What the versus flow asks of the replays, which sit above it: the VS
// screen sets every versus match up for recording (unless a replay is being
// played), and the winner demo's post-match menu saves the recorded match.
// The replay subsystem hands the table over at start-up; an empty entry does
// nothing and an empty query gives the answer written beside it.
#pragma once
#include <cstdint>

struct FlowReplayServices {
    // The recording set-up of a versus match.
    void (*recordSetup)() = nullptr;
    // A replay is being played (none: false).
    bool (*playing)() = nullptr;
    // The stage of the replay being played (none: -1, and the match picks
    // its own, as every match outside a replay does).
    int32_t (*stage)() = nullptr;
    // A recorded match can be saved (none: false), and its save; true when
    // the file was written (none: false).
    bool (*canSave)() = nullptr;
    bool (*save)() = nullptr;
};
void FlowReplay_SetServices(const FlowReplayServices& services);
const FlowReplayServices& FlowReplay_Services();

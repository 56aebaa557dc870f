// The character hand-over record: what the online menus hand to character
// select before it opens, two fighters (-1 for none), a flag for each and a
// pending flag.
#pragma once
#include <cstdint>

struct NetCharaHandOver {
    int32_t charaIds[2] = {-1, -1};
    bool flags[2] = {false, false};
    bool pending = false;

    // Both fighters none, the flags and the pending flag cleared.
    void Clear();
    // With a last chosen fighter (0 or more) the first fighter preset to it,
    // the second none and both flags set; without one only the pending flag
    // cleared.
    void PresetLastChosen(int32_t lastChara);
};

// The one record of the run.
NetCharaHandOver& NetCharaHandOver_Get();

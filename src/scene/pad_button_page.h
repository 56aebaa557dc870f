// The pad button page: for one pad, the game-button rows (A to D, their
// combinations, restart and the two function buttons) with the pad button
// each sits on. The cursor moves with up and down; pressing a pad button
// puts the row on it; cancel leaves the page, and the assignments of pads 0
// and 1 are saved to the pad setting file.
#pragma once
#include <cstdint>

#include "scene/option_page.h"

constexpr int32_t kPadButtonPageRows = 12;

class PadButtonPage : public COptionPage {
public:
    explicit PadButtonPage(int32_t pad) : pad(pad) {}

    void Open() override;
    int32_t Update() override;
    void Draw() override;

    int32_t pad;
    int32_t cursor = 0;
};

// Pads 0 and 1's rows 0-9 into the pad setting file (players 1 and 2);
// false when it cannot be written.
bool PadButtonPage_Save();

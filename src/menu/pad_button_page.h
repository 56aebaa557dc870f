// The pad button page the pad button screen (CPadSetCS) hosts: for one pad,
// the game-button rows (A to D, their combinations, restart and the two
// function buttons) with the pad button each sits on. The cursor moves with
// up and down; pressing a pad button puts the row on it; cancel leaves the
// page, and the assignments of pads 0 and 1 are saved to the pad setting
// file. It takes the controller page's place until that page exists.
#pragma once
#include <cstdint>

#include "scene/option_page.h"

constexpr int32_t kPadButtonPageRows = 12;

class PadButtonPage : public COptionCSComponent {
public:
    // Every row of the pad back to the default buttons.
    void ResetToDefaults() override;
    // The rows live in the pad records themselves: there is nothing to copy.
    void WriteSettings() override {}
    void ReadSettings() override {}
    void BuildItems() override;
    int32_t Update() override;
    void Draw() override;
    uint32_t GetValueColor(int32_t, int32_t, uint32_t defaultColor) override { return defaultColor; }
};

// Pads 0 and 1's rows 0-9 into the pad setting file (players 1 and 2);
// false when it cannot be written.
bool PadButtonPage_Save();

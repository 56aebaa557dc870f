// The replay page (kind 7, an entry of the options list): five on/off
// options that the post-match flow of versus and online matches reads by
// the kind of match just played (items 0-3) and that an online match's
// window reads (item 4). They live in the system save beside the settings
// record. Unlike the rule pages it has no leave-options item: it only holds
// settings, so the sub button does not leave it.
#pragma once
#include <cstdint>

#include "menu/option_row_page.h"

constexpr int32_t kReplayOptionCount = 5;

class COptionReplay : public OptionRowPage {
public:
    COptionReplay() { inputMode = kOptionInputAny; }
    void WriteSettings() override;
    void ReadSettings() override;
    void BuildItems() override;

protected:
    int32_t DefaultChoice(int32_t item) const override;
};

// The five option bytes in the system save (0 off, 1 on).
uint8_t* ReplayOptions_Bytes();

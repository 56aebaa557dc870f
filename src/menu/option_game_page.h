// The Game page (kind 4): the rules of arcade-type and versus-type play
// (level, rounds, time), the online overlay menu's hold, the online level
// and three online options, each stored as soon as it changes.
#pragma once
#include <cstdint>

#include "menu/option_row_page.h"

constexpr int32_t kGamePageValues = 10;

class COptionGame : public OptionRowPage {
public:
    COptionGame() { inputMode = kOptionInputAny; }
    void WriteSettings() override;
    void ReadSettings() override;
    void BuildItems() override;

protected:
    int32_t DefaultChoice(int32_t item) const override;
};

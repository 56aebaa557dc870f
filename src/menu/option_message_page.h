// The message page (kind 15): how the talk player moves on through its lines
// (waiting for a button or by itself) and whether a line shows at once or
// letter by letter. The values are the talk options of the system save.
#pragma once
#include <cstdint>

#include "menu/option_row_page.h"

enum MessagePageItem : int32_t {
    kMessageItemManualAdvance = 0,
    kMessageItemInstantText = 1,
    kMessageItemReset = 2,
    kMessageItemBack = 3,
};

class COptionMessage : public OptionRowPage {
public:
    COptionMessage() { inputMode = kOptionInputAny; }
    void WriteSettings() override;
    void ReadSettings() override;
    void BuildItems() override;

protected:
    int32_t DefaultChoice(int32_t item) const override;
};

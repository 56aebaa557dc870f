// A fighter as the flow scenes show it: standing in its colour on a plate
// in its side's colour, with its display name below. The VS screen shows
// one per side, the winner demo the winner's.
#pragma once
#include <cstdint>

#include "charaselect/select_previews.h"

// The sides' colours of the flow scenes (red for 1P, blue for 2P).
constexpr uint32_t kFlowSideColours[2] = {0xFFE04848u, 0xFF4888F0u};
constexpr uint32_t kFlowWhite = 0xFFFFFFFFu;

class FlowFighterPanel {
public:
    // Shows `chara` (-1: nobody) in `colour`.
    void Request(int32_t chara, int32_t colour);
    // The plate's top-left corner; the side picks the plate's colour and
    // which way the fighter faces (side 1 faces left). The plate lies under
    // the fighter's layer, the name over it.
    void Draw(int32_t x, int32_t y, int32_t side);
    void Release();

    int32_t Chara() const { return chara_; }

    static constexpr int32_t kWidth = 360;
    static constexpr int32_t kHeight = 440;

private:
    int32_t chara_ = -1;
    CharaSelPreview preview_;
};

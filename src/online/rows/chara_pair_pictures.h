// The pictures of the character pair panel beside the online menus: the
// local player's chosen fighter as the online rows' animated pair
// (chara_pair.h), in the chosen colour, on the avatar side 0 and turned
// towards the menus on its left. And where the panel reads that choice:
// the match selection of the local player's online record, the one an
// online match last filled.
//
// Game thread only.
#pragma once
#include <cstdint>

#include "online/matching/chara_pair_panel.h"
#include "online/rows/chara_pair.h"

struct NetMatchEntry;

// The fighter faces left, towards the menus.
constexpr int32_t kNetPanelFacing = 1;

class NetCharaPanelPictures final : public NetCharaPairPictures {
public:
    // The fighter of the selection in its colour; a selection of no fighter
    // shows nothing.
    void Load(const NetCharaSelection& selection) override;
    void Release() override;
    // The pair steps its motion as it draws, once a frame.
    void Step() override {}
    // Nothing while fully faded out; the pair draws on layer + 1.
    void Draw(int32_t x, int32_t y, int32_t alpha, int32_t layer) override;

    const NetCharaPair& Pair() const { return pair_; }

private:
    NetCharaPair pair_;
};

// A match selection as the panel holds it: the fighter as the selection,
// its colour as the second value and the six custom colour words as the
// values; false for a selection that names no fighter (never set, or
// fighter -1), which leaves the panel closed.
bool NetCharaPanel_SelectionOf(const NetMatchEntry& entry, NetCharaSelection& out);
// The local player's online record's selection (a selection source).
bool NetCharaPanel_LocalSelection(NetCharaSelection& out);

/*
 * Converts a match entry into a panel selection and a panel selection into the colour setting that
 * the animated pair loads and draws.
 */
#include "online/rows/chara_pair_pictures.h"

#include <algorithm>

#include "net/net_online_data.h"

namespace {

// The panel's fighter is one of the avatar set's side-0 entries.
constexpr int32_t kPanelAvatarSide = 0;

}  // namespace

void NetCharaPanelPictures::Load(const NetCharaSelection& selection) {
    if (selection.selection < 0) return pair_.Clear();
    NetMemberSlotParam colour;
    colour.Set(selection.second, selection.values.data());
    pair_.Load(selection.selection, colour, kPanelAvatarSide);
}

void NetCharaPanelPictures::Release() { pair_.Clear(); }

void NetCharaPanelPictures::Draw(int32_t x, int32_t y, int32_t alpha, int32_t layer) {
    // The alpha only decides whether the pair is drawn: 1 and 255 look the same. At 0 the motion
    // also stands still, because it steps inside the draw.
    if (alpha <= 0) return;
    pair_.Draw(x, y, kNetPanelFacing, layer);
}

bool NetCharaPanel_SelectionOf(const NetMatchEntry& entry, NetCharaSelection& out) {
    // A refusal leaves out untouched; past this point it is reset before it is filled.
    if (!entry.set || entry.character < 0) return false;
    out = NetCharaSelection();
    out.selection = entry.character;
    out.second = entry.colour;
    static_assert(kNetCustomColourWords == std::tuple_size_v<decltype(out.values)>);
    std::copy(std::begin(entry.customWords), std::end(entry.customWords), out.values.begin());
    return true;
}

bool NetCharaPanel_LocalSelection(NetCharaSelection& out) {
    return NetCharaPanel_SelectionOf(g_NetOnlineLocal.selection, out);
}

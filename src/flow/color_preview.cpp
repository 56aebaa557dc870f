/*
 * Keeps the single preview that the customize menus share. ColorPreview_SetChara picks the
 * character and its partners, then goes through ColorPreview_SetColor, which works out the part
 * values and has Apply request the pictures. After that the caller steps the alpha and draws each
 * frame.
 */
#include "flow/color_preview.h"

#include <algorithm>

#include "battle/records/chara_table.h"
#include "charaselect/select_previews.h"

namespace {
constexpr int32_t kPreviewOpaque = 255;
constexpr int32_t kSingleX = 986;
constexpr int32_t kTagX[2] = {1050, 922};
constexpr int32_t kFootY = 620;
constexpr float kPreviewScale = 1.0f;

struct Preview {
    ColorPreviewState state;
    CharaSelPreview shown[2];
    const CustomColourTable* customTable = nullptr;
};
Preview g_preview;

bool IsTag() { return g_preview.state.tagCharas[0] >= 0; }

void Apply() {
    ColorPreviewState& s = g_preview.state;
    if (IsTag()) {
        for (int32_t i = 0; i < 2; ++i) g_preview.shown[i].Request(s.tagCharas[i], s.colour);
    } else {
        g_preview.shown[0].Request(s.chara, s.colour);
        // Drops the second partner of a tag pair shown before.
        g_preview.shown[1].Release();
    }
}
}  // namespace

void ColorPreview_SetCustomTable(const CustomColourTable* table) { g_preview.customTable = table; }

// The custom table pointer is kept, so it need not be set again after a reset.
void ColorPreview_Reset() {
    for (CharaSelPreview& shown : g_preview.shown) shown.Release();
    g_preview.state = ColorPreviewState{};
}

void ColorPreview_SetChara(int32_t chara) {
    ColorPreviewState& s = g_preview.state;
    s.chara = chara;
    s.alpha = 0;
    const bool tag = BtlCharaTbl_IsTagChara(chara);
    // Filled in before the colour is set, because Apply tells a tag pair from a single character
    // by tagCharas[0].
    for (int32_t i = 0; i < 2; ++i) s.tagCharas[i] = tag ? BtlCharaTbl_GetTagCharaNo(chara, i) : -1;
    ColorPreview_SetColor(kFirstCustomColour);
}

void ColorPreview_SetColor(int32_t colour) {
    ColorPreviewState& s = g_preview.state;
    s.colour = colour;
    if (colour < kFirstCustomColour) {
        std::fill(std::begin(s.values), std::end(s.values), colour);
    } else {
        // Colour 44 reads slot 2. For a tag pair the slot is looked up under the tag character,
        // not its partners.
        ColorEdit_GetCustomColor(g_preview.customTable, s.chara, colour - kFirstCustomColour, s.values);
    }
    Apply();
}

bool ColorPreview_StepAlpha() {
    if (!g_preview.shown[0].Loaded()) return false;
    ColorPreviewState& s = g_preview.state;
    // Seven steps reach 224; the eighth would give 256 and is held at 255.
    s.alpha = std::min(s.alpha + kColorPreviewAlphaStep, kPreviewOpaque);
    return true;
}

void ColorPreview_Draw() {
    if (g_preview.state.alpha <= 0) return;
    if (!IsTag()) return g_preview.shown[0].Draw(kSingleX, kFootY, kPreviewScale, true);
    for (int32_t i = 0; i < 2; ++i) g_preview.shown[i].Draw(kTagX[i], kFootY, kPreviewScale, true);
}

const ColorPreviewState& ColorPreview_State() { return g_preview.state; }

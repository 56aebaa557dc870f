/*
 * Draws and measures captions in a chosen look and fills the header cells of a player entry. The
 * caption calls share one helper that builds a text style, applies it, runs the draw or measure
 * and restores the style, so the returned width belongs to the look's font and scale. The date
 * cell sets the shared font state directly instead and has to put it back itself.
 */
#include "online/rows/caption_texts.h"

#include "online/rows/list_geometry.h"
#include "online/rows/value_cells.h"
#include "online/ui/net_font.h"
#include "online/ui/net_number_text.h"
#include "online/ui/net_player_text.h"
#include "scene/net_platform_icon.h"

namespace {

constexpr int32_t kIconY = 178, kIdY = 182, kDateY = 206;
constexpr uint32_t kDateColour = 0xFF64FFFFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

void SetLook(NetTextStyle& style, int32_t look) {
    switch (look) {
    case kNetLookSmallYellow: style.SetSmallYellow(); break;
    case kNetLookDefaultYellow: style.SetYellow(); break;
    case kNetLookDefault: style.SetDefaultHeight(); break;
    case kNetLookDefaultFont3:
        style.SetDefaultHeight();
        style.SetFont3();
        break;
    case kNetLookHeight18: style.SetHeight18(); break;
    case kNetLookLanguageFont3: style.SetFontValue(NetLangFontCell_Font()); break;
    case kNetLookGrey: style.SetColourValue(kNetCaptionGrey); break;
    case kNetLookOrange: style.SetColourValue(kNetCaptionOrange); break;
    // kNetLookNone and unknown values leave the style as it was constructed.
    default: break;
    }
}

// Applies the look, runs the draw and puts the look back.
template <typename Draw>
int32_t InLook(int32_t look, Draw draw) {
    NetTextStyle style;
    SetLook(style, look);
    style.Apply();
    // The result is held in a local because Restore has to run after the draw and before the
    // return.
    const int32_t width = draw();
    style.Restore();
    return width;
}

const char* OrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

int32_t NetCaption_DrawLeft(int32_t look, int32_t x, int32_t y, const char* text, int32_t layer) {
    return InLook(look, [&] { return NetFont_DrawTaggedText(x, y, OrEmpty(text), layer); });
}

int32_t NetCaption_DrawCentred(int32_t look, int32_t x, int32_t y, const char* text, int32_t layer) {
    return InLook(look, [&] { return NetFont_DrawTextCentred(x, y, OrEmpty(text), layer); });
}

int32_t NetCaption_Measure(int32_t look, const char* text) {
    return InLook(look, [&] { return NetFont_MeasureText(OrEmpty(text)); });
}

void NetHeaderCell_DrawPlatformAndId(int32_t x, const NetPlayerRef& player) {
    if (!player.present) return;
    NetMenu_DrawPlatformIcon(g_NetFontState.iconDrawList, x, kIconY, player.platformKind, player.platformType, kWhite,
                             kNetHeaderCellLayer);
    NetMenu_DrawPlayerIdText(x + kNetIdCellExtra, kIdY, player.idRef, kWhite, kNetHeaderCellLayer);
}

void NetHeaderCell_DrawDate(int32_t x, const NetTimeRecord* record, const char* replacement) {
    if (!record) {
        NetFont_DrawTaggedText(x, kDateY, OrEmpty(replacement), kNetHeaderCellLayer);
        return;
    }
    // Colour and font are shared with later texts, so both are set for the stamp and then reset to
    // white and font 0. The stamp is given only x; changing kDateY moves the replacement text
    // alone.
    NetFont_SetColour(kDateColour);
    NetFont_SetFont(NetList_NumberFont());
    NetTime_DrawStamp(x, *record);
    NetFont_SetFont(0);
    NetFont_SetColour(kWhite);
}

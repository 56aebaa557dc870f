/*
 * Renders a message's lines into one texture sheet with a font manager that lives for a single
 * AddText call. The setters store placement in the texture and font choices in the fonts record.
 * AddText builds the manager from the record it is given, opens the sheet as target, clears it and
 * calls the subclass's DrawTexts, which comes back through DrawLine for each text.
 */
#include "gfx/simple_message_texture.h"

#include <cstdio>

namespace {
constexpr int32_t kDefaultSheetWidth = 1280;
constexpr int32_t kDefaultSheetHeight = 512;
constexpr uint32_t kBoldWeight = 700;
constexpr uint32_t kNormalWeight = 400;
constexpr uint8_t kShiftJisCharSet = 0x80;
constexpr uint8_t kFixedModernPitch = 0x30;
}  // namespace

// Resets the whole descriptor first, so fields not set here return to their defaults and nothing
// survives from an earlier call.
void MessageFontDesc_Init(FontCreateDesc* desc, const char* face, int32_t height, bool bold) {
    *desc = FontCreateDesc{};
    desc->format = kDxFmtA8R8G8B8;
    FontDesc& font = desc->font;
    font.height = height;
    font.weight = bold ? kBoldWeight : kNormalWeight;
    font.mipLevels = 1;
    font.charSet = kShiftJisCharSet;
    font.quality = kFontQualityAntialiased;
    font.pitchAndFamily = kFixedModernPitch;
    // A null face falls back to the named default, and a longer name is cut to fit the array with
    // its terminator.
    std::snprintf(font.faceName, sizeof font.faceName, "%s", face ? face : "MS UI Gothic");
}

bool CSimpleMessageTexture::CreateDefault() {
    return texture.Create(0, kDefaultSheetWidth, kDefaultSheetHeight);
}

void CSimpleMessageTexture::SetLayoutAndColour(int32_t x, int32_t y, int32_t xBase, int32_t yBase,
                                               int32_t lineHeight, uint32_t colour, uint32_t secondColour) {
    texture.drawX = x;
    texture.drawY = y;
    texture.SetColours(colour, secondColour);
    texture.SetLayout(xBase, yBase, lineHeight);
}

void CSimpleMessageTexture::SetMainFont(const char* face, int32_t fontIndex, int32_t height, bool bold) {
    // This just fills the record; the sheet keeps its old glyphs until AddText runs with that
    // record.
    MessageFontDesc_Init(&fonts.main, face, height, bold);
    fonts.mainFont = fontIndex;
}

void CSimpleMessageTexture::SetRubyFont(const char* face, int32_t height) {
    MessageFontDesc_Init(&fonts.ruby, face, height, false);
    fonts.rubyFont = 0;
}

void CSimpleMessageTexture::SetEmphasisFont(const char* face, int32_t offsetValue, int32_t height) {
    MessageFontDesc_Init(&fonts.emphasis, face, height, false);
    fonts.emphasisOffset = offsetValue;
    fonts.emphasisFont = 0;
}

void CSimpleMessageTexture::AddText(const MessageFontRecord& record, void* userData) {
    FontCreateDesc mainDesc = record.main;
    // The manager draws into the sheet; it makes no texture of its own.
    mainDesc.textureWidth = mainDesc.textureHeight = 0;
    CD3DXFontManageEx manager(mainDesc);
    manager.SetRubyDesc(record.ruby.font, record.rubyFont);
    manager.SetEmphasisDesc(record.emphasis.font, record.emphasis.font.height, record.emphasisOffset);
    manager.emphasisDrawer.fontIndex = record.emphasisFont;
    manager.drawer.fontIndex = record.mainFont;
    // The widths belong to the previous message's lines; DrawLine records new ones.
    texture.widths.clear();
    manager.SetTarget(texture.sheet);
    manager.BeginTarget();
    texture.ClearAll();
    DrawTexts(manager, userData);
    manager.EndTarget();
}

void CSimpleMessageTexture::DrawLine(CD3DXFontManageEx& manager, int32_t textId, char* text) {
    // Set before FindSlot and SetLineWidth, since neither is passed an id.
    texture.nextTextId = textId;
    int32_t x = 0, y = 0;
    texture.FindSlot(&x, &y);
    manager.DrawText(x, y, text, 0xFFFFFFFFu, 0);
    // The width is asked for after DrawText because it comes from the text just laid out.
    texture.SetLineWidth(manager.WidestLine(), 0);
}

/*
 * Lays out a short text into a page texture of its own and draws it complete, once for a name
 * plate and once for a freely placed message. Setup makes the page, chooses the fonts and sets the
 * layout target; SetText then clears the page, lays out the text, and works out the draw position
 * from the widths just measured. RenderText draws as many reveal steps as were counted at layout,
 * so a page without laid-out text queues nothing. Setup has to succeed first, because SetText
 * shows nothing without a sheet.
 */
#include "talk/talk_simple_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "talk/talk_cg_params.h"
#include "talk/talk_font_draw_info.h"
#include "talk/talk_message_config.h"
#include "talk/talk_message_draw.h"

namespace {
constexpr const char* kSimpleTextFace = "MS Gothic";
constexpr uint32_t kSimpleTextColour = 0xFFFFFFFFu;
constexpr uint32_t kSimpleEdgeColour = 0xFF000000u;
constexpr int32_t kNamePlateWidth = 512;
constexpr int32_t kNamePlateExtraHeight = 12;
constexpr int32_t kNamePlateTallLanguage = 3;
constexpr int32_t kEasyMessageLayer = 771;
constexpr int32_t kScreenWidth = 1280;
}  // namespace

void CTalkSimpleTextMessage::Reset() {
    ClearText();
    text.clear();
}

void CTalkSimpleTextMessage::Release() {
    CSimpleMessageTexture::Release();
    steps = 0;
    text.clear();
}

bool CTalkSimpleTextMessage::Restore() {
    // A missing sheet alone is no reason to give up: a positive sheetWidth shows that a page had
    // been made, and RestoreTexture can build it again. The result is then judged by the sheet
    // itself.
    if (!texture.sheet && texture.sheetWidth <= 0) return false;
    texture.RestoreTexture();
    return texture.sheet != nullptr;
}

void CTalkSimpleTextMessage::ClearText() {
    steps = 0;
    if (texture.sheet) texture.ClearAll();
}

bool CTalkSimpleTextMessage::CreatePage(int32_t width, int32_t height) {
    if (!texture.Create(0, width, height)) return false;
    texture.drawX = texture.drawY = 0;
    return true;
}

void CTalkSimpleTextMessage::SetFonts(int32_t fontSlot, int32_t mainHeight, int32_t rubyHeight,
                                      int32_t emphasisHeight, int32_t emphasisOffset) {
    SetMainFont(kSimpleTextFace, fontSlot, mainHeight, false);
    SetRubyFont(kSimpleTextFace, rubyHeight);
    SetEmphasisFont(kSimpleTextFace, emphasisOffset, emphasisHeight);
    fonts.rubyFont = fonts.emphasisFont = fontSlot;
}

void CTalkSimpleTextMessage::SetTarget(int32_t rubyBand, int32_t lineHeight) {
    if (!texture.sheet) return;
    texture.ClearAll();
    SetLayoutAndColour(texture.drawX, texture.drawY, 0, rubyBand, lineHeight, kSimpleTextColour, kSimpleEdgeColour);
}

bool CTalkSimpleTextMessage::SetWholeText(const char* message) {
    // DrawTexts reads this member and not a parameter, so the string has to be stored before
    // AddText runs. A null message counts as empty.
    text = message ? message : "";
    steps = 0;
    if (!texture.sheet) return false;
    AddText(fonts, nullptr);
    // Taking the full count at once is what makes the text appear whole; a smaller value would
    // show part of it.
    steps = texture.CountRevealSteps();
    return true;
}

void CTalkSimpleTextMessage::DrawTexts(CD3DXFontManageEx& manager, void*) {
    // One slot per line: the widths then give the first and the widest line.
    std::vector<char> copy(text.begin(), text.end());
    // The split below writes terminators into the characters, so it works on a copy and leaves
    // text intact. The added zero ends the last line and keeps the buffer non-empty for an empty
    // text.
    copy.push_back(0);
    int32_t id = 0;
    for (char* line = copy.data(); line;) {
        char* next = std::strchr(line, '\n');
        if (next) *next++ = 0;
        // Empty lines draw nothing and use up no id: "A\n\nB" gives A id 0 and B id 1.
        if (*line) DrawLine(manager, id++, line);
        line = next;
    }
}

void CTalkSimpleTextMessage::RenderText() {
    if (texture.sheet && steps > 0) texture.RenderLines(steps);
}

int32_t CTalkSimpleTextMessage::WidestLine() const {
    int32_t widest = 0;
    for (const int32_t width : texture.widths) widest = std::max(widest, width);
    return widest;
}

void CTalkCharaName::Setup(int32_t languageWord) {
    if (texture.sheet) return;
    const int32_t normal = TalkConfig_Value(kTalkNameNormalFontH);
    const int32_t sub = TalkConfig_Value(kTalkNameSubFontH);
    const int32_t emphasis = TalkConfig_Value(kTalkNameEmphasisFontH);
    const int32_t extra = languageWord == kNamePlateTallLanguage ? kNamePlateExtraHeight : 0;
    // Leaves out the extra height, since SetText places the plate by this value. With fonts of 24
    // and 10 and language word 3, nameHeight is 34 while the page is 46 high.
    nameHeight = normal + sub;
    if (!CreatePage(kNamePlateWidth, extra + nameHeight)) return;
    SetFonts(kTalkMessageFontSlot, normal, sub, emphasis, 0);
    SetTarget(sub, extra + nameHeight);
    // Kept at 1 or more even when the configured font height is zero or negative.
    texture.pieceWidth = normal > 0 ? normal : 1;
}

void CTalkCharaName::SetText(const char* name, int32_t kind, const TalkNamePlateParam& place) {
    ClearText();
    if (!texture.sheet) return;
    SetWholeText(name);
    // The first line's width exists only after SetWholeText, so the place is worked out last.
    const TalkNamePlateParam::Place at =
        place.Position(kind, FirstLineWidth(), nameHeight, TalkFontDrawInfo_Get(kTalkFontNameBaseY));
    texture.drawX = at.x;
    texture.drawY = at.y;
}

TalkEasyPlace TalkEasyMessage_Place(int32_t align, int32_t x, int32_t y, int32_t w, int32_t h, int32_t side) {
    TalkEasyPlace place{0, y + h};
    switch (align) {
    case kTalkEasyCentre:
    case kTalkEasyCentre2: place.left = x + w / 2; break;
    case kTalkEasyLeft:
    case kTalkEasyLeft2: place.left = x; break;
    case kTalkEasyRight: place.left = x - w; break;
    case kTalkEasyMiddle: place.left = x - w / 2; break;
    // The side codes mirror the box across the 1280-wide screen for side 1. With x 300 and w 200,
    // this code gives 300 on side 0 and 780 on side 1; the right code gives 100 and 980, the
    // middle code 200 and 880.
    case kTalkEasySideLeft: place.left = side == 1 ? kScreenWidth - w - x : x; break;
    case kTalkEasySideRight: place.left = side == 0 ? x - w : side == 1 ? kScreenWidth - x : x; break;
    case kTalkEasySideMiddle: place.left = side == 0 ? x - w / 2 : side == 1 ? kScreenWidth - w / 2 - x : x; break;
    // An unknown code drops the y + h set above as well and yields (0, 0).
    default: return TalkEasyPlace{};
    }
    return place;
}

void CTalkEasyMessage::Reset() {
    baseHeight = rubyHeight = lineHeight = 0;
    CTalkSimpleTextMessage::Reset();
}

void CTalkEasyMessage::Setup(int32_t base, int32_t ruby, int32_t emphasisHeight, int32_t emphasisOffset,
                             int32_t line, int32_t widthFactor, int32_t heightFactor) {
    if (texture.sheet) return;
    baseHeight = base;
    rubyHeight = ruby;
    lineHeight = line;
    // Either factor or height at zero or below would give a page without area. The three heights
    // above are stored even when the page is refused.
    if (base <= 0 || line <= 0 || widthFactor <= 0 || heightFactor <= 0) return;
    if (!CreatePage(base * widthFactor, line * heightFactor)) return;
    SetFonts(kTalkMessageFontSlot, base, ruby, emphasisHeight, emphasisOffset);
    SetTarget(ruby, line);
    texture.pieceWidth = base;
}

void CTalkEasyMessage::SetText(const char* message, int32_t align, int32_t x, int32_t y, int32_t side) {
    if (!texture.sheet) return;
    ClearText();
    SetWholeText(message);
    texture.layer = kEasyMessageLayer;
    // Measured after layout. The widest line stands for the whole block, while the height passed
    // is that of a single line, however many lines the text has.
    const TalkEasyPlace place = TalkEasyMessage_Place(align, x, y, WidestLine(), lineHeight, side);
    texture.drawX = place.left;
    texture.drawY = place.top;
}

// How a card looks in each of its layouts: what it queues, where and in
// which order. Every position is from the card's top-left corner; pictures
// go to the card's layer, texts and icons to the layer above.
#include <algorithm>
#include <cstdio>
#include <string>

#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "online/ui/net_font.h"
#include "online/ui/net_player_text.h"
#include "playercard/card/info_rows.h"
#include "playercard/card/player_board.h"
#include "playercard/record/player_result.h"
#include "shell/hook_call.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFu;
constexpr uint32_t kGuildColour = 0x50D2FFu;
constexpr uint32_t kSelfColour = 0xFFE800u;
constexpr uint32_t kAlertColour = 0xFF4040u;
constexpr int32_t kNameCentreX = 194, kNameY = 50;
constexpr int32_t kGuildCentreX = 256, kGuildY = 135;
constexpr int32_t kDisplayNameX = 72, kDisplayNameY = 52;
constexpr int32_t kIconX = 36, kIconY = 36;
constexpr int32_t kRecordCentreX = 280, kRecordY = 79, kScoreY = 103;
constexpr int32_t kListRecordX = 52, kListRecordY = 88;
constexpr int32_t kPlateRecordY = 40, kPlateScoreY = 70, kPlateNameY = 8;
constexpr int32_t kLabelCentreX = 136, kLabelY = -9, kLabelPixels = 15;
// The side card's icon and name, below its top.
constexpr int32_t kSideIconBelowTop = 36, kSideNameBelowTop = 52;
constexpr int32_t kSideTextLayer = 992, kSidePictureLayer = 991;
constexpr int32_t kKindTwenty = 20;

// Puts alpha into the top byte above 0xRRGGBB. The clamp keeps an out-of-range alpha from
// wrapping: 300 becomes 255 and -5 becomes 0, while white at 128 gives 0x80FFFFFF.
uint32_t WithAlpha(uint32_t rgb, int32_t alpha) { return uint32_t(std::clamp(alpha, 0, 255)) << 24 | (rgb & 0xFFFFFFu); }

// Slot 4 when slot 0's font is one of the nine languages' (kinds 0-8),
// else slot 0.
CBMFont* NameFont() {
    const CBMFont* first = BMFont_Get(0);
    CBMFont* alt = first && first->kind >= 0 && first->kind <= 8 ? BMFont_Get(4) : nullptr;
    return alt ? alt : BMFont_Get(0);
}
CBMFont* DefaultFont() { return BMFont_Get(-1); }
CBMFont* KindTwentyFont() {
    // The lowest slot holding a font of this kind wins; without one the default font serves.
    for (int32_t slot = 0; slot < kBMFontSlotCount; ++slot)
        if (BMFontSlots[slot] && BMFontSlots[slot]->kind == kKindTwenty) return BMFontSlots[slot];
    return DefaultFont();
}

// Every layout draws its fonts at their natural size and leaves them so.
CBMFont* AtNaturalSize(CBMFont* font) {
    // The scale lives in the font object that other drawing shares, so it is set before use and
    // not assumed. A null font passes through for the caller to test.
    if (font) font->userScaleX = font->userScaleY = 100;
    return font;
}

enum class Align { Left, Centre };

void Text(CBMFont* font, Align align, int32_t x, int32_t y, const std::string& text, uint32_t colour, int32_t layer) {
    // The scale is reset before the empty-text test, so even a call that draws nothing leaves the
    // font at 100.
    if (!AtNaturalSize(font) || text.empty()) return;
    if (align == Align::Centre)
        font->DrawStringCentered(PlayerBoard_DrawList(), x, y, text.c_str(), colour, layer);
    else
        font->DrawString(PlayerBoard_DrawList(), x, y, text.c_str(), colour, layer);
}

// Queues the pictures in array order, all at the same place and size, and skips empty handles. The
// array's length is part of the parameter type, so a caller must pass exactly kBoardPictureKinds
// handles.
void Pictures(const DxTexHandle (&pictures)[kBoardPictureKinds], int32_t x, int32_t y, int32_t alpha, int32_t layer) {
    for (DxTexHandle picture : pictures)
        if (picture)
            DrawList_AddTexRect(PlayerBoard_DrawList(), picture, x, y, 512, 176, 0, 0, 512, 176, WithAlpha(kWhite, alpha),
                                0, layer, 1);
}

void Icon(const CBMFont* font, int32_t group, int32_t variant, int32_t x, int32_t top, uint32_t colour, int32_t layer) {
    if (variant == -1) return;
    // x is the card's left edge and gets kIconX here, but top must already include the vertical
    // offset. Half the glyph height is added to it: with glyphs 20 high, a top of 36 becomes 46.
    Hook_Call(PlayerBoard_Services().drawPlatformIcon, PlayerBoard_DrawList(), x + kIconX,
              top + NetFont_GlyphHeight(font) / 2, group, variant, colour, layer);
}

// A name players chose: exactly as typed, whatever tags or words it holds.
void LiteralName(CBMFont* font, int32_t x, int32_t y, const char* name, uint32_t colour, int32_t layer) {
    // The literal mode has to be closed again, or it would stay on for later texts. Text may
    // return early, but it returns to here, so the end call still runs.
    SysText_BeginLiteral();
    Text(font, Align::Left, x, y, name, colour, layer);
    SysText_EndLiteral();
}

// Lives for one Draw call. Position, text layer and white are copied at construction, while the
// card itself is held by reference: the row methods write their formatted texts back into it.
class CardDrawer {
public:
    explicit CardDrawer(CPlayerBoard& card)
        : c_(card), x_(card.posX), y_(card.posY), textLayer_(card.layer + 1), white_(WithAlpha(kWhite, card.alpha)) {}

    void Layout() {
        // The calls in a case stand in queueing order. Rows and Pictures are both handed the
        // card's own layer, so their order is part of the layout: 7 to 9 queue the pictures first
        // and 14 to 16 the rows, which is why these otherwise equal cases stay apart.
        switch (c_.layoutKind) {
        case 0: CardName(); Guild(); Pictures(); Rows(); break;
        case 1: CardName(); Guild(); Pictures(); LabelRows(); break;
        case 3: SmallPlate(); break;
        case 6: OneLine(); break;
        case 7:
        case 8:
        case 9: ListName(NameFont(), SelfColour()); Pictures(); Rows(); break;
        case 10:
        case 11:
        case 12:
            // These kinds show a single record line, left-aligned at (52, 88), where 7 to 9 have
            // the info rows.
            ListName(NameFont(), SelfColour());
            Text(DefaultFont(), Align::Left, x_ + kListRecordX, y_ + kListRecordY, c_.FormatRecordLine(), white_,
                 textLayer_);
            Pictures();
            break;
        case 13: ListName(KindTwentyFont(), AlertColour()); RecordAndScore(); Pictures(); break;
        case 14:
        case 15:
        case 16: ListName(NameFont(), SelfColour()); Rows(); Pictures(); break;
        case 17: ListName(NameFont(), AlertColour()); RecordAndScore(); Pictures(); Rows(); break;
        default: break;  // 2, 4, 5 and kinds past 17 show nothing
        }
    }

private:
    uint32_t SelfColour() const {
        // A relation of 1 takes precedence: such a card keeps the self colour even with its alert
        // flag set.
        return WithAlpha(c_.relation == 1 ? kSelfColour : c_.alertFlag ? kAlertColour : kWhite, c_.alpha);
    }
    uint32_t AlertColour() const { return WithAlpha(c_.alertFlag ? kAlertColour : kWhite, c_.alpha); }

    void CardName() {
        Text(NameFont(), Align::Centre, x_ + kNameCentreX, y_ + kNameY, c_.nameText, white_, textLayer_);
    }
    void Guild() {
        Text(DefaultFont(), Align::Centre, x_ + kGuildCentreX, y_ + kGuildY, c_.guildText,
             WithAlpha(kGuildColour, c_.alpha), textLayer_);
    }
    void Pictures() {
        // Copied into a local array because the free function wants an array of that exact size.
        // The call needs its "::", since this method's name hides the free function.
        const DxTexHandle pictures[kBoardPictureKinds] = {c_.partTexture[0], c_.partTexture[1], c_.partTexture[2],
                                                          c_.partTexture[3]};
        ::Pictures(pictures, x_, y_, c_.alpha, c_.layer);
    }
    // The icon, then the user's store display name at the name's place.
    void ListName(CBMFont* font, uint32_t colour) {
        // Icon adds kIconX itself, so x_ goes in bare while the vertical offset is added here.
        Icon(font, c_.iconGroup, c_.iconVariant, x_, y_ + kIconY, white_, textLayer_);
        char name[kNetTextBuffer] = {};
        NetMenu_FormatAccountId(name, &c_.accountId);
        LiteralName(font, x_ + kDisplayNameX, y_ + kDisplayNameY, name, colour, textLayer_);
    }
    void RecordAndScore() {
        Text(DefaultFont(), Align::Centre, x_ + kRecordCentreX, y_ + kRecordY, c_.FormatRecordLine(), white_,
             textLayer_);
        Text(DefaultFont(), Align::Centre, x_ + kRecordCentreX, y_ + kScoreY, c_.FormatScoreLine(), white_,
             textLayer_);
    }
    void Rows() {
        for (int32_t row = 0; row < kBoardRows; ++row) {
            const PlayerBoardRowValues& v = c_.rowValues[size_t(row)];
            // The text goes into the card's own row buffer and is drawn from there, so formatting
            // has to come before the draw call of the same row.
            PlayerBoard_FormatInfoRow(c_.rowKind[size_t(row)], true, v.value1, v.value2, c_.titleText, c_.rowText[row],
                                      kBoardRowTextBytes);
            PlayerBoard_DrawInfoRow(false, true, row, c_.rowKind[size_t(row)], v.value1, c_.rowText[row], x_,
                                    y_ + kInfoRowSpacing * row, white_, c_.layer);
        }
    }
    // The player-info menu's preview: the labels of the rows the local
    // player chose, whatever the card's own rows hold.
    void LabelRows() {
        const PlayerResultRecord& local = PlayerResult_GetLocalRecord();
        for (int32_t row = 0; row < kBoardRows; ++row) {
            // The chosen kinds are 4-byte words in a row from prb::kInfoItems, so row 2 is read at
            // offset +8.
            const int32_t kind = int32_t(PlayerResult_Word(local, prb::kInfoItems + 4 * size_t(row)));
            // True for a title row alone, and then only while a free-word title exists; other
            // kinds pass false.
            const bool title = kind == kInfoRowTitle && PlayerBoard_HasFreeWordTitle();
            // Zeros stand in for the values, so no figures of the card reach the preview. This
            // overwrites the card's rowText; Rows formats it afresh before drawing.
            PlayerBoard_FormatInfoRow(kind, false, 0, 0, c_.titleText, c_.rowText[row], kBoardRowTextBytes);
            PlayerBoard_DrawInfoRow(true, title, row, kind, 0, c_.rowText[row], x_, y_ + kInfoRowSpacing * row, white_,
                                    c_.layer);
        }
    }
    void SmallPlate() {
        // The plate is centred on x_ itself, so here posX is the middle of the text and not a left
        // edge.
        Text(NameFont(), Align::Centre, x_, y_ + kPlateNameY, c_.nameText, white_, textLayer_);
        Text(DefaultFont(), Align::Centre, x_, y_ + kPlateRecordY, c_.FormatRecordLine(), white_, textLayer_);
        Text(DefaultFont(), Align::Centre, x_, y_ + kPlateScoreY, c_.FormatScoreLine(), white_, textLayer_);
    }
    // Row 0 as one 15-pixel line centred on x + 136, above the card's top.
    void OneLine() {
        const PlayerBoardRowValues& v = c_.rowValues[0];
        PlayerBoard_FormatInfoRow(c_.rowKind[0], true, v.value1, v.value2, c_.titleText, c_.rowText[0],
                                  kBoardRowTextBytes);
        CBMFont* font = NameFont();
        const int32_t height = font ? font->m_file.lineHeight : 0;
        // The height divides below, so 0 must not get past this point.
        if (!font || height <= 0 || c_.rowText[0][0] == '\0') return;
        const int32_t shift = c_.dimmed ? 1 : 0;
        // textColour is stored blue first: index 2 goes to the red byte and index 0 to the blue.
        // Dimming halves each channel, 200 becoming 100.
        const uint32_t rgb = uint32_t(c_.textColour[2] >> shift) << 16 | uint32_t(c_.textColour[1] >> shift) << 8 |
                             uint32_t(c_.textColour[0] >> shift);
        // The scale is a percentage, rounded down: a line height of 30 gives 50, one of 32 gives
        // 46. It is set before the width is asked for. A width of 90 then starts the text at x +
        // 91, which is 136 - 45.
        font->userScaleX = font->userScaleY = kLabelPixels * 100 / height;
        const int32_t width = int32_t(font->GetStringWidth(c_.rowText[0]));
        font->DrawString(PlayerBoard_DrawList(), x_ + kLabelCentreX - width / 2, y_ + kLabelY, c_.rowText[0],
                         WithAlpha(rgb, c_.alpha), textLayer_);
        // Other layouts and callers share this font, so the reduced scale must not outlive the
        // line.
        AtNaturalSize(font);
    }

    CPlayerBoard& c_;
    const int32_t x_, y_, textLayer_;
    const uint32_t white_;
};

}  // namespace

void CPlayerBoard::Draw() { CardDrawer(*this).Layout(); }

// Draws a card straight from a side's result record, without a CPlayerBoard. It uses fixed layers,
// 992 for icon and name and 991 for pictures, and queues nothing when the side has no record.
void PlayerBoard_DrawSideCard(int32_t side, bool rows, int32_t x, int32_t top, DxTexHandle frame, DxTexHandle panel,
                              DxTexHandle chara, DxTexHandle base, int32_t alpha) {
    const PlayerResultRecord* record = PlayerResult_Side(side);
    if (!record) return;
    const PlayerBoardServices& services = PlayerBoard_Services();
    const uint32_t white = WithAlpha(kWhite, alpha);
    // Starting at -1 means that no icon is drawn if the call below fills in nothing.
    int32_t group = -1, variant = -1;
    Hook_Call(services.iconPair, 0, side, &group, &variant);
    CBMFont* font = NameFont();
    if (group >= 0 && group <= 9) Icon(font, group, variant, x, top + kSideIconBelowTop, white, kSideTextLayer);
    char name[kNetTextBuffer] = {};
    NetMenu_FormatAccountId(name, &record->accountId);
    // An account id that formats to nothing falls back to the display name in the record, cut to
    // the buffer if it is too long.
    if (name[0] == '\0') std::snprintf(name, sizeof name, "%s", record->displayName);
    const uint32_t colour = Hook_Ask(services.nameColour, white, side, alpha);
    LiteralName(font, x + kDisplayNameX, top + kSideNameBelowTop, name, colour, kSideTextLayer);
    if (rows) {
        const std::string title = PlayerResult_GetTitle(*record);
        for (int32_t row = 0; row < kBoardRows; ++row) {
            const int32_t kind = int32_t(PlayerResult_Word(*record, prb::kInfoItems + 4 * size_t(row)));
            const PlayerInfoRowValues& v = record->infoRows[row];
            char text[kBoardRowTextBytes];
            // Terminated first, so the row draws an empty text if the formatter writes nothing for
            // its kind.
            text[0] = '\0';
            PlayerBoard_FormatInfoRow(kind, true, v.values[0], v.values[1], title.c_str(), text, sizeof text);
            // Rows get layer 991, one below the name, just as a card hands its rows its own layer
            // and puts its texts one above.
            PlayerBoard_DrawInfoRow(false, true, row, kind, v.values[0], text, x, top + kInfoRowSpacing * row,
                                    white, kSideTextLayer - 1);
        }
    }
    // The order here is the order of queueing, and the pictures come after the rows on the same
    // layer.
    const DxTexHandle pictures[kBoardPictureKinds] = {frame, panel, chara, base};
    Pictures(pictures, x, top, alpha, kSidePictureLayer);
}

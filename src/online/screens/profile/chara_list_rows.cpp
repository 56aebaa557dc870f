#include "online/screens/profile/chara_list_rows.h"

#include "online/rows/fighter_rows.h"
#include "online/screens/profile/draw_target.h"
#include "online/screens/profile/profile_texts.h"
#include "online/ui/net_font.h"
#include "online/ui/net_number_text.h"

namespace {

constexpr uint32_t kRowWhite = 0xFFFFFFFFu;
constexpr uint32_t kWidestCount = 999999;
constexpr int32_t kNameRise = 9;
// The picture kinds of the two rows.
constexpr int32_t kCountPicture = 1;
constexpr int32_t kNamePicture = 0;

int32_t FirstColumn() { return NetUnit_MeasureValue0(kWidestCount); }
int32_t SecondColumn() { return NetUnit_MeasureValue1(kWidestCount); }
int32_t RateColumn() { return NetUnit_MeasurePercentUnit(1, 1); }  // "100" and the unit
int32_t NameCountColumn() { return NetUnit_MeasureValue0(kWidestCount); }

// The top of a text whose line is centred on y.
int32_t CentredTop(int32_t y) { return y - NetFont_GetLineHeight() / 2; }

const char* TextOrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

int32_t NetCharaList_MeasureFirstCount(uint32_t count) { return NetUnit_MeasureValue0(NetNum_Clamp6(count)); }
int32_t NetCharaList_MeasureSecondCount(uint32_t count) { return NetUnit_MeasureValue1(NetNum_Clamp6(count)); }
int32_t NetCharaList_MeasureRate(uint32_t first, uint32_t second) {
    return NetUnit_MeasurePercentUnit(NetNum_Clamp6(first), NetNum_Clamp6(second));
}

int32_t NetCharaCountRow::Width() { return kPicture + kGap + FirstColumn() + kGap + SecondColumn() + kGap + RateColumn(); }

void NetCharaCountRow::Draw(DxDrawList* list, int32_t y, int32_t chara, const NetMemberSlotParam* setting,
                            uint32_t first, int32_t widthA, uint32_t second, int32_t widthB, int32_t widthC) {
    NetProfileDrawTarget target(list);
    int32_t x = kCentreX - Width() / 2;
    if (setting) {
        picture.Load(chara, *setting);
        picture.DrawWithPalette(x, y, kCountPicture, kRowWhite, 0, list);
    }
    const int32_t textY = CentredTop(y + kHeight / 2);
    x += kPicture + kGap;
    NetUnit_DrawValue0Right(x + widthA, textY, NetNum_Clamp6(first), 0);
    x += FirstColumn() + kGap;
    NetUnit_DrawValue1Right(x + widthB, textY, NetNum_Clamp6(second), 0);
    x += SecondColumn() + kGap;
    NetUnit_DrawPercentUnitRight(x + widthC, textY, NetNum_Clamp6(first), NetNum_Clamp6(second), 0);
}

int32_t NetCharaNameRow::Measure() { return kPicture + kGap + kNameWidth + NameCountColumn(); }

int32_t NetCharaNameRow::Draw(DxDrawList* list, int32_t x, int32_t y, int32_t chara,
                              const NetMemberSlotParam* setting, uint32_t count, int32_t layer) {
    if (layer < 0) return Measure();
    NetProfileDrawTarget target(list);
    if (setting) {
        picture.Load(chara, *setting);
        picture.DrawWithPalette(x, y - kPicture / 2, kNamePicture, kRowWhite, layer, list);
    }
    const int32_t nameX = x + kPicture + kGap;
    NetFont_DrawSegment(nameX, y - kNameRise, TextOrEmpty(NetMenu_GetCharaName(chara)), layer);
    // The count stands centred under the count heading.
    const int32_t cellX = nameX + kNameWidth;
    const int32_t heading = NetFont_MeasureText(TextOrEmpty(NetProfile_Text(kNetProfileCountHeader)));
    const uint32_t shown = NetNum_Clamp6(count);
    NetUnit_DrawValue0(cellX + heading / 2 - NetUnit_MeasureValue0(shown) / 2, CentredTop(y), shown, layer);
    return Measure();
}

void NetCharaNameRow::DrawHeader(int32_t y, int32_t layer) {
    NetTextStyle style;
    style.SetSmallYellow();
    style.Apply();
    const int32_t x = kCentreX - Measure() / 2;
    NetFont_DrawSegment(x, y, TextOrEmpty(NetProfile_Text(kNetProfileNameCaption)), layer);
    NetFont_DrawSegment(x + kPicture + kGap + kNameWidth, y, TextOrEmpty(NetProfile_Text(kNetProfileCountHeader)),
                        layer);
}

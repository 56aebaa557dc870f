// One character's line of an online statistics list, laid out left to
// right so that it can be measured before it is drawn:
//   count row  picture, first count with unit 0, second count with unit 1
//              and the rate of the two, 40 pixels apart, 48 high; every
//              column has a fixed width, so all count rows are equally wide;
//   name row   picture, the character's name in a 250-pixel column and one
//              count with unit 0, centred on its line; a header line with
//              the list's caption and the count column's heading stands
//              above a list of them;
//   chooser    the "%L1%" glyph, picture, name and "%R1%" glyph, 100 pixels
//              apart, the glyphs only while there is more than one choice.
// Texts use the small style; numbers are grouped.
#pragma once
#include <cstdint>

#include "net/net_profile.h"
#include "online/dialogs/stat_lists.h"
#include "online/rows/chara_image.h"

class DxDrawList;

class NetCharaCountRow {
public:
    static constexpr int32_t kHeight = 48;
    static constexpr int32_t kPicture = 48;
    static constexpr int32_t kGap = 40;
    static constexpr int32_t kCentreX = 375;

    // The row centred on x 375 of the list's texture with its top at y; the
    // columns end widthA, widthB and widthC into their fixed widths.
    void Draw(DxDrawList* list, int32_t y, int32_t chara, const NetMemberSlotParam* setting, uint32_t first,
              int32_t widthA, uint32_t second, int32_t widthB, int32_t widthC);
    // The total width, the same for every row.
    static int32_t Width();
    void Release() { picture.Release(); }

    NetCharaImage picture;
};

class NetCharaNameRow {
public:
    static constexpr int32_t kPicture = 48;
    static constexpr int32_t kGap = 10;
    static constexpr int32_t kNameWidth = 250;
    static constexpr int32_t kCentreX = 640;

    // The row from x with y its centre line; a missing setting shows no
    // picture but keeps its place. Returns the total width.
    int32_t Draw(DxDrawList* list, int32_t x, int32_t y, int32_t chara, const NetMemberSlotParam* setting,
                 uint32_t count, int32_t layer);
    // 48 + 10 + 250 + the count cell.
    static int32_t Measure();
    // The caption over the picture and name columns and the count heading
    // over the count column, in small yellow, lined up with rows centred on
    // x 640.
    static void DrawHeader(int32_t y, int32_t layer);
    void Release() { picture.Release(); }

    NetCharaImage picture;
};

class NetPlayerRow {
public:
    static constexpr int32_t kPicture = 48;
    static constexpr int32_t kGlyphGap = 100;
    static constexpr int32_t kNameGap = 8;
    static constexpr int32_t kGlyphDrop = 13;
    static constexpr int32_t kHeight = 48;
    static constexpr int32_t kEmptyX = 640;
    static constexpr int32_t kEmptyY = 230;

    void SetList(const NetParamList* choices) { list = choices; }
    // The line from (x, y); with a negative layer it only measures.
    // Returns the total width.
    int32_t Draw(int32_t x, int32_t y, int32_t chara, const NetMemberSlotParam* setting, int32_t layer);
    // The widest display name of the game's characters, in the small style.
    static int32_t MeasureNames();
    void Release() { picture.Release(); }

    const NetParamList* list = nullptr;
    NetCharaImage picture;
};
// Choice index of the row's list as a line centred on x; nothing past the
// list's end; for an empty list the list's empty text centred on (640, 230).
void NetPlayerRow_DrawIcons(NetPlayerRow& row, int32_t centreX, int32_t y, int32_t index, int32_t layer);

// The widths of the count row's columns for one row's values.
int32_t NetCharaList_MeasureFirstCount(uint32_t count);
int32_t NetCharaList_MeasureSecondCount(uint32_t count);
int32_t NetCharaList_MeasureRate(uint32_t first, uint32_t second);

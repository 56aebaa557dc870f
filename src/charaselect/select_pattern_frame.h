// Drawing one frame of a character's patterns on a menu screen: the select
// screen's previews, and the character pictures other menus show with the
// same data sets.
#pragma once
#include <cstdint>

#include "sprite/kdx6_draw.h"

class CCharaDataSet;
class DxDrawList;

// Where and how a frame is drawn: the foot point on the reference screen, the
// facing, the draw-list layer, the character's pattern flags (the draw's
// pattern value) and the size.
struct CharaSelDrawRecord {
    int32_t x = 0;
    int32_t y = 0;
    bool faceLeft = false;
    int32_t layer = 0;
    int32_t patternValue = 0;
    float scale = 1.0f;
};

// A second view a menu may draw its characters into as well (its own draw
// list, with the y the characters stand at there); a menu that sets `on`
// draws each character a second time into it.
struct CharaSelDualView {
    bool on = false;
    DxDrawList* list = nullptr;
    int32_t y = 0;
};
extern CharaSelDualView CharaSelect_DualView;

// Draws the frame `view` of the set's patterns in its current palette, into
// `list` (null: the default list). `key` is the base of the cell-cache keys
// of the drawing (one range per character and colour shown). A set without
// patterns draws nothing.
void CharaSelect_DrawPatternFrame(CCharaDataSet& set, const Kdx6FrameView& view, const CharaSelDrawRecord& record,
                                  uint32_t key, DxDrawList* list = nullptr);

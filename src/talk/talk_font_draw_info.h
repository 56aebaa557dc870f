// The talk font metrics: sixteen integers of
// "BattleRes/talk/script/talk_font_draw_info.csv", one language section each,
// shared by the talk engine, the back log and the other message screens:
// the arcade message position, the glyph offset pairs of the message and the
// enlarged font, and the default metrics of other message screens.
#pragma once
#include <cstdint>

constexpr const char* kTalkFontDrawInfoPath = "BattleRes/talk/script/talk_font_draw_info.csv";
constexpr int32_t kTalkFontDrawInfoCount = 16;

enum TalkFontDrawInfoEntry : int32_t {
    kTalkFontArcadeY0 = 0,
    kTalkFontArcadeY1 = 1,
    kTalkFontEmphasisHeight = 2,
    kTalkFontEmphasisAddY = 3,
    kTalkFontGlyphX = 4,
    kTalkFontGlyphY = 5,
    kTalkFontLargeGlyphX = 6,
    kTalkFontLargeGlyphY = 7,
    kTalkFontArcadeY2 = 8,
    kTalkFontArcadeX = 9,
    kTalkFontSubHeight = 11,
    kTalkFontLineSpace = 12,
    kTalkFontNameBaseY = 13,
    kTalkFontPosY = 15,
};

// Sets the defaults, then reads the section of the language (0 Japanese ...
// 8 Spanish; any other value reads "jp"): column 1 of the section row and of
// the 15 rows after it. False, with the defaults, when the file or the
// section is missing; a missing or empty cell keeps its default.
bool TalkFontDrawInfo_Load(int32_t language);
int32_t TalkFontDrawInfo_Get(int32_t entry);
// The defaults again (process start; tests).
void TalkFontDrawInfo_Reset();

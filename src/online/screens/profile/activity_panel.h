// The battle activity sheet of the profile pages: up to thirty labelled
// rows (the last battle's date, its character, the last ten results, then
// counts and rates), each value right-aligned, painted once into a tall
// texture and shown through a 600 x 430 window. Up and down scroll it 8
// pixels a frame, the two shoulder buttons jump to the top and the bottom,
// and their glyphs stand at the ends of a scroll bar beside the window. A
// player whose log holds no battle gets a centred message instead.
//
// Game thread only: painting happens on the first draw after Open.
#pragma once
#include <cstdint>

#include "online/screens/profile/activity_texts.h"
#include "online/screens/room/render_texture.h"
#include "online/ui/profile_scroll.h"

struct NetBattleLog;

class NetActivityPanel {
public:
    static constexpr int32_t kSheetWidth = 1024;
    static constexpr int32_t kSheetHeight = 2048;
    static constexpr int32_t kWindowWidth = 600;
    static constexpr int32_t kWindowHeight = 430;
    static constexpr int32_t kRowPitch = 40;
    static constexpr int32_t kRowTop = 5;
    static constexpr int32_t kLabelX = 5;
    // The result marks' row stands 8 pixels higher, each mark in the
    // colour of its result.
    static constexpr int32_t kMarksRow = 2;
    static constexpr int32_t kMarksRise = 8;
    // The rule under a row, from the row's top (the rule itself drops 6).
    static constexpr int32_t kRuleOffset = 20;
    static constexpr int32_t kBarX = 986;
    static constexpr int32_t kBarTop = 205;
    static constexpr int32_t kBarLength = 350;
    static constexpr int32_t kBarTotal = 1200;
    static constexpr int32_t kGlyphX = 964;
    static constexpr int32_t kTopGlyphY = 168;
    static constexpr int32_t kBottomGlyphY = 570;
    static constexpr int32_t kNoDataX = 640;
    static constexpr int32_t kNoDataY = 360;
    // With this mode the marks row shows its second label.
    static constexpr int32_t kAltLabelMode = 2;

    NetActivityPanel() = default;
    NetActivityPanel(const NetActivityPanel&) = delete;
    NetActivityPanel& operator=(const NetActivityPanel&) = delete;

    // A fresh sheet for the player's log (null: nothing to show), the mode
    // read at painting time (null: 0) and the texts to paint with.
    void Open(const NetBattleLog* log, const int32_t* mode, const NetActivityTextSource& texts);
    void ResetScroll() { scroll = kNetProfileScrollTop; }
    // The menu pad's scroll step with its cue.
    void ReadScrollInput();
    // An owner that scrolls the sheet itself hands its offset over, held
    // within the sheet's ends.
    void ScrollTo(int32_t offset);
    // The window at (x, y), the bar and glyphs from barY, on the layer.
    void Draw(int32_t x, int32_t y, int32_t barY, int32_t layer);
    void Release();

    // Queues the sheet's rows into the list (the texture's while painting).
    void PaintRows(DxDrawList* list) const;
    // True while the log holds no battle (its newest year is 0).
    bool HasNoData() const;
    int32_t Scroll() const { return scroll; }
    bool Painted() const { return painted; }
    const NetRenderTexture& Sheet() const { return sheet; }

private:
    void Paint();
    // The last ten results' marks, ending at the values' edge.
    void PaintMarks(const NetActivityValues& values, int32_t y) const;
    void DrawNoData(int32_t layer) const;
    void DrawScrollHints(int32_t barY, int32_t layer) const;

    int32_t scroll = kNetProfileScrollTop;
    bool painted = false;
    const NetBattleLog* stats = nullptr;
    const int32_t* mode = nullptr;
    NetActivityTextSource texts;
    NetRenderTexture sheet;
};

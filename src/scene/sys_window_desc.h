// A system window described by its centre, size and open ratio: menus fill
// one in, open it by raising the ratio to 1 over a few frames, and draw it in
// one of the skin's styles. The ratio sets the height only: callers fade a
// window through the alpha of its colour.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t kSysWinCaptionWidth = 420;
// Above this open ratio the caption bar shows.
constexpr float kSysWinCaptionRatio = 0.9f;

struct SysWindowDesc {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    float openRatio = 0.0f;
    uint32_t colour = 0xFFFFFFFFu;
    int32_t layer = 0;
    std::string title;
    // A title picture (SysWin_DrawTitlePicture) takes the place of the text.
    int32_t titlePicture = -1;
    std::string caption;
    int32_t captionWidth = kSysWinCaptionWidth;
    uint32_t flags = 0;

    void Clear() { *this = SysWindowDesc{}; }
    // The open height: the full height scaled by the open ratio.
    int32_t OpenHeight() const;
    // The nine-part frame centred on (x, y), width x the open height, and,
    // once the window is nearly open (ratio above 0.9), the title on its top
    // edge and the caption (key-guide) bar at y 688.
    void DrawCaption() const;
    // The nine-part frame of width x height with its inner top at y, centred
    // on x, the title 48 pixels above that top; the open ratio does not apply.
    void DrawFrame() const;
    // The pause style: banded body from the skin opened to the ratio, the
    // title on the top band, and the caption.
    void DrawPauseStyle() const;
    // The frame opened to the ratio with the title on a side panel resting on
    // its top-left edge, and the caption; nothing while the window is shut.
    void DrawTitled() const;
    // A plain banner: y is its top, width x height its outer size, the title
    // centred in it; the open ratio does not apply.
    void DrawBanner() const;
};

// The side panel that carries a titled window's title: 64 high, the title's
// width plus 32 on each side, overlapping the frame's top edge by 16.
constexpr int32_t kSysWinTitlePanelHeight = 64;
constexpr int32_t kSysWinTitlePanelMargin = 32;
constexpr int32_t kSysWinTitlePanelOverlap = 16;

// The pause window body centred on (x, y): 64-pixel top band, stretched
// middle, 74-pixel bottom band.
void SysWin_DrawPauseBody(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour, int32_t layer);
// A panel of the frame skin with its top-left at (x, y).
void SysWin_DrawSidePanel(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour, int32_t layer);

/*
 * Turns a connection's round trip, jitter and loss into one short text, and draws or measures it
 * beside a status icon. Formatting is done in one function that both drawing and measuring call,
 * and the font is looked up again at each use, so nothing is kept between calls. Without a loaded
 * font the text is not drawn and counts as zero wide, while the icon still keeps its room.
 */
#include "online/matching/ping_text.h"

#include <algorithm>
#include <cstdio>

#include "gfx/bm_font.h"
#include "online/res/sprite_drawers.h"

namespace {

constexpr int32_t kGameShareMs = 28;
constexpr int32_t kLongestMs = 999;
constexpr int32_t kMostPart = 99;
constexpr int32_t kIconRoom = 32;
constexpr int32_t kTextDrop = 8;
constexpr int32_t kFixedRight = 926, kFixedY = 388, kFixedLayer = 61;

// Microseconds cut to whole milliseconds, less 28, and at least 1: 50000 shows 22 and 20000 shows
// 1. The upper limit is tested before the subtraction, so 998 ms shows 970 but 999 ms and more
// show 999.
int32_t ShownMilliseconds(int32_t roundTrip) {
    const int32_t ms = roundTrip / 1000;
    if (ms >= kLongestMs) return kLongestMs;
    if (ms == 0) return 1;
    return std::max(ms - kGameShareMs, 1);
}

// Appends to the buffer as snprintf does, keeping the count of the whole
// text when the buffer is short.
void Append(char* buffer, size_t size, int32_t& length, const char* format, int32_t value) {
    // Held at the last byte once the text is cut. With size 8, "120ms" and then " +-12" leave
    // "120ms +" and a length of 10; the next append starts at 7 and writes only the terminator.
    const size_t at = std::min(size_t(length), size > 0 ? size - 1 : 0);
    const int written = std::snprintf(size > at ? buffer + at : nullptr, size > at ? size - at : 0, format, value);
    if (written > 0) length += written;
}

CBMFont* PingFont() {
    CBMFont* font = BMFont_Get(NetMenu_PingFontSlot());
    return font && font->loaded ? font : nullptr;
}

}  // namespace

// Returns the length of the whole text, so a result of size or more means it was cut. The fixed
// layout pads each part, 5, 5 and 6 characters: 45000, 5000 and 0 give " 17ms +-5  ( 0%)", the
// other layout "17ms +-5 (0%)".
int32_t NetMenu_FormatPingText(char* buffer, size_t size, int32_t roundTrip, uint32_t jitter, uint32_t loss,
                               NetPingLayout layout) {
    const bool fixed = layout == kNetPingFixedWidth;
    int32_t length = 0;
    if (size > 0) buffer[0] = '\0';
    if (roundTrip < 0)
        Append(buffer, size, length, "---ms", 0);
    else
        Append(buffer, size, length, fixed ? "%3dms" : "%dms", ShownMilliseconds(roundTrip));
    // The unknown and omit marks are tested before the limit of 99, which would otherwise show
    // them as figures. An omitted part adds nothing, even in the fixed layout.
    if (jitter == kNetPingUnknown) {
        Append(buffer, size, length, fixed ? " +-  " : " +--", 0);
    } else if (jitter != kNetPingOmit) {
        const int32_t j = int32_t(std::min<uint32_t>(jitter / 1000, kMostPart));
        Append(buffer, size, length, " +-%d", j);
        if (fixed && j < 10) Append(buffer, size, length, " ", 0);
    }
    if (loss == kNetPingUnknown)
        Append(buffer, size, length, " (--%%)", 0);
    else if (loss != kNetPingOmit)
        Append(buffer, size, length, fixed ? " (%2d%%)" : " (%d%%)", int32_t(std::min<uint32_t>(loss, kMostPart)));
    return length;
}

// The slot follows the kind of the font in slot 0; with no font there, or a kind outside 0-8, it
// is slot 0 itself.
int32_t NetMenu_PingFontSlot() {
    const CBMFont* first = BMFont_Get(0);
    const int32_t kind = first ? first->kind : -1;
    if (kind == 0 || kind == 1) return 3;
    if (kind >= 2 && kind <= 8) return 7;
    return 0;
}

void NetMenu_DrawPingText(int32_t x, int32_t y, int32_t roundTrip, uint32_t jitter, uint32_t loss, uint32_t colour,
                          int32_t layer, NetPingLayout layout) {
    char text[kNetPingTextBytes];
    NetMenu_FormatPingText(text, sizeof text, roundTrip, jitter, loss, layout);
    if (CBMFont* font = PingFont()) font->DrawString(nullptr, x, y + kTextDrop, text, colour, layer);
}

int32_t NetMenu_MeasurePingStatus(int32_t roundTrip, uint32_t jitter, uint32_t loss) {
    char text[kNetPingTextBytes];
    NetMenu_FormatPingText(text, sizeof text, roundTrip, jitter, loss);
    CBMFont* font = PingFont();
    return (font ? int32_t(font->GetStringWidth(text)) : 0) + kIconRoom;
}

void NetMenu_DrawPingStatus(int32_t x, int32_t y, const NetPingIcon& icon, bool showText, int32_t roundTrip,
                            uint32_t jitter, uint32_t loss, uint32_t colour, int32_t layer, NetPingLayout layout) {
    // The icon is drawn first because its call returns the x where the text begins.
    const int32_t textX =
        NetMenu_DrawStatusIcon(x, y, icon.status, icon.style, colour, layer, icon.level, icon.shifted);
    if (showText) NetMenu_DrawPingText(textX, y, roundTrip, jitter, loss, colour, layer, layout);
}

void NetMenu_DrawPingStatusFixed(const NetPingIcon& icon, int32_t roundTrip, uint32_t jitter, uint32_t loss,
                                 uint32_t colour) {
    // The width is taken first so that the right end stays at 926 while the left moves: a width of
    // 150 starts the icon at 776.
    const int32_t width = NetMenu_MeasurePingStatus(roundTrip, jitter, loss);
    NetMenu_DrawPingStatus(kFixedRight - width, kFixedY, icon, true, roundTrip, jitter, loss, colour, kFixedLayer);
}

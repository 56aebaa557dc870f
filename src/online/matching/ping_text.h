// The connection-quality text of the match and room screens: the line's
// round trip, its jitter and its packet loss as one short text such as
// " 17ms +-3  ( 0%)", drawn alone or after the connection's status icon.
//
// The round trip shown is the measured one less 28 ms (never below 1 ms): the
// figure players compare is the line's own delay, without the game's share.
// Every part keeps its width whatever the value, so the texts of a list line
// up. The text is drawn with a plain bitmap font, no tags: the percent sign
// of the loss shows as it is.
#pragma once
#include <cstddef>
#include <cstdint>

// Not measured: a negative round trip, and this jitter or loss.
constexpr uint32_t kNetPingUnknown = 0xFFFFFFFFu;
// Leave the jitter or the loss part out.
constexpr uint32_t kNetPingOmit = 0xFFFFFFFEu;
// Room the formatter needs.
constexpr size_t kNetPingTextBytes = 128;

// How the parts are laid out: at fixed widths, padded with blanks so that
// the texts of a list line up, or plain, for a line that stands alone and
// would otherwise show the padding as stray gaps ("1ms +-11 (0%)").
enum NetPingLayout : int32_t {
    kNetPingFixedWidth = 0,
    kNetPingPlain = 1,
};

// Round trip and jitter in microseconds, loss in percent. Writes at most
// size - 1 characters and a terminator; the length of the whole text.
int32_t NetMenu_FormatPingText(char* buffer, size_t size, int32_t roundTrip, uint32_t jitter, uint32_t loss,
                               NetPingLayout layout = kNetPingFixedWidth);

// The font slot the text is drawn with: by the code-page kind of font slot
// 0, kinds 0 and 1 slot 3, kinds 2-8 slot 7, any other slot 0.
int32_t NetMenu_PingFontSlot();
// The text at (x, y + 8) in the colour on the layer.
void NetMenu_DrawPingText(int32_t x, int32_t y, int32_t roundTrip, uint32_t jitter, uint32_t loss, uint32_t colour,
                          int32_t layer, NetPingLayout layout = kNetPingFixedWidth);
// The text's width plus 32, the room of the status icon before it.
int32_t NetMenu_MeasurePingStatus(int32_t roundTrip, uint32_t jitter, uint32_t loss);

// What the status icon before the text shows (online/res/sprite_drawers.h's
// NetMenu_DrawStatusIcon): the status glyph, its style and the level bar.
struct NetPingIcon {
    int32_t status = -1;
    int32_t style = 0;
    int32_t level = 0;
    bool shifted = false;
};
// The icon at (x, y) and, with showText, the text after it.
void NetMenu_DrawPingStatus(int32_t x, int32_t y, const NetPingIcon& icon, bool showText, int32_t roundTrip,
                            uint32_t jitter, uint32_t loss, uint32_t colour, int32_t layer,
                            NetPingLayout layout = kNetPingFixedWidth);
// Icon and text ending at x 926, at y 388 on layer 61.
void NetMenu_DrawPingStatusFixed(const NetPingIcon& icon, int32_t roundTrip, uint32_t jitter, uint32_t loss,
                                 uint32_t colour);
constexpr int32_t NetMenu_PingStatusWidth() { return 202; }

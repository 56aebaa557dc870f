/*
 * Runs the opening and closing of a room window's frame and draws it in one of five styles. Open
 * and Close merely set the state; Step, called once a frame, moves value and alpha together until
 * the window is fully open or closed. Draw changes nothing and takes its fade and opening from
 * alpha, while value serves Step to tell when the movement ends.
 */
#include "online/rooms/room_menu/extra_menu_frame.h"

#include "scene/sys_window.h"
#include "scene/sys_window_desc.h"
#include "systext/tagged_text.h"

namespace {

constexpr int32_t kCaptionBarY = 688;
constexpr int32_t kBannerWidth = 800;
// The plain style's caption: its right edge and its line above the centre.
constexpr int32_t kPlainCaptionRight = 1184;
constexpr int32_t kPlainCaptionY = 356;

}  // namespace

// Puts the geometry back to its defaults as well, unlike Shut, so a window's own height must be
// set again afterwards.
void CPlayerMatchExtraMenuBase::Reset() { *this = CPlayerMatchExtraMenuBase(); }

void CPlayerMatchExtraMenuBase::Shut() {
    state = kExtraFrameClosed;
    value = 0;
    layer = kExtraFrameLayer;
    alpha = 0.0f;
}

void CPlayerMatchExtraMenuBase::Open() {
    // A window still closing ignores this; it has to reach closed first.
    if (state != kExtraFrameClosed) return;
    state = kExtraFrameOpening;
    value = 0;
    alpha = 0.0f;
}

void CPlayerMatchExtraMenuBase::Close() {
    if (state == kExtraFrameClosed) return;
    state = kExtraFrameClosing;
    alpha = 1.0f;
}

void CPlayerMatchExtraMenuBase::Step() {
    // Whole-number division, so height must be at least 10 for the window to move. A height of 105
    // steps by 10 and opens on the 11th step, where 110 is cut to 105.
    const int32_t step = height / 10;
    if (state == kExtraFrameOpening) {
        value += step;
        alpha += 0.1f;
        if (value >= height) {
            value = height;
            // Set outright because ten float additions of 0.1 need not give exactly 1.
            alpha = 1.0f;
            state = kExtraFrameOpen;
        }
    } else if (state == kExtraFrameClosing) {
        value -= step;
        alpha -= 0.1f;
        // From 100 the tenth step reaches 0 and the state is still closing; the eleventh gives -10
        // and closes it.
        if (value < 0) {
            value = 0;
            alpha = 0.0f;
            state = kExtraFrameClosed;
        }
    }
}

uint32_t CPlayerMatchExtraMenuBase::Colour() const {
    // Alpha can drift just past either end while stepping, and converting a negative float to
    // unsigned is undefined. An alpha of 0.5 gives 0x7FFFFFFF.
    const float a = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
    return uint32_t(a * 255.0f) << 24 | 0xFFFFFFu;
}

void CPlayerMatchExtraMenuBase::Draw(const char* title, const char* caption, int32_t style, int32_t boxWidth,
                                     int32_t boxHeight) const {
    if (state == kExtraFrameClosed) return;
    const uint32_t colour = Colour();
    SysWindowDesc desc;
    desc.colour = colour;
    desc.layer = layer;
    desc.openRatio = alpha;
    switch (style) {
    case kExtraStyleCaption:
        desc.x = 640;
        desc.y = 360;
        desc.width = 1280;
        desc.height = height;
        desc.title = title ? title : "";
        desc.caption = caption ? caption : "";
        desc.captionWidth = kSysWinCaptionWidth;
        desc.DrawCaption();
        return;
    case kExtraStylePlain: {
        // This style has no descriptor to carry the open ratio, so the shrunken height is passed
        // itself and the caption moves with the lower edge.
        const int32_t shown = OpenHeight();
        if (caption) {
            // Measured first so that the text ends at the fixed right edge whatever its length.
            const int32_t w = SysText_MeasureTagged(caption, 100, 100, 0);
            SysWin_DrawFont3Text(kPlainCaptionRight - w, kPlainCaptionY + shown / 2, caption, colour, layer);
        }
        SysWin_DrawFrame(640, 360, 1280, shown, colour, layer);
        return;
    }
    case kExtraStyleTitled:
    case kExtraStyleBoxed:
        desc.x = 640;
        desc.y = 360;
        desc.width = boxWidth;
        desc.height = boxHeight;
        // The two styles differ in the caption alone: inside the titled window, or as a separate
        // bar that a null caption leaves out.
        if (style == kExtraStyleTitled) {
            desc.caption = caption ? caption : "";
        } else if (caption) {
            SysWin_DrawCaptionBar(kCaptionBarY, caption, colour, layer);
        }
        desc.title = title ? title : "";
        desc.DrawTitled();
        return;
    case kExtraStyleBanner:
        desc.x = 640;
        desc.width = kBannerWidth;
        desc.height = height;
        // Raised by half its height from the middle of the screen: a height of 100 gives 310.
        desc.y = 360 - height / 2;
        desc.title = title ? title : "";
        desc.DrawBanner();
        if (caption) SysWin_DrawCaptionBar(kCaptionBarY, caption, colour, layer);
        return;
    default: return;
    }
}

/*
 * Runs and draws one side's SP meter, whose look depends on the mode. In normal mode it shows
 * whole lit bars, the partial bar, the percentage and the separators; in the liberation modes a
 * single bar follows the remaining value. Update must run before Draw, since it hands the digits
 * their texture and value, switches the looping animations, starts the flash timer and advances
 * the clock that scrolls the bar pattern. Everything sits on the meter layer and moves down by the
 * cockpit's slide offset.
 */
#include "battle/hud/cockpit_sp_meter.h"

#include <algorithm>
#include <cstdio>

#include "battle/hud/cockpit_portrait.h"
#include "battle/records/sp_gauge.h"
#include "files/det_math.h"
#include "files/snapshot_archive.h"
#include "gfx/draw_list.h"

namespace {

constexpr float kMeterFrameSeconds = 1.0f / 60.0f;
constexpr int32_t kMeterStripWidth = 336;  // the meter rows of the bar texture
constexpr int32_t kMeterBarHeight = 14;
constexpr int32_t kFlashFrames = 16;
constexpr int32_t kDigitsLargest = 99999;  // 999.99 %

// The part after the point, for values of 0 and up; it turns the growing clock into a repeating 0
// to 1 ramp.
float MeterFrac(float v) { return v - float(Trunc_ToInt32(v)); }

void QueueDigit(const CBattleCockpit& cockpit, const CNumFont_BCReactor& font, bool large, int32_t glyph, int32_t x,
                int32_t y, int32_t layer) {
    const int32_t* xs = large ? font.largeX : font.smallX;
    const int32_t* ys = large ? font.largeY : font.smallY;
    const int32_t w = large ? font.largeWidth : font.smallWidth;
    const int32_t h = large ? font.largeHeight : font.smallHeight;
    cockpit.QueueRect(font.texture, x, y, w, h, xs[glyph], ys[glyph], w, h, 0xFFFFFFFFu, 0, layer);
}

}  // namespace

// Both sizes have twelve glyphs, 24 pixels apart in one row each. Indexes 0 to 9 are the digits
// and 11 is the point.
CNumFont_BCReactor::CNumFont_BCReactor() {
    for (int32_t i = 0; i < 12; ++i) {
        largeX[i] = smallX[i] = i * 24;
        largeY[i] = 400;
        smallY[i] = 432;
    }
}

// The value is in hundredths of a percent. 12345 splits into whole 123 and hundredths 45 and draws
// 123.45; 750 draws 7.50 with the hundreds and tens places left blank, so the point never shifts.
void CNumFont_BCReactor::Draw(const CBattleCockpit& cockpit, int32_t x, int32_t y, int32_t layer) const {
    const int32_t v = std::clamp(value, 0, kDigitsLargest);
    const int32_t whole = v / 100, hundredths = v % 100;
    if (v >= 10000) QueueDigit(cockpit, *this, true, whole / 100 % 10, x, y, layer);
    if (v >= 1000) QueueDigit(cockpit, *this, true, whole / 10 % 10, x + 15, y, layer);
    QueueDigit(cockpit, *this, true, whole % 10, x + 30, y, layer);
    QueueDigit(cockpit, *this, false, 11, x + 40, y + 8, layer);
    QueueDigit(cockpit, *this, false, hundredths / 10, x + 48, y + 8, layer);
    QueueDigit(cockpit, *this, false, hundredths % 10, x + 60, y + 8, layer);
}

void CBCockpit_Reactor::Update() {
    // Until the cockpit is loaded nothing advances, neither the clock nor the flash timer.
    if (!cockpit_.loaded) return;
    digits.texture = cockpit_.textures[kCockpitTexGauge];
    digits.value = value;
    ShowLiberationLoops();
    // Any change into a liberation mode starts the flash, also from one liberation mode to
    // another; a return to normal does not. previousMode must be updated after this test, or no
    // change would ever be seen.
    if (mode != previousMode && mode >= kReactorLiberation && mode <= kReactorType2Liberation)
        flashTimer = kFlashFrames;
    previousMode = mode;
    if (flashTimer > 0) --flashTimer;
    time += kMeterFrameSeconds;
}

void CBCockpit_Reactor::ShowLiberationLoops() {
    // The loops are shown only while the cockpit is fully slid in, because their positions below
    // do not include the slide offset.
    const bool inView = cockpit_.SlideOffset() == 0;
    struct Loop {
        const char* format;
        bool visible;
    };
    const Loop loops[] = {
        {"mantleoffc_g%d", mode == kReactorType2Liberation && inView},
        {"mantleoff_g%d", (mode == kReactorLiberation || mode == kReactorFullLiberation) && inView},
    };
    for (const Loop& loop : loops) {
        char name[32];
        std::snprintf(name, sizeof name, loop.format, side_);
        CPaniData_Anime* anime = cockpit_.animations.GetAnime(name);
        // An animation that is not there is skipped, and the other loop is still handled.
        if (!anime) continue;
        anime->visible = loop.visible ? 1 : 0;
        anime->priority = cockpit_.meterLayer - 10;
        if (loop.visible) {
            anime->offsetX = side_ == 1 ? 1020 : 260;
            anime->offsetY = 676;
        }
    }
}

void CBCockpit_Reactor::DrawRect(int32_t texture, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h,
                                 int32_t layerDelta) const {
    const DxTexHandle tex = cockpit_.Texture(texture);
    cockpit_.QueueRect(tex, x, y, w, h, sx, sy, w, h, 0xFFFFFFFFu, 0, cockpit_.meterLayer + layerDelta);
}

void CBCockpit_Reactor::Draw() {
    if (!cockpit_.loaded || (side_ != 0 && side_ != 1)) return;
    DrawBar();
    DrawFlashLabel();
}

void CBCockpit_Reactor::DrawBar() const {
    const DxTexHandle bars = cockpit_.textures[kCockpitTexBars];
    const int32_t o = cockpit_.SlideOffset();
    const int32_t layer = cockpit_.meterLayer + 1;
    // The guards keep an empty gauge or a maximum of 0 from dividing by zero. f is the fill by
    // value and g the fill by whole bars: two and a half bars out of three give f 0.833 and g
    // 0.667.
    const float f = value == 0 || maximum <= 0 ? 0.0f : float(value) / float(maximum);
    const int32_t barsMax = maximum / kSpBar;
    const int32_t barsLit = value / kSpBar;
    const float g = value <= 0 || barsMax == 0 ? 0.0f : float(barsLit) / float(barsMax);
    const int32_t rest = value - barsLit * kSpBar;
    const int32_t x0 = side_ == 0 ? 114 : 870;
    const int32_t y = 670 + o;
    const float t = mode != kReactorNormal ? time * 3.0f : time;
    // The pattern moves one strip width, 336 pixels, in 60 updates, and three times as fast in
    // liberation. The clamp keeps s a valid column if rounding reaches 336.
    const int32_t s = std::clamp(Trunc_ToInt32(MeterFrac(t) * float(kMeterStripWidth)), 0, kMeterStripWidth - 1);
    // Liberation drains the whole value; otherwise only whole bars are lit.
    const int32_t partW = std::clamp(Trunc_ToInt32(f * float(kBarWidth)), 0, kBarWidth);
    // With the two and a half bars of three, w is 197 in normal mode and partW is 246.
    const int32_t w = mode == kReactorNormal ? std::clamp(Trunc_ToInt32(g * float(kBarWidth)), 0, kBarWidth) : partW;
    // Side 0 is anchored at its right edge and side 1 at its left, so the two meters fill away
    // from each other as mirror images.
    const int32_t x = side_ == 0 ? x0 + kBarWidth - w : x0;
    // Chooses which end of the bar the pattern is tied to: the fixed end in normal mode, the
    // draining end in liberation. Thus a change of width does not make the pattern jump at that
    // end.
    const bool fromRight = mode == kReactorNormal ? side_ == 0 : side_ == 1;
    int32_t sourceX = fromRight ? s - w + kBarWidth : (kMeterStripWidth - s) % kMeterStripWidth;
    // s is at most 335 and w at least 0, so sourceX is at most 631 and one subtraction brings it
    // back into the strip.
    if (sourceX >= kMeterStripWidth) sourceX -= kMeterStripWidth;
    const int32_t row = mode == kReactorNormal            ? (barsLit == barsMax ? 128 : 112)
                        : mode == kReactorType2Liberation ? 80
                                                          : 64;
    if (w > 0) {
        // A bar that runs past the strip's end is drawn in two pieces. On side 0 with s 200 and w
        // 197, sourceX is 299: 37 pixels come from there and 160 from column 0. Two pieces are
        // enough because the bar, at most 296 wide, is shorter than the strip.
        const int32_t n = std::min(kMeterStripWidth - sourceX, w);
        cockpit_.QueueRect(bars, x, y, n, kMeterBarHeight, sourceX, row, n, 16, 0xFFFFFFFFu, 0, layer);
        if (w > n)
            cockpit_.QueueRect(bars, x + n, y, w - n, kMeterBarHeight, (sourceX + n) % kMeterStripWidth, row, w - n, 16,
                               0xFFFFFFFFu, 0, layer);
    }
    if (mode != kReactorNormal) return;
    // The partial bar spans partW from the fixed edge, across the lit bars too, and squeezes the
    // whole strip row into that width instead of scrolling it.
    if (rest != 0)
        cockpit_.QueueRect(bars, side_ == 0 ? x0 + kBarWidth - partW : x0, y, partW, kMeterBarHeight, 0, 96,
                           kMeterStripWidth, 16, 0xFFFFFFFFu, 0, layer);
    digits.Draw(cockpit_, side_ == 0 ? 110 : 1088, 640 + o, cockpit_.meterLayer);
    if (barsMax <= 0) return;
    // Three bars give a step of 98 - 4 = 94, so side 0 has separators at x 208 and 302. The check
    // above prevents a division by zero.
    const int32_t step = kBarWidth / barsMax - 4;
    for (int32_t k = 1; k < barsMax; ++k)
        DrawRect(kCockpitTexGauge, x0 + k * step, 658 + o, side_ == 0 ? 0 : 8, 128, 8, 32, 2);
}

void CBCockpit_Reactor::DrawFlashLabel() const {
    const bool liberated = mode >= kReactorLiberation && mode <= kReactorType2Liberation;
    if (flashTimer <= 0 && !liberated) return;
    const int32_t row = mode == kReactorType2Liberation ? 440 : 408;
    // While the flash fades the label slides 24 pixels outwards.
    const float a = liberated ? 1.0f : float(flashTimer) / float(kFlashFrames);
    // With 8 of the 16 flash frames left outside liberation, a is 0.5: alpha is 127, and x is 88
    // on side 0 or 1040 on side 1. In a liberation mode a stays 1, so the label is opaque and at
    // rest.
    const int32_t alpha = std::min(Trunc_ToInt32(a * 255.0f), 255);
    const int32_t x = side_ == 0 ? 100 - Trunc_ToInt32((a - 1.0f) * -24.0f) : 1028 - Trunc_ToInt32((a - 1.0f) * 24.0f);
    cockpit_.QueueRect(cockpit_.textures[kCockpitTexGauge], x, 640 + cockpit_.SlideOffset(), 152, 32, 336, row, 152, 32,
                       uint32_t(alpha) << 24 | 0x00FFFFFFu, 0, cockpit_.meterLayer + 1);
}

// Draws for both sides at once, whichever side this element has. Both portrait elements must
// exist, since their textures are read here.
void CBCockpit_Reactor::DrawExtra() {
    const int32_t o = cockpit_.SlideOffset();
    DrawRect(kCockpitTexGauge, 98, 658 + o, 0, 64, 320, 32, 0);
    DrawRect(kCockpitTexGauge, 862, 658 + o, 96, 96, 320, 32, 0);
    const int32_t iconX[2] = {82, 1168};
    for (size_t side = 0; side < 2; ++side)
        cockpit_.QueueRect(cockpit_.portrait[side]->texture, iconX[side], 669 + o, 32, 16, 64, 240, 32, 16, 0xFFFFFFFFu,
                           0, cockpit_.meterLayer);
}

void CBCockpit_Reactor::PlayMantleOff() { cockpit_.PlayEffect("mantleoff_%d", side_, side_ == 1 ? 1100 : 180, 652); }

void CBCockpit_Reactor::PlayCharge() { cockpit_.PlayEffect("charge_%d", side_, side_ == 1 ? 1018 : 262, 676); }

void CBCockpit_Reactor::Clear() {
    // Both modes are reset together, so the next Update sees no change and starts no flash.
    mode = previousMode = kReactorNormal;
    value = maximum = 0;
    time = 0.0f;
    flashTimer = 0;
}

template <class Ar, class Self>
void CBCockpit_Reactor::VisitFields(Ar& ar, Self& self) {
    ar.Fields(self.mode, self.previousMode, self.value, self.maximum);
    ar.Float(self.time);
    ar.Int(self.flashTimer);
    ar.Int(self.side_);
    // `auto&` takes on the constness of Self, so the same loop serves writing and reading. The
    // digits' texture is left out of the record because Update sets it again.
    auto& d = self.digits;
    for (int32_t i = 0; i < 12; ++i) {
        ar.Int(d.largeX[i]);
        ar.Int(d.smallX[i]);
        ar.Int(d.largeY[i]);
        ar.Int(d.smallY[i]);
    }
    ar.Fields(d.largeWidth, d.largeHeight, d.smallWidth, d.smallHeight, d.value);
}

void CBCockpit_Reactor::VisitState(SnapWriter& ar) const { VisitFields(ar, *this); }
void CBCockpit_Reactor::VisitState(SnapReader& ar) { VisitFields(ar, *this); }

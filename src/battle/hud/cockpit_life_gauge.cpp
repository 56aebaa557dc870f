/*
 * Turns one side's life fraction into a bar, a damage trail and a scrolling sheen. Update moves
 * the values on and the drawing methods only read them. Place supplies the filled width to both
 * DrawBar and QueueSheen, so the sheen covers exactly the filled part. The bar and the sheen are
 * recorded through the same drawState_.
 */
#include "battle/hud/cockpit_life_gauge.h"

#include <algorithm>

#include "files/det_math.h"
#include "files/snapshot_archive.h"
#include "gfx/draw_list.h"
#include "gfx/dx_prim.h"

namespace {

constexpr float kLifeFrameSeconds = 1.0f / 60.0f;
constexpr int32_t kStripWidth = 512;  // the scrolling strip of the bar texture
constexpr int32_t kStripY = 160;
constexpr int32_t kBarHeight = 18;

// Truncation drops the whole part: 2.75 gives 0.75. A negative input would stay negative.
float Frac(float v) { return v - float(Trunc_ToInt32(v)); }

}  // namespace

void CBCockpit_HP::EaseTrail() {
    if (trailTarget > trail) {
        trail = trailTarget;
    } else if (trailTarget < trail) {
        // With trail 0.80 and target 0.50 the step is 0.045, leaving 0.755. Below a gap of about
        // 0.0067 the fixed 0.001 takes over, so the trail arrives instead of creeping forever; the
        // check after it stops an overshoot.
        const float d = (trail - trailTarget) * 0.15f;
        trail -= std::max(d, 0.001f);
        if (trailTarget > trail) trail = trailTarget;
    }
}

void CBCockpit_HP::Update() {
    if (!cockpit_.loaded) return;
    shownLife = life;
    EaseTrail();
    time += kLifeFrameSeconds;
}

void CBCockpit_HP::Draw() {
    if (!cockpit_.loaded || cockpit_.kind == kCockpitSkillTraining) return;
    DrawCaptured(drawState_, kRecordBytes, [this] { DrawBar(); });
}

void CBCockpit_HP::DrawSheen() {
    if (!cockpit_.loaded || cockpit_.kind == kCockpitSkillTraining) return;
    DrawAheadOfCapture(drawState_, kRecordBytes, [this] { QueueSheen(); });
}

CBCockpit_HP::BarPlace CBCockpit_HP::Place() const {
    // A life of 0.5 gives 220 pixels; values outside 0 to 1 are held to an empty or a full bar.
    return {side_ == 0 ? 144 : 696, 59 - cockpit_.SlideOffset(),
            std::clamp(Trunc_ToInt32(shownLife * float(kBarWidth)), 0, kBarWidth)};
}

void CBCockpit_HP::QueueSheen() const {
    if (side_ != 0 && side_ != 1) return;
    const DxTexHandle bars = cockpit_.textures[kCockpitTexBars];
    const int32_t layer = cockpit_.baseLayer;
    const auto [x0, y, w] = Place();
    if (w < 1) return;
    // One pass over the strip takes 25 seconds (1 / 0.04). The clamp keeps the offset a valid
    // column, 0 to 511.
    const int32_t s = std::clamp(Trunc_ToInt32(Frac(time * 0.04f) * float(kStripWidth)), 0, kStripWidth - 1);
    // The left bar empties towards the centre, so it is anchored at its
    // right end; the right bar at its left end.
    int32_t x = x0, sourceX = 0;
    if (side_ == 0) {
        x = x0 + kBarWidth - w;
        // With s 400 and w 220 this is 620, which wraps to column 108. The largest possible sum is
        // 950, so one subtraction is enough.
        sourceX = s + kBarWidth - w;
        if (sourceX >= kStripWidth) sourceX -= kStripWidth;
    } else {
        // At s 0 the subtraction would give 512, one past the strip's last column.
        sourceX = s == 0 ? 0 : kStripWidth - s;
    }
    const uint8_t blend = Dx_SetCurrentBlendMode(2);  // the strip adds its sheen
    // The part up to the strip's end comes first, the rest from column 0: sourceX 400 and w 220
    // give 112 and 108 pixels. As w is at most 440, the strip wraps once at most.
    const int32_t n = std::min(kStripWidth - sourceX, w);
    cockpit_.QueueRect(bars, x, y, n, kBarHeight, sourceX, kStripY, n, 40, 0xFFFFFFFFu, 0, layer);
    if (w > n)
        cockpit_.QueueRect(bars, x + n, y, w - n, kBarHeight, (sourceX + n) % kStripWidth, kStripY, w - n, 40,
                           0xFFFFFFFFu, 0, layer);
    Dx_SetCurrentBlendMode(blend);
}

void CBCockpit_HP::DrawBar() const {
    if (side_ != 0 && side_ != 1) return;
    const DxTexHandle bars = cockpit_.textures[kCockpitTexBars];
    const int32_t layer = cockpit_.baseLayer;
    const auto [x0, y, w] = Place();
    if (w >= 1) {
        const int32_t overlayRow = w >= kBarWidth ? 0 : (colourFlag ? 32 : 16);
        if (side_ == 0)  // read mirrored, so the bar's pattern runs from the centre
            cockpit_.QueueRect(bars, x0 + kBarWidth - w, y, w, kBarHeight, w - 1, overlayRow, -w, 16, 0xFFFFFFFFu, 0,
                               layer);
        else
            cockpit_.QueueRect(bars, x0, y, w, kBarHeight, 0, overlayRow, w, 16, 0xFFFFFFFFu, 0, layer);
    }
    // The trail shows only where it reaches past the bar: trail 0.75 and life 0.5 give 330 - 220 =
    // 110 pixels, on the side the bar empties from.
    const int32_t t = std::clamp(Trunc_ToInt32(trail * float(kBarWidth)), 0, kBarWidth) - w;
    if (t > 0)
        cockpit_.QueueRect(bars, side_ == 0 ? x0 + kBarWidth - w - t : x0 + w, y, t, kBarHeight, 0, 48, 448, 16,
                           0xFFFFFFFFu, 0, layer);
    // Queued outside the width tests, so an empty bar keeps its frame.
    const SysSheetRect frame = GaugeRect();
    cockpit_.QueueRect(cockpit_.textures[kCockpitTexGauge], frame.x, frame.y, frame.w, frame.h, 0, 32 * side_, 480, 32,
                       0xFFFFFFFFu, 0, layer);
}

SysSheetRect CBCockpit_HP::GaugeRect() const {
    return {side_ == 0 ? 124 : 676, 54 - cockpit_.SlideOffset(), 480, 32};
}

// Covers both halves of the screen without looking at side_, so one call per frame is enough.
void CBCockpit_HP::DrawFrame() {
    if (!cockpit_.loaded || cockpit_.kind == kCockpitSkillTraining) return;
    const int32_t o = cockpit_.SlideOffset();
    DrawRect(kCockpitTexTop, 0, 60 - o, 0, 240, 512, 56, 0);
    DrawRect(kCockpitTexTop, 768, 60 - o, 0, 296, 512, 56, 0);
    DrawRect(kCockpitTexTop, 0, -o, 0, 0, 512, 112, -1);
    DrawRect(kCockpitTexTop, 768, -o, 0, 128, 512, 112, -1);
}

// The order here is the record's layout: colourFlag, six floats, four flag bytes and the side fill
// the 36 bytes of kRecordBytes.
template <class Ar, class Self>
void CBCockpit_HP::VisitFields(Ar& ar, Self& self) {
    ar.Int(self.colourFlag);
    for (auto* v : {&self.life, &self.shownLife, &self.recoverable, &self.trailTarget, &self.trail, &self.time})
        ar.Float(*v);
    for (auto& flag : self.flags) ar.Flag(flag);
    ar.Int(self.side_);
}

void CBCockpit_HP::VisitState(SnapWriter& ar) const { VisitFields(ar, *this); }
void CBCockpit_HP::VisitState(SnapReader& ar) { VisitFields(ar, *this); }

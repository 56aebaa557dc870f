/*
 * Turns the target points into the view that is drawn, through a chain of positions held in one
 * shared record, g_camera. Each update frames the points into the view element, eases the true
 * camera after it and copies the result to the display. Focus blends, the stage clamp and the
 * quake then change only that copy, so they never feed back into the easing. Setters such as
 * BtlCamera_SetFocus, BtlCamera_SetRequestSlot and BtlCamera_SetClipping merely store requests,
 * which the next BtlCamera_Update plays out. Target points stay in the record until cleared, so
 * callers must clear them before supplying a new set.
 */
#include "battle/camera/battle_camera.h"

#include <algorithm>

#include "chara/motion/motion_services.h"
#include "chara/objects/battle_object.h"
#include "files/det_math.h"
#include "shell/hook_call.h"
#include "stage/stage_list.h"
#include "stage/stage_load.h"

// Indexed by the quake's remaining frames: vertical quakes cycle through the first four entries,
// horizontal ones through all eight, whose second half swings twice as far.
int32_t g_BtlQuakeTable[8] = {0, 4, 0, -4, 0, 8, 0, -8};

namespace {

BtlCamera g_camera;

constexpr int32_t kHalfScreen = 81920;      // 640 pixels
constexpr int32_t kBelowPoint = 10240;      // 80 pixels under the camera point
constexpr int32_t kFullScreen = 163840;     // 1280 pixels
constexpr int32_t kMaxMoveHalf = 89600;     // 700 pixels
constexpr int32_t kWideSpan = 116479;       // wider than this, the view zooms out
constexpr double kWideRange = 62721.0;      // ... to its least zoom 62721 units further
constexpr int32_t kTallSpan = 43680;        // taller than this, likewise
constexpr double kTallRange = 23520.0;
// The zoom lost over a full range: a span of 116479 + 62721 = 179200 units (1400 pixels) gives 1 -
// 0.22705317 = 0.77294683.
constexpr double kZoomOutShare = 0.22705317;
constexpr double kLeastTallZoom = 0.77294683;
constexpr int32_t kHighestView = 102400;    // 800 pixels
constexpr int32_t kZoomInDelay = 40;
constexpr int32_t kApproachMin = 256;
constexpr int32_t kApproachMax = 25600;
constexpr int32_t kClipOutFrames = 30;
constexpr int32_t kStageMargin = 128;       // pixels the view may show past the stage ends
constexpr int32_t kUnitShift = 7;

int32_t Trunc(double value) { return Trunc_ToInt32(value); }

// Half the visible width in battle units: 81920 at zoom 1, 102400 at zoom 0.8. The zoom must not
// be 0.
int32_t HalfView(float zoom) { return Trunc(double(float(kHalfScreen) / zoom)); }

int32_t StageHalfUnits() { return (g_camera.stageWidth >> 1) << kUnitShift; }

// Moves by distance / divisor, held between 2 and 200 pixels. With divisor 10, a distance of 10000
// moves 1000, while 1000 moves 256 rather than 100; the minimum makes the approach finish instead
// of creeping, and the max/min below stops it exactly on the target.
void Approach(int32_t target, int32_t& current, int32_t divisor) {
    if (current == target) return;
    const int64_t distance = current > target ? int64_t(current) - target : int64_t(target) - current;
    const int32_t step = int32_t(std::clamp<int64_t>(distance / divisor, kApproachMin, kApproachMax));
    if (current > target)
        current = std::max(current - step, target);
    else
        current = std::min(current + step, target);
}

// Keeps an element inside the stage: its view may show 128 pixels past each
// end, and it rises no higher than 800 pixels plus what its zoom adds.
void ClampElement(CBtlCamera_Element& e) {
    const int32_t h = HalfView(e.zoom);
    const int32_t limit = ((g_camera.stageWidth >> 1) + kStageMargin) << kUnitShift;
    // For a 2560-pixel stage at zoom 1, limit is 180224 and h 81920, so x stays within 98304 units
    // of the centre.
    e.x = std::min(limit - h, std::max(h - limit, e.x));
    // The lower bound shifts with the zoom so that the view's top edge has one fixed ceiling: at
    // zoom 1 it is -102400 - 81920, at zoom 0.8 it is -81920 - 102400, both -184320.
    e.y = std::min(0, std::max(e.y, Trunc(double(float(kHalfScreen) / e.zoom - float(kHalfScreen))) - kHighestView));
}

void CopyElement(CBtlCamera_Element& to, const CBtlCamera_Element& from) {
    to.target = from.target;
    to.x = from.x;
    to.y = from.y;
    to.z = from.z;
    to.zoom = from.zoom;
}

// Moves position and zoom by the weight's share of the difference: from x 1000 toward 5000 at
// weight 0.25 gives 2000. The focus itself is left unchanged.
void BlendToward(CBtlCamera_Element& display, const CBtlFocusCamera_Element& f) {
    const float w = f.weight;
    display.zoom += (f.zoom - display.zoom) * w;
    display.x = Trunc(double(float(display.x) + float(f.x - display.x) * w));
    display.y = Trunc(double(float(display.y) + float(f.y - display.y) * w));
}

// The view camera's framing of the target points: centred between them,
// zoomed out once they spread wider than 910 or taller than 341 pixels,
// rising once one is more than 341 pixels up.
void FrameTargets() {
    BtlCamera& c = g_camera;
    // Without points the old framing stays, and the update flag timer below does not run either.
    if (c.targets.empty()) return;
    c.minX = c.maxX = c.targets[0].x;
    c.minY = c.maxY = c.targets[0].y;
    for (const BtlCameraPoint& p : c.targets) {
        c.minX = std::min(c.minX, p.x);
        c.maxX = std::max(c.maxX, p.x);
        c.minY = std::min(c.minY, p.y);
        c.maxY = std::max(c.maxY, p.y);
    }
    // Widened to 64 bits so that far apart points cannot overflow the subtraction.
    const int64_t width = int64_t(c.maxX) - c.minX;
    const double zoomX = width <= kWideSpan ? 1.0 : 1.0 - double(width - kWideSpan) / kWideRange * kZoomOutShare;
    if (!(c.updateFlags & 1)) c.view.x = int32_t((int64_t(c.minX) + c.maxX) / 2);
    const int64_t height = int64_t(c.maxY) - c.minY;
    const double zoomY =
        height <= kTallSpan ? 1.0
                            : std::max(kLeastTallZoom, 1.0 - double(height - kTallSpan) / kTallRange * kZoomOutShare);
    // The smaller zoom wins, so that the more demanding of the two spans decides.
    c.view.zoom = float(std::min(zoomX, zoomY));
    const double inv = 1.0 / double(c.view.zoom);
    // The same height limit as in ClampElement, written with the inverse zoom: -81920 at zoom 0.8.
    const int32_t low = -kHighestView - Trunc(kHalfScreen - kHalfScreen * inv);
    const int32_t t = Trunc((1.0 - inv) * kHalfScreen);
    const int32_t top = std::min(c.minY, 0);
    // With the highest point at -60000 and zoom 1, y becomes -60000 + 43680 = -16320. When zoomed
    // out, t is negative, so subtracting it twice lowers the camera again, as the wider view
    // already shows more above.
    int32_t y = top <= -kTallSpan ? Trunc(double(top + kTallSpan) - 2.0 * t) : 0;
    y = std::max(std::min(y, 0), low);
    if (!(c.updateFlags & 2)) c.view.y = y;
    // The flags are cleared only after they were used above, so a timer of 0 still covers one
    // framing, as 1 does; a negative timer never counts down here.
    if (c.updateFlagTimer == 0) {
        c.updateFlags = 0;
    } else if (c.updateFlagTimer > 0 && --c.updateFlagTimer == 0) {
        c.updateFlags = 0;
    }
}

// The true camera's edges move a tenth of the way toward the view's each
// frame; zooming in waits 40 frames, zooming out starts at once.
void EaseTrueCamera() {
    BtlCamera& c = g_camera;
    const int32_t hv = HalfView(c.view.zoom);
    if (c.clipping) {
        const int32_t limit = ((c.stageWidth >> 1) + kStageMargin) << kUnitShift;
        c.view.x = std::min(limit - hv, std::max(hv - limit, c.view.x));
    }
    // Easing the two edges instead of centre and zoom lets one side of the screen stay put while
    // the other follows a fighter.
    const int32_t tl = c.view.x - hv;
    const int32_t tr = c.view.x + hv;
    const int32_t ht = HalfView(c.trueCam.zoom);
    int32_t cl = c.trueCam.x - ht;
    int32_t cr = c.trueCam.x + ht;
    const int32_t current = cr - cl;
    const int32_t wanted = tr - tl;
    if (current == wanted) {
        c.zoomState = 0;
    } else if (current > wanted) {
        // The delay is set only on entering this state; setting it each frame would keep the zoom
        // from ever starting. BtlCamera_Update counts it down.
        if (c.zoomState != 1) c.zoomDelay = kZoomInDelay;
        c.zoomState = 1;
    } else {
        c.zoomDelay = 0;
        c.zoomState = -1;
    }
    Approach(tl, cl, 10);
    Approach(tr, cr, 10);
    c.trueCam.x = int32_t((int64_t(cr) + cl) / 2);
    // During the delay only the centre moves: the eased width is dropped, and the next frame
    // rebuilds the edges from the old zoom. A width of 204800 gives 163840 / 204800 = 0.8.
    if (c.zoomState != 0 && c.zoomDelay == 0) c.trueCam.zoom = float(1.0 / (double(cr - cl) / kFullScreen));
    Approach(c.view.y, c.trueCam.y, 8);
}

// Counts every slot down and picks the one with the most frames left, the lower slot on a tie.
// Counting comes before use, so a request for n frames shakes n - 1 updates.
int32_t TickQuakeSlots() {
    BtlCamera& c = g_camera;
    c.quakeCurrent = 0;
    for (int32_t slot = 0; slot < kQuakeSlotCount; ++slot) {
        BtlQuakeSlot& q = c.quake[slot];
        if (q.frames > 0) --q.frames;
        if (q.frames > c.quake[c.quakeCurrent].frames) c.quakeCurrent = slot;
    }
    return c.quake[c.quakeCurrent].frames;
}

void ApplyQuake() {
    BtlCamera& c = g_camera;
    const int32_t n = TickQuakeSlots();
    if (n == 0) return;
    const BtlQuakeSlot& q = c.quake[c.quakeCurrent];
    // Dividing by the zoom keeps the shake the same size on screen at any zoom. At zoom 1 a table
    // entry of 4 moves 1024 units, or 8 pixels.
    float d = 256.0f / c.display.zoom;  // two pixels
    // The value is a percentage on top: 50 gives one and a half times the amplitude.
    if (q.value != 0) d = d * float(q.value + 100) / 100.0f;
    switch (q.type) {
    case 0: c.display.y -= Trunc(double(float(g_BtlQuakeTable[n % 4]) * d)); break;
    case 1: c.display.x -= Trunc(double(float(g_BtlQuakeTable[n % 8]) * d)); break;
    case 2: {
        // Random quakes draw twice per frame, x before y, from the camera's own generator.
        // BtlCamera_ResetAll reseeds it, so changing the number or order of draws changes the
        // shakes that follow. Each axis moves up to 16 screen pixels either way.
        const double rx = RandGen_Raw(c.quakeRand);
        c.display.x += Trunc((2.0 * rx / 2147483647.0 - 1.0) * 8.0 * d);
        const double ry = RandGen_Raw(c.quakeRand);
        c.display.y += Trunc((2.0 * ry / 2147483647.0 - 1.0) * 8.0 * d);
        break;
    }
    default: break;
    }
}

// Kinds 1 and 3 start fast and settle, 2 and 4 start slowly, others are linear. At t = 0.5 the
// kinds 1 to 4 give 0.75, 0.25, 0.9375 and 0.0625.
float Ease(int32_t kind, float t) {
    const float u = 1.0f - t;
    switch (kind) {
    case 1: return 1.0f - u * u;
    case 2: return t * t;
    case 3: return 1.0f - u * u * u * u;
    case 4: return t * t * t * t;
    default: return t;
    }
}

int32_t MoveRange(const CBtlCamera_Element& e, int32_t& lo, int32_t& hi) {
    // The 700-pixel cap applies up to a zoom of about 1.83; at zoom 2 the reach is 81920 units, or
    // 640 pixels.
    const int32_t h = std::min(Trunc(double(float(kFullScreen) / e.zoom)), kMaxMoveHalf);
    lo = std::max(e.x - h, -StageHalfUnits());
    hi = std::min(e.x + h, StageHalfUnits());
    return e.x + h;
}

}  // namespace

void CBtlCamera_Element::Update() {
    if (!target) return;
    // Added as unsigned so that an overflow wraps instead of being undefined.
    x = int32_t(uint32_t(target->posX) + uint32_t(target->originX));
    y = int32_t(uint32_t(target->posY) + uint32_t(target->originY));
    z = 0;
}

void CBtlCamera_Element::Reset() {
    target = nullptr;
    x = y = z = 0;
    zoom = 1.0f;
}

ContactRect CBtlCamera_Element::GetViewRect() const {
    const float h = float(kHalfScreen) / zoom;
    ContactRect r;
    r.left = Trunc(double(float(x) - h));
    r.right = Trunc(double(float(x) + h));
    r.top = Trunc(double(float(y) - h));
    r.bottom = Trunc(double(float(y) + float(kBelowPoint) / zoom));
    return r;
}

// Runs start, in, hold and out, one step per update. With inFrames 4 the start update has t = 0,
// then 0.25, 0.5, 0.75 and 1, where the hold begins. The end of the out phase resets the element,
// which drops its target and makes it idle.
void CBtlFocusCamera_Element::Update() {
    CBtlCamera_Element::Update();
    switch (state) {
    case kFocusStart:
        timer = inFrames;
        // Without in frames the hold starts in this same update at full weight, and the division
        // by inFrames is never reached.
        if (inFrames == 0) {
            timer = keepFrames;
            state = kFocusHold;
            t = 1.0f;
        } else {
            state = kFocusIn;
            t = 0.0f;
        }
        break;
    case kFocusIn:
        if (inFrames == 0)
            t = 1.0f;
        else
            t += 1.0f / float(inFrames);
        if (t >= 1.0f || inFrames == 0) {
            timer = keepFrames;
            state = kFocusHold;
            t = 1.0f;
        }
        break;
    case kFocusHold:
        // The switching update still has full weight, so even a hold of 0 frames shows the focus
        // completely for two updates.
        if (timer <= 0) {
            timer = outFrames;
            state = kFocusOut;
            t = 1.0f;
        }
        break;
    case kFocusOut:
        if (outFrames == 0) {
            t = 0.0f;
            Reset();
        } else {
            t -= 1.0f / float(outFrames);
            if (t <= 0.0f) Reset();
        }
        break;
    default: break;
    }
    // Read after the switch, so a state entered in this update already uses its own curve. On the
    // way out t falls from 1 to 0, so the curve is run backwards.
    const int32_t kind = state == kFocusIn ? typeIn : state == kFocusOut ? typeOut : 0;
    weight = Ease(kind, t);
    if (timer > 0) --timer;
}

void CBtlFocusCamera_Element::Reset() {
    CBtlCamera_Element::Reset();
    state = kFocusIdle;
    typeIn = typeOut = 0;
    t = weight = 0.0f;
}

BtlCamera& BtlCamera_Get() { return g_camera; }
CBtlCamera_Element& BtlCamera_GetOffsetCamera() { return g_camera.offset; }

void BtlCamera_Construct() {
    g_camera = BtlCamera{};
    BtlCamera_ResetAll();
}

// Target points and the stage's parameters are kept; only BtlCamera_Construct puts those back too.
void BtlCamera_ResetAll() {
    BtlCamera& c = g_camera;
    BtlCamera_SetClipping(1);
    c.updateFlags = c.updateFlagTimer = c.zoomDelay = c.zoomState = 0;
    SyncRand_Seed(c.quakeRand, 0);
    BtlCamera_ClearQuake();
    c.focus[0].Reset();
    c.focus[1].Reset();
    // Must follow BtlCamera_SetClipping, which may have started an ease from the old view;
    // resetting it makes the clipping hold at once.
    c.clipFocus.Reset();
    for (CBtlCamera_Element* e : {&c.display, &c.trueCam, &c.view, &c.offset}) e->Reset();
    c.savedMatrices.clear();
    c.shift = 0.0f;
    c.shiftActive = 0;
    BtlCamera_ComputeMatrices();
    c.screenYOffset = 0.0f;
}

void BtlCamera_Update() {
    BtlCamera& c = g_camera;
    FrameTargets();
    EaseTrueCamera();
    if (c.clipping) ClampElement(c.trueCam);
    CopyElement(c.display, c.trueCam);
    c.focus[0].Update();
    // Focus 1 lives only as long as focus 0: requested alone, it is dropped here before it shows.
    if (c.focus[0].state == kFocusIdle) c.focus[1].Reset();
    c.focus[1].Update();
    if (c.clipping) {
        ClampElement(c.focus[0]);
        ClampElement(c.focus[1]);
    }
    // Focus 1 is blended onto the result of focus 0, so at full weight it hides it.
    for (const CBtlFocusCamera_Element& f : c.focus)
        if (f.state != kFocusIdle) BlendToward(c.display, f);
    c.clipFocus.Update();
    if (c.clipping) ClampElement(c.display);
    // After the clamp, so that switching clipping on eases in from outside.
    if (c.clipFocus.state != kFocusIdle) BlendToward(c.display, c.clipFocus);
    // Comes after the clamps, so a shake may briefly show more than the stage margin.
    ApplyQuake();
    if (c.zoomDelay > 0) --c.zoomDelay;
    BtlCamera_ComputeMatrices();
}

// A slot of the same type with fewer frames left is replaced first, then the first free slot is
// taken; with neither, the request is dropped. Slot 0 is never filled here, and the result is the
// slot chosen by the last update, not the new request. The count is stored in 16 bits, so it must
// not exceed 32767.
int32_t BtlCamera_SetRequestSlot(int32_t frames, int32_t type, int32_t value) {
    BtlCamera& c = g_camera;
    const int16_t n = int16_t(frames < 0 ? 0 : frames);
    if (n != 0) {
        BtlQuakeSlot* chosen = nullptr;
        for (int32_t slot = 1; slot < kQuakeSlotCount && !chosen; ++slot)
            if (c.quake[slot].type == type && c.quake[slot].frames < n) chosen = &c.quake[slot];
        for (int32_t slot = 1; slot < kQuakeSlotCount && !chosen; ++slot)
            if (c.quake[slot].frames == 0) chosen = &c.quake[slot];
        if (chosen) *chosen = BtlQuakeSlot{value, n, int16_t(type)};
    }
    return c.quake[c.quakeCurrent].frames;
}

void BtlCamera_ClearQuake() {
    std::fill(std::begin(g_camera.quake), std::end(g_camera.quake), BtlQuakeSlot{});
    g_camera.quakeCurrent = 0;
}

void BtlCamera_SetFocus(const BtlCameraFocusParams& request) {
    BtlCamera& c = g_camera;
    float zoom = request.zoom;
    if (zoom == 0.0f)
        zoom = c.display.zoom;
    else if (zoom < 0.0f)
        zoom = c.display.zoom - zoom;
    CBtlFocusCamera_Element& f = c.focus[std::clamp(request.num, 0, 1)];
    f.Reset();
    f.state = kFocusStart;
    f.typeIn = request.typeIn;
    f.typeOut = request.typeOut;
    f.inFrames = request.inFrames;
    f.keepFrames = request.keepFrames;
    f.outFrames = request.outFrames;
    f.zoom = zoom;
    f.target = request.target;
    // With a target, the position is taken from it at each update instead.
    if (!request.target) {
        f.x = request.x == kFocusNoPosition ? c.display.x : request.x;
        f.y = request.y == kFocusNoPosition ? c.display.y : request.y;
    }
}

void BtlCamera_SetFocusKeep(int32_t frames) {
    CBtlFocusCamera_Element& f = g_camera.focus[0];
    f.keepFrames = frames;
    // A running hold restarts with the new count, and 0 ends it at the next update. Before the
    // hold, the stored count is picked up when it begins.
    if (f.state == kFocusHold) f.timer = frames;
}

void BtlCamera_SetClipping(int32_t mode) {
    BtlCamera& c = g_camera;
    const int32_t on = mode != 0 ? 1 : 0;
    // Repeating the current setting must not restart the ease below.
    if (on == c.clipping) return;
    c.clipping = on;
    if (!on) return;
    CBtlFocusCamera_Element& f = c.clipFocus;
    f.Reset();
    f.state = kFocusStart;
    f.typeIn = 0;
    f.typeOut = 2;
    f.inFrames = f.keepFrames = 0;
    // The unclipped view is captured as a focus that starts at full weight. Mode 1 fades it over
    // 30 frames, with weight 0.25 at the halfway point; other nonzero modes cut to the clipped
    // view once the hold ends.
    f.outFrames = mode == 1 ? kClipOutFrames : 0;
    f.zoom = c.display.zoom;
    f.x = c.display.x;
    f.y = c.display.y;
}

void BtlCamera_SetUpdateFlag(int32_t flags, int32_t frames) {
    g_camera.updateFlags = flags;
    g_camera.updateFlagTimer = frames;
}

void BtlCamera_ClearUpdateFlag() { BtlCamera_SetUpdateFlag(0, 0); }

// Skips the easing, for a cut. The followed target is copied along with position and zoom.
void BtlCamera_ResetView() { CopyElement(g_camera.trueCam, g_camera.view); }

int32_t BtlCamera_GetMoveRange(int32_t& lo, int32_t& hi) { return MoveRange(g_camera.display, lo, hi); }
int32_t BtlCamera_GetViewMoveRange(int32_t& lo, int32_t& hi) { return MoveRange(g_camera.view, lo, hi); }

// Unlike the camera clamp, this has no 128-pixel margin: a 2560-pixel stage ends at 163840 units
// on either side.
ContactRect BtlCamera_GetClippedRect(const CBtlCamera_Element& element) {
    ContactRect r = element.GetViewRect();
    r.bottom = std::min(r.bottom, 0);
    r.left = std::max(r.left, -StageHalfUnits());
    r.right = std::min(r.right, StageHalfUnits());
    return r;
}

void BtlCamera_AddTargetPoint(BtlCameraPoint point) { g_camera.targets.push_back(point); }
void BtlCamera_ClearTargetPoints() { g_camera.targets.clear(); }

// Only stores the values; the matrices are not rebuilt here.
void BtlStage_ApplyCameraParams() {
    BtlCamera& c = g_camera;
    c.stageWidth = Hook_Ask(CharaMotion_Services().stageWidth, kBtlDefaultStageWidth);
    // A listed stage sets the camera's field of view (held where the
    // perspective stays finite) and eye height; without one the battle keeps
    // its own.
    const int32_t stage = BtlBg_GetCurrentStage();
    const BgListEntry* entry = BtlBg_GetStageEntry(stage);
    c.fovDegrees = entry ? std::clamp(entry->fov, 1.0f, 170.0f) : 45.0f;
    c.eyeYOffset = entry ? entry->vanishingPoint : 0.0f;
}

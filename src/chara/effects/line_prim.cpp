/*
 * Keeps a ribbon's points in a ring, moves them by mode and turns neighbouring pairs into textured
 * quads. A frame runs as SetPoint, Step, then Draw: SetPoint prepares the head or lays the whole
 * ring out, Step moves the stored points, pushes the head where the mode keeps a history, and
 * measures the result. Draw relies on the length, segment count and sprite left by the last Step.
 * Readers walk the ring backwards from headIndex, the newest point, for count points.
 */
#include "chara/effects/line_prim.h"

#include <algorithm>
#include <cmath>

#include "files/det_math.h"
#include "gfx/draw_list.h"
#include "sprite/chara_data_set.h"

namespace {

constexpr double kTurn = 6.283185307179586;
constexpr int32_t kUnitsPerPixel = 128;
constexpr int32_t kDirectionSteps = 1000;  // random directions come in 1/1000 turns
constexpr int32_t kAngleUnits = 10000;     // script angles are in 1/10000 turns

// An offset of `pixels` in the direction `turns` (0 up, clockwise), tilted
// about the x axis by `tilt` turns, in battle units.
BtlLinePoint Offset(double turns, double pixels, double tilt = 0.0) {
    // Screen y grows downwards, hence the minus on the cosine below. A quarter turn with 10 pixels
    // gives x = 1280 and y about 0.
    const double x = DetSin(turns * kTurn) * pixels * kUnitsPerPixel;
    const double y = -DetCos(turns * kTurn) * pixels * kUnitsPerPixel;
    BtlLinePoint p;
    p.x = Trunc_ToInt32(x);
    // The tilt splits the vertical part between y and z, which keeps the offset's length apart
    // from truncation.
    p.y = Trunc_ToInt32(y * DetCos(tilt * kTurn));
    p.z = Trunc_ToInt32(y * DetSin(tilt * kTurn));
    return p;
}

double RandomDirection(BtlLinePrim& line) {
    return double(RandGen_Next(line.random, kDirectionSteps)) / kDirectionSteps;
}

// The script's angle in turns, a random one when it is negative.
double AngleOrRandom(BtlLinePrim& line, int32_t angle) {
    // A fixed angle uses up no random draw; a script angle of 2500 comes out as 0.25 turns.
    if (angle < 0) angle = RandGen_Next(line.random, kAngleUnits);
    return double(angle) / kAngleUnits;
}

// Leaves the point's target fields alone, so callers may set them before or after.
void Place(BtlLinePoint& point, const BtlLinePoint& at, const BtlLinePoint& by) {
    point.x = at.x + by.x;
    point.y = at.y + by.y;
    point.z = at.z + by.z;
}

// The divisor must not be 0. Integer division truncates, so a point stops short of its target once
// the gap is smaller than the divisor: with divisor 4 a gap of 100 shrinks by 25, but a gap of 3
// stays.
void Approach(BtlLinePoint& p, int32_t divisor) {
    p.x += (p.tx - p.x) / divisor;
    p.y += (p.ty - p.y) / divisor;
    p.z += (p.tz - p.z) / divisor;
}

// Every slot holds the position; the head is slot 0.
void FillRing(BtlLinePrim& line, const BtlLinePoint& at) {
    // Filling the whole ring lets the layout code below dereference its slots without a check.
    for (std::optional<BtlLinePoint>& slot : line.ring) slot = at;
    line.count = int32_t(line.ring.size());
    line.headIndex = 0;
}

// One arm of a bolt from the middle: each step turns by a random amount and
// advances by the radius; a point's target lies one more step beyond it.
void LayOutArm(BtlLinePrim& line, int32_t from, int32_t step, double angle, double tilt) {
    const int32_t radius = line.params[0];
    // At least 1, so that the random draw has a valid bound even when the script gives 0.
    const int32_t spread = std::max(line.params[2], 1);
    BtlLinePoint at = *line.ring[size_t(from)];
    for (int32_t i = from + step; i >= 0 && i < line.count; i += step) {
        // Subtracting half the spread centres the turn: a spread of 1000 bends a step by up to
        // about 0.05 turns either way. The bends add up along the arm.
        angle += double(RandGen_Next(line.random, spread) - spread / 2) / kAngleUnits;
        const BtlLinePoint by = Offset(angle, radius, tilt);
        BtlLinePoint& point = *line.ring[size_t(i)];
        Place(point, at, by);
        BtlLinePoint target;
        Place(target, point, by);
        point.tx = target.x, point.ty = target.y, point.tz = target.z;
        at = point;
    }
}

void LayOutLightning(BtlLinePrim& line, const BtlLinePoint& at) {
    FillRing(line, at);
    const double angle = AngleOrRandom(line, line.params[1]);
    // A draw below 2500 gives a tilt from -0.125 to just under 0.125 turns, shared by both arms.
    const double tilt = double(RandGen_Next(line.random, 2500)) / kAngleUnits - 0.125;
    const int32_t middle = line.count / 2;
    // With 9 points the middle is slot 4: this arm fills slots 5 to 8, and the next one fills 3
    // down to 0, starting half a turn the other way.
    LayOutArm(line, middle, 1, angle, tilt);
    LayOutArm(line, middle, -1, angle - 0.5, tilt);
    // Makes the last slot the newest, so walking back from the head follows the bolt from slot to
    // slot without wrapping.
    line.headIndex = line.count - 1;
}

// The targets lie evenly on a line through the position, while the points start scattered around
// them and are drawn in by later steps.
void LayOutStraight(BtlLinePrim& line, const BtlLinePoint& at) {
    FillRing(line, at);
    const double angle = AngleOrRandom(line, line.params[1]);
    const int32_t radius = line.params[0];
    for (int32_t i = 0; i < line.count; ++i) {
        BtlLinePoint& point = *line.ring[size_t(i)];
        BtlLinePoint target;
        // Slots below the middle get a negative distance, which points the opposite way: 5 points
        // with radius 10 lie at -20, -10, 0, 10 and 20 pixels.
        Place(target, at, Offset(angle, double(i - line.count / 2) * radius));
        Place(point, target, Offset(RandomDirection(line), radius));
        point.tx = target.x, point.ty = target.y, point.tz = target.z;
    }
    line.headIndex = line.count - 1;
}

// The cut image of the part the ribbon shows now: the animation's frame for
// draw type 0, else the first frame of the fixed pattern.
int32_t CurrentSprite(const BtlLinePrim& line) {
    // The part indexes the frame's layers, so one out of range must be turned away here.
    if (!line.dataSet || line.part < 0 || line.part >= kKdx6Layers) return -1;
    const Kdx6Frame* frame = line.drawType == 0 ? Kdx6Draw_GetFrame(&line.anim, -1, -1)
                                                : Kdx6PatternList_GetFrame(line.dataSet->data.patterns, line.pattern, 0);
    return frame ? frame->display.layers[size_t(line.part)].sprite : -1;
}

float PixelDistance(const BtlLinePoint& a, const BtlLinePoint& b) {
    const float dx = float(b.x - a.x) / kUnitsPerPixel, dy = float(b.y - a.y) / kUnitsPerPixel,
                dz = float(b.z - a.z) / kUnitsPerPixel;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The ribbon's alpha is a percentage held to 0 to 100, so it can fade the colour but not
// strengthen it: 255 at 50 gives 127.
uint32_t ScaleAlpha(uint32_t colour, int32_t alpha) {
    const uint32_t a = (colour >> 24) * uint32_t(std::clamp(alpha, 0, 100)) / 100;
    return (colour & 0xFFFFFFu) | a << 24;
}

}  // namespace

void BtlLinePrim_Reset(BtlLinePrim& line, int32_t seed) {
    line = BtlLinePrim{};
    line.ring.resize(1);
    // Seeding follows the assignment above, which would otherwise wipe the generator's state.
    SyncRand_Seed(line.random, seed);
}

void BtlLinePrim_Release(BtlLinePrim& line) {
    line.ring.clear();
    line.count = line.headIndex = 0;
}

void BtlLinePrim_Resize(BtlLinePrim& line, int32_t size) {
    line.ring.assign(size_t(std::max(size, 1)), std::nullopt);
    line.count = line.headIndex = 0;
    // Lets the next SetPoint lay the points out again in the new ring.
    line.laidOut = false;
}

void BtlLinePrim_PushHead(BtlLinePrim& line) {
    if (line.ring.empty()) line.ring.resize(1);
    const int32_t size = int32_t(line.ring.size());
    // Wraps at the end of the ring, so a full ring loses its oldest point. In an empty ring of 3
    // the pushes land in slots 1, 2 and 0.
    line.headIndex = (line.headIndex + 1) % size;
    line.ring[size_t(line.headIndex)] = line.head;
    line.count = std::min(line.count + 1, size);
}

// The mode, its parameters and the ring size must be set beforehand. In the modes that keep a
// history this changes just the head, which enters the ring at the next Step.
void BtlLinePrim_SetPoint(BtlLinePrim& line, int32_t x, int32_t y, int32_t z) {
    const BtlLinePoint at{x, y, z, 0, 0, 0};
    const int32_t radius = line.params[0];
    switch (line.mode) {
        case kLineScatter:
            line.head.tx = x, line.head.ty = y, line.head.tz = z;
            Place(line.head, at, Offset(RandomDirection(line), radius));
            break;
        case kLineDrift: {
            // Offset multiplies by 128 again, so the parameter is a speed in 1/128 pixel a step:
            // 256 moves the point 2 pixels a frame.
            const BtlLinePoint velocity = Offset(RandomDirection(line), double(radius) / kUnitsPerPixel);
            line.head = {x, y, z, velocity.x, velocity.y, velocity.z};
            break;
        }
        case kLineLightning:
        case kLineStraight:
            // Positions fed after the first are ignored, so the layout stays where it was placed
            // until a Resize.
            if (line.laidOut || line.ring.empty()) break;
            line.laidOut = true;
            if (line.mode == kLineLightning) LayOutLightning(line, at);
            else LayOutStraight(line, at);
            break;
        default:
            line.head.x = x, line.head.y = y, line.head.z = z;
            break;
    }
}

// Stored points move before the head is pushed, so a new point appears at its starting place
// first. Measuring comes last because Draw uses the final positions.
void BtlLinePrim_Step(BtlLinePrim& line) {
    if (line.drawType == 0 && line.anim.data) {
        Kdx6StepEvents events;
        KDX6_FrameStep(&line.anim, &events);
    }
    line.sprite = CurrentSprite(line);
    const int32_t size = int32_t(line.ring.size());
    // Every point but the oldest moves.
    for (int32_t back = 0; back + 1 < line.count && size > 0; ++back) {
        // Adding the size keeps the index from going negative: head 1, back 3 and size 5 give slot
        // 3.
        std::optional<BtlLinePoint>& slot = line.ring[size_t((line.headIndex - back + size) % size)];
        if (!slot) continue;
        BtlLinePoint& p = *slot;
        // A divisor below 2 leaves scattered points where they started.
        if (line.mode == kLineScatter && line.params[1] >= 2) Approach(p, line.params[1]);
        if (line.mode == kLineDrift) p.x += p.tx, p.y += p.ty, p.z += p.tz;
        if (line.mode == kLineLightning || line.mode == kLineStraight) Approach(p, std::max(2, line.params[3]));
    }
    // The laid-out modes skip the push, which would overwrite one of their placed points.
    if (line.mode != kLineLightning && line.mode != kLineStraight) BtlLinePrim_PushHead(line);
    BtlLinePrim_MeasureLength(line);
}

const BtlLinePoint* BtlLinePrim_PointBack(const BtlLinePrim& line, int32_t back) {
    const int32_t size = int32_t(line.ring.size());
    if (back < 0 || back >= line.count || size == 0) return nullptr;
    const std::optional<BtlLinePoint>& slot = line.ring[size_t((line.headIndex - back + size) % size)];
    return slot ? &*slot : nullptr;
}

void BtlLinePrim_MeasureLength(BtlLinePrim& line) {
    line.totalLength = 0.0f;
    line.segments = 0;
    for (int32_t back = 0; back + 1 < line.count; ++back) {
        const BtlLinePoint* a = BtlLinePrim_PointBack(line, back);
        const BtlLinePoint* b = BtlLinePrim_PointBack(line, back + 1);
        if (!a || !b) break;
        const float length = PixelDistance(*a, *b);
        line.totalLength += length;
        // A shorter pair still adds to the total length but is not counted as a segment.
        if (length >= 1.0f) ++line.segments;
    }
}

void BtlLinePrim_Draw(const BtlLinePrim& line, const BtlLineDrawRequest& request) {
    if (line.segments == 0) return;
    DxTexHandle texture = nullptr;
    float uv[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (request.texture && line.dataSet && line.sprite >= 0) request.texture(*line.dataSet, line.sprite, &texture, uv);
    const uint32_t colour = ScaleAlpha(request.colour, line.alpha);
    // Applied to each side of the centre line: width 4 at zoom 1 draws a ribbon 8 pixels across.
    const float halfWidth = line.width * request.zoom;
    auto screen = [&](const BtlLinePoint& p) {
        const DxVec4 s = DxVec3_Transform({float(p.x), float(p.y), float(p.z)}, request.toScreen);
        return DxVec3{s.x, s.y, 0.0f};
    };
    float along = 0.0f;
    for (int32_t back = 0; back + 1 < line.count; ++back) {
        const BtlLinePoint* a = BtlLinePrim_PointBack(line, back);
        const BtlLinePoint* b = BtlLinePrim_PointBack(line, back + 1);
        if (!a || !b) break;
        const float length = PixelDistance(*a, *b);
        // The loop needs at least two points, so this divisor is at least 1. Wrap mode 0 divides
        // by the segment count, nonzero after the early return; mode 1 goes by length, so 30 of
        // 120 pixels takes 0.25 of the texture.
        float share = 1.0f / float(line.count - 1);
        if (line.wrapMode == 0) share = 1.0f / float(line.segments);
        if (line.wrapMode == 1) share = line.totalLength > 0.0f ? length / line.totalLength : 0.0f;
        const float from = along, to = along + share;
        // Advanced before the test for zero screen length, so a skipped pair still takes up its
        // share of the texture.
        along = to;
        const DxVec3 p0 = screen(*a), p1 = screen(*b);
        const float dx = p1.x - p0.x, dy = p1.y - p0.y, d = std::sqrt(dx * dx + dy * dy);
        if (d <= 0.0f) continue;
        // The segment's direction turned a quarter: one running along x with half width 4 gets the
        // normal (0, 4).
        const float nx = -dy / d * halfWidth, ny = dx / d * halfWidth;
        DxDrawCommand* quad = DrawList_NewQuad(request.list);
        // Quads linked so far stay in the list.
        if (!quad) return;
        // Corners: head side and tail side, each on both edges of the ribbon.
        const float xs[4] = {p0.x + nx, p0.x - nx, p1.x + nx, p1.x - nx};
        const float ys[4] = {p0.y + ny, p0.y - ny, p1.y + ny, p1.y - ny};
        const float runs[4] = {from, from, to, to};
        const float across[4] = {0.0f, 1.0f, 0.0f, 1.0f};
        for (int i = 0; i < 4; ++i) {
            const float s = line.uvMode == 0 ? uv[0] + (uv[2] - uv[0]) * runs[i] : uv[0] + (uv[2] - uv[0]) * across[i];
            const float t = line.uvMode == 0 ? uv[1] + (uv[3] - uv[1]) * across[i] : uv[1] + (uv[3] - uv[1]) * runs[i];
            quad->quad.v[i] = {xs[i], ys[i], 0.0f, 1.0f, colour, 0, s, t};
        }
        quad->quad.state.texture = texture ? DxTex_GetTexture(texture) : nullptr;
        quad->quad.state.blendMode = uint8_t(line.blend);
        DrawList_LinkCommand(request.list, request.layer, quad);
    }
}

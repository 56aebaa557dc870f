/*
 * Turns a pattern of a loaded record into quads on a draw list, either projected to screen
 * vertices here or left in part space for a shader. The pattern's slots are walked in a cached
 * priority order, and each part goes through resolving, colouring, blend state and matrix before
 * its shape is queued. A second pattern can be blended in slot by slot: weight 1 shows the first
 * one, weight 0 the target. The current blend and filter modes, the hook table and the command's
 * layer are shared between these steps, so they are put back after use.
 */
#include "sprite/pattern_draw.h"

#include <algorithm>
#include <cmath>

#include "gfx/dx_device.h"
#include "gfx/dx_effect.h"
#include "gfx/dx_prim.h"
#include "sprite/prim_render.h"

namespace {

// Angles are stored in whole turns, so 0.25 means 90 degrees.
constexpr float kTwoPi = 6.28318530718f;
// Source coordinates count 256ths of a page whatever its real pixel size: u = 128 is the middle.
constexpr float kPage = 256.0f;

// Slot 0 runs before a flat part with blend mode 3 and gets the address of the command's layer;
// slot 1 runs after that part and gets null.
PAniDrawHook g_DrawHooks[kPAniDrawHooks] = {};

// Everything a part's setup works out before its geometry is queued.
struct PartSetup {
    const PAniPart* part = nullptr;
    const PAniPage* page = nullptr;
    const PAniRect* shape = nullptr;
    const PAniRect* targetShape = nullptr;
    // Can be null although targetShape is set, because a shape is looked up by part number alone;
    // test it before use.
    const PAniPart* targetPart = nullptr;
    float x = 0.0f;  // morph factor 1 - w; 0 without a target
    uint32_t colour = 0;
    uint32_t specular = 0;
    DxMatrix matrix;
    // Set once hook 0 has been called, so that DrawPart calls hook 1 only as its partner.
    bool hooked = false;
};

uint8_t Channel(uint32_t c, int shift) { return uint8_t(c >> shift); }

// Blends each byte by itself and cuts the change toward zero: 0 to 255 at x = 0.5 gives 127, 255
// to 0 gives 128. Without keepAlpha the top byte of the result is 0.
uint32_t LerpColour(uint32_t a, uint32_t b, float x, bool keepAlpha) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        if (shift == 24 && !keepAlpha) break;
        int32_t ca = Channel(a, shift), cb = Channel(b, shift);
        out |= uint32_t(uint8_t(ca + int32_t(float(cb - ca) * x))) << shift;
    }
    return out;
}

// White leaves the other colour unchanged, as c * 255 / 255 = c; 128 times 128 gives 64.
uint32_t MultiplyPatternColour(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= uint32_t(Channel(a, shift) * Channel(b, shift) / 255) << shift;
    return out;
}

// Goes from part number to partValue to rects. Null for a number outside 0 to 1999 or a value
// outside the list, and a part without a shape is not drawn.
const PAniRect* ShapeOf(const PAniDataRecord& record, int32_t partNumber) {
    if (partNumber < 0 || partNumber >= kPAniPartNumbers) return nullptr;
    int32_t value = record.partValue[size_t(partNumber)];
    return value >= 0 && size_t(value) < record.rects.size() ? &record.rects[size_t(value)] : nullptr;
}

const PAniPage* PageOf(const PAniDataRecord& record, const PAniPart& part) {
    if (part.page < 0 || size_t(part.page) >= record.pages.size()) return nullptr;
    return record.pages[size_t(part.page)].get();
}

const PAniPattern* PatternOf(const PAniDataRecord& record, int32_t n) {
    return n >= 0 && size_t(n) < record.patterns.size() ? record.patterns[size_t(n)].get() : nullptr;
}

// Fills in the pointers and the morph factor; false means there is nothing to draw. The pointers
// lead into the record, which must stay unchanged while the setup is in use.
bool ResolvePart(const PAniDrawCommand& cmd, const PAniPartRef& r, const PAniPartRef* t, PartSetup* s) {
    const PAniDataRecord& record = *cmd.record;
    s->part = PAniData_FindPart(record, r.partNumber);
    if (!s->part || !(s->page = PageOf(record, *s->part)) || s->page->pictureMissing) return false;
    if (!(s->shape = ShapeOf(record, r.partNumber))) return false;
    if (t) {
        // With a target, an axis rules the part out only if it is zero at both ends: a zoom from 0
        // to 1 is visible in between.
        if ((r.zoomX == 0.0f && t->zoomX == 0.0f) || (r.zoomY == 0.0f && t->zoomY == 0.0f)) return false;
        // A target reference without a valid shape suppresses the part altogether; it does not
        // fall back to an unblended draw.
        if (!(s->targetShape = ShapeOf(record, t->partNumber))) return false;
        s->targetPart = PAniData_FindPart(record, t->partNumber);
        s->x = 1.0f - cmd.weight;
    } else if (r.zoomX == 0.0f || r.zoomY == 0.0f) {
        return false;
    }
    return true;
}

uint32_t PartColour(const PAniDrawCommand& cmd, const PAniPartRef& r, const PAniPartRef* t, const PAniPart& part,
                    bool screen) {
    uint32_t colour = r.colour;
    if (t && cmd.weight != 1.0f) colour = LerpColour(colour, t->colour, 1.0f - cmd.weight, true);
    uint32_t base = cmd.colour;
    // Only the flat path tints vertices; the world path hands the palette colour to the shader
    // instead.
    if (screen && (cmd.patternValue & kPAniPaletteTint) && part.ppa) {
        uint32_t v = part.ppa;
        // The two lower bytes run in opposite directions and stay within 128 to 255. For ppa = 1
        // they are 128 + 254 % 128 = 254 and 129, so the tint is 0xFFDCFE81.
        uint32_t tint = 0xFF000000u | 220u << 16 | (128 + (255 - v) % 128) << 8 | (128 + v % 128);
        base = MultiplyPatternColour(base, tint);
    }
    return MultiplyPatternColour(colour, base);
}

uint32_t PartSpecular(const PAniDrawCommand& cmd, const PAniPartRef& r, const PAniPartRef* t) {
    uint32_t s = uint32_t(r.specular);
    if (t && cmd.weight != 1.0f) s = LerpColour(s, uint32_t(t->specular), 1.0f - cmd.weight, false);
    // Keeps the command's specular off a part of this blend mode that has none of its own.
    if (r.blendMode == 1 && s == 0) return 0;
    // Equal values are returned as they are, not summed: 0x404040 on both sides stays 0x404040.
    if (s == cmd.specular) return s;
    // The top byte comes from the part alone; the lower three add up and stop at 255, so 200 + 100
    // gives 255.
    uint32_t out = s & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= uint32_t(std::min(Channel(s, shift) + Channel(cmd.specular, shift), 255)) << shift;
    return out;
}

// Blend modes other than 1 and 2, including 3, use device mode 1. Call it before the part's quads
// are queued; DrawPart sets both modes back to 1.
void SetPartBlend(const PAniPartRef& r) {
    Dx_SetCurrentBlendMode(r.blendMode == 1 ? 2 : r.blendMode == 2 ? 3 : 1);
    Dx_SetCurrentFilterMode(r.flag == 1 ? 2 : 1);
}

// Rejects a part before touching any shared state: the blend modes and the hook come after the
// last early return.
bool SetupPart(PAniDrawCommand* cmd, const PAniPartRef& r, const PAniPartRef* t, const DxMatrix& m0, bool screen,
               PartSetup* s) {
    if (!ResolvePart(*cmd, r, t, s)) return false;
    s->colour = PartColour(*cmd, r, t, *s->part, screen);
    bool image = (*s->shape)[0] == kPAniShapeImage;
    // An invisible image part still goes on when outlines are wanted, since its outline has a
    // colour of its own.
    if ((s->colour >> 24) == 0 && !(image && (cmd->patternValue & kPAniOutlineParts))) return false;
    s->specular = PartSpecular(*cmd, r, t);
    SetPartBlend(r);
    // Perspective is left out only for a flat image part with imageOption set.
    bool perspective = !screen || !(image && cmd->imageOption);
    s->matrix = DxMatrix_Multiply(PAni_PartMatrix(r, t, cmd->weight, perspective), m0);
    if (screen && r.blendMode == 3) {
        PAni_CallDrawHook(0, &cmd->layer);
        s->hooked = true;
    }
    return true;
}

// The source rectangle's start, mirrored by the reverse bits. In 64 bits: a
// broken file can give any corner and size.
void SourceStart(const PAniPart& part, uint8_t reverse, float* u, float* v) {
    *u = float(int64_t(part.u) + ((reverse & 1) ? int64_t(part.width) - 1 : 0));
    *v = float(int64_t(part.v) + ((reverse & 2) ? int64_t(part.height) - 1 : 0));
}

struct SourceRect {
    float u, v, w, h;
};

// Returns the texture area in page units, with negative sizes for mirrored axes.
SourceRect PartSource(const PAniDrawCommand& cmd, const PAniPartRef& r, const PartSetup& s) {
    SourceRect src;
    SourceStart(*s.part, r.reverse, &src.u, &src.v);
    // Only the start slides toward the target; the size stays that of the current part. The same
    // reverse bits serve both ends, so the two starts are mirrored alike.
    if (s.targetPart && (cmd.morphMode & 2)) {
        float tu, tv;
        SourceStart(*s.targetPart, r.reverse, &tu, &tv);
        src.u += (tu - src.u) * s.x;
        src.v += (tv - src.v) * s.x;
    }
    // A mirrored axis is read backwards from its last texel: u = 10 and width = 20 start at 29 and
    // run by -20. Negating in 64 bits keeps the lowest 32-bit value from overflowing.
    src.w = float((r.reverse & 1) ? -int64_t(s.part->width) : s.part->width);
    src.h = float((r.reverse & 2) ? -int64_t(s.part->height) : s.part->height);
    return src;
}

void FillVertexColours(DxScreenVertex* v, const PartSetup& s) {
    for (int i = 0; i < 4; ++i) {
        v[i].diffuse = s.colour;
        v[i].specular = s.specular;
    }
}

// Vertex order is top left, top right, bottom left, bottom right, the same as in ImageCorners.
void SetUv(DxScreenVertex* v, float left, float top, float right, float bottom) {
    v[0].u = v[2].u = left;
    v[1].u = v[3].u = right;
    v[0].v = v[1].v = top;
    v[2].v = v[3].v = bottom;
}

// Scales to 0..1 and adds the global sampling offsets; u = 64 becomes 0.25 plus leftU. Primitive
// shapes bypass this and supply finished coordinates.
void ImageUv(const SourceRect& src, float* uv) {
    const DxSampleOffsets& o = g_DxSampleOffsets;
    uv[0] = src.u / kPage + o.leftU;
    uv[1] = src.v / kPage + o.topV;
    uv[2] = (src.u + src.w) / kPage + o.rightU;
    uv[3] = (src.v + src.h) / kPage + o.bottomV;
}

// Places the part's centre at the origin, so zoom and rotation act around it. The extent is the
// drawn size, not the source width and height: size 64 x 32 with centre 32, 16 spans -32, -16 to
// 32, 16.
void ImageCorners(const PAniPart& part, DxVec3* corners) {
    float cx = float(part.centreX), cy = float(part.centreY);
    float sw = float(part.size[0]), sh = float(part.size[1]);
    corners[0] = {-cx, -cy, 0};
    corners[1] = {sw - cx, -cy, 0};
    corners[2] = {-cx, sh - cy, 0};
    corners[3] = {sw - cx, sh - cy, 0};
}

// Transforms the corners here and links the quad only after it is completely filled in. If the
// list has no command to give, the quad is dropped.
void QueueScreenQuad(PAniDrawCommand* cmd, const PartSetup& s, const DxVec3* corners, const float* uv,
                     bool flatten) {
    DxDrawCommand* quad = DrawList_AllocCommand(cmd->drawList);
    if (!quad) return;
    DrawCmd_InitQuad(quad);
    DxVec4 points[4];
    for (int i = 0; i < 4; ++i) points[i] = DxVec3_Transform(corners[i], s.matrix);
    DrawCmd_ProjectVertices(quad, points);
    if (flatten)
        for (DxScreenVertex& v : quad->quad.v) v.z = 0.0f;
    FillVertexColours(quad->quad.v, s);
    SetUv(quad->quad.v, uv[0], uv[1], uv[2], uv[3]);
    quad->quad.state.texture = DxTex_GetTexture(s.page->texture);
    DrawList_LinkCommand(cmd->drawList, cmd->layer, quad);
    // The outline reuses the projected vertices but has no texture and no specular. It is queued
    // after the part on the same layer, with one colour for parts of zero alpha and another for
    // the rest.
    if (cmd->patternValue & kPAniOutlineParts) {
        DxDrawCommand outline;
        DrawCmd_InitQuad(&outline);
        outline.quad = quad->quad;
        outline.quad.state.texture = nullptr;
        uint32_t mark = (s.colour >> 24) == 0 ? 0x400000FFu : 0x4000FF00u;
        for (DxScreenVertex& v : outline.quad.v) {
            v.diffuse = mark;
            v.specular = 0;
        }
        DrawList_AddQuad(cmd->drawList, outline, cmd->layer);
    }
}

// The corners stay untransformed; the part's matrix reaches the shader through the tag that
// PushPatternWorldTag sets beforehand.
void QueueWorldQuad(PAniDrawCommand* cmd, const PartSetup& s, const DxVec3* corners, const float* uv) {
    DxDrawCommand* quad = DrawList_NewWorldQuad(cmd->drawList);
    if (!quad) return;
    // Picks from uv = left, top, right, bottom for each corner: corner 1 takes uv[2] and uv[1],
    // the top right.
    const int corner_u[4] = {0, 2, 0, 2}, corner_v[4] = {1, 1, 3, 3};
    for (int i = 0; i < 4; ++i)
        quad->worldQuad.v[i] = {corners[i].x, corners[i].y,       corners[i].z,       s.colour,
                                s.specular,   uv[corner_u[i]], uv[corner_v[i]]};
    quad->worldQuad.state.texture = DxTex_GetTexture(s.page->texture);
    DrawList_LinkCommand(cmd->drawList, cmd->layer, quad);
}

void DrawShape(PAniDrawCommand* cmd, const PAniPartRef& r, const PartSetup& s, bool screen) {
    SourceRect src = PartSource(*cmd, r, s);
    int32_t kind = (*s.shape)[0];
    if (kind == kPAniShapeImage) {
        DxVec3 corners[4];
        ImageCorners(*s.part, corners);
        float uv[4];
        ImageUv(src, uv);
        if (screen)
            QueueScreenQuad(cmd, s, corners, uv, !cmd->imageOption);
        else
            QueueWorldQuad(cmd, s, corners, uv);
        return;
    }
    PAniPrimSet set;
    // A kind without a primitive gives null and draws nothing.
    CPAniPrimRender_base* prim = PAniPrim_Select(kind, &set);
    if (!prim) return;
    prim->Update(src.u, src.v, src.w, src.h, *s.shape, s.targetShape, s.x);
    int32_t count = prim->SegmentCount();
    for (int32_t i = 0; i < count; ++i) {
        // Loads this segment's corners and texture range into prim, so both must be read before
        // the next segment begins.
        prim->BeginSegment(i);
        float uv[4] = {prim->uStart, prim->vStart, prim->uStart + prim->uSize, prim->vStart + prim->vSize};
        if (screen)
            QueueScreenQuad(cmd, s, prim->corner, uv, false);
        else
            QueueWorldQuad(cmd, s, prim->corner, uv);
        prim->EndSegment();
    }
}

const char* PatternWorldTechnique(int32_t drawType) {
    switch (drawType) {
        case 0:
        case 1:
            return "TecCharaPtDraw_V";
        case 10:
            return "TecCharaPtDraw_FillV";
        case 101:
            return "TecCharaPtDraw_ShadowV_TEX";
        default:
            return "TecCharaPtDraw_ShadowV";
    }
}

// The world path's per-part shader state (made current for the part's
// quads): the part's world matrix, the command's view and projection and,
// for the palette techniques, the colour of the part's palette entry.
void PushPatternWorldTag(const PAniDrawCommand& cmd, const PartSetup& s) {
    CDxEffTag* tag = DxEffTag_NewByName(PatternWorldTechnique(cmd.drawType));
    // Without a tag the part's quads are still queued, just without these settings.
    if (!tag) return;
    // The part's matrix applies first, then the command's world matrix.
    DxMatrix world = cmd.world ? DxMatrix_Multiply(s.matrix, *cmd.world) : s.matrix;
    tag->SetMatrix("g_mWorld", world);
    tag->SetMatrix("g_mView", cmd.view ? *cmd.view : DxMatrix_Identity());
    tag->SetMatrix("g_mProj", cmd.projection ? *cmd.projection : DxMatrix_Identity());
    if (cmd.drawType == 0 || cmd.drawType == 1 || cmd.drawType == 101) {
        // White stands in when the part has no palette entry or the command has no palette.
        float last[3] = {1.0f, 1.0f, 1.0f};
        // paletteTable wins over cutSetPalette when both are given.
        const uint32_t* palette = cmd.paletteTable ? cmd.paletteTable : cmd.cutSetPalette;
        if (s.part->ppa && palette) {
            uint32_t entry = palette[s.part->ppa];
            // The lowest byte comes first: 0x00FF8000 gives 0, about 0.5 and 1.
            for (int i = 0; i < 3; ++i) last[i] = float((entry >> (8 * i)) & 0xFF) / 255.0f;
        }
        tag->SetFloatArray("g_fPtLastColor", last, 3);
    }
}

void DrawPart(PAniDrawCommand* cmd, const PAniPartRef& r, const PAniPartRef* t, const DxMatrix& m0, bool screen) {
    PartSetup s;
    if (SetupPart(cmd, r, t, m0, screen, &s)) {
        if (!screen) PushPatternWorldTag(*cmd, s);
        DrawShape(cmd, r, s, screen);
    }
    // This and the resets below run even for a part that was rejected; hooked is then still false.
    if (s.hooked) PAni_CallDrawHook(1, nullptr);
    Dx_SetCurrentBlendMode(1);
    Dx_SetCurrentFilterMode(1);
}

void DrawPattern(PAniDrawCommand* cmd, bool screen) {
    if (!cmd || !cmd->record) return;
    // The flat path does not stop here, because outlines can show for a transparent command too.
    if (!screen && (cmd->colour >> 24) == 0) return;
    PAniPattern* pattern =
        cmd->pattern >= 0 && size_t(cmd->pattern) < cmd->record->patterns.size()
            ? cmd->record->patterns[size_t(cmd->pattern)].get()
            : nullptr;
    if (!pattern) return;
    // Both -1 and a number without a pattern mean a draw without a target.
    const PAniPattern* target = cmd->nextPattern != -1 ? PatternOf(*cmd->record, cmd->nextPattern) : nullptr;
    DxMatrix m0 = cmd->matrix ? *cmd->matrix : DxMatrix_Identity();
    int32_t savedLayer = cmd->layer;
    int32_t count = PAni_BuildDrawOrder(pattern, *cmd->record);
    for (int32_t i = 0; i < count; ++i) {
        size_t slot = pattern->drawOrder[size_t(i)];
        const PAniPartRef* r = pattern->refs[slot].get();
        // The order is cached in the pattern, so a part listed there may have been removed since;
        // look it up again.
        if (!r || !PAniData_FindPart(*cmd->record, r->partNumber)) continue;
        // Parts are paired by slot, not by part number. A slot the target leaves empty is drawn
        // unblended, and a slot filled only in the target is not drawn.
        const PAniPartRef* t = target ? target->refs[slot].get() : nullptr;
        DrawPart(cmd, *r, t, m0, screen);
    }
    // Keeps the last part's shader state from reaching whatever is queued next.
    if (!screen && count > 0) DxEffTag_Clear();
    // Hook 0 may have changed the layer, and the change would otherwise outlast the pattern.
    cmd->layer = savedLayer;
}

// The camera stands where the plane z = 0 maps onto itself: the field of view is 75 degrees and d
// = 1 / tan(37.5 degrees), about 1.303, so x = 320 becomes 0.5, keeps that after the divide by
// depth and returns to 320. Only points turned out of the plane shift.
DxMatrix BuildFixedPerspective() {
    const float d = 1.0f / std::tan(1.3089969f / 2.0f);
    DxMatrix m = DxMatrix_Scaling(1.0f / 640.0f, 1.0f / 480.0f, 1.0f / 1024.0f);
    m = DxMatrix_Multiply(m, DxMatrix_LookAtLH({0, 0, -d}, {0, 0, 0}, {0, 1, 0}));
    m = DxMatrix_Multiply(m, DxMatrix_PerspectiveFovLH(1.3089969f, 1.0f, 0.01f, 1000.0f));
    return DxMatrix_Multiply(m, DxMatrix_Scaling(640.0f, 480.0f, 1.0f));
}

float Lerp(float a, float b, float x) { return a + (b - a) * x; }

}  // namespace

// Passing null removes a hook; a slot out of range is ignored.
void PAni_SetDrawHook(int32_t slot, PAniDrawHook hook) {
    if (slot >= 0 && slot < kPAniDrawHooks) g_DrawHooks[slot] = hook;
}

void PAni_CallDrawHook(int32_t slot, int32_t* layer) {
    if (slot >= 0 && slot < kPAniDrawHooks && g_DrawHooks[slot]) g_DrawHooks[slot](layer);
}

// Sorts once and keeps the result, even a count of 0. After a change to priorities, parts or
// pages, drawCount must go back to -1 for the order to follow.
int32_t PAni_BuildDrawOrder(PAniPattern* pattern, const PAniDataRecord& record) {
    if (pattern->drawCount >= 0) return pattern->drawCount;
    std::vector<std::pair<int32_t, uint8_t>> order;
    for (int32_t slot = 0; slot < kPAniSlots; ++slot) {
        const PAniPartRef* ref = pattern->refs[size_t(slot)].get();
        if (!ref || ref->partNumber < 0) continue;
        const PAniPart* part = PAniData_FindPart(record, ref->partNumber);
        if (!part || !PageOf(record, *part)) continue;
        order.emplace_back(ref->priority, uint8_t(slot));
    }
    // Equal priorities keep slot order, so a pattern always draws the same way.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < order.size(); ++i) pattern->drawOrder[i] = order[i].second;
    pattern->drawCount = int32_t(order.size());
    return pattern->drawCount;
}

void PAni_DrawPatternFlat(PAniDrawCommand* command) { DrawPattern(command, true); }
void PAni_DrawPatternWorld(PAniDrawCommand* command) { DrawPattern(command, false); }

// Draws one part outside a pattern. Here nothing restores the layer if hook 0 changes it.
void PAni_DrawPartFlat(PAniDrawCommand* command, const PAniPartRef& ref, const PAniPartRef* target,
                       const DxMatrix& base) {
    if (command && command->record) DrawPart(command, ref, target, base, true);
}

// Leaves the part's effect tag current; DxEffTag_Clear is up to the caller, as DrawPattern does it
// for whole patterns.
void PAni_DrawPartWorld(PAniDrawCommand* command, const PAniPartRef& ref, const PAniPartRef* target,
                        const DxMatrix& base) {
    if (command && command->record) DrawPart(command, ref, target, base, false);
}

const DxMatrix& PAni_FixedPerspective() {
    static const DxMatrix perspective = BuildFixedPerspective();
    return perspective;
}

// Blends two angles in turns along the shorter way, with w as the share of a. From 0.9 to 0.1 the
// difference -0.8 becomes 0.2, so w = 0.75 gives 0.95.
float Kdx6LerpTurn(float a, float b, float w) {
    float x = 1.0f - w;
    // The ends come back exactly as stored, without being brought into range.
    if (a == b || x == 0.0f) return a;
    if (x == 1.0f) return b;
    float d = b - a;
    // Exactly half a turn goes forward in both cases: 0.5 stays and -0.5 becomes 0.5.
    if (d > 0.5f)
        d -= 1.0f;
    else if (d <= -0.5f)
        d += 1.0f;
    float r = a + d * x;
    // Into (-1, 1) as repeated steps of one turn would bring it, but in one
    // step, so angles far out of range from a file cannot stall the draw.
    if (std::fabs(r) >= 1.0f) r = std::fmod(r, 1.0f);
    return r;
}

DxMatrix PAni_PartMatrix(const PAniPartRef& r, const PAniPartRef* t, float w, bool withPerspective) {
    float zx = r.zoomX, zy = r.zoomY, px = float(r.x), py = float(r.y);
    // rot3[0] takes no part in the matrix; the x and y turns come from the other two values.
    float rx = r.rot3[1], ry = r.rot3[2], rz = r.rotation;
    float ax = float(r.pras[0]), ay = float(r.pras[1]);
    // A pras offset at either end selects the 3D form for the whole blend, so the form does not
    // switch midway.
    bool threeD = r.pras[0] || r.pras[1];
    if (t) threeD = threeD || t->pras[0] || t->pras[1];
    if (t && w != 1.0f) {
        float x = 1.0f - w;
        zx = Lerp(zx, t->zoomX, x);
        zy = Lerp(zy, t->zoomY, x);
        px = Lerp(px, float(t->x), x);
        py = Lerp(py, float(t->y), x);
        ax = Lerp(ax, float(t->pras[0]), x);
        ay = Lerp(ay, float(t->pras[1]), x);
        rx = Kdx6LerpTurn(rx, t->rot3[1], w);
        ry = Kdx6LerpTurn(ry, t->rot3[2], w);
        rz = Kdx6LerpTurn(rz, t->rotation, w);
    }
    DxMatrix m = DxMatrix_Scaling(zx, zy, 1.0f);
    if (threeD) {
        // Added after the scaling and before the turns, so the offset is not zoomed but swings
        // with the rotation: 100 along x ends up along y after a quarter turn.
        m.m[12] += ax;
        m.m[13] += ay;
    }
    // The 3D form always turns; the flat form skips zero angles.
    if (threeD || rz != 0.0f) m = DxMatrix_Multiply(m, DxMatrix_RotationAxis({0, 0, 1}, rz * kTwoPi));
    if (threeD || rx != 0.0f) m = DxMatrix_Multiply(m, DxMatrix_RotationAxis({1, 0, 0}, rx * kTwoPi));
    if (threeD || ry != 0.0f) m = DxMatrix_Multiply(m, DxMatrix_RotationAxis({0, 1, 0}, ry * kTwoPi));
    // The position comes after the turns, so it is not rotated, and before the perspective, while
    // adding to these two elements is still a plain shift.
    m.m[12] += px;
    m.m[13] += py;
    if (withPerspective) m = DxMatrix_Multiply(m, PAni_FixedPerspective());
    return m;
}

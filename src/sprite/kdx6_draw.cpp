/*
 * Turns one frame of a character pattern into draw commands on the request's draw list.
 * KDX6_DrawFrame looks up the frame and, when the view asks for easing, the frame it blends
 * towards, then walks the layers from last to first. Each visible layer gets a matrix, a colour
 * and a blend mode from both frames, and then goes either to the pattern drawer or to the cut-cell
 * path. Cut cells take a flat route, projected here to screen vertices, or a world route, where
 * the matrices travel in an effect tag. Both routes set the blend mode and tag before queueing and
 * put them back afterwards, so one layer's state does not reach the next.
 */
#include "sprite/kdx6_draw.h"

#include <algorithm>

#include "files/byte_order.h"
#include "gfx/dx_effect.h"
#include "gfx/dx_prim.h"
#include "platform/gpu/gpu_objects.h"
#include "sprite/kdx6_cell_cache.h"
#include "sprite/pattern_draw.h"

namespace {

constexpr float kKdxTwoPi = 6.28318530718f;
constexpr int32_t kScreenWidth = 1280, kScreenHeight = 720;

// Which of a cell's four uv values (left, top, right, bottom) each quad
// corner takes: top-left, top-right, bottom-left, bottom-right.
constexpr int kCornerU[4] = {0, 2, 0, 2};
constexpr int kCornerV[4] = {1, 1, 3, 3};

// The values are stored in the light block's mode and also pick the first index of the technique
// table in LightTechnique, so the numbers and the table's rows must change together.
enum LightPass : int32_t { LightPass_Colour = 0, LightPass_Specular = 1, LightPass_Blur = 2 };

// What every layer of one frame draw shares.
struct FrameDraw {
    const Kdx6DrawRequest* request;
    const Kdx6Pattern* pattern;
    const Kdx6Frame* frame;
    const Kdx6Frame* next;  // null without interpolation
    // Weight of the current frame: 1 is this frame alone, and the next frame gets 1 - w.
    float w;
    // Alpha byte of entry 0's colour, used by LayerColour for the other layers too.
    uint32_t globalAlpha;
};

// A layer ready to queue: its matrix, colour, blend and draw type.
struct LayerDraw {
    const Kdx6Layer* layer;
    // Indexes the frame's layers and the request's entries alike, so colour, specular and blend
    // overrides are per layer.
    int32_t index;
    // On the flat cell route this already includes the request's flat matrix; on the world route
    // it is the layer's own matrix, and world is multiplied in later.
    DxMatrix matrix;
    uint32_t colour;
    uint8_t blend;
    int32_t drawType;
    // Null for pattern layers and for requests without a light block.
    CharaLightBlock* light;
};

uint32_t ChannelOf(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

// Multiplies channel by channel with 255 as one, dropping the fraction: 200 by 128 gives 25600 /
// 255 = 100. White with full alpha leaves the other colour unchanged.
uint32_t MultiplyKdxColour(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= (ChannelOf(a, shift) * ChannelOf(b, shift) / 255) << shift;
    return out;
}

// The cast cuts the step towards zero, so the result stays on the side of the start: 10 to 21 at
// 0.5 gives 15, and 21 to 10 gives 16.
int32_t Towards(int32_t from, int32_t to, float x) { return from + int32_t(float(to - from) * x); }

// A nonzero request overrides the layer's own kind, which is how the extra light passes force
// their blend. Kinds outside 2 and 3 fall back to mode 1.
uint8_t LayerBlend(uint8_t requested, uint8_t blendKind) {
    if (requested) return requested;
    switch (blendKind) {
        case 0: return 1;
        case 2: return 2;
        case 3: return 3;
        default: return 1;
    }
}

uint32_t LayerColour(const FrameDraw& d, const Kdx6Layer& layer, int32_t i) {
    // Kind 0 is opaque: its stored alpha is ignored, both here and when such a layer is the target
    // of interpolation below.
    int32_t alpha = layer.blendKind == 0 ? 255 : layer.alpha;
    if (d.globalAlpha != 255) alpha = alpha * int32_t(d.globalAlpha) / 255;
    int32_t r = layer.red, g = layer.green, b = layer.blue;
    // A layer of kind 0 keeps its own colour through the whole transition. For the others x is the
    // next frame's share, so w = 0.75 moves each channel a quarter of the way.
    if (d.next && layer.blendKind != 0) {
        const Kdx6Layer& n = d.next->display.layers[size_t(i)];
        const float x = 1.0f - d.w;
        r = Towards(r, n.red, x);
        g = Towards(g, n.green, x);
        b = Towards(b, n.blue, x);
        alpha = Towards(alpha, n.blendKind == 0 ? 255 : n.alpha, x);
    }
    // The masks keep a value outside 0 to 255 from spilling into the neighbouring channel; it
    // wraps within its byte instead.
    const uint32_t argb = uint32_t(alpha & 0xFF) << 24 | uint32_t(r & 0xFF) << 16 | uint32_t(g & 0xFF) << 8 |
                          uint32_t(b & 0xFF);
    return MultiplyKdxColour(argb, d.request->entries[size_t(i)].colour);
}

// A cell quad's corners relative to the foot point: top-left, top-right,
// bottom-left, bottom-right.
void CellCorners(const BmpCutBounds& b, DxVec3* corners) {
    // The bounds name the last column and row inclusively, so one is added for the far edge. A
    // cell from 10 left of the foot to 9 right of it spans -10 to 10, which is 20 units for 20
    // columns.
    const float left = float(b.left - kBmpCutFootX), right = float(b.right + 1 - kBmpCutFootX);
    const float top = float(b.top - kBmpCutFootY), bottom = float(b.bottom + 1 - kBmpCutFootY);
    corners[0] = {left, top, 0};
    corners[1] = {right, top, 0};
    corners[2] = {left, bottom, 0};
    corners[3] = {right, bottom, 0};
}

// u from a quarter texel to the image's width, v likewise.
void CellUv(DxTexHandle texture, const BmpCutBounds& b, float* uv) {
    // Without a texture all four values come out as zero. With a texel width of 1/128 and a cell
    // 64 wide, u runs from 1/512 to 0.5.
    const CDxTex* tex = texture ? texture->tex : nullptr;
    const float tu = tex ? tex->texelWidth : 0.0f, tv = tex ? tex->texelHeight : 0.0f;
    uv[0] = tu / 4;
    uv[1] = tv / 4;
    uv[2] = float(b.Width()) * tu;
    uv[3] = float(b.Height()) * tv;
}

// One corner with z under -1 drops the quad. Otherwise all four corners must lie beyond the same
// edge, so a large quad whose corners are all outside but on different sides is still drawn. An x
// of exactly 1280 counts as outside, an x of 0 as inside.
bool OffScreen(const DxScreenVertex* v) {
    bool left = true, right = true, above = true, below = true;
    for (int i = 0; i < 4; ++i) {
        if (v[i].z < -1.0f) return true;
        left = left && v[i].x < 0;
        right = right && v[i].x >= float(kScreenWidth);
        above = above && v[i].y < 0;
        below = below && v[i].y >= float(kScreenHeight);
    }
    return left || right || above || below;
}

float PaletteRow(const Kdx6DrawRequest& r, int32_t paletteIndex) {
    // The second row sits half a step below the first: index 3 gives 3/32 = 0.09375, or 7/64 =
    // 0.109375 with the second row chosen.
    return float(paletteIndex) / 32.0f + (r.secondPaletteRow ? 1.0f / 64.0f : 0.0f);
}

// The request's palette texture, or the cut set's own rows.
CDxTex* PaletteTextureOf(const Kdx6DrawRequest& r) {
    // Reads the cut set when the request has no palette texture, so cuts must not be null then;
    // DrawLayer turns cells without a cut set away first.
    DxTexHandle handle = r.paletteTexture ? r.paletteTexture : r.cuts->paletteTexture.Texture();
    return handle ? handle->tex : nullptr;
}

void SetFloat(CDxEffTag* tag, const char* name, float value) { tag->SetFloatArray(name, &value, 1); }

// The cut image a cell layer shows, where its quad lies, and its texture.
struct CellQuad {
    // Cell number in the cut set, taken from the layer; it also forms part of the cache key.
    int32_t sprite = -1;
    BmpCutBounds bounds;
    DxVec3 corners[4];
    DxTexHandle texture = nullptr;
    // True only when a texture was fetched, so code that runs under this flag may read the texture
    // without a null check.
    bool index = false;
    float uv[4] = {};
    // The texture's rectangles that show anything; null or empty: unknown.
    const std::vector<CoverageRect>* shown = nullptr;
};

// Does the checks that need no texture: a missing image, a colour with zero alpha or undrawable
// bounds end the draw here. After a false answer the quad may be half filled and must not be used.
bool PrepareCell(const Kdx6DrawRequest& r, const LayerDraw& l, CellQuad* q) {
    q->sprite = l.layer->sprite;
    const BmpCutImage* image = BmpCut_Image(r.cuts, q->sprite);
    if (!image || (l.colour >> 24) == 0) return false;
    q->bounds = image->Bounds();
    if (!q->bounds.IsDrawable(GpuTexture::kMaxSize)) return false;
    CellCorners(q->bounds, q->corners);
    return true;
}

void FetchCellTexture(const Kdx6DrawRequest& r, CellQuad* q) {
    // The key is joined with OR, so the base must leave the bits used by cell numbers clear;
    // otherwise two cells could share one key.
    q->texture =
        Kdx6Draw_GetCellTexture(r.cuts, q->sprite, r.cacheKeyBase | uint32_t(q->sprite), false, false, &q->shown);
    q->index = q->texture && Kdx6Draw_IsIndexImage(r.cuts, q->sprite);
    // Has to follow the fetch, because the uv values are scaled by the texture's texel size.
    CellUv(q->texture, q->bounds, q->uv);
}

// A texture the cache did not keep belongs to this draw; the queued quad
// holds its own reference to the pixels.
void FinishCell(const CellQuad& q) {
    if (q.texture && Kdx6Draw_CacheCount() == 0) DxTex_Release(q.texture);
    // The tag has to stay in force while the layer's quads are queued, so it is cleared last; the
    // next layer would otherwise be queued with this one's settings.
    DxEffTag_Clear();
}

void DrawCutCell(const FrameDraw& d, const LayerDraw& l, int32_t paletteIndex, int32_t drawLayer) {
    const Kdx6DrawRequest& r = *d.request;
    CellQuad q;
    if (!PrepareCell(r, l, &q)) return;
    DxVec4 points[4];
    for (int i = 0; i < 4; ++i) points[i] = DxVec3_Transform(q.corners[i], l.matrix);
    DxDrawCommand quad;
    DrawCmd_InitQuad(&quad);
    DrawCmd_ProjectVertices(&quad, points);
    // Tested before the texture is fetched, so a cell outside the screen costs no decoding or
    // upload. Nothing needs undoing at this point: blend mode and tag are still untouched.
    if (OffScreen(quad.quad.v)) return;
    FetchCellTexture(r, &q);
    for (int i = 0; i < 4; ++i) {
        DxScreenVertex& v = quad.quad.v[i];
        v.diffuse = l.colour;
        v.specular = r.entries[size_t(l.index)].specular;
        v.u = q.uv[kCornerU[i]];
        v.v = q.uv[kCornerV[i]];
    }
    quad.quad.state.texture = DxTex_GetTexture(q.texture);
    // The mode is global state, so the old one is kept and put back after queueing.
    const uint8_t oldBlend = Dx_SetCurrentBlendMode(l.blend);
    // Index images hold palette positions instead of colours and need the palette technique; other
    // images are queued without a tag.
    if (q.index) {
        if (CDxEffTag* tag = DxEffTag_NewByName("TecCharaDrawEx")) {
            SetFloat(tag, "fPalPlusV", PaletteRow(r, paletteIndex));
            tag->SetTexture("tex_Palette", PaletteTextureOf(r));
        }
    }
    DrawList_AddQuad(r.drawList, quad, drawLayer);
    Dx_SetCurrentBlendMode(oldBlend);
    FinishCell(q);
}

// Background-colour techniques by pass, filter flag and gradient.
const char* LightTechnique(int32_t pass, bool filter, bool gradient) {
    static const char* const kNames[3][2][2] = {
        {{"TecCharaDrawBgColor_V", "TecCharaDrawBgColor_V_Grad"},
         {"TecCharaDrawBgColorFilter_V", "TecCharaDrawBgColorFilter_V_Grad"}},
        {{"TecCharaDrawBgColorSpecular_V", "TecCharaDrawBgColorSpecular_V_Grad"},
         {"TecCharaDrawBgColorSpecularFilter_V", "TecCharaDrawBgColorSpecularFilter_V_Grad"}},
        {{"TecCharaDrawBgColorBokashi_V", "TecCharaDrawBgColorBokashi_V_Grad"},
         {"TecCharaDrawBgColorBokashi_V", "TecCharaDrawBgColorBokashi_V_Grad"}},
    };
    // An unknown pass is drawn as the colour pass, which also keeps the table index in range. Pass
    // 1 without filter but with gradient picks TecCharaDrawBgColorSpecular_V_Grad; for blur the
    // filter flag makes no difference.
    if (pass < LightPass_Colour || pass > LightPass_Blur) pass = LightPass_Colour;
    return kNames[pass][filter ? 1 : 0][gradient ? 1 : 0];
}

// The light block matters only for the normal and gradient types. Any type not listed is drawn
// with the plain shadow technique.
const char* KdxWorldTechnique(int32_t drawType, const CharaLightBlock* light) {
    switch (drawType) {
        case Kdx6DrawType_Normal:
        case Kdx6DrawType_Gradient:
            if (light) return LightTechnique(light->mode, light->flag != 0, drawType == Kdx6DrawType_Gradient);
            return drawType == Kdx6DrawType_Gradient ? "TecCharaDraw_V_Grad" : "TecCharaDraw_V";
        case Kdx6DrawType_Fill: return "TecCharaDraw_FillV";
        case Kdx6DrawType_TexShadow: return "TecCharaDraw_ShadowV_TEX";
        default: return "TecCharaDraw_ShadowV";
    }
}

void SetStepSizes(CDxEffTag* tag, const BmpCutBounds& b) {
    SetFloat(tag, "g_fStepTexture1DotSizeW", 1.0f / float(b.Width()));
    SetFloat(tag, "g_fStepTexture1DotSizeH", 1.0f / float(b.Height()));
}

void SetDrawLocalParams(CDxEffTag* tag, const CharaLightBlock& light, const DxMatrix& layer, const BmpCutBounds& b) {
    SetFloat(tag, "g_fCharaBgStandardPixelHeight", light.modeValue);
    // Uses the layer's matrix with the light block's transform, not the request's world matrix,
    // which goes out separately as g_mWorld.
    tag->SetMatrix("g_mDrawLocal", DxMatrix_Multiply(layer, light.transform));
    // The same foot-relative top-left corner that CellCorners gives the quad; the two must agree
    // for positions inside the cell to match.
    SetFloat(tag, "g_DrawLocalX", float(b.left - kBmpCutFootX));
    SetFloat(tag, "g_DrawLocalY", float(b.top - kBmpCutFootY));
    SetFloat(tag, "g_DrawLocalW", float(b.Width()));
    SetFloat(tag, "g_DrawLocalH", float(b.Height()));
    SetStepSizes(tag, b);
}

// Depends on the mode KDX6_DrawFrame set for the current pass. Blur sends only its alpha and the
// step sizes; the other passes send the local placement, which includes the step sizes, and
// specular adds its two vectors.
void SetLightParams(CDxEffTag* tag, const CharaLightBlock& light, const DxMatrix& layer, const BmpCutBounds& b) {
    if (light.mode == LightPass_Specular) {
        tag->SetFloatArray("g_fCharaBgSpecularBase", light.baseColour, 4);
        tag->SetFloatArray("g_fCharaBgSpecularHeight", light.colourDifference, 4);
    }
    if (light.mode == LightPass_Blur) {
        SetFloat(tag, "g_fCharaBgBokashiAlpha", light.brightness);
        SetStepSizes(tag, b);
    } else {
        SetDrawLocalParams(tag, light, layer, b);
    }
}

void PushKdxWorldTag(const FrameDraw& d, const LayerDraw& l, const CellQuad& q, const DxMatrix& world, float h0,
                  int32_t paletteIndex) {
    const Kdx6DrawRequest& r = *d.request;
    const int32_t type = l.drawType;
    const bool palette = type == Kdx6DrawType_Normal || type == Kdx6DrawType_Gradient;
    // Fill and shadow types drop the light here, so neither their technique nor their parameters
    // depend on it.
    CharaLightBlock* light = palette ? l.light : nullptr;
    CDxEffTag* tag = DxEffTag_NewByName(KdxWorldTechnique(type, light));
    if (!tag) return;
    if (light) SetLightParams(tag, *light, l.matrix, q.bounds);
    if (type == Kdx6DrawType_Normal && !light) SetFloat(tag, "g_GrayScale", r.grayscale ? 1.0f : 0.0f);
    if (palette) {
        SetFloat(tag, "fPalPlusV", PaletteRow(r, paletteIndex));
        // The texture is read without a check because the caller comes here only when q.index is
        // set.
        const float texel[2] = {q.texture->tex->texelWidth, q.texture->tex->texelHeight};
        tag->SetFloatArray("g_fTexel", texel, 2);
    }
    if (type == Kdx6DrawType_Gradient) {
        SetFloat(tag, "g_fPalCount", r.paletteCount);
        // Height of the cell's top edge relative to the foot, with h0 as the layer matrix's
        // vertical translation. With the top at -200, h0 of 0 and a texture 200 high, the pair
        // becomes 1.0 and 0.2. A top edge at exactly 0 would divide by zero, so the first value is
        // then 0.
        const float y = float(q.bounds.top - kBmpCutFootY) + h0;
        const float zero[2] = {y != 0.0f ? -float(DxTex_GetHeight(q.texture)) / y : 0.0f, y / -1000.0f};
        tag->SetFloatArray("g_fZeroPosV", zero, 2);
    }
    if (palette || type == Kdx6DrawType_TexShadow) tag->SetTexture("tex_Palette", PaletteTextureOf(r));
    tag->SetMatrix("g_mWorld", world);
    // A missing view or projection counts as identity, matching the test for upright quads in
    // DrawCutCellWorld.
    tag->SetMatrix("g_mView", r.viewMatrix ? *r.viewMatrix : DxMatrix_Identity());
    tag->SetMatrix("g_mProj", r.projection ? *r.projection : DxMatrix_Identity());
}

// Whether a pixel of alpha 0 leaves the target as it was under the blend
// mode: normal, additive and subtractive blending scale the source by its
// alpha and keep the target's alpha.
bool BlendKeepsUnderZeroAlpha(uint8_t blend) { return blend >= 1 && blend <= 3; }

// A world quad over texels [left, right) x [top, bottom) of the cell
// texture, its corners and texture coordinates where the whole image's quad
// has them at those texels.
void QueueWorldCellQuad(const Kdx6DrawRequest& r, const LayerDraw& l, const CellQuad& q, const CoverageRect& texels,
                        int32_t drawLayer) {
    DxDrawCommand* quad = DrawList_NewWorldQuad(r.drawList);
    if (!quad) return;
    // A texel is a unit of the quad's local space.
    const float x[2] = {q.corners[0].x + float(texels.left), q.corners[0].x + float(texels.right)};
    const float y[2] = {q.corners[0].y + float(texels.top), q.corners[0].y + float(texels.bottom)};
    // Exactly the whole quad's values at its edges.
    const float width = float(q.bounds.Width()), height = float(q.bounds.Height());
    // Weighs both ends instead of adding a scaled difference, so f = 0 gives exactly the first
    // value and f = 1 exactly the last, free of rounding. Rectangles touching the image's border
    // thus get the same uv as the whole quad.
    auto along = [](float from, float to, int32_t at, float span) {
        const float f = float(at) / span;
        return from * (1.0f - f) + to * f;
    };
    const float uv[4] = {along(q.uv[0], q.uv[2], texels.left, width), along(q.uv[1], q.uv[3], texels.top, height),
                         along(q.uv[0], q.uv[2], texels.right, width), along(q.uv[1], q.uv[3], texels.bottom, height)};
    // The corner tables hold uv positions, 0 or 2 across and 1 or 3 down; halving them as integers
    // gives 0 or 1, the index into x and y.
    for (int i = 0; i < 4; ++i)
        quad->worldQuad.v[i] = {x[kCornerU[i] / 2], y[kCornerV[i] / 2], 0.0f, l.colour,
                                r.entries[size_t(l.index)].specular, uv[kCornerU[i]], uv[kCornerV[i]]};
    quad->worldQuad.state.texture = DxTex_GetTexture(q.texture);
    // Linked only once every vertex and the texture are filled in.
    DrawList_LinkCommand(r.drawList, drawLayer, quad);
}

// Whether the matrix keeps the points of a row of local space on one row
// and those of a column on one column, to the bit: it mixes neither x into y
// nor y into x, nor either into z or w.
bool KeepsRowsAndColumns(const DxMatrix& m) {
    // Compares with exact zero, so even a rounding remainder from a rotation counts as turned. The
    // z row needs no test: the quad starts at z 0 and x and y do not feed z, so that row adds the
    // same amount to every point.
    return m.m[1] == 0.0f && m.m[2] == 0.0f && m.m[3] == 0.0f && m.m[4] == 0.0f && m.m[6] == 0.0f && m.m[7] == 0.0f;
}

// The rectangles' bounds.
CoverageRect BoundsOf(const std::vector<CoverageRect>& rects) {
    // Needs at least one rectangle; the caller tests for an empty list first. {0, 0, 10, 10} and
    // {20, 5, 30, 40} give {0, 0, 30, 40}.
    CoverageRect b = rects.front();
    for (const CoverageRect& r : rects) b = {std::min(b.left, r.left), std::min(b.top, r.top),
                                             std::max(b.right, r.right), std::max(b.bottom, r.bottom)};
    return b;
}

// The image's quad, or where the blending lets it, only the rectangles of
// its texture that show anything: every pixel left out would have drawn a
// transparent texel. The rectangles share the layer's effect tag, so they
// take one place of a placed batch (dx_prim.h). Where two rectangles meet,
// a corner of one can lie inside the other's edge: the edges land on the
// same screen line only while the matrices keep rows and columns, so a
// turned or sheared picture is drawn as one quad over their bounds.
void DrawCutCellWorld(const FrameDraw& d, const LayerDraw& l, int32_t paletteIndex, int32_t drawLayer) {
    const Kdx6DrawRequest& r = *d.request;
    CellQuad q;
    if (!PrepareCell(r, l, &q)) return;
    FetchCellTexture(r, &q);
    const DxMatrix world = DxMatrix_Multiply(l.matrix, *r.world);
    const uint8_t oldBlend = Dx_SetCurrentBlendMode(l.blend);
    // The tag is made before the quads are queued so that they take it. Element 13 is the layer's
    // vertical translation, before the world matrix is applied.
    if (q.index) PushKdxWorldTag(d, l, q, world, l.matrix.m[13], paletteIndex);
    const DxMatrix identity = DxMatrix_Identity();
    const bool upright = KeepsRowsAndColumns(world) && KeepsRowsAndColumns(r.viewMatrix ? *r.viewMatrix : identity) &&
                         KeepsRowsAndColumns(r.projection ? *r.projection : identity);
    // The whole image is drawn when the visible parts are unknown, or when the blend mode would
    // let a transparent texel change the target.
    if (!q.shown || q.shown->empty() || !BlendKeepsUnderZeroAlpha(l.blend))
        QueueWorldCellQuad(r, l, q, {0, 0, int32_t(q.bounds.Width()), int32_t(q.bounds.Height())}, drawLayer);
    else if (!upright)
        QueueWorldCellQuad(r, l, q, BoundsOf(*q.shown), drawLayer);
    else
        for (const CoverageRect& texels : *q.shown) QueueWorldCellQuad(r, l, q, texels, drawLayer);
    Dx_SetCurrentBlendMode(oldBlend);
    FinishCell(q);
}

void DrawPatternLayer(const FrameDraw& d, const LayerDraw& l, int32_t drawLayer) {
    const Kdx6DrawRequest& r = *d.request;
    // Unlike cells, pattern layers can be drawn without a cut set, so the code below checks cuts
    // each time it reads it.
    if (!r.patterns) return;
    PAniDrawCommand command;
    command.drawList = r.drawList;
    command.layer = drawLayer;
    command.blend = l.blend;
    command.colour = l.colour;
    command.specular = r.entries[size_t(l.index)].specular;
    command.patternValue = r.patternValue;
    command.drawType = l.drawType;
    command.pattern = l.layer->sprite;
    const Kdx6Layer* next = d.next ? &d.next->display.layers[size_t(l.index)] : nullptr;
    // Morphing needs a pattern on both sides; if the next frame shows a cell or nothing here, -1
    // is passed instead.
    command.nextPattern = next && next->kind == Kdx6Layer_PAniPattern ? next->sprite : -1;
    command.paletteTexture = r.paletteTexture ? r.paletteTexture : r.cuts ? r.cuts->paletteTexture.Texture() : nullptr;
    command.paletteTable = r.paletteTable;
    command.weight = d.w;
    command.morphMode = r.view->morphMode;
    command.record = r.patterns;
    command.imageOption = r.imageOption;
    if (r.world) {
        // The cut set's first palette as 32-bit entries, red in the low byte.
        std::array<uint32_t, 256> cutPalette{};
        // Four bytes for each entry: entry 2 comes from bytes 8 to 11. The array lives only to the
        // end of this block, so the draw call has to happen inside it.
        if (r.cuts)
            for (size_t k = 0; k < cutPalette.size(); ++k) cutPalette[k] = Le_ReadU32(r.cuts->firstPalette.data() + 4 * k);
        command.cutSetPalette = r.cuts ? cutPalette.data() : nullptr;
        command.world = r.world;
        command.view = r.viewMatrix;
        command.projection = r.projection;
        command.matrix = &l.matrix;
        PAni_DrawPatternWorld(&command);
        return;
    }
    // Here the flat matrix is folded in, while the world route above hands layer and world matrix
    // over separately.
    const DxMatrix m = r.flat ? DxMatrix_Multiply(l.matrix, *r.flat) : l.matrix;
    command.matrix = &m;
    PAni_DrawPatternFlat(&command);
}

void DrawLayer(const FrameDraw& d, int32_t i, uint8_t blend, int32_t drawType, CharaLightBlock* light) {
    const Kdx6DrawRequest& r = *d.request;
    const Kdx6Layer& layer = d.frame->display.layers[size_t(i)];
    // The slot comes from the frame's data and indexes the layer numbers next, so one outside the
    // table drops the layer.
    if (layer.layerSlot >= kKdx6Layers) return;
    const int32_t drawLayer = r.layerNumbers[layer.layerSlot];
    const Kdx6Layer* next = d.next ? &d.next->display.layers[size_t(i)] : nullptr;
    LayerDraw l{&layer, i, KDX6_LayerMatrix(layer, next, d.w), LayerColour(d, layer, i),
                LayerBlend(blend, layer.blendKind), drawType, light};
    if (layer.kind == Kdx6Layer_PAniPattern) {
        DrawPatternLayer(d, l, drawLayer);
        return;
    }
    if (!r.cuts) return;
    // A negative index in the request means the pattern's own default palette.
    const int32_t paletteIndex = r.paletteIndex >= 0 ? r.paletteIndex : d.pattern->defaultPalette;
    if (r.world) {
        DrawCutCellWorld(d, l, paletteIndex, drawLayer);
        return;
    }
    // Multiplied on the right, so points go through the layer's matrix first. A world matrix takes
    // precedence: with one set, flat is ignored.
    if (r.flat) l.matrix = DxMatrix_Multiply(l.matrix, *r.flat);
    DrawCutCell(d, l, paletteIndex, drawLayer);
}

// A negative sprite marks an empty layer. Bit i of the mask hides layer i, two further masks hide
// all cells or all patterns, and an unknown kind is not drawn.
bool LayerShown(const Kdx6Layer& layer, int32_t i, uint32_t mask) {
    if (layer.sprite < 0 || (mask & (1u << i))) return false;
    if (layer.kind == Kdx6Layer_CutCell) return !(mask & kKdx6MaskCells);
    if (layer.kind == Kdx6Layer_PAniPattern) return !(mask & kKdx6MaskPatterns);
    return false;
}

}  // namespace

Kdx6FrameView Kdx6FrameView_FromCursor(const Kdx6AnimCursor& cursor) {
    Kdx6FrameView view;
    view.pattern = cursor.pattern;
    view.frame = cursor.frame;
    // The cursor counts up and the weight counts down: a progress of 0.25 gives t = 0.75, mostly
    // the current frame.
    view.t = 1.0f - cursor.progress;
    view.nextPattern = cursor.stepPattern;
    view.nextFrame = cursor.nextFrame;
    const Kdx6FrameDisplay* display = nullptr;
    // Without a display or an interpolation kind, the view keeps its default easing and morph
    // settings.
    if (Kdx6AnimCursor_GetDisplay(&cursor, &display) && display->interpolation) {
        view.easingKind = display->interpolation;
        view.morphMode = (display->endFlags & Kdx6EndFlag_Morph) ? 3 : 1;
    }
    return view;
}

// Maps the remaining share to the current frame's weight. At t = 0.5 kind 2 gives 0.75 and kind 3
// gives 0.25. Kind 4 is slow at both ends, 0.25 giving 0.125, and kind 5 is slow in the middle,
// 0.25 giving 0.375. Unknown kinds give 1, the current frame alone.
float Kdx6Ease(int32_t kind, float t) {
    // A progress read back from a damaged snapshot can be anything.
    t = t >= 0.0f ? (t <= 1.0f ? t : 1.0f) : (t < 0.0f ? 0.0f : 1.0f);
    switch (kind) {
        case 1: return t;
        case 2: return 1.0f - (1.0f - t) * (1.0f - t);
        case 3: return t * t;
        case 4:
            if (t <= 0.5f) return (2 * t) * (2 * t) / 2;
            return 0.5f + (1.0f - (1.0f - 2 * (t - 0.5f)) * (1.0f - 2 * (t - 0.5f))) / 2;
        case 5:
            if (t <= 0.5f) return (1.0f - (1.0f - 2 * t) * (1.0f - 2 * t)) / 2;
            return 0.5f + (2 * (t - 0.5f)) * (2 * (t - 0.5f)) / 2;
        default: return 1.0f;
    }
}

// Builds offset, then rotation, then zoom, so the offset is itself turned and scaled about the
// foot point: an offset of 10 with zoom 2 and no turn lands at 20. Only zoom and turns are blended
// with the next frame; offset and rotation order stay those of this layer.
DxMatrix KDX6_LayerMatrix(const Kdx6Layer& layer, const Kdx6Layer* next, float w) {
    float zx = layer.zoomX, zy = layer.zoomY;
    float rx = layer.rotateX, ry = layer.rotateY, rz = layer.rotateZ;
    if (next) {
        const float x = 1.0f - w;
        zx += (next->zoomX - zx) * x;
        zy += (next->zoomY - zy) * x;
        rx = Kdx6LerpTurn(rx, next->rotateX, w);
        ry = Kdx6LerpTurn(ry, next->rotateY, w);
        rz = Kdx6LerpTurn(rz, next->rotateZ, w);
    }
    DxMatrix m = DxMatrix_Identity();
    m.m[12] += float(layer.offsetX);
    m.m[13] += float(layer.offsetY);
    auto turn = [&m](const DxVec3& axis, float turns) {
        // Angles are stored in turns, so 0.25 is a quarter circle.
        if (turns != 0.0f) m = DxMatrix_Multiply(m, DxMatrix_RotationAxis(axis, turns * kKdxTwoPi));
    };
    const DxVec3 xAxis{1, 0, 0}, yAxis{0, 1, 0}, zAxis{0, 0, 1};
    // The order changes the result once two axes are turned. Any value other than 0 or 1 leaves
    // the layer unrotated.
    if (layer.rotationOrder == 0) {
        turn(xAxis, rx);
        turn(yAxis, ry);
        turn(zAxis, rz);
    } else if (layer.rotationOrder == 1) {
        turn(zAxis, rz);
        turn(xAxis, rx);
        turn(yAxis, ry);
    }
    for (int row = 0; row < 4; ++row) {
        m.m[row * 4] *= zx;
        m.m[row * 4 + 1] *= zy;
        // Clearing the z column flattens the picture after the turns, so a turn about x or y shows
        // as foreshortening without giving the quad depth.
        m.m[row * 4 + 2] = 0.0f;
    }
    return m;
}

void KDX6_DrawFrame(const Kdx6DrawRequest* request) {
    if (!request || !request->data || !request->view) return;
    const Kdx6FrameView& view = *request->view;
    const Kdx6Frame* frame = Kdx6PatternList_GetFrame(request->data, view.pattern, view.frame);
    // Must come before the pattern is indexed below, since a found frame vouches for the pattern
    // number.
    if (!frame) return;
    const bool eased = view.easingKind != 0;
    FrameDraw d{request, request->data->patterns[size_t(view.pattern)].get(), frame,
                eased ? Kdx6PatternList_GetFrame(request->data, view.nextPattern, view.nextFrame) : nullptr,
                eased ? Kdx6Ease(view.easingKind, view.t) : 1.0f, ChannelOf(request->entries[0].colour, 24)};
    for (int32_t i = kKdx6Layers - 1; i >= 0; --i) {
        const Kdx6Layer& layer = frame->display.layers[size_t(i)];
        if (!LayerShown(layer, i, request->layerMask)) continue;
        const uint8_t blend = request->entries[size_t(i)].blend;
        CharaLightBlock* light = request->light;
        if (layer.kind == Kdx6Layer_CutCell && light) {
            // Blur and specular passes add over the colour pass; the block
            // ends in the colour pass.
            light->mode = LightPass_Blur;
            // The forced blend 2 and normal type replace the layer's own blend and the request's
            // draw type; those apply to the colour pass alone. DrawLayer reads the mode as it
            // runs, so it has to be set before each call.
            DrawLayer(d, i, 2, Kdx6DrawType_Normal, light);
            light->mode = LightPass_Specular;
            DrawLayer(d, i, 2, Kdx6DrawType_Normal, light);
            light->mode = LightPass_Colour;
            DrawLayer(d, i, blend, request->drawType, light);
        } else {
            DrawLayer(d, i, blend, request->drawType, nullptr);
        }
    }
}

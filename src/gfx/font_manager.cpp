/*
 * Renders text into a texture one character at a time. DrawText walks the text with StepChar,
 * which decodes a character, lets escapes and hooks act on the cursor, and passes what is left to
 * draw through ScaledChar to the shared glyph list. BeginTarget and EndTarget must enclose the
 * drawing, since they switch the render targets and, for a target that cannot be drawn into, copy
 * the result over from a staging texture. The cursor carries the pen and the byte counts between
 * the steps, and recorded_ gathers the text that was walked.
 */
#include "gfx/font_manager.h"

#include <algorithm>
#include <cstring>

#include "files/code_page.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/dx_prim.h"
#include "gfx/text_scanner.h"
#include "gfx/texture_target.h"
#include "platform/gpu/gpu_objects.h"

namespace {
DxDrawList g_glyphList;

constexpr uint8_t kReplaceBlend = 5;
constexpr uint8_t kAlphaBlend = 1;
constexpr int32_t kCompanionOffset = 10;
constexpr int32_t kCompanionKind = 3;

// A Simplified Chinese font chosen by an explicit index 0-9 may have a
// companion ten slots up; the glyph is then fitted to the companion's line.
struct Companion {
    int32_t heightCut = 0;
    int32_t shift = 0;
};

// Compares the two fonts' metrics. With line height 40 and base 32 against 36 and 30, heightCut is
// 4 and shift is (32 - 40) - (30 - 36) = -2, so the glyph is scaled by a line of 36 and drawn 2
// pixels higher. An empty result leaves the font's own line in force.
Companion CompanionOf(const GlyphDrawer* drawer, const CBMFont* font) {
    if (font->kind != kCompanionKind || drawer->fontIndex < 0 || drawer->fontIndex >= kCompanionOffset) return {};
    const CBMFont* other = BMFont_Get(drawer->fontIndex + kCompanionOffset);
    if (!other || !other->loaded) return {};
    const BMFontFileData& a = font->m_file;
    const BMFontFileData& b = other->m_file;
    return {a.lineHeight - b.lineHeight, (a.base - a.lineHeight) - (b.base - b.lineHeight)};
}

// The character's bytes as a text.
void CharText(uint32_t code, char out[3]) {
    out[0] = char(code > 255 ? code >> 8 : code);
    out[1] = char(code > 255 ? code & 0xFF : 0);
    out[2] = 0;
}

// Measures, and with draw also draws, one character at the drawer's pixel
// size: the font's user scale and spacing are set for the character and put
// back afterwards.
int32_t ScaledChar(GlyphDrawer* drawer, uint32_t code, int32_t x, int32_t y, bool draw) {
    CBMFont* font = GlyphDrawer_Font(drawer);
    char text[3];
    CharText(code, text);
    // Code 0 makes an empty text and so has no advance.
    if (!font || !font->loaded || text[0] == 0) return 0;
    const Companion companion = CompanionOf(drawer, font);
    const int32_t line = font->m_file.lineHeight - companion.heightCut;
    if (line <= 0) return 0;
    // The scale is in whole percent: pixel size 24 at scaleX 100 on a line of 32 gives 2400 / 32 =
    // 75. The check above keeps the divisor positive.
    font->userScaleX = drawer->scaleX * drawer->pixelSize / line;
    font->userScaleY = drawer->scaleY * drawer->pixelSize / line;
    const int32_t extra = code > 255 ? drawer->extraAdvanceDouble : drawer->extraAdvanceSingle;
    font->letterSpacing += extra;
    const int32_t advance = int32_t(font->GetStringWidth(text));
    // Without a built list the character is still measured, so the pen moves on as usual.
    const bool queue = draw && g_glyphList.layers;
    if (queue) {
        Dx_SetCurrentBlendMode(kReplaceBlend);
        DrawList_Reset(&g_glyphList);
        font->DrawString(&g_glyphList, x, y + companion.shift, text, GlyphDrawer_Colour(drawer), 0);
    }
    // The font is shared through its slot, so the same extra must come off again and both scales
    // return to 100, or later users of the font would inherit them.
    font->letterSpacing -= extra;
    font->userScaleX = font->userScaleY = 100;
    if (queue) {
        DrawList_Flush(&g_glyphList);
        // Leaves alpha blending set, whatever mode was current before the call.
        Dx_SetCurrentBlendMode(kAlphaBlend);
    }
    return advance;
}

// The level-0 pixels of a render target copied into a texture with a memory
// copy of the same 32-bit size.
void CopyTargetPixels(DxTexHandle from, DxTexHandle to) {
    GpuTexture* source = DxTex_GetTexture(from);
    GpuTexture* dest = DxTex_GetTexture(to);
    // The pixels are read as 32-bit values, so a destination with another texel size, or with
    // other dimensions, is left untouched.
    if (!source || !dest || GpuFormat_BytesPerPixel(dest->Format()) != 4) return;
    if (source->Width() != dest->Width() || source->Height() != dest->Height()) return;
    void* pixels = DxTex_Lock(to);
    if (!pixels) return;
    DxDevice_ReadPixels(DxTex_GetSurface(from), 0, 0, dest->Width(), dest->Height(), static_cast<uint32_t*>(pixels));
    DxTex_Unlock(to);
}
}  // namespace

// Both parts stay in their ARGB positions, so GlyphDrawer_Colour can simply join them with an OR.
void GlyphDrawer_SetColour(GlyphDrawer* drawer, uint32_t argb) {
    drawer->rgb = argb & 0xFFFFFFu;
    drawer->alpha = argb & 0xFF000000u;
}

uint32_t GlyphDrawer_Colour(const GlyphDrawer* drawer) { return drawer->alpha | drawer->rgb; }

void GlyphDrawer_SetDesc(GlyphDrawer* drawer, const FontDesc& desc) {
    drawer->pixelSize = desc.height;
    drawer->antialias = desc.quality == kFontQualityAntialiased ? 1 : 0;
}

CBMFont* GlyphDrawer_Font(const GlyphDrawer* drawer) { return BMFont_Get(drawer->fontIndex); }

int32_t GlyphDrawer_Kind(const GlyphDrawer* drawer) {
    const CBMFont* font = GlyphDrawer_Font(drawer);
    return font ? font->kind : -1;
}

int32_t GlyphDrawer_DrawChar(GlyphDrawer* drawer, uint32_t code, int32_t x, int32_t y) {
    return ScaledChar(drawer, code, x, y, true);
}

int32_t GlyphDrawer_CharAdvance(GlyphDrawer* drawer, uint32_t code) { return ScaledChar(drawer, code, 0, 0, false); }

// Adds up the same advances that drawing uses. A backslash at the end of the text or a tag without
// '>' stops the count, and the width so far is answered.
int32_t GlyphDrawer_StringWidth(GlyphDrawer* drawer, const char* text) {
    const int32_t kind = GlyphDrawer_Kind(drawer);
    int32_t width = 0;
    const char* p = text;
    while (*p) {
        if (*p == '\\') {
            if (p[1] == 'n' || p[1] == 0) break;
            if (p[1] == '@') {
                const char* close = std::strchr(p + 2, '>');
                if (!close) break;
                p = close + 1;
            } else {
                // Skips the backslash and the whole character behind it, so a two-byte character
                // is not split.
                p += 1 + Text_CharLength(kind, p + 1);
            }
            continue;
        }
        const uint32_t length = Text_CharLength(kind, p);
        const uint32_t code = length == 2 ? uint8_t(p[0]) * 256u + uint8_t(p[1]) : uint8_t(p[0]);
        width += GlyphDrawer_CharAdvance(drawer, code);
        p += length;
    }
    return width;
}

DxDrawList* GlyphList_Get() { return &g_glyphList; }

void GlyphList_Build() {
    GlyphList_Free();
    DrawList_Init(&g_glyphList, 2, 16);
}

void GlyphList_Free() { g_glyphList.Release(); }

CD3DXFontManage::CD3DXFontManage() = default;

CD3DXFontManage::CD3DXFontManage(const FontCreateDesc& desc) { Create(desc); }

CD3DXFontManage::~CD3DXFontManage() { Release(); }

void CD3DXFontManage::Create(const FontCreateDesc& desc) {
    Release();
    if (desc.textureWidth != 0 && desc.textureHeight != 0) {
        target_ = DxTex_CreateRenderTarget(desc.textureWidth, desc.textureHeight, kDxFmtA8R8G8B8);
        // If creation fails the manager owns nothing, and BeginTarget will later do nothing.
        ownsTarget_ = target_ != nullptr;
        TextureTarget_Fill0(target_);
    }
    AdoptTarget();
    GlyphDrawer_SetDesc(&drawer, desc.font);
}

void CD3DXFontManage::SetTarget(DxTexHandle texture) {
    Release();
    target_ = texture;
    AdoptTarget();
}

void CD3DXFontManage::AdoptTarget() {
    if (!target_) return;
    targetWidth_ = DxTex_GetSurfaceWidth(target_);
    targetHeight_ = DxTex_GetSurfaceHeight(target_);
    const GpuTexture* texture = DxTex_GetTexture(target_);
    // Only render targets can be drawn into: any other texture gets a
    // render-target twin whose pixels are copied over at the end.
    if (texture && texture->Use() != GpuTextureUse::RenderTarget) {
        staging_ = DxTex_CreateRenderTarget(targetWidth_, targetHeight_, DxTex_GetFormat(target_));
        TextureTarget_Fill0(staging_);
    }
}

void CD3DXFontManage::BeginTarget() {
    // Happens before the checks, so the recorded text is emptied even when nothing gets bound.
    recorded_.clear();
    if (!target_ || !DxDevice_Exists() || begun_) return;
    DxTexHandle bind = staging_ ? staging_ : target_;
    if (!DxTex_GetSurface(bind)) return;
    TextureTarget_Bind(bind, &saved_);
    begun_ = true;
}

void CD3DXFontManage::EndTarget() {
    // Added even when nothing was begun. CopyRecordedText measures up to the first terminator, so
    // further ones do no harm there.
    recorded_.push_back('\0');
    if (!begun_) return;
    begun_ = false;
    TextureTarget_Restore(&saved_);
    if (staging_) {
        // The copy covers the whole surface, so it replaces what the target held before, not just
        // the glyph cells. Clearing the staging texture afterwards lets the next round start
        // transparent.
        CopyTargetPixels(staging_, target_);
        TextureTarget_Fill0(staging_);
    }
}

void CD3DXFontManage::ClearTarget() { TextureTarget_Fill0(target_); }

void CD3DXFontManage::Release() {
    // An open round is closed first, so the previous targets are bound again before the textures
    // are released.
    if (begun_) {
        begun_ = false;
        TextureTarget_Restore(&saved_);
    }
    saved_.ReleaseAll();
    DxTex_Release(staging_);
    staging_ = nullptr;
    if (ownsTarget_) DxTex_Release(target_);
    target_ = nullptr;
    ownsTarget_ = false;
    targetWidth_ = targetHeight_ = 0;
}

void CD3DXFontManage::CopyRecordedText(char* out, uint32_t size) const {
    if (size == 0) return;
    const size_t length = std::min<size_t>(std::strlen(recorded_.c_str()), size - 1);
    std::memcpy(out, recorded_.data(), length);
    out[length] = 0;
}

int CD3DXFontManage::DrawText(int32_t x, int32_t y, char* text, uint32_t colour, uint32_t flags) {
    if (!text) return 0;
    // Centring treats x as the width of the area: x 400 and a first line of 120 pixels start at
    // 140. Later lines start there too, since this becomes lineStartX.
    if (flags & 1u) x = (x - GlyphDrawer_StringWidth(&drawer, text)) / 2;
    GlyphDrawer_SetColour(&drawer, colour);
    GlyphCursor cursor;
    cursor.text = text;
    cursor.lineStartX = cursor.penX = x;
    cursor.lineStartY = cursor.penY = y;
    collect = false;
    // The colour and the SetCursor hook take effect even when no target is begun; the walk itself
    // does not run.
    SetCursor(cursor);
    if (!begun_) return 0;
    while (cursor.text[cursor.index] != 0) StepChar(cursor);
    return 0;
}

void CD3DXFontManage::StepChar(GlyphCursor& cursor) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(cursor.text + cursor.index);
    cursor.code = bytes[0];
    cursor.consumed = 1;
    cursor.drawable = true;
    cursor.record = 0;
    cursor.advance = 0;
    const int32_t kind = GlyphDrawer_Kind(&drawer);
    // The kind is checked first because it is -1 without a font; each byte then counts as a
    // character of its own.
    const bool pair = kind >= 0 && kind < kCodePageKindCount && Text_CharLength(kind, cursor.text + cursor.index) == 2;
    if (pair) cursor.code = bytes[0] * 256u + bytes[1];
    // The flag lasts for one character and skips the hooks for markers, escapes and plain
    // characters, so a literal backslash is drawn and recorded.
    if (cursor.literal) {
        cursor.literal = false;
        cursor.consumed = cursor.record = pair ? 2 : 1;
    } else {
        if (pair) cursor.consumed = cursor.record = 2;
        // Asked before the escape test, so a hook can claim a backslash as well. The pair tests
        // below keep a trail byte equal to '\\' from being read as an escape.
        if (const int32_t special = OnSpecialChar(cursor)) {
            cursor.consumed = special;
            cursor.drawable = false;
        } else if (!pair && bytes[0] == '\\') {
            cursor.drawable = false;
            HandleEscape(cursor);
        } else if (!pair) {
            OnPlainChar(cursor);
        }
    }
    if (cursor.record > 0) recorded_.append(cursor.text + cursor.index, size_t(cursor.record));
    BeforeGlyph(cursor);
    if (cursor.drawable) {
        if (collect) {
            cursor.advance = CollectGlyph(cursor);
        } else {
            BeforeDraw(cursor);
            cursor.advance = GlyphDrawer_DrawChar(&drawer, cursor.code, cursor.penX, cursor.penY);
        }
    }
    AfterGlyph(cursor);
    cursor.penX += cursor.advance;
    // A step always moves on, so a hook that answers its own position
    // cannot stall the walk.
    cursor.index += std::max(cursor.consumed, 1);
}

void CD3DXFontManage::HandleEscape(GlyphCursor& cursor) {
    char* at = cursor.text + cursor.index;
    char* next = at + 1;
    if (next[0] == '\'') {
        if (next[1] == '-' && next[2] == '\'') {
            // Overwrites "-'" with one two-byte character and consumes the backslash and first
            // quote, so the next step meets the new character. If the pattern does not match,
            // consumed stays 1 and the quote is handled next.
            next[1] = char(0x81);
            next[2] = char(0x5C);
            cursor.consumed = 2;
        }
        return;
    }
    if (next[0] == 'n') {
        OnNewLine(cursor);
        recorded_.push_back('\n');
        cursor.consumed = 2;
        return;
    }
    char* end;
    if (next[0] == '@')
        end = std::strncmp(next, "@COLOR@", 7) == 0 ? OnColorTag(cursor, next + 7) : OnAtTag(cursor, next);
    else
        end = OnEscape(cursor, next);
    // A hook that answers next unchanged gives 1, the backslash alone.
    cursor.consumed = int32_t(end - at);
}

void CD3DXFontManage::OnPlainChar(GlyphCursor& cursor) { cursor.record = 1; }

// The line step is the pixel size alone: at size 24 a pen at y 10 moves to 34. StepChar adds an
// advance of 0 afterwards, so penX stays at the line start unless a hook changes it.
void CD3DXFontManage::OnNewLine(GlyphCursor& cursor) {
    cursor.penX = cursor.lineStartX;
    cursor.penY += drawer.pixelSize;
}

char* CD3DXFontManage::OnColorTag(GlyphCursor&, char* text) {
    TextScan scan{GlyphDrawer_Kind(&drawer), text};
    if (TextScan_TakeOpen(scan)) {
        int32_t values[4] = {};
        // Reading stops at the first answer other than 1, and the values after it stay 0.
        for (int32_t& value : values)
            if (TextScan_ReadInt(scan, &value, true) != 1) break;
        const auto channel = [&values](int32_t i) { return uint32_t(std::clamp(values[i], 0, 255)); };
        // The tag gives R, G, B, A but the colour is ARGB: 255, 128, 0, 255 becomes 0xFFFF8000.
        // Values are clamped first, so 300 counts as 255 and cannot spill into the next channel.
        const uint32_t colour = channel(3) << 24 | channel(0) << 16 | channel(1) << 8 | channel(2);
        GlyphDrawer_SetColour(&drawer, colour);
    }
    // Runs even without an opening bracket; the colour then stays as it was.
    TextScan_SkipPastClose(scan);
    return const_cast<char*>(scan.position);
}

// The default hooks change nothing: the text pointers come back as given, and the zeros mean no
// advance and no special character.
char* CD3DXFontManage::OnAtTag(GlyphCursor&, char* text) { return text; }
char* CD3DXFontManage::OnEscape(GlyphCursor&, char* text) { return text; }
void CD3DXFontManage::SetCursor(GlyphCursor&) {}
void CD3DXFontManage::BeforeGlyph(GlyphCursor&) {}
void CD3DXFontManage::BeforeDraw(GlyphCursor&) {}
void CD3DXFontManage::AfterGlyph(GlyphCursor&) {}
int32_t CD3DXFontManage::CollectGlyph(GlyphCursor&) { return 0; }
int32_t CD3DXFontManage::OnSpecialChar(GlyphCursor&) { return 0; }

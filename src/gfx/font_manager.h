// The text-texture font manager: long texts that must look the same every
// frame (message windows, notices, talk lines, the back log) are rendered
// once into a texture, which is then drawn as one quad.
//
// A manager binds its target texture as the render target (BeginTarget),
// walks one or more texts with a small escape language (DrawText: "\n" a new
// line, "\@COLOR@<R,G,B,A>" the colour, "\'-'" the long bar, tags through the
// hooks) drawing each character with the bitmap fonts through its glyph
// drawer, and binds the previous targets again (EndTarget). Every glyph is
// queued and flushed on its own with the replacing blend mode, so it writes
// its cell's texels, alpha included.
//
// CD3DXFontManageEx (font_manager_tags.h) adds ruby, emphasis marks, inline
// pictures and icons through the virtual hooks declared here. Text is drawn
// on the thread that owns the device; the glyph list is one global list, so
// two managers never draw at the same time.
#pragma once
#include <cstdint>
#include <string>

#include "gfx/dx_texture.h"
#include "gfx/render_target.h"

class DxDrawList;
class CBMFont;

// A font description as the callers fill it; only the height (the pixel
// size) and the quality (4: antialiased) are read.
struct FontDesc {
    int32_t height = 0;
    uint32_t width = 0;
    uint32_t weight = 0;
    uint32_t mipLevels = 0;
    int32_t italic = 0;
    uint8_t charSet = 0;
    uint8_t outputPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char faceName[32] = {};
};
constexpr uint8_t kFontQualityAntialiased = 4;

// What a manager is created from: a texture of width x height in format is
// made for it when both sizes are non-zero (0 and 0: the caller supplies the
// target).
struct FontCreateDesc {
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    int32_t format = 0;
    FontDesc font;
};

// Draws single characters with a bitmap font, scaled to a pixel height.
struct GlyphDrawer {
    // Bitmap-font slot; -1 the current (default) font.
    int32_t fontIndex = 0;
    // Added to the font's letter spacing while a one-byte, respectively a
    // two-byte, character is drawn or measured.
    int32_t extraAdvanceSingle = 0;
    int32_t extraAdvanceDouble = 0;
    int32_t pixelSize = 0;
    // Percent.
    int32_t scaleX = 100;
    int32_t scaleY = 100;
    // Recorded only.
    int32_t antialias = 0;
    uint32_t rgb = 0xFFFFFF;
    uint32_t alpha = 0xFF000000u;
};

void GlyphDrawer_SetColour(GlyphDrawer* drawer, uint32_t argb);
uint32_t GlyphDrawer_Colour(const GlyphDrawer* drawer);
void GlyphDrawer_SetDesc(GlyphDrawer* drawer, const FontDesc& desc);
// The drawer's font (null when its slot is empty).
CBMFont* GlyphDrawer_Font(const GlyphDrawer* drawer);
// The code-page kind of the drawer's font (-1 without a font).
int32_t GlyphDrawer_Kind(const GlyphDrawer* drawer);
// Draws one character (one byte, or lead * 256 + trail) with its top left
// at (x, y) into the bound target; the advance in pixels.
int32_t GlyphDrawer_DrawChar(GlyphDrawer* drawer, uint32_t code, int32_t x, int32_t y);
int32_t GlyphDrawer_CharAdvance(GlyphDrawer* drawer, uint32_t code);
// The width of a text's first line: escapes count nothing ("\@...>" up to
// its '>'), and "\n" ends the line.
int32_t GlyphDrawer_StringWidth(GlyphDrawer* drawer, const char* text);

// The global list every glyph goes through (2 layers, 16 commands), built
// with the global resources. Unbuilt, glyphs queue nothing.
DxDrawList* GlyphList_Get();
void GlyphList_Build();
void GlyphList_Free();

// The walk state of one DrawText, handed to the hooks.
struct GlyphCursor {
    char* text = nullptr;
    int32_t index = 0;
    int32_t lineStartX = 0;
    int32_t lineStartY = 0;
    int32_t penX = 0;
    int32_t penY = 0;
    // One byte, or lead * 256 + trail.
    uint32_t code = 0;
    int32_t advance = 0;
    int32_t consumed = 0;
    bool drawable = false;
    int32_t record = 0;
    // Set by a literal marker: the next character is drawn as it stands,
    // never taken for a marker or an escape.
    bool literal = false;
};

class CD3DXFontManage {
public:
    CD3DXFontManage();
    explicit CD3DXFontManage(const FontCreateDesc& desc);
    virtual ~CD3DXFontManage();
    CD3DXFontManage(const CD3DXFontManage&) = delete;
    CD3DXFontManage& operator=(const CD3DXFontManage&) = delete;

    // Makes the manager's own target when the descriptor has a size (the
    // manager frees it again), reads the target's size and sets the glyph
    // drawer from the font description.
    void Create(const FontCreateDesc& desc);
    // Draws into the caller's texture from now on; the caller keeps owning it.
    void SetTarget(DxTexHandle texture);
    // Empties the recorded text and binds the target (or the staging texture
    // when the target is no render target). Nothing without a target or a
    // device, or when already begun.
    void BeginTarget();
    // Draws a text at (x, y) in colour (ARGB). Flags bit 0 centres the text
    // in 0 to x by its first line. Draws only between BeginTarget and
    // EndTarget. The long-bar escape rewrites the caller's text in place.
    virtual int DrawText(int32_t x, int32_t y, char* text, uint32_t colour, uint32_t flags);
    // Ends the recorded text and binds the previous targets; a staging
    // texture is copied into the target and cleared.
    void EndTarget();
    // Fills the target with transparent black.
    void ClearTarget();
    // Frees the staging texture and the manager's own target; forgets the
    // caller's target.
    void Release();
    void ReleaseAll() { Release(); }

    // The characters drawn since BeginTarget, one or two bytes each, a line
    // feed per new line (and, in the subclass, the tags).
    const std::string& RecordedText() const { return recorded_; }
    void ClearRecordedText() { recorded_.clear(); }
    // Copies at most size - 1 bytes and a terminator.
    void CopyRecordedText(char* out, uint32_t size) const;

    bool Begun() const { return begun_; }
    DxTexHandle Target() const { return target_; }
    int32_t TargetWidth() const { return targetWidth_; }
    int32_t TargetHeight() const { return targetHeight_; }

    GlyphDrawer drawer;
    // While set, characters go to CollectGlyph instead of being drawn.
    bool collect = false;

protected:
    // The hooks, in the order the character step meets them.
    virtual void OnPlainChar(GlyphCursor& cursor);
    virtual void OnNewLine(GlyphCursor& cursor);
    // text: behind "\@COLOR@"; answers where the text goes on.
    virtual char* OnColorTag(GlyphCursor& cursor, char* text);
    // text: at the '@'; answering text unchanged leaves the '@' to be drawn.
    virtual char* OnAtTag(GlyphCursor& cursor, char* text);
    // text: behind the backslash; answering text unchanged consumes the
    // backslash only.
    virtual char* OnEscape(GlyphCursor& cursor, char* text);
    virtual void SetCursor(GlyphCursor& cursor);
    virtual void BeforeGlyph(GlyphCursor& cursor);
    virtual void BeforeDraw(GlyphCursor& cursor);
    virtual void AfterGlyph(GlyphCursor& cursor);
    virtual int32_t CollectGlyph(GlyphCursor& cursor);
    // The bytes a special character consumed (it is then not drawn), or 0.
    virtual int32_t OnSpecialChar(GlyphCursor& cursor);

private:
    void AdoptTarget();
    void StepChar(GlyphCursor& cursor);
    void HandleEscape(GlyphCursor& cursor);

    std::string recorded_;
    DxTexHandle target_ = nullptr;
    bool ownsTarget_ = false;
    bool begun_ = false;
    int32_t targetWidth_ = 0;
    int32_t targetHeight_ = 0;
    DxTexHandle staging_ = nullptr;
    CDxTargetArray saved_;
};

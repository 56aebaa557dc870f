// The markup of story and message texts on top of the text-texture font
// manager: ruby (small reading aids set above a run of base text), emphasis
// marks over each character of a run, inline picture glyphs, icons, hidden
// warning blocks and a hook for the caller's own tags.
//
// Tags follow a backslash, their arguments between '<' and '>' ("\@RUBY_S@<x,y>"
// ruby text "\@RUBY_E@<>" base text "\@RUBY_D@<mode>", "\@TXE_S@<mode,"mark">"
// ... "\@TXE_E@<>", "\@CG_IMAGE@<0,n>", "\@WARNING@" ... "\@WARNING_END@");
// a tag written without '<' passes over the text up to the next '>'. Ruby and
// emphasis also have short marker characters in the font's code page: in
// Shift-JIS "《base＜ruby＞" and "●＜run＞", "＄" drawing the next character
// as it stands; in the single-byte code pages "#>1", "#>3", "#>2#>3", "#>4"
// and "#>0". "$c" draws c as it stands and "\sfNNN" draws icon NNN of the
// icon table.
//
// Callers read the widest line after drawing to know how far a text reaches.
// The talk engine derives its drawers from this class and overrides the ruby
// hooks.
#pragma once
#include <cstdint>

#include "gfx/font_manager.h"

class DxDrawList;

// The image-glyph sheet "BattleRes/win_mes/cg/cg_image_font", cut into cells.
class CD3DXFontManageCgImageFontData {
public:
    CD3DXFontManageCgImageFontData() = default;
    virtual ~CD3DXFontManageCgImageFontData();
    CD3DXFontManageCgImageFontData(const CD3DXFontManageCgImageFontData&) = delete;
    CD3DXFontManageCgImageFontData& operator=(const CD3DXFontManageCgImageFontData&) = delete;

    // False when the sheet does not load (cells are then drawn as squares).
    bool Load(int32_t cellWidth, int32_t cellHeight);
    // Queues cell n as a size x size square at (x, y), cells counted along
    // the rows of the sheet; an untextured square without a sheet.
    void DrawCell(int32_t n, DxDrawList* list, int32_t x, int32_t y, int32_t size, uint32_t colour) const;
    void Clear();

    DxTexHandle texture = nullptr;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
};

constexpr int32_t kRubyMaxGlyphs = 64;

struct RubyGlyph {
    uint32_t code = 0;
    uint32_t colour = 0;
    int32_t advance = 0;
};

struct RubyBaseGlyph {
    int32_t x = 0;
    int32_t advance = 0;
};

// One ruby run: where its base started, the ruby collected and the base
// glyphs drawn (the first 64 of each).
struct RubyRun {
    int32_t baseStartX = 0;
    int32_t baseStartY = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    RubyGlyph ruby[kRubyMaxGlyphs];
    int32_t rubyCount = 0;
    int32_t rubyAdvance = 0;
    RubyBaseGlyph base[kRubyMaxGlyphs];
    int32_t baseCount = 0;
};

// What placing a ruby needs besides the run.
struct RubyFrame {
    int32_t penX = 0;
    int32_t lineStartX = 0;
    int32_t lineStartY = 0;
    int32_t targetWidth = 0;
    int32_t targetHeight = 0;
    // The ruby's pixel size and its font's ruby spacing (the extra offset).
    int32_t pixelSize = 0;
    int32_t spacing = 0;
    // The end tag's mode (1: move right by count half glyphs; 2: keep below
    // the line above) and count.
    int32_t mode = 0;
    int32_t count = 0;
};

// Places the run's ruby glyphs: their x in xs (rubyCount entries) and the
// y they share. A ruby wider than its base is centred on it within the line
// and the target; otherwise each ruby glyph is centred in its equal share of
// the base.
int32_t Ruby_Place(const RubyRun& run, const RubyFrame& frame, int32_t* xs);

class CD3DXFontManageEx;
// Asked about every "\@NAME@" tag the manager does not know; position is at
// the '@'. Answering 1 means the tag was handled and position moved past it.
using FontTagCallback = int (*)(void* userData, CD3DXFontManageEx* manager, GlyphCursor& cursor, char** position);

// Points the icon escape at the process-wide texture tile table (or at none).
void IconTable_Set();
void IconTable_Clear();

class CD3DXFontManageEx : public CD3DXFontManage {
public:
    CD3DXFontManageEx();
    explicit CD3DXFontManageEx(const FontCreateDesc& desc);

    int DrawText(int32_t x, int32_t y, char* text, uint32_t colour, uint32_t flags) override;

    // Ruby, base and emphasis state, extents, image data and callback cleared.
    void ClearTags();
    void SetImageFont(CD3DXFontManageCgImageFontData* data) { imageFont_ = data; }
    CD3DXFontManageCgImageFontData* GetImageFont() const { return imageFont_; }
    void SetTagCallback(FontTagCallback callback, void* userData);
    void SetRubyDesc(const FontDesc& desc, int32_t fontIndex);
    void SetEmphasisDesc(const FontDesc& desc, int32_t height, int32_t offsetValue);

    // Largest (pen x + advance - line start x), and largest pen x + advance,
    // over what was drawn since the text began.
    int32_t WidestLine() const { return widestLine_; }
    int32_t WidestRight() const { return widestRight_; }
    bool EmphasisOn() const { return emphasisOn_; }

    GlyphDrawer rubyDrawer;
    GlyphDrawer emphasisDrawer;

protected:
    // Closes an open ruby without drawing it and clears the extents.
    virtual void ResetRuby();
    // Hooks of the talk engine's drawers: a ruby opened, its second part
    // began, a ruby glyph was collected, the ruby is about to be drawn.
    virtual void OnRubyStart() {}
    virtual void OnRubyText() {}
    virtual void OnRubyChar(GlyphCursor&) {}
    virtual void OnRubyDraw() {}

    void OnPlainChar(GlyphCursor& cursor) override;
    char* OnAtTag(GlyphCursor& cursor, char* text) override;
    char* OnEscape(GlyphCursor& cursor, char* text) override;
    void SetCursor(GlyphCursor& cursor) override;
    void AfterGlyph(GlyphCursor& cursor) override;
    int32_t CollectGlyph(GlyphCursor& cursor) override;
    int32_t OnSpecialChar(GlyphCursor& cursor) override;

    // Ends the open ruby: collecting stops, counts and offsets are zeroed and
    // the next base starts at the pen.
    void EndRuby();

    RubyRun ruby_;

private:
    enum class RubyState : uint8_t { None, Ruby, Base, InlineBase, InlineRuby };

    char* HandleTag(GlyphCursor& cursor, char* text);
    void OpenRuby(RubyState state, int32_t offsetX, int32_t offsetY);
    void StartRubyText();
    void FinishRuby(int32_t mode, int32_t count);
    void StartEmphasis(int32_t mode, int32_t size, int32_t offset, uint32_t mark, bool inlineRun);
    // After a picture of the pixel size was drawn at the pen.
    void AdvancePastPicture(GlyphCursor& cursor);
    void RaiseExtents(int32_t right, int32_t lineStartX);

    GlyphCursor* cursor_ = nullptr;
    RubyState rubyState_ = RubyState::None;
    bool savedCollect_ = false;
    bool baseRecording_ = false;
    int32_t widestLine_ = 0;
    int32_t widestRight_ = 0;
    FontDesc emphasisDesc_;
    int32_t emphasisHeight_ = 0;
    int32_t emphasisOffsetValue_ = 0;
    bool emphasisOn_ = false;
    bool inlineEmphasis_ = false;
    uint32_t emphasisMark_ = 0;
    int32_t emphasisOffset_ = 0;
    CD3DXFontManageCgImageFontData* imageFont_ = nullptr;
    FontTagCallback tagCallback_ = nullptr;
    void* tagUserData_ = nullptr;
};

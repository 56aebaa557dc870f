// Bitmap fonts: glyph atlases described by BMFont files, one set of four
// fonts per language, in a table of 128 slots (0-3 the current language's
// fonts, 0 the default; 4-7 always the Japanese ones).
//
// Drawing walks the text's bytes in the font's code page, expands replace
// words ("<name>"), and queues one textured quad per glyph into a draw list;
// measuring runs the same walk without queuing. A base scale per slot (from
// the font size table) and a user scale (set by callers around a draw) size
// the glyphs, both in percent.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/bm_font_file.h"
#include "gfx/dx_texture.h"

class DxDrawList;
class CReplaceWordListBase;

// The kind of a font: the language number, which picks the code page of the
// glyph ids and the lead bytes of two-byte characters.
using BMFontKind = int32_t;
bool BMFont_IsSingleByteKind(BMFontKind kind);

// A glyph as drawn: width and height one pixel larger than stored.
using BMFontGlyphRecord = BMFontGlyph;

constexpr uint16_t kBMFontNoGlyph = 0xFFFF;

class CBMFont_base {
public:
    CBMFont_base();
    virtual ~CBMFont_base() = default;
    CBMFont_base(const CBMFont_base&) = delete;
    CBMFont_base& operator=(const CBMFont_base&) = delete;

    virtual void Release();
    // The font file through the file layer; 1 when it was read and parsed.
    virtual int Load(const char* path);
    // The code a glyph id is indexed under.
    virtual uint32_t MapCharCode(uint32_t id) const { return id; }

    // Parses a whole font file held in memory (copied); false for a bad file.
    bool Parse(const uint8_t* data, uint32_t size);
    // Record n with its width and height one larger when nonzero.
    bool GetGlyph(uint32_t n, BMFontGlyphRecord& out) const;
    uint16_t GlyphIndexOf(uint32_t code) const { return code <= 0xFFFF ? m_glyphIndex[code] : kBMFontNoGlyph; }
    uint32_t GlyphCount() const { return uint32_t(m_file.glyphs.size()); }

    bool loaded = false;
    BMFontFileData m_file;

protected:
    std::vector<uint16_t> m_glyphIndex;
};

class CBMFont : public CBMFont_base {
public:
    CBMFont();
    ~CBMFont() override;

    void Release() override;
    // Reads the file and its page textures (from the font file's folder).
    // 0 when the file is missing or broken; 1 otherwise, also when a page
    // texture did not load.
    int Load(const char* path) override;
    uint32_t MapCharCode(uint32_t id) const override;

    // Queue a string at pen x, top y; the pen advance. Null list: the default.
    uint32_t DrawString(DxDrawList* list, int32_t x, int32_t y, const char* text, uint32_t colour, int32_t layer);
    void DrawStringCentered(DxDrawList* list, int32_t x, int32_t y, const char* text, uint32_t colour,
                            int32_t layer);
    void DrawStringRight(DxDrawList* list, int32_t x, int32_t y, const char* text, uint32_t colour,
                         int32_t layer);
    uint32_t GetStringWidth(const char* text);
    void GetGlyphOffset(const BMFontGlyphRecord& glyph, int32_t* ox, int32_t* oy) const;

    int32_t ScaleX() const { return baseScaleX * userScaleX / 100; }
    int32_t ScaleY() const { return baseScaleY * userScaleY / 100; }

    int32_t ownerSlot = -1;
    BMFontKind kind = -1;
    int32_t verticalShift = 0;
    int32_t userScaleX = 100, userScaleY = 100;
    int32_t baseScaleX = 100, baseScaleY = 100;
    DxTexHandle pages[kBMFontMaxPages] = {};
    int32_t letterSpacing = 1;
    int32_t extraOffset = 0;
    bool fineScale = false;

private:
    uint32_t Walk(DxDrawList* list, int32_t x, int32_t y, const char* text, uint32_t colour, int32_t layer,
                  bool draw);
    void QueueGlyph(DxDrawList* list, const BMFontGlyphRecord& glyph, float penX, int32_t y, uint32_t colour,
                    int32_t layer);
};

// The definition table: 36 rows of kind, language folder, name, line-height
// override, extra offset and fine-scale flag.
struct BMFontDef {
    int32_t kind;
    int32_t folder;
    const char* name;
    int32_t lineHeightOverride;
    int32_t extraOffset;
    uint8_t flag;
    uint8_t fineScale;
};
constexpr int32_t kBMFontDefCount = 36;
extern const BMFontDef BMFontDefTable[kBMFontDefCount];

struct BMFontSizeRow {
    char name[32];
    int32_t width;
    int32_t height;
};
extern BMFontSizeRow g_BMFontSizeTable[kBMFontDefCount];

constexpr int32_t kBMFontSlotCount = 128;
extern CBMFont* BMFontSlots[kBMFontSlotCount];
extern int32_t g_BMFontDefaultSlot;
// The font of a slot; -1 is the default slot. Null outside the table.
CBMFont* BMFont_Get(int32_t slot);

void BMFont_LoadAll();
bool BMFont_LoadLanguageSet(int32_t language);
bool BMFont_LoadDefinition(int32_t row, int32_t slot);
bool BMFont_LoadSizeTable();
void BMFont_ResetSizeTable();
void BMFont_ApplySizeRow(int32_t row, int32_t slot);
void BMFont_FitBaseline(int32_t slot, int32_t lineHeight);
void BMFont_ReleaseSlot(int32_t slot);
void BMFont_ReleaseAll();
void BMFont_AliasSlot(int32_t target, int32_t source);
void BMFont_SetVerticalShift(CBMFont* font, int32_t value);
int32_t BMFont_GetVerticalShift();

CReplaceWordListBase* BMFont_GetReplaceWordList();
void BMFont_SetReplaceWordList(CReplaceWordListBase* list);

int32_t BMFont_SlotForJapanese16();
int32_t BMFont_SlotForJapanese30();
int32_t BMFont_SlotForJapanese18();
CBMFont* BMFont_FindOwnedBySlot20();

/*
 * Loads bitmap fonts into a shared table of slots and turns byte strings into textured quads on a
 * draw list. A definition row names the font file; its glyphs are indexed by the byte codes the
 * text uses, and drawing and measuring run through one walk that looks up each character and moves
 * a pen. Slots 0 to 3 hold the current language's fonts, while 4 to 7 keep those of language 0,
 * which the lower slots may borrow. The size table has to be read before the fonts, because a
 * definition takes its scale from it while loading.
 */
#include "gfx/bm_font.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/code_page.h"
#include "files/csv_cell_table.h"
#include "files/dx_file.h"
#include "files/file_text.h"
#include "files/lang_path.h"
#include "files/replace_word_list.h"
#include "gfx/draw_list.h"
#include "gfx/dx_prim.h"
#include "gfx/image_file.h"

const BMFontDef BMFontDefTable[kBMFontDefCount] = {
    {0, 0, "TitleGothic-B_18", 0, 0, 1, 0},
    {0, 0, "TitleGothic-B_22", 0, 0, 1, 0},
    {0, 0, "TitleGothic-B_30", 0, 0, 1, 0},
    {0, 0, "TextGothic-B_16", 0, 0, 1, 0},
    {1, 1, "TitleGothic-B_16", 0, 0, 1, 0},
    {0, 0, "", 0, 0, 0, 0},
    {0, 0, "", 0, 0, 0, 0},
    {0, 0, "", 0, 0, 0, 0},
    {2, 2, "NotoSansCJKtc-Bold_18", 18, 0, 0, 0},
    {2, 2, "NotoSansCJKtc-Bold_22", 22, 0, 0, 0},
    {2, 2, "NotoSansCJKtc-Bold_30", 30, 6, 0, 0},
    {2, 2, "NotoSansCJKtc-DemiLight_16", 16, 0, 0, 1},
    {3, 3, "NotoSansCJKsc-Bold_18", 18, 0, 0, 0},
    {3, 3, "NotoSansCJKsc-Bold_22", 22, 0, 0, 0},
    {3, 3, "NotoSansCJKsc-Bold_30", 30, 6, 0, 0},
    {3, 3, "NotoSansCJKsc-DemiLight_16", 16, 0, 0, 1},
    {4, 4, "NotoSansCJKkr-Bold_18", 18, 0, 0, 0},
    {4, 4, "NotoSansCJKkr-Bold_22", 22, 0, 0, 0},
    {4, 4, "NotoSansCJKkr-Bold_30", 30, 6, 0, 0},
    {4, 4, "NotoSansCJKkr-DemiLight_16", 16, 0, 0, 1},
    {5, 5, "TT_TextGothic-B_14", 14, 0, 0, 1},
    {5, 5, "TT_TextGothic-B_18", 18, 0, 0, 1},
    {5, 5, "TT_TextGothic-B_24", 24, 5, 0, 1},
    {5, 5, "TT_TextGothic-B_12", 12, 0, 0, 1},
    {6, 6, "TT_TextGothic-B_14", 14, 0, 0, 0},
    {6, 6, "TT_TextGothic-B_18", 18, 0, 0, 0},
    {6, 6, "TT_TextGothic-B_24", 24, 5, 0, 0},
    {6, 6, "TT_TextGothic-B_12", 12, 0, 0, 0},
    {7, 7, "TT_TextGothic-B_14", 14, 0, 0, 0},
    {7, 7, "TT_TextGothic-B_18", 18, 0, 0, 0},
    {7, 7, "TT_TextGothic-B_24", 24, 5, 0, 0},
    {7, 7, "TT_TextGothic-B_12", 12, 0, 0, 0},
    {8, 8, "TT_TextGothic-B_14", 14, 0, 0, 1},
    {8, 8, "TT_TextGothic-B_18", 18, 0, 0, 1},
    {8, 8, "TT_TextGothic-B_24", 24, 5, 0, 1},
    {8, 8, "TT_TextGothic-B_12", 12, 0, 0, 1},
};

BMFontSizeRow g_BMFontSizeTable[kBMFontDefCount];
// Two slots may point at one font; its ownerSlot tells which of them deletes it.
CBMFont* BMFontSlots[kBMFontSlotCount];
int32_t g_BMFontDefaultSlot = 0;

namespace {
constexpr const char* kSizeTableFile = "System/str_jp/LanguageFontSize.csv";
constexpr int32_t kBaselineBins = 101;
constexpr uint8_t kPointFilter = 1;
constexpr uint8_t kLinearFilter = 2;

CReplaceWordListBase* g_replaceWords = nullptr;

bool IsLanguageKind(BMFontKind kind) { return kind >= 0 && kind < kLanguageCount; }

// Takes one 16-bit unit, so three bytes are the longest form; the caller has to keep surrogates
// out.
void AppendUtf8(std::string& out, uint32_t unit) {
    if (unit < 0x80) {
        out += char(unit);
    } else if (unit < 0x800) {
        out += char(0xC0 | unit >> 6);
        out += char(0x80 | (unit & 0x3F));
    } else {
        out += char(0xE0 | unit >> 12);
        out += char(0x80 | (unit >> 6 & 0x3F));
        out += char(0x80 | (unit & 0x3F));
    }
}

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kBMFontSlotCount; }

// The text cursor of one walk: where the bytes come from, and where to go
// back to after a replace word.
struct TextCursor {
    const char* text;
    uint32_t position = 0;
    const char* savedText = nullptr;
    uint32_t savedPosition = 0;
    // Counts over the whole walk and is not reset between tags, so a word whose replacement names
    // itself comes to an end; past the limit, tags are drawn as plain characters.
    int32_t resolutions = 0;

    uint8_t Byte() const { return uint8_t(text[position]); }

    // At a terminator: back to the saved text if any; false at the real end.
    bool ResumeSaved() {
        if (!savedText) return false;
        text = savedText;
        position = savedPosition;
        savedText = nullptr;
        // A tag that closed its text leaves the saved position on the terminator; false then ends
        // the walk instead of handing it a zero byte.
        return Byte() != 0;
    }

    // Enters the replacement of the tag at the cursor, and of any tag its
    // replacement starts with. False when the tag is no known word.
    bool EnterWord(CReplaceWordListBase* words) {
        int32_t length = 0;
        if (resolutions >= kReplaceWordMaxExpansions) return false;
        const ReplaceWordPair* word = words->MatchTag(text + position, &length);
        if (!word) return false;
        for (; word && resolutions < kReplaceWordMaxExpansions; ++resolutions) {
            savedText = text;
            savedPosition = position + uint32_t(length);
            text = word->replacement;
            position = 0;
            // A replacement that opens with another tag is resolved right here; any other leaves
            // the cursor at the replacement's start.
            word = Byte() == '<' ? words->MatchTag(text, &length) : nullptr;
        }
        return true;
    }
};
}  // namespace

bool BMFont_IsSingleByteKind(BMFontKind kind) { return kind >= 5 && kind <= 8; }

// With 65536 entries, any one-byte or two-byte code can index the table without a range check.
CBMFont_base::CBMFont_base() : m_glyphIndex(0x10000, kBMFontNoGlyph) {}

// The glyph index keeps its old entries: Walk refuses to run while loaded is false, and the next
// Parse refills it.
void CBMFont_base::Release() {
    m_file = BMFontFileData{};
    loaded = false;
}

bool CBMFont_base::Parse(const uint8_t* data, uint32_t size) {
    if (!BMFontFile_Parse(data, size, m_file)) return false;
    std::fill(m_glyphIndex.begin(), m_glyphIndex.end(), kBMFontNoGlyph);
    // Glyph numbers are stored in 16 bits and kBMFontNoGlyph marks a missing one, so the count
    // stops before a real number could equal the marker.
    const uint32_t count = GlyphCount() < kBMFontNoGlyph ? GlyphCount() : kBMFontNoGlyph;
    for (uint32_t n = 0; n < count; ++n) {
        const uint32_t code = MapCharCode(m_file.glyphs[n].id);
        // When two glyphs map to the same code, the later one wins.
        if (code <= 0xFFFF) m_glyphIndex[code] = uint16_t(n);
    }
    return true;
}

int CBMFont_base::Load(const char* path) {
    Release();
    FileText file;
    if (!file.Load(path)) return 0;
    if (!Parse(reinterpret_cast<const uint8_t*>(file.Data()), file.Size())) {
        Release();
        return 0;
    }
    loaded = true;
    return 1;
}

// Widens and heightens the stored glyph by one, but leaves a zero size at zero so that a blank
// glyph stays blank. Past the last glyph, out is untouched.
bool CBMFont_base::GetGlyph(uint32_t n, BMFontGlyphRecord& out) const {
    if (n >= GlyphCount()) return false;
    out = m_file.glyphs[n];
    if (out.width != 0) out.width += 1;
    if (out.height != 0) out.height += 1;
    return true;
}

CBMFont::CBMFont() = default;

CBMFont::~CBMFont() { Release(); }

// Puts the scales back to 100, so a size fitted to the old font does not carry over; kind, letter
// spacing and vertical shift stay as they were.
void CBMFont::Release() {
    CBMFont_base::Release();
    for (auto& page : pages) {
        if (page) DxTex_Release(page);
        page = nullptr;
    }
    userScaleX = userScaleY = baseScaleX = baseScaleY = 100;
}

int CBMFont::Load(const char* path) {
    if (!CBMFont_base::Load(path)) return 0;
    std::string directory;
    DxFile_GetDirectory(directory, path);
    for (size_t i = 0; i < m_file.pages.size(); ++i) {
        if (m_file.pages[i].empty()) continue;
        std::string page = directory + m_file.pages[i].substr(0, 255);
        const size_t dot = page.find_last_of('.');
        // Cuts the extension only when no slash follows the last dot: in "./grpdat/Font/a_0" that
        // dot belongs to the directory, and cutting there would lose the whole path.
        if (dot != std::string::npos && page.find_first_of("/\\", dot) == std::string::npos) page.resize(dot);
        pages[i] = DxTex_LoadCoverageFromFile(page.c_str());
    }
    return 1;
}

// Turns a glyph's Unicode id into the number Walk builds from the text's bytes, so kind must be
// set before the font is loaded. A character the code page cannot express keeps its id.
uint32_t CBMFont::MapCharCode(uint32_t id) const {
    if (!IsLanguageKind(kind)) return id;
    const uint32_t unit = id & 0xFFFF;
    // A lone surrogate has no code-page form; the id stays its code.
    if (unit >= 0xD800 && unit <= 0xDFFF) return id;
    std::string utf8, bytes;
    AppendUtf8(utf8, unit);
    if (!CodePage_FromUtf8(kind, utf8, bytes) || bytes.empty()) return id;
    const uint8_t first = uint8_t(bytes[0]);
    if (bytes.size() >= 2 && Text_IsLeadByte(kind, first)) return first * 256u + uint8_t(bytes[1]);
    // These single bytes differ from their Unicode ids, so the byte itself becomes the code; plain
    // ASCII falls through, since there the two are equal.
    if ((kind <= 1 || BMFont_IsSingleByteKind(kind)) && first >= 0xA0 && first <= 0xDF) return first;
    return id;
}

void CBMFont::GetGlyphOffset(const BMFontGlyphRecord& glyph, int32_t* ox, int32_t* oy) const {
    const int32_t sx = ScaleX(), sy = ScaleY();
    const float a = float(glyph.xadvance);
    const float h = float(glyph.height);
    const float line = float(m_file.lineHeight);
    float x, y;
    // Letter spacing shifts the glyph only below 100 percent. In the other branch the half
    // advances cancel out: xoffset 4 with xadvance 20 at 150 percent gives -9 + 15 = 6, which is 4
    // * 1.5.
    if (sx < 100)
        x = float((letterSpacing + glyph.xoffset) * sx) / 100.0f;
    else
        x = (float(glyph.xoffset) - a * 0.5f) * float(sx) / 100.0f + float(sx) * (a * 0.5f) / 100.0f;
    // Rounded below 100 percent, cut by the cast otherwise: yoffset 3 becomes 2 at 50 percent
    // (from 1.5) and 4 at 150 percent (from 4.5).
    if (sy < 100)
        y = std::round((float(glyph.yoffset) - h * 0.5f) * float(sy) / 100.0f + float(sy) * (h * 0.5f) / 100.0f);
    else
        y = (float(glyph.yoffset) - line * 0.5f) * float(sy) / 100.0f + float(sy) * (line * 0.5f) / 100.0f;
    *ox = int32_t(x);
    *oy = int32_t(y);
}

void CBMFont::QueueGlyph(DxDrawList* list, const BMFontGlyphRecord& glyph, float penX, int32_t y, uint32_t colour,
                         int32_t layer) {
    // A page number past the page table names no texture at all.
    if (glyph.page >= kBMFontMaxPages) return;
    int32_t ox, oy;
    GetGlyphOffset(glyph, &ox, &oy);
    // Integer division drops the fraction: a glyph 18 wide at 90 percent gives a quad 16 wide. The
    // source rectangle below keeps the unscaled size.
    const uint32_t width = uint32_t(ScaleX()) * uint32_t(glyph.width) * 100u / 10000u;
    const uint32_t height = uint32_t(ScaleY()) * uint32_t(glyph.height) / 100u;
    const int32_t quadX = int32_t(float(ox) + penX);
    const int32_t quadY = oy + y + verticalShift;
    DrawList_AddTexRect(list, pages[glyph.page], quadX, quadY, int32_t(width), int32_t(height), glyph.x, glyph.y,
                        glyph.width, glyph.height, colour, 0, layer, 1);
}

// Measuring is the same walk without the quads, so a measured width matches what drawing takes up.
// An unloaded font or null text has width 0.
uint32_t CBMFont::Walk(DxDrawList* list, int32_t x, int32_t y, const char* text, uint32_t colour, int32_t layer,
                       bool draw) {
    if (!loaded || !text) return 0;
    if (draw) {
        // 10000 stands for 100 percent times 100 percent, and up to 10099 still divides down to
        // 100. Outside that range the glyphs are resized and need the linear filter.
        const int64_t scaleX = int64_t(baseScaleX) * userScaleX, scaleY = int64_t(baseScaleY) * userScaleY;
        if (scaleX < 10000 || scaleX > 10099 || scaleY < 10000 || scaleY > 10099)
            Dx_SetCurrentFilterMode(kLinearFilter);
        if (kind == 3 && m_file.lineHeight == 33) y -= 5;
    }
    const float sx = float(ScaleX());
    const float start = draw ? float(x) : 0.0f;
    float pen = start;
    TextCursor cursor{text};
    for (;;) {
        if (cursor.Byte() == 0 && !cursor.ResumeSaved()) break;
        // The continue goes back to the terminator test, because a replacement may be empty. An
        // unknown tag falls through and is drawn character by character from its '<'.
        if (cursor.Byte() == '<' && g_WordReplacementSwitch != 1 && g_replaceWords &&
            cursor.EnterWord(g_replaceWords))
            continue;
        // A lead byte right before the terminator stands alone, so a cut
        // two-byte character never reads past the end of the text.
        const uint32_t step = IsLanguageKind(kind) ? Text_CharLength(kind, cursor.text + cursor.position) : 1;
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(cursor.text + cursor.position);
        // Has to match MapCharCode: lead byte 0x82 with 0xA0 gives 0x82A0 in both.
        const uint32_t code = step == 2 ? bytes[0] * 256u + bytes[1] : bytes[0];
        uint16_t glyphIndex = m_glyphIndex[code];
        // A character without a glyph shows as '*'; if the font lacks that too, nothing is drawn
        // and only the letter spacing moves the pen.
        if (glyphIndex == kBMFontNoGlyph) glyphIndex = m_glyphIndex['*'];
        int32_t advance = 0;
        BMFontGlyphRecord glyph;
        if (glyphIndex != kBMFontNoGlyph && GetGlyph(glyphIndex, glyph)) {
            advance = glyph.xadvance;
            if (draw) QueueGlyph(list, glyph, pen, y, colour, layer);
        }
        float s = sx * float(advance);
        // Both forms divide by 100; only the float rounding can differ.
        s = fineScale ? s * 100.0f / 10000.0f : s / 100.0f;
        const float t = s + float(letterSpacing) + pen;
        const int32_t whole = int32_t(t);
        // The pen moves up to the next whole pixel: from 10, an advance of 15 at 90 percent plus
        // spacing 1 gives 24.5, so 25. The small tolerance keeps float error from adding a pixel.
        pen = t - float(whole) > 0.001f ? float(whole + 1) : float(whole);
        cursor.position += step;
    }
    // Later drawing expects the point filter back, so no return may be put between the filter
    // change above and this line.
    if (draw) Dx_SetCurrentFilterMode(kPointFilter);
    return uint32_t(int64_t(pen - start));
}

uint32_t CBMFont::DrawString(DxDrawList* list, int32_t x, int32_t y, const char* text, uint32_t colour,
                             int32_t layer) {
    return Walk(list ? list : DrawList_Default(), x, y, text, colour, layer, true);
}

void CBMFont::DrawStringCentered(DxDrawList* list, int32_t x, int32_t y, const char* text, uint32_t colour,
                                 int32_t layer) {
    // Half of an odd width is rounded down: width 25 starts 12 pixels left of x.
    DrawString(list, x - int32_t(GetStringWidth(text) / 2u), y, text, colour, layer);
}

void CBMFont::DrawStringRight(DxDrawList* list, int32_t x, int32_t y, const char* text, uint32_t colour,
                              int32_t layer) {
    DrawString(list, x - int32_t(GetStringWidth(text)), y, text, colour, layer);
}

uint32_t CBMFont::GetStringWidth(const char* text) { return Walk(nullptr, 0, 0, text, 0, 0, false); }

// Slot -1 means the default slot. An empty or out-of-range slot gives null, which callers have to
// check.
CBMFont* BMFont_Get(int32_t slot) {
    if (slot == -1) slot = g_BMFontDefaultSlot;
    return ValidSlot(slot) ? BMFontSlots[slot] : nullptr;
}

// Deletes the font only from its owning slot, or when it has no owner (-1); a borrowing slot just
// forgets its pointer.
void BMFont_ReleaseSlot(int32_t slot) {
    if (!ValidSlot(slot)) return;
    CBMFont* font = BMFontSlots[slot];
    if (font && (font->ownerSlot == -1 || font->ownerSlot == slot)) delete font;
    BMFontSlots[slot] = nullptr;
}

void BMFont_ReleaseAll() {
    // Going upward matters: slots 0 to 3 may borrow from 4 to 7, and releasing a borrower still
    // reads the font, so it has to come before the owner.
    for (int32_t slot = 0; slot < kBMFontSlotCount; ++slot) BMFont_ReleaseSlot(slot);
}

void BMFont_AliasSlot(int32_t target, int32_t source) {
    if (!ValidSlot(target) || !ValidSlot(source)) return;
    CBMFont* font = BMFontSlots[source];
    // An occupied target is left alone. A font with owner -1 is not shared, because each slot
    // holding it would delete it.
    if (font && font->ownerSlot != -1 && !BMFontSlots[target]) BMFontSlots[target] = font;
}

void BMFont_ApplySizeRow(int32_t row, int32_t slot) {
    CBMFont* font = BMFont_Get(slot);
    if (!font || row < 0 || row >= kBMFontDefCount) return;
    const BMFontSizeRow& size = g_BMFontSizeTable[row];
    const int32_t line = font->m_file.lineHeight;
    if (size.width <= 0 || size.height <= 0 || line <= 0) return;
    // The wanted size as a percentage of the line height: width 27 on a line of 30 gives 90. The
    // scale sits on the font, so every slot sharing it changes too.
    font->baseScaleX = int32_t(float(size.width * 100) / float(line));
    font->baseScaleY = int32_t(float(size.height * 100) / float(line));
}

// Finds how far to lift the font so that it fits the given line height: each glyph reaching below
// the line votes for its top offset, and the commonest offset is taken back.
void BMFont_FitBaseline(int32_t slot, int32_t lineHeight) {
    CBMFont* font = BMFont_Get(slot);
    if (!font || !font->loaded || font->m_file.lineHeight > 100) return;
    font->m_file.lineHeight = lineHeight;
    int32_t bins[kBaselineBins] = {};
    for (uint32_t n = 0; n < font->GlyphCount(); ++n) {
        BMFontGlyphRecord glyph;
        font->GetGlyph(n, glyph);
        int32_t ox, oy;
        font->GetGlyphOffset(glyph, &ox, &oy);
        const int32_t top = oy + font->m_file.paddingUp;
        // With a line height of 18, a glyph at top 5 and 16 high ends at 21 and votes for 5.
        if (top >= 0 && top < kBaselineBins && top + glyph.height > lineHeight) ++bins[top];
    }
    // A tie goes to the smaller offset, and no votes at all leave the shift at 0.
    int32_t winner = 0;
    for (int32_t bin = 1; bin < kBaselineBins; ++bin)
        if (bins[bin] > bins[winner]) winner = bin;
    font->verticalShift = font->kind >= 0 && font->kind <= 4 ? -winner : 0;
}

// Empties the slot first, even for a bad row. The result is true in every case, so it does not
// tell whether the font file was read.
bool BMFont_LoadDefinition(int32_t row, int32_t slot) {
    BMFont_ReleaseSlot(slot);
    if (row < 0 || row >= kBMFontDefCount || !ValidSlot(slot)) return true;
    const BMFontDef& def = BMFontDefTable[row];
    char path[320];
    std::snprintf(path, sizeof path, "./%sgrpdat/Font/%s.fnt", LangPath_GetFolder(def.folder), def.name);
    CBMFont* font = new CBMFont;
    font->kind = def.kind;
    font->ownerSlot = slot;
    BMFontSlots[slot] = font;
    font->Load(path);
    // Comes before the size row, which divides by the line height replaced here and changes the
    // scale the glyph offsets are measured with.
    if (def.lineHeightOverride != 0) BMFont_FitBaseline(slot, def.lineHeightOverride);
    font->extraOffset = def.extraOffset;
    font->fineScale = def.fineScale != 0;
    BMFont_ApplySizeRow(row, slot);
    return true;
}

bool BMFont_LoadLanguageSet(int32_t language) {
    for (int32_t slot = 0; slot < 4; ++slot) BMFont_ReleaseSlot(slot);
    if (language == 0) {
        // Language 0's fonts stay loaded in 4 to 7 across language changes, so coming back to it
        // only borrows them again.
        if (!BMFontSlots[4] && !BMFontSlots[5] && !BMFontSlots[6])
            for (int32_t i = 0; i < 4; ++i) BMFont_LoadDefinition(i, 4 + i);
        for (int32_t i = 0; i < 4; ++i) {
            BMFont_AliasSlot(i, 4 + i);
            BMFont_ApplySizeRow(i, i);
        }
    } else if (language == 1) {
        BMFont_LoadDefinition(4, 0);
        // Loaded as separate copies, not borrowed from 5 to 7, because the size rows applied next
        // would otherwise rescale language 0's fonts as well.
        for (int32_t i = 1; i < 4; ++i) BMFont_LoadDefinition(i, i);
        for (int32_t i = 0; i < 4; ++i) BMFont_ApplySizeRow(4 + i, i);
    } else if (language >= 2 && language < kLanguageCount) {
        // Each of these languages has four rows in a block: language 3 takes rows 12 to 15.
        for (int32_t i = 0; i < 4; ++i) BMFont_LoadDefinition(4 * language + i, i);
    }
    return true;
}

void BMFont_ResetSizeTable() {
    for (auto& row : g_BMFontSizeTable) {
        std::snprintf(row.name, sizeof row.name, "%s", "font_name_undefined");
        // ApplySizeRow skips sizes that are not positive, so an unfilled row leaves the font's
        // scale alone.
        row.width = row.height = -1;
    }
}

bool BMFont_LoadSizeTable() {
    FileText text;
    if (!text.Load(kSizeTableFile)) return false;
    CsvCellTable table(text.Data(), text.Size());
    // File row 0 is skipped, so file row 1 fills entry 0. The first missing cell ends the reading,
    // and later entries keep what they had.
    for (int32_t row = 1; row <= kBMFontDefCount; ++row) {
        const char* name = table.GetCell(1, row);
        const char* width = table.GetCell(2, row);
        const char* height = table.GetCell(3, row);
        if (!name || !width || !height) break;
        BMFontSizeRow& entry = g_BMFontSizeTable[row - 1];
        std::snprintf(entry.name, sizeof entry.name, "%s", name);
        entry.width = int32_t(std::strtol(width, nullptr, 10));
        entry.height = int32_t(std::strtol(height, nullptr, 10));
    }
    return true;
}

void BMFont_LoadAll() {
    BMFont_ReleaseAll();
    BMFont_ResetSizeTable();
    BMFont_LoadSizeTable();
    // Language 0 is loaded whatever the current language is, which fills slots 4 to 7 for the slot
    // choices further down.
    BMFont_LoadLanguageSet(0);
    const int32_t language = StoreLanguage_ToLanguageType();
    if (language != 0) BMFont_LoadLanguageSet(language);
}

void BMFont_SetVerticalShift(CBMFont* font, int32_t value) {
    if (font) font->verticalShift = value;
}

int32_t BMFont_GetVerticalShift() { return BMFontSlots[0] ? BMFontSlots[0]->verticalShift : 0; }

CReplaceWordListBase* BMFont_GetReplaceWordList() { return g_replaceWords; }
// Only the pointer is kept: the list must outlive its use here, and null turns replacement off.
void BMFont_SetReplaceWordList(CReplaceWordListBase* list) { g_replaceWords = list; }

namespace {
// Judges by slot 0's font: kinds 0 and 1 have the wanted font among slots 0 to 3, the others find
// it in language 0's set. With slot 0 empty the answer is slot 0.
int32_t SlotByKind(int32_t latinOrJapanese, int32_t others) {
    const BMFontKind kind = BMFontSlots[0] ? BMFontSlots[0]->kind : -1;
    if (kind == 0 || kind == 1) return latinOrJapanese;
    if (kind >= 2 && kind <= 8) return others;
    return 0;
}
}  // namespace

int32_t BMFont_SlotForJapanese16() { return SlotByKind(3, 7); }
int32_t BMFont_SlotForJapanese30() { return SlotByKind(2, 6); }
// Slot 4 in both cases, since under language 1 slot 0 holds row 4's font and not row 0's.
int32_t BMFont_SlotForJapanese18() { return SlotByKind(4, 4); }

// Looks at the owner and not the position, so a borrowed pointer is found too; without a match it
// falls back to the default slot, which may be empty.
CBMFont* BMFont_FindOwnedBySlot20() {
    for (CBMFont* font : BMFontSlots)
        if (font && font->ownerSlot == 20) return font;
    return BMFont_Get(-1);
}

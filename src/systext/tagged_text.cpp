/*
 * Walks a text item by item: NextItem classifies what stands at the pointer, then DrawRun or
 * MeasureRun turns it into pen movement, calling itself for a word's replacement. The public
 * drawers all end in SysText_DrawTagged; the scaled one first sets the font's user scales, and the
 * centred and right-aligned ones measure before they draw. The draw list, line offset and key
 * glyph texture are shared state in g_drawer, so they must be set before a draw that relies on
 * them. Both walks take their items from NextItem, which keeps measured and drawn text in step.
 */
#include "systext/tagged_text.h"

#include <algorithm>

#include "files/code_page.h"
#include "files/replace_word_list.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "systext/button_tag.h"
#include "systext/key_glyph.h"
#include "systext/key_guide.h"
#include "systext/replace_system_words.h"

namespace {
struct DrawerState {
    DxDrawList* list = nullptr;
    // A separate flag is needed because 0 is itself a usable fixed offset.
    int32_t fixedOffsetFlag = 0;
    int32_t fixedOffset = 0;
    DxTexHandle keyGlyphs = nullptr;
};
DrawerState g_drawer;

// Marks and key glyphs sit centred on this height of their 24-pixel line.
constexpr int32_t kMarkCentreY = kSysTextLineHeight / 2;
constexpr int32_t kOutlineOffsets[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

// The kinds NextItem can answer; both walks switch over all six.
enum TextItemKind : int32_t { kItemEnd, kItemTag, kItemLineBreak, kItemWord, kItemSpace, kItemChar };

struct TextItem {
    TextItemKind kind;
    // Bytes to skip in the text being walked. For a word this is the tag's length, never the
    // replacement's.
    int32_t length = 0;
    int32_t code = kTagNone;
    // Set for kItemWord only, as code is set for kItemTag only.
    const char* replacement = nullptr;
};

// What one top-level draw or measure shares with the replacements it
// expands: the font, and how many more words it may expand.
struct TextWalk {
    CBMFont* font;
    // The budget is passed by reference through nested runs, so a replacement that names itself,
    // directly or through another word, still comes to an end.
    int32_t wordsLeft = kReplaceWordMaxExpansions;
};

// The item at p: a tag, a line break, a replace word, a blank or one
// character (one byte for the Latin fonts; a lead byte right before the
// terminator stands alone).
TextItem NextItem(TextWalk& walk, const char* p) {
    // The terminator is tested first, so the later tests that look at p[1] stay inside the string.
    if (*p == '\0') return {kItemEnd};
    int32_t length = 0;
    // Button tags win over every other reading of the same bytes.
    const int32_t code = SysText_ParseTag(walk.font->kind, p, &length);
    if (code != kTagNone) return {kItemTag, length, code};
    if (p[0] == '\n') return {kItemLineBreak, 1};
    // A '\r' without a following '\n' is no line break and goes on as an ordinary character.
    if (p[0] == '\r' && p[1] == '\n') return {kItemLineBreak, 2};
    // Once the budget is used up, or when no list knows the name, the '<' is drawn as a plain
    // character and the name after it follows as text.
    if (p[0] == '<' && walk.wordsLeft > 0) {
        const char* replacement = nullptr;
        length = SysText_FindReplaceWord(p, &replacement);
        if (length > 0) {
            --walk.wordsLeft;
            return {kItemWord, length, kTagNone, replacement};
        }
    }
    // Blanks are an item of their own because they only move the pen: DrawRun asks for their width
    // and queues no glyph.
    if (p[0] == ' ') return {kItemSpace, 1};
    const int32_t kind = walk.font->kind;
    return {kItemChar, BMFont_IsSingleByteKind(kind) ? 1 : int32_t(Text_CharLength(kind, p))};
}

// One character of the text as a string of its own.
struct CharText {
    char bytes[3];
    // Only a length of 2 takes the second byte; otherwise the string ends after the first, so a
    // lone lead byte never drags its neighbour along.
    CharText(const char* p, int32_t length) : bytes{p[0], length == 2 ? p[1] : '\0', '\0'} {}
};

// Everything that stays the same during one top-level draw, plus the walk, whose budget shrinks;
// DrawRun therefore takes it by non-const reference.
struct DrawCall {
    TextWalk walk;
    DxDrawList* list;
    DxTexHandle marks;
    uint32_t colour;
    int32_t layer;
    bool outline;
    // Applies to font glyphs only. Marks and key glyphs are placed by kMarkCentreY and ignore it.
    int32_t glyphOffsetY;
};

// The outline copies are black at the text's own alpha, so an outlined mark
// fades with its text.
uint32_t OutlineColour(uint32_t colour) { return colour & 0xFF000000u; }

// Queues a picture at (dx, dy) = (0, 0) in the text colour, then, with the
// outline on, its four diagonal copies.
template <typename Queue>
void QueueWithOutline(const DrawCall& call, Queue queue) {
    queue(0, 0, call.colour);
    if (!call.outline) return;
    // A text colour of 0x80FFFFFF gives copies of 0x80000000.
    for (const auto& offset : kOutlineOffsets) queue(offset[0], offset[1], OutlineColour(call.colour));
}

// Draws the keys of one tag side by side and returns the sum of their cell widths.
int32_t DrawKeyGlyphs(const DrawCall& call, int32_t pen, int32_t top, int32_t code, int32_t mode) {
    // An advance of 0 lets the following text close up over the tag.
    if (!g_drawer.keyGlyphs) return 0;
    const KeyGuideGlyphList glyphs = KeyGuide_GlyphsForTag(code, mode - 1);
    int32_t advance = 0;
    for (int32_t i = 0; i < glyphs.count; ++i) {
        const int32_t glyph = glyphs.glyphs[i];
        const int32_t width = KeyGlyph_Cell(glyph).width;
        // The glyph drawer gets a centre, not a left edge. With pen 100 and cells 24 and 30 wide,
        // the centres are 100 + 12 = 112 and 100 + 24 + 15 = 139.
        const int32_t centreX = pen + advance + width / 2;
        QueueWithOutline(call, [&](int32_t dx, int32_t dy, uint32_t colour) {
            SysText_DrawKeyGlyph(call.list, centreX + dx, top + kMarkCentreY + dy, 100, 100, glyph,
                                 g_drawer.keyGlyphs, colour, call.layer);
        });
        advance += width;
    }
    return advance;
}

// The code indexes the mark table unchecked, so it must be one that SysText_ParseTag answered,
// never kTagNone.
int32_t DrawMark(const DrawCall& call, int32_t pen, int32_t top, int32_t code) {
    if (!call.marks) return 0;
    const ButtonMark& mark = ButtonMarkTable[code];
    // A mark 20 pixels high starts at top + 12 - 10, two pixels below the line's top; one higher
    // than 24 reaches above the line.
    const int32_t markTop = top + kMarkCentreY - mark.height / 2;
    QueueWithOutline(call, [&](int32_t dx, int32_t dy, uint32_t colour) {
        DrawList_AddTexRect(call.list, call.marks, pen + dx, markTop + dy, mark.width, mark.height, mark.srcX,
                            mark.srcY, mark.width, mark.height, colour, 0, call.layer, 1);
    });
    return mark.width;
}

// The pen advance of a tag: keyboard keys in a keyboard guide (the symbol
// marks excepted), else the pad mark.
int32_t DrawTag(const DrawCall& call, int32_t pen, int32_t top, int32_t code) {
    // The mode is read anew for each tag, so a guide that alternates changes the picture from one
    // draw to the next without new text.
    const int32_t mode = KeyGuide_Mode();
    if (mode != kKeyGuidePad && !ButtonTag_IsSymbol(code)) return DrawKeyGlyphs(call, pen, top, code, mode);
    return DrawMark(call, pen, top, code);
}

// Draws text from (x, y); the width of its last line.
int32_t DrawRun(DrawCall& call, int32_t x, int32_t y, const char* text) {
    int32_t pen = x, top = y;
    for (const char* p = text;;) {
        const TextItem item = NextItem(call.walk, p);
        switch (item.kind) {
        case kItemEnd:
            return pen - x;
        case kItemTag:
            pen += DrawTag(call, pen, top, item.code);
            break;
        case kItemLineBreak:
            pen = x;
            top += kSysTextLineHeight;
            break;
        case kItemWord:
            // The replacement runs with the current pen as its own x: a line break inside it
            // returns to that point, and the outer top stays as it was.
            pen += DrawRun(call, pen, top, item.replacement);
            break;
        case kItemSpace:
            pen += int32_t(call.walk.font->GetStringWidth(" "));
            break;
        case kItemChar:
            // The temporary CharText lives until the end of the full expression, so its bytes
            // remain valid throughout the DrawString call.
            pen += int32_t(call.walk.font->DrawString(call.list, pen, top + call.glyphOffsetY,
                                                      CharText(p, item.length).bytes, call.colour, call.layer));
            break;
        }
        // Replacement text was walked by the nested run, so only the tag itself is skipped here.
        p += item.length;
    }
}

// The widest line of text.
int32_t MeasureRun(TextWalk& walk, const char* text) {
    int32_t width = 0, widest = 0;
    for (const char* p = text;;) {
        const TextItem item = NextItem(walk, p);
        switch (item.kind) {
        case kItemEnd:
            // The last line has no break to record it, so it is compared here: lines of 20 and 35
            // pixels give 35.
            return std::max(widest, width);
        case kItemTag:
            // Independent of the current mode: a mark 24 wide whose keys take 40 counts as 40 even
            // while the pad mark is shown.
            width += std::max<int32_t>(ButtonMarkTable[item.code].width, SysText_KeyGlyphsWidth(item.code));
            break;
        case kItemLineBreak:
            widest = std::max(widest, width);
            width = 0;
            break;
        case kItemWord:
            // Shares the caller's budget, so measuring expands the same words as drawing does.
            width += MeasureRun(walk, item.replacement);
            break;
        case kItemSpace:
            width += int32_t(walk.font->GetStringWidth(" "));
            break;
        case kItemChar:
            width += int32_t(walk.font->GetStringWidth(CharText(p, item.length).bytes));
            break;
        }
        p += item.length;
    }
}

// The font of a slot for the scaled drawers: -1 the default slot, an empty
// slot falls back to slot 0.
CBMFont* SlotFont(int32_t fontIndex) {
    // The result is still null when slot 0 is empty too; callers test for that before they use it.
    CBMFont* font = BMFont_Get(fontIndex);
    return font ? font : BMFont_Get(0);
}

// Sets a font's user scales (-1 = 100 percent) for one call.
class ScopedUserScale {
public:
    // The scales live in the shared font object, so the old values are saved before the body
    // overwrites them. The font must not be null.
    ScopedUserScale(CBMFont* font, int32_t scaleX, int32_t scaleY)
        : m_font(font), m_savedX(font->userScaleX), m_savedY(font->userScaleY) {
        font->userScaleX = scaleX == -1 ? 100 : scaleX;
        font->userScaleY = scaleY == -1 ? 100 : scaleY;
    }
    // Restoring in the destructor covers every way out of the calling function.
    ~ScopedUserScale() {
        m_font->userScaleX = m_savedX;
        m_font->userScaleY = m_savedY;
    }
    // A copy would write the saved scales back a second time, possibly over newer ones.
    ScopedUserScale(const ScopedUserScale&) = delete;
    ScopedUserScale& operator=(const ScopedUserScale&) = delete;

private:
    CBMFont* m_font;
    int32_t m_savedX, m_savedY;
};

enum TextAlign : int32_t { kAlignLeft, kAlignCentre, kAlignRight };

// Multi-line text is placed as one block: the widest line fixes the left edge and each line starts
// there.
int32_t DrawAligned(TextAlign align, int32_t x, int32_t y, const char* text, DxTexHandle markTexture,
                    uint32_t colour, int32_t layer, bool outline, int32_t scaleX, int32_t scaleY, int32_t fontIndex) {
    int32_t left = x;
    if (align != kAlignLeft) {
        const int32_t width = SysText_MeasureTagged(text, scaleX, scaleY, fontIndex);
        // With x 320 and width 101, centring gives 320 - 50 = 270 and right alignment 219.
        left = align == kAlignCentre ? x - width / 2 : x - width;
    }
    return SysText_DrawTaggedScaled(left, y, text, markTexture, colour, layer, outline, scaleX, scaleY, fontIndex);
}
}  // namespace

void SysText_SetDrawList(DxDrawList* list) { g_drawer.list = list; }

void SysText_SetLineOffset(int32_t flag, int32_t value) {
    g_drawer.fixedOffsetFlag = flag;
    g_drawer.fixedOffset = value;
}

void SysText_SetKeyGlyphTexture(DxTexHandle texture) { g_drawer.keyGlyphs = texture; }

DxTexHandle SysText_KeyGlyphTexture() { return g_drawer.keyGlyphs; }

void SysText_ResetDrawer() {
    g_drawer = DrawerState{};
    // The tags-off switch is kept outside g_drawer, so it needs its own reset.
    SysText_SetTagsOff(0);
}

int32_t SysText_DrawTagged(int32_t x, int32_t y, const char* text, DxTexHandle markTexture, uint32_t colour,
                           int32_t layer, CBMFont* font, int32_t* outWidth, bool outline, int32_t fontIndex) {
    int32_t width = 0;
    // A null font or text draws nothing, yet outWidth is still written with 0.
    if (font && text) {
        const CBMFont* metrics = BMFont_Get(fontIndex);
        // An empty metrics slot falls back to the font that draws.
        if (!metrics) metrics = font;
        // A font with line height 20 is moved down by (24 - 20) / 2 = 2 pixels.
        const int32_t glyphOffsetY = g_drawer.fixedOffsetFlag != 0
                                         ? g_drawer.fixedOffset
                                         : (kSysTextLineHeight - metrics->m_file.lineHeight) / 2;
        // Each top-level draw begins with a full word budget.
        DrawCall call{TextWalk{font}, g_drawer.list, markTexture, colour, layer, outline, glyphOffsetY};
        width = DrawRun(call, x, y, text);
    }
    if (outWidth) *outWidth = width;
    return width;
}

int32_t SysText_DrawTaggedScaled(int32_t x, int32_t y, const char* text, DxTexHandle markTexture, uint32_t colour,
                                 int32_t layer, bool outline, int32_t scaleX, int32_t scaleY, int32_t fontIndex) {
    CBMFont* font = SlotFont(fontIndex);
    if (!font) return 0;
    // Stays in force until the draw below has returned; it comes after the null test because it
    // reads the font at once.
    const ScopedUserScale scale(font, scaleX, scaleY);
    return SysText_DrawTagged(x, y, text, markTexture, colour, layer, font, nullptr, outline, fontIndex);
}

int32_t SysText_MeasureTagged(const char* text, int32_t scaleX, int32_t scaleY, int32_t fontIndex) {
    CBMFont* font = SlotFont(fontIndex);
    if (!font || !text) return 0;
    // The scales are put back before the caller goes on to draw, which sets them again for itself.
    const ScopedUserScale scale(font, scaleX, scaleY);
    TextWalk walk{font};
    return MeasureRun(walk, text);
}

int32_t SysText_DrawTaggedAligned(int32_t x, int32_t y, const char* text, DxTexHandle markTexture, uint32_t colour,
                                  int32_t layer, bool outline, int32_t scaleX, int32_t scaleY, int32_t fontIndex) {
    return DrawAligned(kAlignLeft, x, y, text, markTexture, colour, layer, outline, scaleX, scaleY, fontIndex);
}

int32_t SysText_DrawTaggedCentred(int32_t x, int32_t y, const char* text, DxTexHandle markTexture, uint32_t colour,
                                  int32_t layer, bool outline, int32_t scaleX, int32_t scaleY, int32_t fontIndex) {
    return DrawAligned(kAlignCentre, x, y, text, markTexture, colour, layer, outline, scaleX, scaleY, fontIndex);
}

int32_t SysText_DrawTaggedRight(int32_t x, int32_t y, const char* text, DxTexHandle markTexture, uint32_t colour,
                                int32_t layer, bool outline, int32_t scaleX, int32_t scaleY, int32_t fontIndex) {
    return DrawAligned(kAlignRight, x, y, text, markTexture, colour, layer, outline, scaleX, scaleY, fontIndex);
}

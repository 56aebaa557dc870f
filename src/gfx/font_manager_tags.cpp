/*
 * Turns markup met while the base class draws a text into state changes, and draws what that state
 * asks for. OnSpecialChar, OnAtTag and OnEscape recognise markers, tags and icons; they open and
 * close ruby and emphasis runs or draw a picture at the pen. In between, CollectGlyph stores the
 * reading's glyphs and AfterGlyph records the base glyphs, draws emphasis marks and widens the
 * extents. A ruby is placed only when it closes, because its position depends on how far the pen
 * moved over the base. The cursor the ruby methods read is held only until DrawText ends.
 */
#include "gfx/font_manager_tags.h"

#include <algorithm>
#include <cstring>

#include "files/code_page.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/dx_prim.h"
#include "gfx/image_file.h"
#include "gfx/tex_tile_set.h"
#include "gfx/text_scanner.h"

namespace {
// While false, an icon escape is still consumed, but draws nothing and leaves the pen where it is.
bool g_iconTableSet = false;

constexpr const char* kImageFontPath = "BattleRes/win_mes/cg/cg_image_font";
constexpr uint8_t kTagReplaceBlend = 5;
constexpr uint8_t kTagAlphaBlend = 1;
constexpr uint8_t kTagLinearFilter = 2;
constexpr int32_t kFixedMarkSize = 8;
constexpr int32_t kQuotedMax = 256;
// Latin fonts draw their marks a little right and low, and three times as
// large, their "." being much smaller than a CJK dot.
constexpr int32_t kSingleByteMarkShiftX = 5;
constexpr int32_t kSingleByteMarkShiftY = 2;
constexpr int32_t kSingleByteMarkScale = 3;
constexpr int32_t kIconEscapeBytes = 6;

enum class Marker : uint8_t { None, Literal, RubyStart, EmphasisStart, RubyMiddle, End };

// The marker characters of the two-byte code pages, in Marker order from
// Literal: ＄ 《 ● ＜ ＞ and their counterparts.
constexpr uint16_t kMarkerCodes[5][5] = {
    {0x8190, 0x8173, 0x819C, 0x8183, 0x8184},
    {0x8190, 0x8173, 0x819C, 0x8183, 0x8184},
    {0xA243, 0xA16D, 0xA1B4, 0xA1D5, 0xA1D6},
    {0xA1E7, 0xA1B6, 0xA1F1, 0xA3BC, 0xA3BE},
    {0xA3A4, 0xA1B6, 0xA1DC, 0xA3BC, 0xA3BE},
};

// These kinds index the rows of kMarkerCodes directly, so the range must match the number of rows.
bool IsDoubleByteKind(int32_t kind) { return kind >= 0 && kind <= 4; }

// The marker at text and its length in bytes.
Marker MarkerAt(int32_t kind, const char* text, int32_t* length) {
    if (IsDoubleByteKind(kind)) {
        if (Text_CharLength(kind, text) != 2) return Marker::None;
        const uint32_t code = uint8_t(text[0]) * 256u + uint8_t(text[1]);
        for (int32_t i = 0; i < 5; ++i) {
            if (kMarkerCodes[kind][i] == code) {
                *length = 2;
                // None takes 0, so column i becomes marker i + 1: bytes 81 73 in kind 0 match
                // column 1 and give RubyStart.
                return Marker(i + 1);
            }
        }
        return Marker::None;
    }
    // The tests run left to right and stop at the first mismatch, so a short string is not read
    // past its terminator. "#>3" gives 3 + 1 = 4, RubyMiddle.
    if (BMFont_IsSingleByteKind(kind) && text[0] == '#' && text[1] == '>' && text[2] >= '0' && text[2] <= '4') {
        *length = 3;
        return Marker(text[2] - '0' + 1);
    }
    return Marker::None;
}

// Column 2 holds the EmphasisStart code, so the character that opens an inline run is also the
// mark drawn over it.
uint32_t InlineEmphasisMark(int32_t kind) { return IsDoubleByteKind(kind) ? kMarkerCodes[kind][2] : '.'; }

bool IsBlankGlyph(int32_t kind, const GlyphCursor& cursor) {
    if (cursor.code == ' ' || cursor.code == '\t') return true;
    return cursor.consumed == 2 &&
           StrUtil_IsDoubleByteSpace(kind, cursor.text, uint32_t(cursor.index), uint32_t(cursor.index + 2));
}

bool TakeName(TextScan& scan, const char* name) { return TextScan_TakeText(scan, name) == 1; }

// Tag numbers are pixel offsets, sizes and cell numbers: far beyond any
// texture they mean nothing, and kept within this they never overflow the
// placement arithmetic.
constexpr int32_t kTagNumberLimit = 1 << 20;

// The clamp runs whatever the read returned, so the caller must have set out to a value
// beforehand.
int ReadTagInt(TextScan& scan, int32_t* out, bool advance) {
    const int result = TextScan_ReadInt(scan, out, advance);
    *out = std::clamp(*out, -kTagNumberLimit, kTagNumberLimit);
    return result;
}

// One inline picture quad through the glyph list, replacing the texels
// under it as glyphs do.
struct PictureQuad {
    DxDrawList* list = GlyphList_Get();
    uint8_t filter;

    // The filter mode handed back by the setter is kept, so that the destructor can put it back.
    explicit PictureQuad(uint8_t filterMode) : filter(Dx_SetCurrentFilterMode(filterMode)) {
        Dx_SetCurrentBlendMode(kTagReplaceBlend);
        DrawList_Reset(list);
    }
    ~PictureQuad() {
        // The flush must come before the modes change, or the queued quad would be drawn with the
        // glyphs' blending. The blend mode goes to a fixed value, not to a remembered one.
        DrawList_Flush(list);
        Dx_SetCurrentBlendMode(kTagAlphaBlend);
        Dx_SetCurrentFilterMode(filter);
    }
};
}  // namespace

void IconTable_Set() { g_iconTableSet = true; }
void IconTable_Clear() { g_iconTableSet = false; }

CD3DXFontManageCgImageFontData::~CD3DXFontManageCgImageFontData() { Clear(); }

bool CD3DXFontManageCgImageFontData::Load(int32_t width, int32_t height) {
    // The old sheet is released first, so loading again does not leak it. The cell size is kept
    // even if loading fails.
    DxTex_Release(texture);
    cellWidth = width;
    cellHeight = height;
    texture = DxTex_LoadFromFile(kImageFontPath);
    return texture != nullptr;
}

void CD3DXFontManageCgImageFontData::DrawCell(int32_t n, DxDrawList* list, int32_t x, int32_t y, int32_t size,
                                              uint32_t colour) const {
    if (!texture) {
        DrawList_AddSolidRect(list, x, y, size, size, colour, 0, 1);
        return;
    }
    // A cell width of zero gives no columns and leaves below, before the division by columns. With
    // a sheet 256 wide and cells of 32 by 32 there are 8 columns, so cell 10 is read from (64,
    // 32).
    const int32_t columns = cellWidth > 0 ? DxTex_GetWidth(texture) / cellWidth : 0;
    if (columns <= 0 || cellHeight <= 0 || n < 0) return;
    DrawList_AddTexRect(list, texture, x, y, size, size, cellWidth * (n % columns), cellHeight * (n / columns),
                        cellWidth, cellHeight, colour, 0, 0, 1);
}

void CD3DXFontManageCgImageFontData::Clear() {
    DxTex_Release(texture);
    texture = nullptr;
    cellWidth = cellHeight = 0;
}

// xs needs room for rubyCount entries and is left untouched when there are none; that early return
// also keeps the division by n valid.
int32_t Ruby_Place(const RubyRun& run, const RubyFrame& frame, int32_t* xs) {
    const int32_t base = frame.penX - run.baseStartX;
    const int32_t h = frame.pixelSize;
    const int32_t n = run.rubyCount;
    int32_t y = run.baseStartY + run.offsetY + frame.spacing - h;
    if (n <= 0) return y;
    if (base < run.rubyAdvance) {
        // Half the excess goes to each side: a base of 40 from x 100 under a ruby of 60 starts at
        // 100 + (40 - 60) / 2 = 90.
        int32_t x = run.baseStartX + (base - run.rubyAdvance) / 2 + run.offsetX;
        if (frame.mode == 1) x += frame.count * (h / 2);
        // In mode 2 the ruby may rise at most its own height above the line start; otherwise the
        // limit is the top of the target.
        const int32_t lowY = frame.mode == 2 && frame.lineStartY - h > 0 ? frame.lineStartY - h : 0;
        // The right-hand limit is applied last, so it wins when a ruby is too wide to satisfy
        // both. The same order lets the bottom of the target win for y.
        x = std::min(std::max(x, frame.lineStartX), frame.targetWidth - run.rubyAdvance);
        y = std::min(std::max(y, lowY), frame.targetHeight - h);
        for (int32_t i = 0; i < n; ++i) {
            xs[i] = x;
            x += run.ruby[i].advance;
        }
        return y;
    }
    // The remainder is split around the whole row. A base of 50 from x 100 with three ruby glyphs
    // of 10 has slots of 16 and remainder 2, giving x = 100 + 1 + 3 = 104, then 120 and 136. This
    // branch applies no limits of line or target.
    const int32_t slot = base / n;
    const int32_t first = run.baseCount > 0 ? run.base[0].x : run.baseStartX;
    for (int32_t i = 0; i < n; ++i)
        xs[i] = first + run.offsetX + (base % n) / 2 + i * slot + (slot - run.ruby[i].advance) / 2;
    return y;
}

CD3DXFontManageEx::CD3DXFontManageEx() { ClearTags(); }

CD3DXFontManageEx::CD3DXFontManageEx(const FontCreateDesc& desc) : CD3DXFontManage(desc) { ClearTags(); }

// The image font and callback are dropped too, so an owner has to set them again afterwards. The
// ruby and emphasis descriptions stay.
void CD3DXFontManageEx::ClearTags() {
    ruby_ = RubyRun{};
    rubyState_ = RubyState::None;
    savedCollect_ = false;
    baseRecording_ = false;
    widestLine_ = widestRight_ = 0;
    emphasisOn_ = inlineEmphasis_ = false;
    emphasisMark_ = 0;
    emphasisOffset_ = 0;
    imageFont_ = nullptr;
    tagCallback_ = nullptr;
    tagUserData_ = nullptr;
}

void CD3DXFontManageEx::SetTagCallback(FontTagCallback callback, void* userData) {
    tagCallback_ = callback;
    tagUserData_ = userData;
}

void CD3DXFontManageEx::SetRubyDesc(const FontDesc& desc, int32_t fontIndex) {
    GlyphDrawer_SetDesc(&rubyDrawer, desc);
    rubyDrawer.fontIndex = fontIndex;
}

// Height and offset are read when a mode 2 emphasis starts, the mode the inline marker uses. A run
// already open keeps its size and offset.
void CD3DXFontManageEx::SetEmphasisDesc(const FontDesc& desc, int32_t height, int32_t offsetValue) {
    emphasisDesc_ = desc;
    emphasisHeight_ = height;
    emphasisOffsetValue_ = offsetValue;
}

int CD3DXFontManageEx::DrawText(int32_t x, int32_t y, char* text, uint32_t colour, uint32_t flags) {
    ResetRuby();
    savedCollect_ = false;
    // EndRuby returns early when no ruby is open, so the count is zeroed here as well.
    ruby_.rubyCount = 0;
    GlyphDrawer_SetColour(&rubyDrawer, colour);
    CD3DXFontManage::DrawText(x, y, text, colour, flags);
    // The cursor is only borrowed for the duration of the draw; clearing it keeps later calls from
    // following a stale pointer.
    cursor_ = nullptr;
    return 0;
}

void CD3DXFontManageEx::ResetRuby() {
    EndRuby();
    widestLine_ = widestRight_ = 0;
}

void CD3DXFontManageEx::EndRuby() {
    if (rubyState_ == RubyState::None) return;
    // Only these two states have replaced collect. In the base states the saved value is out of
    // date and must not be written back.
    if (rubyState_ == RubyState::Ruby || rubyState_ == RubyState::InlineRuby) collect = savedCollect_;
    rubyState_ = RubyState::None;
    baseRecording_ = false;
    ruby_ = RubyRun{};
    if (cursor_) {
        ruby_.baseStartX = cursor_->penX;
        ruby_.baseStartY = cursor_->penY;
    }
}

void CD3DXFontManageEx::OpenRuby(RubyState state, int32_t offsetX, int32_t offsetY) {
    // A ruby left open is dropped: keeping its collect flag would hide the
    // rest of the text.
    EndRuby();
    // EndRuby clears the run only if one was open, so it is reset again here for the usual case.
    ruby_ = RubyRun{};
    if (cursor_) {
        ruby_.baseStartX = cursor_->penX;
        ruby_.baseStartY = cursor_->penY;
    }
    rubyState_ = state;
    ruby_.offsetX = offsetX;
    ruby_.offsetY = offsetY;
    // The tag form gives the reading first, so glyphs are collected at once. The marker form gives
    // the base first, so they are drawn and recorded.
    if (state == RubyState::Ruby) {
        savedCollect_ = collect;
        collect = true;
    } else {
        baseRecording_ = true;
    }
    OnRubyStart();
}

// Moves to the second half of a run. Callers check the state first: only Ruby or InlineBase may
// arrive here, since anything else would take the second branch and start hiding text.
void CD3DXFontManageEx::StartRubyText() {
    if (rubyState_ == RubyState::Ruby) {
        collect = savedCollect_;
        baseRecording_ = true;
        ruby_.baseCount = 0;
        rubyState_ = RubyState::Base;
    } else {
        baseRecording_ = false;
        savedCollect_ = collect;
        collect = true;
        rubyState_ = RubyState::InlineRuby;
    }
    OnRubyText();
}

void CD3DXFontManageEx::FinishRuby(int32_t mode, int32_t count) {
    baseRecording_ = false;
    // The hook runs before the run is read, so a derived class can still change ruby_ before
    // placement.
    OnRubyDraw();
    if (cursor_ && ruby_.rubyCount > 0) {
        RubyFrame frame;
        frame.penX = cursor_->penX;
        frame.lineStartX = cursor_->lineStartX;
        frame.lineStartY = cursor_->lineStartY;
        frame.targetWidth = TargetWidth();
        frame.targetHeight = TargetHeight();
        frame.pixelSize = rubyDrawer.pixelSize;
        const CBMFont* font = GlyphDrawer_Font(&rubyDrawer);
        frame.spacing = font ? font->extraOffset : 0;
        frame.mode = mode;
        frame.count = count;
        // CollectGlyph stops counting at the same limit, so rubyCount always fits.
        int32_t xs[kRubyMaxGlyphs];
        const int32_t y = Ruby_Place(ruby_, frame, xs);
        for (int32_t i = 0; i < ruby_.rubyCount; ++i) {
            GlyphDrawer_SetColour(&rubyDrawer, ruby_.ruby[i].colour);
            GlyphDrawer_DrawChar(&rubyDrawer, ruby_.ruby[i].code, xs[i], y);
        }
        const int32_t last = ruby_.rubyCount - 1;
        // Glyphs run left to right, so the last one's right edge is enough. This makes a ruby that
        // is wider than its base count towards the text's width.
        RaiseExtents(xs[last] + ruby_.ruby[last].advance, cursor_->lineStartX);
    }
    EndRuby();
}

// The size argument is used in mode 3 only; the other modes replace it. The mark size and offset
// are fixed here, so later changes to the text or ruby size do not affect an open run.
void CD3DXFontManageEx::StartEmphasis(int32_t mode, int32_t size, int32_t offset, uint32_t mark, bool inlineRun) {
    const bool singleByte = BMFont_IsSingleByteKind(GlyphDrawer_Kind(&drawer));
    switch (mode) {
    case 0: size = rubyDrawer.pixelSize; break;
    case 1: size = drawer.pixelSize; break;
    case 2: size = emphasisHeight_; break;
    case 3: break;
    default: size = kFixedMarkSize; break;
    }
    // Applied after the mode has chosen a size, so mode 3 sizes grow too: the fixed 8 becomes 24.
    if (singleByte) size *= kSingleByteMarkScale;
    emphasisDrawer.pixelSize = size;
    GlyphDrawer_SetColour(&emphasisDrawer, GlyphDrawer_Colour(&drawer));
    const int32_t rubyKind = GlyphDrawer_Kind(&rubyDrawer);
    switch (mode) {
    case 0: emphasisOffset_ = 1; break;
    // Four tenths of the text size, rounded down: 24 gives 9.
    case 1: emphasisOffset_ = drawer.pixelSize * 4 / 10; break;
    case 2: emphasisOffset_ = rubyKind >= 2 && rubyKind <= 4 ? 2 : emphasisOffsetValue_; break;
    case 3: emphasisOffset_ = offset; break;
    default: emphasisOffset_ = 0; break;
    }
    emphasisMark_ = mark;
    emphasisOn_ = true;
    // Remembers which form opened the run, because the End marker closes only runs opened by a
    // marker.
    inlineEmphasis_ = inlineRun;
}

// The two maxima are independent: a right edge of 120 on a line starting at 20 offers 120 to one
// and 100 to the other, and they may come from different lines.
void CD3DXFontManageEx::RaiseExtents(int32_t right, int32_t lineStartX) {
    widestRight_ = std::max(widestRight_, right);
    widestLine_ = std::max(widestLine_, right - lineStartX);
}

void CD3DXFontManageEx::AdvancePastPicture(GlyphCursor& cursor) {
    cursor.penX += drawer.pixelSize;
    RaiseExtents(cursor.penX, cursor.lineStartX);
}

void CD3DXFontManageEx::SetCursor(GlyphCursor& cursor) { cursor_ = &cursor; }

void CD3DXFontManageEx::OnPlainChar(GlyphCursor& cursor) {
    const char* at = cursor.text + cursor.index;
    // A '$' at the very end is left as an ordinary character, so the terminator is never taken as
    // the character to draw.
    if (at[0] == '$' && at[1] != 0) {
        cursor.code = uint8_t(at[1]);
        cursor.consumed = cursor.record = 2;
        return;
    }
    cursor.record = 1;
}

// Returns the bytes used, or 0 when there is no marker or it has no meaning in the current state;
// cursor.record is then left alone.
int32_t CD3DXFontManageEx::OnSpecialChar(GlyphCursor& cursor) {
    const int32_t kind = GlyphDrawer_Kind(&drawer);
    const char* at = cursor.text + cursor.index;
    int32_t length = 0;
    int32_t used = 0;
    switch (MarkerAt(kind, at, &length)) {
    case Marker::None: break;
    case Marker::Literal:
        cursor.literal = true;
        used = length;
        break;
    case Marker::RubyStart:
        OpenRuby(RubyState::InlineBase, 0, 0);
        used = length;
        break;
    case Marker::EmphasisStart: {
        int32_t next = 0;
        // The opening character counts only with RubyMiddle right behind it, so a lone one in
        // running text is not taken as markup.
        if (MarkerAt(kind, at + length, &next) != Marker::RubyMiddle) break;
        StartEmphasis(2, 0, 0, InlineEmphasisMark(kind), true);
        used = length + next;
        break;
    }
    case Marker::RubyMiddle:
        if (rubyState_ != RubyState::InlineBase) break;
        StartRubyText();
        used = length;
        break;
    case Marker::End:
        // Ruby is checked before emphasis, so with both open the first End closes the ruby and the
        // next one the emphasis.
        if (rubyState_ == RubyState::InlineBase || rubyState_ == RubyState::InlineRuby) {
            FinishRuby(0, 0);
            used = length;
        } else if (emphasisOn_ && inlineEmphasis_) {
            emphasisOn_ = inlineEmphasis_ = false;
            used = length;
        }
        break;
    }
    if (used) cursor.record = used;
    return used;
}

char* CD3DXFontManageEx::OnAtTag(GlyphCursor& cursor, char* text) {
    char* end = HandleTag(cursor, text);
    // The callback is asked only when no built-in name matched. If it answers 1 without moving the
    // position, the tag still counts as unhandled.
    if (end == text && tagCallback_) {
        char* position = text;
        if (tagCallback_(tagUserData_, this, cursor, &position) == 1) end = position;
    }
    // A handled tag goes into the recorded text whole, from its backslash.
    if (end != text) cursor.record = int32_t(end - (text - 1));
    return end;
}

// Returns text itself for an unknown name. A known tag is consumed even when the current state
// gives it nothing to do.
char* CD3DXFontManageEx::HandleTag(GlyphCursor& cursor, char* text) {
    TextScan scan{GlyphDrawer_Kind(&drawer), text};
    const auto end = [&scan] {
        TextScan_SkipPastClose(scan);
        return const_cast<char*>(scan.position);
    };
    int32_t a = 0, b = 0;
    // Reads "<a,b>" so far as it is written; missing numbers stay 0.
    const auto readTwo = [&] {
        if (TextScan_TakeOpen(scan) && ReadTagInt(scan, &a, true) == 1) ReadTagInt(scan, &b, false);
    };
    if (TakeName(scan, "@RUBY_S@")) {
        readTwo();
        OpenRuby(RubyState::Ruby, a, b);
        return end();
    }
    if (TakeName(scan, "@RUBY_E@")) {
        // A stray end tag must not reach StartRubyText, which would begin collecting and hide the
        // text that follows.
        if (rubyState_ == RubyState::Ruby) StartRubyText();
        return end();
    }
    if (TakeName(scan, "@RUBY_D@")) {
        readTwo();
        if (rubyState_ != RubyState::None) FinishRuby(a, b);
        return end();
    }
    if (TakeName(scan, "@TXE_S@")) {
        int32_t mode = 0, size = 0, offset = 0;
        char quoted[kQuotedMax] = {};
        if (TextScan_TakeOpen(scan)) {
            ReadTagInt(scan, &mode, true);
            // Size and offset are present in mode 3 only; in the other modes the quoted mark
            // follows the mode directly.
            if (mode == 3) {
                ReadTagInt(scan, &size, true);
                ReadTagInt(scan, &offset, true);
            }
            TextScan_ReadQuoted(scan, quoted, sizeof quoted, false, nullptr);
        }
        const uint32_t length = Text_CharLength(GlyphDrawer_Kind(&drawer), quoted);
        // Packed lead byte first, as in kMarkerCodes: 81 9C becomes 0x819C. The casts keep bytes
        // above 0x7F from turning negative.
        const uint32_t mark = length == 2 ? uint8_t(quoted[0]) * 256u + uint8_t(quoted[1]) : uint8_t(quoted[0]);
        StartEmphasis(mode, size, offset, mark, false);
        return end();
    }
    if (TakeName(scan, "@TXE_E@")) {
        // Closes emphasis opened by either form, but only when the brackets are written.
        if (*scan.position == '<') emphasisOn_ = inlineEmphasis_ = false;
        return end();
    }
    if (TakeName(scan, "@CG_IMAGE@")) {
        readTwo();
        if (a == 0 && imageFont_ && b >= 0) {
            {
                // The inner block ends the quad's life, so the picture is flushed and the modes
                // are restored before the pen moves.
                PictureQuad quad(Dx_GetCurrentFilterMode());
                imageFont_->DrawCell(b, quad.list, cursor.penX, cursor.penY, drawer.pixelSize,
                                     GlyphDrawer_Colour(&drawer));
            }
            AdvancePastPicture(cursor);
        }
        return end();
    }
    if (TakeName(scan, "@WARNING@")) {
        TextScan_SkipPastText(scan, "@WARNING_END@");
        // Returns the scan position directly, because end() would go on to look for a '>' in the
        // visible text after the block.
        return const_cast<char*>(scan.position);
    }
    if (TakeName(scan, "@WARNING_END@")) return const_cast<char*>(scan.position);
    return text;
}

char* CD3DXFontManageEx::OnEscape(GlyphCursor& cursor, char* text) {
    const bool icon = text[0] == 's' && text[1] == 'f' && text[2] >= '0' && text[2] <= '9' && text[3] >= '0' &&
                      text[3] <= '9' && text[4] >= '0' && text[4] <= '9';
    if (!icon) return text;
    if (g_iconTableSet) {
        // The digits are decimal with leading zeros: "sf042" is icon 42.
        const int32_t n = (text[2] - '0') * 100 + (text[3] - '0') * 10 + (text[4] - '0');
        int32_t sx, sy, sw, sh;
        if (DxTexHandle page = TexAtlas_FindEntry(n, drawer.pixelSize, &sx, &sy, &sw, &sh)) {
            PictureQuad quad(kTagLinearFilter);
            DrawList_AddTexRect(quad.list, page, cursor.penX, cursor.penY, drawer.pixelSize, drawer.pixelSize, sx, sy,
                                sw, sh, GlyphDrawer_Colour(&drawer), 0, 0, 1);
        }
        // Runs even if the lookup found no page, so a missing icon leaves a gap of its own width.
        AdvancePastPicture(cursor);
    }
    cursor.record = kIconEscapeBytes;
    // The escape is six bytes with its backslash, but text starts after that, hence five here.
    return text + kIconEscapeBytes - 1;
}

void CD3DXFontManageEx::AfterGlyph(GlyphCursor& cursor) {
    // Collected ruby glyphs and escapes are not drawn: nothing to record,
    // mark or measure.
    if (collect || !cursor.drawable) return;
    // Glyphs beyond the limit are still drawn. Placement needs only the first recorded x and the
    // pen, so the ruby still spreads over the whole base.
    if (baseRecording_ && ruby_.baseCount < kRubyMaxGlyphs)
        ruby_.base[ruby_.baseCount++] = {cursor.penX, cursor.advance};
    const int32_t kind = GlyphDrawer_Kind(&drawer);
    if (emphasisOn_ && !IsBlankGlyph(kind, cursor)) {
        const bool singleByte = BMFont_IsSingleByteKind(kind);
        const int32_t size = emphasisDrawer.pixelSize;
        // Centres the mark over the glyph: an advance of 24 and a mark of 8 put it 8 to the right
        // of the pen. A mark wider than the glyph hangs over on both sides.
        const int32_t x = cursor.penX + (cursor.advance - size) / 2 + (singleByte ? kSingleByteMarkShiftX : 0);
        // The bottom of the mark lies emphasisOffset_ below the top of the glyph, so a larger
        // offset brings it closer to the text.
        const int32_t y = cursor.penY + emphasisOffset_ - size + (singleByte ? kSingleByteMarkShiftY : 0);
        GlyphDrawer_DrawChar(&emphasisDrawer, emphasisMark_, x, y);
    }
    RaiseExtents(cursor.penX + cursor.advance, cursor.lineStartX);
}

int32_t CD3DXFontManageEx::CollectGlyph(GlyphCursor& cursor) {
    if (ruby_.rubyCount < kRubyMaxGlyphs) {
        RubyGlyph& glyph = ruby_.ruby[ruby_.rubyCount++];
        // The colour comes from the text drawer at this moment, so colour changes inside a reading
        // are kept. The advance comes from the ruby drawer, which will draw the glyph.
        glyph = {cursor.code, GlyphDrawer_Colour(&drawer), GlyphDrawer_CharAdvance(&rubyDrawer, cursor.code)};
        ruby_.rubyAdvance += glyph.advance;
    }
    // Called for glyphs past the limit as well, although they are not stored.
    OnRubyChar(cursor);
    return 0;
}

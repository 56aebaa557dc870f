/*
 * Lays out and draws tutorial text one character at a time, or only measures it when the colour is
 * 0. TutorialMenu_Draw builds a TextRun for each call; its Walk hands escapes to Escape and plain
 * characters to Glyph, drawn pieces move the pen through Advance, and AfterCharacter then decides
 * whether the line wraps. Measuring takes the same path as drawing, with only the draw calls left
 * out. The line height and the digit option are shared by all calls and stay as set until changed.
 */
#include "tutorial/tutorial_text.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "chara/state/battle_flow_state.h"
#include "files/code_page.h"
#include "files/replace_word_list.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/tex_tile_set.h"
#include "input/pad_config.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "scene/sys_window_sheets.h"

namespace {
int32_t g_TutorialLineHeight = kTutorialLineHeightDefault;
bool g_AlternateDigits = false;

constexpr int32_t kGlyphDrop = 3;
constexpr int32_t kShadowOffset = 2;
constexpr int32_t kHighlightCell = 16;
constexpr int32_t kHighlightRise = 5;
constexpr int32_t kIconDigits = 3;
constexpr uint32_t kTextWhiteRgb = 0x00FFFFFFu;
constexpr size_t kWordMeasureMax = 256;
// Digits of the alternate set: the full-width forms.
constexpr const char* kAlternateDigits[10] = {"\x82\x4F", "\x82\x50", "\x82\x51", "\x82\x52", "\x82\x53",
                                              "\x82\x54", "\x82\x55", "\x82\x56", "\x82\x57", "\x82\x58"};

// Scales only the alpha byte. A fade outside 0-255 acts as the nearer end; alpha 128 at fade 128
// gives 128 * 128 / 255 = 64.
uint32_t Faded(uint32_t colour, int32_t fade) {
    const uint32_t alpha = (colour >> 24) * uint32_t(std::clamp(fade, 0, 255)) / 255u;
    return (alpha << 24) | (colour & 0x00FFFFFFu);
}

// Any other character counts as 0, so a colour escape with a bad digit still yields a colour.
int32_t HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

// One call's walk over the text with its pen, colours and line state.
class TextRun {
public:
    TextRun(CBMFont* font, int32_t x, int32_t y, int32_t width, uint32_t colour, uint32_t shadow, int32_t fade,
            int32_t layer)
        : font_(font), kind_(font->kind), x0_(x), y0_(y), width_(width), colour_(colour), shadow_(shadow),
          fade_(fade), layer_(layer), draw_(colour != 0), penX_(x), penY_(y) {
        // A shadow colour of 0 stays 0 and means no shadow. Doing this once is enough, because the
        // colour escapes keep the text's alpha.
        if (shadow_) shadow_ = (shadow_ & 0x00FFFFFFu) | (colour_ & 0xFF000000u);
        lineHeight_ = g_TutorialLineHeight * font->ScaleY() / 100;
        // The wrap tests keep this much room free before the right edge: one two-byte space, or
        // two plain spaces when the font's code page has no lead byte 0x81.
        const bool twoByte = Text_IsLeadByte(kind_, 0x81);
        margin_ = int32_t(font->GetStringWidth(twoByte ? "\x81\x40" : "  "));
        noLineStart_ = SysString_Get(kSysStrNoLineStart);
    }

    // Inside a tag's replacement, replacing is true and '<' is drawn as a plain character, so a
    // replacement that holds a tag cannot recurse. The nested walk uses the same pen, colour and
    // wrap state, so a replacement wraps like the text around it.
    void Walk(const char* text, bool replacing) {
        const char* p = text;
        while (*p) {
            if (*p == '\\') {
                p = Escape(p + 1);
                continue;
            }
            if (*p == '\r' || *p == '\n') {
                if (p[0] == '\r' && p[1] == '\n') {
                    NewLine(false);
                    p += 2;
                } else {
                    ++p;
                }
                continue;
            }
            if (*p == '<' && !replacing) {
                if (CReplaceWordListBase* list = BMFont_GetReplaceWordList()) {
                    int32_t length = 0;
                    if (const ReplaceWordPair* pair = list->MatchTag(p, &length)) {
                        Walk(pair->replacement, true);
                        p += length;
                        continue;
                    }
                }
            }
            const uint32_t length = Text_CharLength(kind_, p);
            Glyph(p, length);
            p += length;
            p = AfterCharacter(p);
        }
    }

    TutorialTextSize Size() const { return {advance_, widest_}; }
    // The pen's drop since the start: 0 for a single line, 56 for three lines of 28.
    int32_t Height() const { return penY_ - y0_; }

private:
    // The escape whose letter is at p; returns where the walk goes on.
    const char* Escape(const char* p) {
        switch (*p) {
            case 0:
                // Staying on the terminating zero lets Walk's loop end; stepping over it would
                // read past the text.
                return p;
            case '@':
                return NumberRun(p + 1);
            case 'c':
                return Colour(p + 1);
            case 'n':
                NewLine(false);
                return p + 1;
            case 's':
                if (p[1] == 'f') return Icon(p + 2);
                break;
            case 'w':
                Highlight();
                return p + 1;
            default:
                break;
        }
        // Reached by letters without a meaning of their own and by an s that no f follows; a
        // doubled backslash draws one backslash this way.
        const uint32_t length = Text_CharLength(kind_, p);
        Glyph(p, length);
        return AfterCharacter(p + length);
    }

    // Makes no wrap test, so the digits of a run stay together on one line even past the width.
    // Escapes and line breaks are not read inside a run either.
    const char* NumberRun(const char* p) {
        while (*p && *p != '@') {
            const uint32_t length = Text_CharLength(kind_, p);
            // The alternate digits are two bytes long, so they need a font whose code page takes
            // 0x82 as a lead byte. The text still moves on by the plain digit's own length.
            if (g_AlternateDigits && Text_IsLeadByte(kind_, 0x82) && *p >= '0' && *p <= '9') {
                Glyph(kAlternateDigits[*p - '0'], 2);
            } else {
                Glyph(p, length);
            }
            p += length;
        }
        return *p == '@' ? p + 1 : p;
    }

    // Replaces the RGB part and keeps the alpha: FF8000 on colour 0x80FFFFFF gives 0x80FF8000. If
    // the text ends within the six digits, the colour stays as it was.
    const char* Colour(const char* p) {
        if (*p == 'X' || *p == 'x') {
            colour_ = (colour_ & 0xFF000000u) | kTextWhiteRgb;
            return p + 1;
        }
        uint32_t rgb = 0;
        for (int32_t i = 0; i < 6; ++i) {
            if (!p[i]) return p + i;
            rgb = (rgb << 4) | uint32_t(HexDigit(p[i]));
        }
        colour_ = (colour_ & 0xFF000000u) | rgb;
        return p + 6;
    }

    const char* Icon(const char* p) {
        int32_t number = 0;
        // Takes one to three digits, so a fourth is ordinary text: 0125 shows icon 12 and then a
        // 5.
        for (int32_t i = 0; i < kIconDigits && *p >= '0' && *p <= '9'; ++i, ++p) number = number * 10 + (*p - '0');
        int32_t sx = 0, sy = 0, sw = 0, sh = 0;
        const DxTexHandle texture = TexAtlas_FindEntry(number, kTutorialIconHeight, &sx, &sy, &sw, &sh);
        // An icon that is not found takes up no room. The height test also guards the division
        // below.
        if (!texture || sh <= 0) return p;
        const int32_t w = sw * kTutorialIconHeight / sh;
        const int32_t top = penY_ + (lineHeight_ - kTutorialIconHeight) / 2;
        if (draw_) {
            if (shadow_) {
                DrawList_AddTexRect(nullptr, texture, penX_ + kShadowOffset, top + kShadowOffset, w, kTutorialIconHeight,
                                    sx, sy, sw, sh, Faded(shadow_, fade_), 0, layer_, 0);
            }
            // Setting the RGB part to white leaves only the text's alpha in effect, so a colour
            // escape does not tint the icon.
            DrawList_AddTexRect(nullptr, texture, penX_, top, w, kTutorialIconHeight, sx, sy, sw, sh,
                                Faded(colour_ | kTextWhiteRgb, fade_), 0, layer_, 0);
        }
        Advance(w);
        return AfterCharacter(p);
    }

    // The first call notes where the frame starts, the second draws it. Both advance by one cell,
    // which makes room for the frame's ends: from pen 100, a word 60 wide runs from 116 to 176 and
    // the frame from 100 to 192.
    void Highlight() {
        if (!highlighting_) {
            highlightX_ = penX_;
        } else if (draw_) {
            DrawFrame(highlightX_, penX_ + kHighlightCell);
        }
        highlighting_ = !highlighting_;
        Advance(kHighlightCell);
    }

    void DrawFrame(int32_t left, int32_t right) {
        const DxTexHandle skin = SysWinSkin_Get(0);
        if (!skin) return;
        const SysSheetRect& bar = kSysSkinBar;
        const int32_t top = penY_ - kHighlightRise;
        const uint32_t tint = Faded(0xFFFFFFFFu, fade_);
        // The two end cells keep their width and only the middle stretches. A span under 32 pixels
        // gets a middle of 0, so the ends are still drawn whole.
        const int32_t middle = std::max(0, right - left - 2 * kHighlightCell);
        DrawList_AddTexRect(nullptr, skin, left, top, kHighlightCell, bar.h, bar.x, bar.y, kHighlightCell, bar.h, tint, 0,
                            layer_, 0);
        DrawList_AddTexRect(nullptr, skin, left + kHighlightCell, top, middle, bar.h, bar.x + kHighlightCell, bar.y,
                            bar.w - 2 * kHighlightCell, bar.h, tint, 0, layer_, 0);
        DrawList_AddTexRect(nullptr, skin, left + kHighlightCell + middle, top, kHighlightCell, bar.h,
                            bar.x + bar.w - kHighlightCell, bar.y, kHighlightCell, bar.h, tint, 0, layer_, 0);
    }

    bool InNoLineStart(const char* p) const {
        // The list is a run of two-byte characters without separators; both bytes must match.
        for (const char* q = noLineStart_; q[0] && q[1]; q += Text_CharLength(kind_, q)) {
            if (q[0] == p[0] && q[1] == p[1]) return true;
        }
        return false;
    }

    void Glyph(const char* p, uint32_t length) {
        if (length == 0) return;
        // Only the first character after a wrap can be pulled back. The pen returns to where the
        // earlier line stopped, and clearing wrapped_ lets AfterCharacter wrap again behind the
        // mark.
        if (wrapped_ && length == 2 && InNoLineStart(p)) {
            penY_ -= lineHeight_;
            penX_ = wrapPenX_;
        }
        wrapped_ = false;
        char glyph[3] = {p[0], length > 1 ? p[1] : '\0', '\0'};
        int32_t w;
        if (draw_) {
            if (shadow_) {
                font_->DrawString(nullptr, penX_ + kShadowOffset, penY_ + kGlyphDrop + kShadowOffset, glyph,
                                  Faded(shadow_, fade_), layer_);
            }
            w = int32_t(font_->DrawString(nullptr, penX_, penY_ + kGlyphDrop, glyph, Faded(colour_, fade_), layer_));
        } else {
            w = int32_t(font_->GetStringWidth(glyph));
        }
        Advance(w);
    }

    // The total advance runs on across lines, while the widest line is measured from the left
    // edge, to which each new line returns the pen.
    void Advance(int32_t w) {
        penX_ += w;
        advance_ += w;
        widest_ = std::max(widest_, penX_ - x0_);
    }

    int32_t MeasureWord(const char* p) const {
        char word[kWordMeasureMax];
        size_t n = 0;
        // The bound leaves room for one more two-byte character and the closing zero, so a longer
        // word is measured only by its first part.
        while (*p && *p != ' ' && !(p[0] == '\\' && p[1] == 'n') && n + 2 < sizeof word) {
            const uint32_t length = Text_CharLength(kind_, p);
            std::memcpy(word + n, p, length);
            n += length;
            p += length;
        }
        word[n] = '\0';
        return int32_t(font_->GetStringWidth(word));
    }

    // The wrap tests after a character; returns where the walk goes on.
    const char* AfterCharacter(const char* next) {
        // A width of 0 or less turns wrapping off.
        if (width_ <= 0) return next;
        // Looks ahead at a space so that the next word moves down whole, and drops that space.
        // With width 200, margin 24 and the pen 120 into the line, a word of 56 wraps and one of
        // 55 does not.
        if (*next == ' ' && penX_ + MeasureWord(next + 1) + margin_ >= x0_ + width_) {
            WrapLine();
            return next + 1;
        }
        // wrapped_ is still set here when an icon opens a wrapped line, since Icon does not clear
        // it; an icon wider than the line therefore does not wrap at once again.
        if (!wrapped_ && penX_ + margin_ >= x0_ + width_) WrapLine();
        return next;
    }

    void WrapLine() {
        // Must be saved before NewLine resets the pen, as Glyph needs it to pull a mark back.
        wrapPenX_ = penX_;
        NewLine(true);
    }

    void NewLine(bool byWrap) {
        // A line break in the text right after a wrap is swallowed, because the pen already stands
        // on a fresh line; otherwise a text that just fills its line would leave a blank one. A
        // second break does move down.
        if (!byWrap && wrapped_) {
            wrapped_ = false;
            return;
        }
        // A highlighted word that runs over the line end gets a frame on
        // each line it covers.
        if (highlighting_) {
            if (draw_) DrawFrame(highlightX_, penX_);
            highlightX_ = x0_;
        }
        penX_ = x0_;
        penY_ += lineHeight_;
        wrapped_ = byWrap;
    }

    CBMFont* font_;
    int32_t kind_;
    int32_t x0_, y0_, width_;
    uint32_t colour_, shadow_;
    int32_t fade_, layer_;
    // Fixed at construction, because a colour escape can make colour_ nonzero during a call that
    // only measures.
    bool draw_;
    int32_t penX_, penY_;
    int32_t lineHeight_ = 0;
    int32_t margin_ = 0;
    const char* noLineStart_ = "";
    int32_t advance_ = 0, widest_ = 0;
    bool wrapped_ = false;
    int32_t wrapPenX_ = 0;
    bool highlighting_ = false;
    int32_t highlightX_ = 0;
};
}  // namespace

TutorialTextSize TutorialMenu_Draw(int32_t x, int32_t y, int32_t width, const char* text, uint32_t colour,
                                   uint32_t shadowColour, int32_t fade, int32_t layer, int32_t* outHeight) {
    CBMFont* font = BMFont_Get(-1);
    if (!text || !font) {
        if (outHeight) *outHeight = font ? g_TutorialLineHeight * font->ScaleY() / 100 : g_TutorialLineHeight;
        return {};
    }
    TextRun run(font, x, y, width, colour, shadowColour, fade, layer);
    run.Walk(text, false);
    if (outHeight) *outHeight = run.Height();
    return run.Size();
}

TutorialTextSize TutorialText_DrawSimple(int32_t x, int32_t y, int32_t width, const char* text, uint32_t colour,
                                         int32_t fade, int32_t layer, int32_t* outHeight) {
    return TutorialMenu_Draw(x, y, width, text, colour, 0, fade, layer, outHeight);
}

// Holds for every later text, not just the next one. Each TextRun reads it at construction and
// scales it by the font's vertical percentage.
int32_t TutorialText_SetLineHeight(int32_t pixels) {
    g_TutorialLineHeight = pixels == 0 ? kTutorialLineHeightDefault : pixels;
    return g_TutorialLineHeight;
}

void TutorialText_ClearDigitOption() { g_AlternateDigits = false; }
void TutorialText_SetDigitOption(bool alternate) { g_AlternateDigits = alternate; }

const char* Tutorial_ButtonTagOf(int32_t padButton) {
    // Indexed by pad button; the empty entry at 8 keeps 9 to 11 in their places.
    static constexpr const char* kTags[] = {"%SQUARE%", "%TRIANGLE%", "%CIRCLE%", "%CROSS%", "%R1%", "%L1%",
                                            "%R2%",     "%L2%",       "",         "%SELECT%", "%R3%", "%L3%"};
    return padButton >= 0 && padButton < int32_t(std::size(kTags)) ? kTags[padButton] : "";
}

void Tutorial_GetButtonTag(int32_t row, std::string& out) {
    const PadButtonConfig* config = PadConfig_GetRecord(g_BtlModeInfo.humanSide);
    // Without a pad record, out is emptied rather than left with its old text.
    out = config ? Tutorial_ButtonTagOf(PadConfig_GetAssignment(*config, row)) : "";
}

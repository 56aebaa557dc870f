/*
 * Measures and draws text through one shared state, g_NetFontState, which holds a text channel and
 * a number channel, each with its own font slot, scale, colour, alignment and draw list. Setters
 * change that state and later calls read it, so a setting stays in force until something puts it
 * back. Tagged text is split at '%', and its pieces go to the bitmap font or the system text
 * drawers. NetTextStyle gathers settings, writes them to the state in Apply and puts defaults back
 * in Restore; the ref and the chain pass these calls on to styles they point to but do not own.
 */
#include "online/ui/net_font.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "files/code_page.h"
#include "files/lang_path.h"
#include "files/replace_word_list.h"
#include "gfx/bm_font.h"
#include "scene/sys_window.h"
#include "scene/sys_window_text.h"
#include "shell/settings_file.h"
#include "systext/button_tag.h"
#include "systext/replace_system_words.h"
#include "systext/tagged_text.h"

NetFontState g_NetFontState;
NetRankTagNames g_NetRankTagNames;

namespace {
NetFontState& State() { return g_NetFontState; }

constexpr char kTagDelimiter = '%';
constexpr int32_t kIdleSpacing = 1;
constexpr int32_t kTightSpacing = -2;
// A scale far beyond any screen, so a size asked of a tiny font stays sane.
constexpr int64_t kLargestScale = 100000;

// A slot of -1 is the current font; an empty slot (or one outside the
// table) falls back to slot 0.
int32_t ResolveSlot(int32_t slot) {
    if (slot == -1) slot = g_BMFontDefaultSlot;
    // Slot 0 itself is not checked, so BMFont_Get on the result can still give null and callers
    // have to test for it.
    return BMFont_Get(slot) ? slot : 0;
}

// Sets a font's scales for one measure or draw and puts 100 back after, so
// fonts are idle between operations.
class ScaledFont {
public:
    // Two of these must not overlap on one font, since the end of the inner one puts 100 back
    // while the outer is still in use. NetFont_DrawSegment keeps to this by measuring before it
    // scales the font to draw.
    ScaledFont(CBMFont* font, int32_t scaleX, int32_t scaleY) : m_font(font) {
        if (!font) return;
        font->userScaleX = scaleX;
        font->userScaleY = scaleY;
    }
    ~ScaledFont() {
        if (!m_font) return;
        m_font->userScaleX = 100;
        m_font->userScaleY = 100;
    }
    ScaledFont(const ScaledFont&) = delete;
    ScaledFont& operator=(const ScaledFont&) = delete;

private:
    CBMFont* m_font;
};

int32_t WidthAt(CBMFont* font, int32_t scaleX, int32_t scaleY, const char* text) {
    if (!font || !text) return 0;
    const ScaledFont scaled(font, scaleX, scaleY);
    return int32_t(font->GetStringWidth(text));
}

// The left edge of a piece of the given width by an alignment; false for an
// alignment outside 0-2, which draws nothing.
bool AlignedLeft(int32_t align, int32_t x, int32_t width, int32_t* left) {
    switch (align) {
    case kNetAlignLeft:
        *left = x;
        return true;
    case kNetAlignCentre:
        *left = x - width / 2;
        return true;
    case kNetAlignRight:
        *left = x - width;
        return true;
    default:
        return false;
    }
}

// The percentage that brings a glyph height to the wanted pixels, rounded down: 30 pixels from a
// height of 24 give 125, from 18 they give 166. A negative size counts as 0, and a font without a
// height stays at 100, which also avoids dividing by zero. The product is taken in 64 bits so a
// large size cannot overflow before the cap.
int32_t ScaleForHeight(int32_t pixels, int32_t glyphHeight) {
    if (glyphHeight <= 0) return 100;
    return int32_t(std::min<int64_t>(int64_t(std::max(pixels, 0)) * 100 / glyphHeight, kLargestScale));
}

// A piece of a text as a terminated string of its own: on the stack when it
// is short, as every online text is.
class PieceText {
public:
    // m_text may point into the object's own buffer, so the object has to stay where it was made;
    // a copy would point at the first one's buffer.
    PieceText(const char* begin, size_t length) {
        // Strictly less, because the terminator needs the last byte of m_short.
        if (length < sizeof m_short) {
            std::memcpy(m_short, begin, length);
            m_short[length] = '\0';
            m_text = m_short;
        } else {
            m_long.assign(begin, length);
            m_text = m_long.c_str();
        }
    }
    const char* c_str() const { return m_text; }

private:
    char m_short[kNetTextBuffer];
    std::string m_long;
    const char* m_text;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Runs f with the resolved text font's glyph spacing tight while the game
// speaks Japanese, and puts the idle spacing back after.
template <typename F>
int32_t WithTightSpacing(F f) {
    // The tight spacing sits on the font object and not in the channel, so f has to use this same
    // font for it to show. The font may be null, and f has to allow for that.
    CBMFont* font = NetFont_GetFont();
    const bool tight = font && g_DisplaySettings.Language == 0;
    if (tight) font->letterSpacing = kTightSpacing;
    const int32_t result = f(font);
    if (tight) font->letterSpacing = kIdleSpacing;
    return result;
}
}  // namespace

void NetFont_ResetState() { g_NetFontState = NetFontState{}; }

int32_t NetFont_AlignFromInt(int32_t value) {
    // Anything but centre or right becomes left, so the result is one that AlignedLeft accepts.
    return value == kNetAlignCentre || value == kNetAlignRight ? value : kNetAlignLeft;
}

void NetFont_CopyText(char* destination, const char* source) {
    if (!destination) return;
    // The destination has to hold kNetTextBuffer bytes. Longer text is cut to leave room for the
    // terminator, and a null source gives an empty string.
    const size_t length = source ? strnlen(source, kNetTextBuffer - 1) : 0;
    if (length) std::memcpy(destination, source, length);
    destination[length] = '\0';
}

int32_t NetFont_GlyphHeight(const CBMFont* font) {
    // The height at a user scale of 100, which is why the size conversions can divide by it. A
    // line height of 32 at a base scale of 75 gives 24.
    return font ? font->m_file.lineHeight * font->baseScaleY / 100 : 0;
}

// A null name leaves the stored one as it was, while the gap is replaced on each call.
void NetFont_SetRankTagNames(const char* const names[kNetRankTagCount], const char* further, int32_t gap) {
    for (int32_t n = 0; n < kNetRankTagCount; ++n)
        if (names[n]) NetFont_CopyText(g_NetRankTagNames.names[n], names[n]);
    if (further) NetFont_CopyText(g_NetRankTagNames.further, further);
    g_NetRankTagNames.gap = gap;
}

const char* NetFont_RankTagName(int32_t n) {
    return n >= 0 && n < kNetRankTagCount ? g_NetRankTagNames.names[n] : "";
}

void NetFont_ResetRankTagNames() { g_NetRankTagNames = NetRankTagNames{}; }

int32_t RankColorIndexFromName(std::string_view name) {
    static constexpr std::string_view kNames[] = {"COLOR_F", "COLOR_E",  "COLOR_D", "COLOR_C",  "COLOR_B",
                                                  "COLOR_A", "COLOR_A+", "COLOR_S", "COLOR_S+", "COLOR_EX"};
    // The position in the table is the index, from COLOR_F at 0 to COLOR_EX at 9, and the match is
    // exact. RankColor_TagWidth accepts the same 0-9, so a name added here needs that range
    // widened too.
    for (int32_t i = 0; i < int32_t(std::size(kNames)); ++i)
        if (name == kNames[i]) return i;
    return -1;
}

int32_t RankColor_TagWidth(int32_t index) { return index >= 0 && index <= 9 ? kRankColorTagWidth : 0; }

CBMFont* NetFont_GetFont() { return BMFont_Get(NetFont_GetFontIndex()); }
int32_t NetFont_GetFontIndex() { return ResolveSlot(State().textFont); }
CBMFont* NetFont_GetNumberFont() { return BMFont_Get(NetFont_GetNumberFontIndex()); }
int32_t NetFont_GetNumberFontIndex() { return ResolveSlot(State().numberFont); }

int32_t NetFont_MeasureSegment(const char* segment) {
    return WidthAt(NetFont_GetFont(), State().textScaleX, State().textScaleY, segment);
}

int32_t NetFont_DrawSegment(int32_t x, int32_t y, const char* segment, int32_t layer) {
    const NetFontState& s = State();
    // Measured before anything can fail, and returned on each path, so the pen in
    // NetFont_DrawTaggedText moves on as it does when measuring, even for a piece that is not
    // drawn.
    const int32_t width = NetFont_MeasureSegment(segment);
    CBMFont* font = NetFont_GetFont();
    if (!font || !segment) return width;
    if (s.textSystemMode) {
        using Drawer = int32_t (*)(int32_t, int32_t, const char*, DxTexHandle, uint32_t, int32_t, bool, int32_t,
                                   int32_t, int32_t);
        Drawer drawer = nullptr;
        if (s.textAlign == kNetAlignLeft) drawer = SysText_DrawTaggedAligned;
        if (s.textAlign == kNetAlignCentre) drawer = SysText_DrawTaggedCentred;
        if (s.textAlign == kNetAlignRight) drawer = SysText_DrawTaggedRight;
        // An alignment outside the three finds no drawer: nothing is drawn, but the width still
        // counts.
        if (!drawer) return width;
        // The system text's draw list is shared, so it is set just for this call and put back to
        // null after. The drawers align for themselves and take x unshifted.
        SysText_SetDrawList(s.textDrawList);
        drawer(x, y, segment, SysGlyph_GetTexture(), s.textColour, layer, s.textEdge, s.textScaleX, s.textScaleY,
               NetFont_GetFontIndex());
        SysText_SetDrawList(nullptr);
        return width;
    }
    // The bitmap draw takes the channel's scale too, so what is drawn is as
    // wide as what was measured (a 30-pixel name is drawn 30 pixels high).
    int32_t left = 0;
    if (!AlignedLeft(s.textAlign, x, width, &left)) return width;
    const ScaledFont scaled(font, s.textScaleX, s.textScaleY);
    font->DrawString(s.textDrawList, left, y, segment, s.textColour, layer);
    return width;
}

// Walks the text once and switches between text and tag at each '%'. In "A%COLOR_S%B" it draws
// "A", adds kRankColorTagWidth for the tag, then draws "B" after that gap; the result is the
// distance the pen moved. An empty tag adds nothing, and text after an unclosed '%' is neither
// drawn nor counted.
int32_t NetFont_DrawTaggedText(int32_t x, int32_t y, const char* text, int32_t layer) {
    if (!text) return 0;
    const bool tags = !State().tagsOff;
    int32_t pen = x;
    bool insideTag = false;
    const char* piece = text;
    for (const char* p = text;; ++p) {
        const char c = *p;
        // With tags off a '%' is an ordinary character and the whole text goes out as one piece.
        if (c != '\0' && !(tags && c == kTagDelimiter)) continue;
        const size_t length = size_t(p - piece);
        if (!insideTag) {
            if (length > 0) {
                const PieceText segment(piece, length);
                pen += layer < 0 ? NetFont_MeasureSegment(segment.c_str())
                                 : NetFont_DrawSegment(pen, y, segment.c_str(), layer);
            }
        } else if (c != '\0') {
            // A closed tag: rank colours leave room, other names vanish.
            pen += RankColor_TagWidth(RankColorIndexFromName(std::string_view(piece, length)));
        }
        if (c == '\0') break;
        insideTag = !insideTag;
        piece = p + 1;
    }
    return pen - x;
}

// A negative layer makes the same walk without drawing, so the measured width and the drawn width
// follow the same rules for tags.
int32_t NetFont_MeasureText(const char* text) { return NetFont_DrawTaggedText(0, 0, text, -1); }

// Finds the left edge itself: x 600 and a width of 120 start the text at 480. The channel's
// alignment has to be left, as otherwise each piece would be shifted a second time.
int32_t NetFont_DrawTextRight(int32_t x, int32_t y, const char* text, int32_t layer) {
    const int32_t width = NetFont_MeasureText(text);
    NetFont_DrawTaggedText(x - width, y, text, layer);
    return width;
}

// Like NetFont_DrawTextRight, this counts on a left-aligned channel; a width of 121 starts the
// text 60 to the left of x.
int32_t NetFont_DrawTextCentred(int32_t x, int32_t y, const char* text, int32_t layer) {
    const int32_t width = NetFont_MeasureText(text);
    NetFont_DrawTaggedText(x - width / 2, y, text, layer);
    return width;
}

void NetFont_DrawLinesCentred(int32_t x, int32_t y, const char* text, int32_t layer) {
    if (!text) return;
    const CBMFont* current = BMFont_Get(-1);
    const int32_t kind = current ? current->kind : -1;
    const bool twoByteKind = kind >= 0 && kind < kLanguageCount;
    std::string copy;
    // Bounds the number of replacements; once it is used up, further tags are copied as they
    // stand. Replacement text goes straight to the copy and is not searched for tags again.
    int32_t wordsLeft = kReplaceWordMaxExpansions;
    for (const char* p = text; *p != '\0';) {
        int32_t length = 0;
        const ReplaceWordPair* word =
            wordsLeft > 0 && *p == '<' ? GlobalReplaceWords.MatchTag(p, &length) : nullptr;
        if (word && length > 0) {
            copy += word->replacement ? word->replacement : "";
            p += length;
            --wordsLeft;
            continue;
        }
        // Copies a character whole when the font's kind is a known language, byte by byte
        // otherwise. The minimum of one byte makes sure the loop moves on.
        const uint32_t step = twoByteKind ? std::max<uint32_t>(Text_CharLength(kind, p), 1) : 1;
        copy.append(p, step);
        p += step;
    }
    const int32_t lineHeight = NetFont_GetLineHeight();
    size_t begin = 0;
    while (begin < copy.size()) {
        // Either break character ends a line, so "\r\n" leaves an empty piece between the two.
        // Empty pieces take no height, which keeps such a pair from counting twice and also closes
        // up blank lines.
        const size_t end = std::min(copy.find_first_of("\r\n", begin), copy.size());
        if (end > begin) {
            const std::string line = copy.substr(begin, end - begin);
            NetFont_DrawTaggedText(x - NetFont_MeasureText(line.c_str()) / 2, y, line.c_str(), layer);
            // With a line height of 18 and a first line at 100, the next ones lie at 127 and 154.
            // The fraction is cut off at each line, not once at the end.
            y = int32_t(float(y) + 1.5f * float(lineHeight));
        }
        begin = end + 1;
    }
}

int32_t NetFont_MeasureTight(const char* text) {
    return WithTightSpacing([&](CBMFont* font) { return font && text ? int32_t(font->GetStringWidth(text)) : 0; });
}

int32_t NetFont_DrawTight(int32_t x, int32_t y, const char* text, int32_t layer) {
    WithTightSpacing([&](CBMFont*) { return NetFont_DrawTaggedText(x, y, text, layer); });
    return NetFont_MeasureTight(text);
}

int32_t NetFont_GetLineHeight() {
    // The glyph height with the channel's scale on top: 24 at 125 percent gives 30.
    return int32_t(uint32_t(NetFont_GlyphHeight(NetFont_GetFont())) * uint32_t(State().textScaleY) / 100u);
}

// The size becomes a percentage at once, by the font then in force. A font chosen later keeps that
// percentage and may come out at another height, so the font has to be set first.
void NetFont_SetDrawSize(int32_t pixels) {
    const int32_t scale = ScaleForHeight(pixels, NetFont_GlyphHeight(NetFont_GetFont()));
    State().textScaleX = State().textScaleY = scale;
}

void NetFont_SetAlign(int32_t align) { State().textAlign = NetFont_AlignFromInt(align); }
void NetFont_ResetAlign() { State().textAlign = kNetAlignLeft; }
void NetFont_SetColour(uint32_t colour) { State().textColour = colour; }
void NetFont_SetScale(int32_t scaleX, int32_t scaleY) {
    State().textScaleX = scaleX;
    State().textScaleY = scaleY;
}
void NetFont_SetFont(int32_t slot) { State().textFont = slot; }
void NetFont_SetDrawList(DxDrawList* list) { State().textDrawList = list; }
void NetFont_SetSystemTextMode(bool on) { State().textSystemMode = on; }
void NetFont_SetEdge(bool on) { State().textEdge = on; }
void NetFont_SetEdgeColour(uint32_t colour) { State().edgeColour = colour; }
void NetFont_SetTagsOff(bool on) { State().tagsOff = on; }
bool NetFont_GetTagsOff() { return State().tagsOff; }
int32_t NetFont_GetScaleY() { return State().textScaleY; }
void NetFont_SetTextAndIconDrawList(DxDrawList* list) {
    State().textDrawList = list;
    State().iconDrawList = list;
}

// Reads the three switches together, so a caller can keep them, turn literal mode on and hand them
// back to NetFont_SetLiteralSwitches afterwards.
NetLiteralSwitches NetFont_LiteralSwitches() {
    return {State().tagsOff, SysText_TagsOff(), g_WordReplacementSwitch};
}

void NetFont_SetLiteralSwitches(const NetLiteralSwitches& switches) {
    State().tagsOff = switches.tagsOff;
    SysText_SetTagsOff(switches.buttonTagsOff);
    g_WordReplacementSwitch = switches.wordReplacementOff;
}

// Turning it off clears all three switches, whatever they were before; a caller that must keep
// earlier values saves them first.
void NetFont_SetLiteralMode(bool on) { NetFont_SetLiteralSwitches({on, on ? 1 : 0, on ? 1 : 0}); }

void NetFont_GroupThousands(char* destination, size_t size, const char* source) {
    if (!destination || size == 0) return;
    if (!source) source = "";
    const size_t length = std::strlen(source);
    // Without grouping the text is copied as it is, cut to fit with its terminator.
    if (!State().grouping) {
        const size_t kept = std::min(length, size - 1);
        std::memcpy(destination, source, kept);
        destination[kept] = '\0';
        return;
    }
    // From the right: a ',' goes in front of a digit that follows a run of
    // three or more (a multiple of three) to its right.
    std::string grouped;
    grouped.reserve(length + length / 3);
    int32_t run = 0;
    // Built back to front and reversed at the end. For "1234567" the run reaches 3 after 7, 6 and
    // 5, so a comma goes in before the 4, and again before the 1, giving "1,234,567". A sign ends
    // the run without a comma, so "-123" stays as it is.
    for (size_t i = length; i-- > 0;) {
        const char c = source[i];
        if (IsDigit(c)) {
            if (run > 0 && run % 3 == 0) grouped += ',';
            ++run;
        } else {
            run = 0;
        }
        grouped += c;
    }
    std::reverse(grouped.begin(), grouped.end());
    // Cut after reversing, so text that is too long loses its end and keeps its leading digits.
    const size_t kept = std::min(grouped.size(), size - 1);
    std::memcpy(destination, grouped.data(), kept);
    destination[kept] = '\0';
}

// Grouping is off afterwards, even if it was on before the call.
void NetFont_GroupThousandsForced(char* destination, size_t size, const char* source) {
    State().grouping = true;
    NetFont_GroupThousands(destination, size, source);
    State().grouping = false;
}

void NetFont_DrawNumberText(int32_t x, int32_t y, const char* text, int32_t layer) {
    if (!text) return;
    const NetFontState& s = State();
    char grouped[kNetTextBuffer];
    // Grouped before measuring, so that the commas count towards the alignment.
    NetFont_GroupThousands(grouped, sizeof grouped, text);
    CBMFont* font = NetFont_GetNumberFont();
    if (!font) return;
    // Has to be in force before GetStringWidth below, or the alignment would use the width of the
    // unscaled text.
    const ScaledFont scaled(font, s.numberScaleX, s.numberScaleY);
    const int32_t slot = NetFont_GetNumberFontIndex();
    if (!s.numberSystemMode) {
        int32_t left = 0;
        if (AlignedLeft(s.numberAlign, x, int32_t(font->GetStringWidth(grouped)), &left))
            font->DrawString(s.numberDrawList, left, y, grouped, s.numberColour, layer);
        return;
    }
    // Centring measures with the number font, right alignment with slot 0.
    const int32_t widthSlot = s.numberAlign == kNetAlignRight ? 0 : slot;
    const int32_t width = SysText_MeasureTagged(grouped, s.numberScaleX, s.numberScaleY, widthSlot);
    int32_t left = 0;
    if (!AlignedLeft(s.numberAlign, x, width, &left)) return;
    SysText_SetDrawList(s.numberDrawList);
    // The left edge is already worked out, so the left-aligned drawer serves for all three
    // alignments.
    SysText_DrawTaggedAligned(left, y, grouped, SysGlyph_GetTexture(), s.numberColour, layer, false, s.numberScaleX,
                              s.numberScaleY, slot);
    SysText_SetDrawList(nullptr);
}

int32_t NetFont_MeasureNumberText(const char* text) {
    if (!text) return 0;
    char grouped[kNetTextBuffer];
    NetFont_GroupThousands(grouped, sizeof grouped, text);
    return WidthAt(NetFont_GetNumberFont(), State().numberScaleX, State().numberScaleY, grouped);
}

void NetFont_SetNumberSize(int32_t pixels) {
    const int32_t scale = ScaleForHeight(pixels, NetFont_GlyphHeight(NetFont_GetNumberFont()));
    State().numberScaleX = State().numberScaleY = scale;
}

void NetFont_SetNumberAlign(int32_t align) { State().numberAlign = NetFont_AlignFromInt(align); }
// Stores the value unchecked; with one outside the three alignments AlignedLeft refuses and
// numbers are not drawn.
void NetFont_SetNumberAlignRaw(int32_t align) { State().numberAlign = align; }
void NetFont_SetNumberColour(uint32_t colour) { State().numberColour = colour; }
void NetFont_SetNumberScale(int32_t scaleX, int32_t scaleY) {
    State().numberScaleX = scaleX;
    State().numberScaleY = scaleY;
}
void NetFont_SetNumberFont(int32_t slot) { State().numberFont = slot; }
void NetFont_SetNumberDrawList(DxDrawList* list) { State().numberDrawList = list; }
void NetFont_SetNumberSystemTextMode(bool on) { State().numberSystemMode = on; }
void NetFont_SetNumberEdge(bool on) { State().numberEdge = on; }
void NetFont_SetGrouping(bool on) { State().grouping = on; }
void NetFont_SetFlagB(bool on) { State().flagB = on; }

// Changes the text, number and window channels together and puts their vertical scale back to 100.
void NetFont_SetAllScaleX(int32_t percent) {
    NetFont_SetScale(percent, 100);
    NetFont_SetNumberScale(percent, 100);
    g_SysWindowChannel.scaleX = percent;
    g_SysWindowChannel.scaleY = 100;
}

void NetFont_SetAllColour(uint32_t colour) {
    State().textColour = colour;
    State().numberColour = colour;
    g_SysWindowChannel.colour = colour;
}

namespace {
constexpr int32_t kKindTight = 2;
constexpr int32_t kKindNumber = 3;
constexpr int32_t kKindWindow = 4;
constexpr int32_t kKindTightMeasured = 15;
constexpr int32_t kKindLast = 17;
constexpr int32_t kWindowFontSlot = 0;

bool KnownKind(int32_t kind) { return kind >= 0 && kind <= kKindLast; }
}  // namespace

// An unknown kind measures 0, and a known one without a case of its own is measured as tagged
// text. Kind 15 is tight only here: NetFont_DrawByKind draws it as ordinary tagged text.
int32_t NetFont_MeasureByKind(int32_t kind, const char* text) {
    if (!KnownKind(kind)) return 0;
    switch (kind) {
    case kKindTight:
    case kKindTightMeasured:
        return NetFont_MeasureTight(text);
    case kKindNumber:
        return NetFont_MeasureNumberText(text);
    case kKindWindow:
        return text ? SysText_MeasureTagged(text, g_SysWindowChannel.scaleX, g_SysWindowChannel.scaleY,
                                            kWindowFontSlot)
                    : 0;
    default:
        return NetFont_MeasureText(text);
    }
}

int32_t NetFont_DrawByKind(int32_t kind, int32_t x, int32_t y, const char* text, int32_t layer) {
    if (!KnownKind(kind)) return 0;
    switch (kind) {
    case kKindTight:
        return NetFont_DrawTight(x, y, text, layer);
    case kKindNumber:
        NetFont_DrawNumberText(x, y, text, layer);
        // The number draw returns nothing, so the width is measured separately.
        return NetFont_MeasureNumberText(text);
    case kKindWindow:
        return text ? SysWin_DrawWindowText(x, y, text, layer) : 0;
    default:
        return NetFont_DrawTaggedText(x, y, text, layer);
    }
}

int32_t NetFont_DefaultPixelHeight() {
    const CBMFont* font = BMFont_Get(0);
    // Reads the font's live user scale, which is 100 unless a ScaledFont is at work on slot 0.
    return font ? NetFont_GlyphHeight(font) * font->userScaleY / 100 : 0;
}

// A style that goes out of scope puts back the settings it names, so it has to outlive the drawing
// that relies on it.
NetTextStyle::~NetTextStyle() {
    Restore();
    Clear();
}

// Writes just the settings whose flag is up, mostly to both channels at once, and leaves the rest
// of the state alone.
void NetTextStyle::Apply() {
    NetFontState& s = State();
    bool changed = false;
    if (setAlign) {
        s.textAlign = s.numberAlign = NetFont_AlignFromInt(align);
        changed = true;
    }
    if (setColour) {
        s.textColour = s.numberColour = colour;
        changed = true;
    }
    if (setEdgeColour) {
        s.edgeColour = edgeColour;
        changed = true;
    }
    if (setScale) {
        s.textScaleX = s.numberScaleX = scaleX;
        s.textScaleY = s.numberScaleY = scaleY;
        changed = true;
    }
    // Comes after the plain scale, so a style with both ends up with the scale of the pixel
    // height.
    if (setPixelHeight) {
        // Converted with the fonts in force before this style's own font.
        NetFont_SetDrawSize(pixelHeight);
        NetFont_SetNumberSize(pixelHeight);
        changed = true;
    }
    if (setEdge) {
        s.textEdge = s.numberEdge = edge;
        changed = true;
    }
    if (setFlagB) {
        s.flagB = flagB;
        changed = true;
    }
    if (setGrouping) {
        s.grouping = grouping;
        changed = true;
    }
    if (setFont) {
        s.textFont = s.numberFont = font;
        changed = true;
    }
    if (changed) applied = true;
}

// Puts back fixed defaults, not the values found by Apply, so styles do not nest: restoring an
// inner one also undoes the same settings of an outer one. It goes by the set flags and not by
// applied.
void NetTextStyle::Restore() {
    NetFontState& s = State();
    const NetFontState defaults;
    if (setAlign) s.textAlign = s.numberAlign = kNetAlignLeft;
    if (setColour) {
        s.textColour = defaults.textColour;
        s.numberColour = defaults.numberColour;
    }
    if (setEdgeColour) s.edgeColour = defaults.edgeColour;
    if (setScale || setPixelHeight) s.textScaleX = s.textScaleY = s.numberScaleX = s.numberScaleY = 100;
    if (setEdge) s.textEdge = s.numberEdge = true;
    if (setFlagB) s.flagB = false;
    if (setGrouping) s.grouping = false;
    // Slot 0, not the current font.
    if (setFont) s.textFont = s.numberFont = 0;
}

void NetTextStyle::Reset() {
    // Has to come before Clear, which drops the flags that say what to put back.
    Restore();
    Clear();
}

void NetTextStyle::Clear() {
    setAlign = setColour = setEdgeColour = setScale = setPixelHeight = false;
    setEdge = setFlagB = setGrouping = setFont = false;
    align = 0;
    colour = edgeColour = 0;
    scaleX = scaleY = pixelHeight = 0;
    edge = flagB = grouping = false;
    font = 0;
    applied = false;
}

void NetTextStyle::SetAlignValue(int32_t value) {
    align = value;
    setAlign = true;
}
void NetTextStyle::SetColourValue(uint32_t value) {
    colour = value;
    setColour = true;
}
void NetTextStyle::SetEdgeColourValue(uint32_t value) {
    edgeColour = value;
    setEdgeColour = true;
}
void NetTextStyle::SetScaleValues(int32_t x, int32_t y) {
    scaleX = x;
    scaleY = y;
    setScale = true;
}
void NetTextStyle::SetPixelHeightValue(int32_t value) {
    pixelHeight = value;
    setPixelHeight = true;
}
void NetTextStyle::SetEdgeValue(bool value) {
    edge = value;
    setEdge = true;
}
void NetTextStyle::SetFlagBValue(bool value) {
    flagB = value;
    setFlagB = true;
}
void NetTextStyle::SetGroupingValue(bool value) {
    grouping = value;
    setGrouping = true;
}
void NetTextStyle::SetFontValue(int32_t value) {
    font = value;
    setFont = true;
}

// Worked out from the style's own values without asking a font: a scale of 50 gives half of
// kNetTextBaseHeight.
int32_t NetTextStyle::GetLineHeight() const {
    if (setScale) return scaleY * kNetTextBaseHeight / 100;
    if (setPixelHeight) return pixelHeight;
    return kNetTextBaseHeight;
}

void NetTextStyle::SetSmall() {
    // Drops all earlier settings, so anything to be combined with this preset has to be set after
    // it.
    Reset();
    SetScaleValues(kNetTextSmallScale, kNetTextSmallScale);
    SetFontValue(0);
}

void NetTextStyle::SetSmallYellow() {
    SetSmall();
    SetColourValue(kNetTextYellow);
}

void NetTextStyle::InitFromFont(uint32_t alpha) {
    Reset();
    // The alpha fills the top byte over white, and over black for the edge: 128 gives 0x80FFFFFF
    // and 0x80000000.
    SetColourValue(alpha << 24 | 0xFFFFFFu);
    SetEdgeColourValue(alpha << 24);
    SetPixelHeightValue(NetFont_DefaultPixelHeight());
}

void NetTextStyle::SetDefaultHeight() {
    Reset();
    SetPixelHeightValue(NetFont_DefaultPixelHeight());
}

void NetTextStyle::SetYellowAlpha(uint32_t alpha) {
    SetDefaultHeight();
    // The mask removes the yellow's own alpha, which would otherwise mix with the one given.
    SetColourValue(alpha << 24 | (kNetTextYellow & 0xFFFFFFu));
}

void NetTextStyle::SetYellow() {
    SetDefaultHeight();
    SetColourValue(kNetTextYellow);
}

void NetTextStyle::SetHeight18() {
    Reset();
    SetPixelHeightValue(kNetTextBaseHeight);
}

// Adds the font to what is already set, without the Reset that the presets above begin with.
void NetTextStyle::SetFont3() { SetFontValue(3); }

void NetTextStyleRef::Apply() {
    if (m_style) m_style->Apply();
}

void NetTextStyleRef::Release() {
    if (m_style) m_style->Reset();
}

// The style held until now is reset, not just let go. Linking the same style again therefore wipes
// its settings, so they have to be made after linking.
void NetTextStyleRef::Link(NetTextStyle* style) {
    Release();
    m_style = style;
}

void NetTextStyleRef::Unlink() {
    Release();
    m_style = nullptr;
}

void NetTextStyleChain::Link(NetTextStyle* linked) {
    // Has to run while base still points to the old style, so that its settings are taken out of
    // the shared state before the pointer changes.
    RestoreChain();
    ResetChained();
    base = linked;
}

void NetTextStyleChain::Apply() {
    // A linked style takes the place of the chain's own one; the two are not combined. Without a
    // link the own style is rebuilt on each call at the default height of slot 0.
    if (base) {
        base->Apply();
        return;
    }
    style.SetDefaultHeight();
    style.Apply();
}

void NetTextStyleChain::RestoreChain() {
    style.Reset();
    if (base) base->Reset();
}

// Forgets the base without resetting it, unlike RestoreChain, which resets it but keeps the link.
void NetTextStyleChain::ResetChained() {
    base = nullptr;
    style.Reset();
}

void NetTextStyleChain::ReleaseChained() {
    RestoreChain();
    ResetChained();
}

int32_t NetTextStyleChain::GetLineHeight() const {
    // Without a base this is the same default height that Apply would set.
    return base ? base->GetLineHeight() : NetFont_DefaultPixelHeight();
}

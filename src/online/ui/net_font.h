// How every online screen writes its texts: one global font-drawing state
// with two channels (the text channel for words, the number channel for
// numbers), drawing and measuring of texts with rank-colour tags, scoped
// styles that put the defaults back when they end, and a dispatch by font
// kind for table-driven list columns.
//
// Nothing here draws by itself: every draw queues glyph rectangles into a
// draw list on the caller's layer, and the frame step flushes the lists. The
// glyphs come from the bitmap font slots; in system-text mode (the text
// channel's default) the tagged system-text drawer draws the same texts with
// its button tags and replace words.
//
// Texts from outside (player names, room titles, display names) are drawn in
// literal mode (NetFont_SetLiteralMode): then no '%' starts a tag here, the
// system-text drawer reads no button tags and no "<word>" is replaced.
//
// Only the game thread draws and measures; the state has no lock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

class CBMFont;
class DxDrawList;

// Texts and work buffers of the online screens: at most 255 characters.
constexpr size_t kNetTextBuffer = 256;
// The height a style's scale is taken of, and the small scale in percent.
constexpr int32_t kNetTextBaseHeight = 18;
constexpr int32_t kNetTextSmallScale = 80;
// The yellow of highlighted online texts.
constexpr uint32_t kNetTextYellow = 0xFFFFE860u;
// Room a rank-colour tag leaves in a text; the caller draws the mark there.
constexpr int32_t kRankColorTagWidth = 32;

enum NetTextAlign : int32_t {
    kNetAlignLeft = 0,
    kNetAlignCentre = 1,
    kNetAlignRight = 2,
};

struct NetFontState {
    int32_t textAlign = kNetAlignLeft;
    uint32_t textColour = 0xFFFFFFFFu;
    int32_t textScaleX = 100;  // percent
    int32_t textScaleY = 100;
    int32_t textFont = 0;  // slot; -1 the current font
    DxDrawList* textDrawList = nullptr;  // null: the default list
    bool textSystemMode = true;
    bool textEdge = true;

    int32_t numberAlign = kNetAlignLeft;
    uint32_t numberColour = 0xFFFFFFFFu;
    int32_t numberScaleX = 100;
    int32_t numberScaleY = 100;
    int32_t numberFont = 0;
    DxDrawList* numberDrawList = nullptr;
    bool numberSystemMode = false;
    bool numberEdge = true;

    bool grouping = false;
    uint32_t edgeColour = 0xFF000000u;
    bool flagB = false;
    bool tagsOff = false;
    DxDrawList* iconDrawList = nullptr;
    int32_t numberLabelGap = 0;
};
extern NetFontState g_NetFontState;

// Every field back to its start value (process start, tests).
void NetFont_ResetState();

// 1 and 2 stay, anything else is 0.
int32_t NetFont_AlignFromInt(int32_t value);
// At most 255 characters of source, always terminated; a null source copies
// an empty text.
void NetFont_CopyText(char* destination, const char* source);
// The height of a font's glyphs at its own size (its line height at the
// language's base scale); 0 without a font.
int32_t NetFont_GlyphHeight(const CBMFont* font);

// --- text channel ---

// Draws text at x, y with rank-colour tags: "%COLOR_S+%" leaves 32 pixels
// for the caller's mark, every other "%name%" is dropped, text after an
// unclosed '%' is dropped. A layer below 0 only measures. Returns the total
// advance; 0 for a null text.
int32_t NetFont_DrawTaggedText(int32_t x, int32_t y, const char* text, int32_t layer);
int32_t NetFont_MeasureText(const char* text);
// One plain piece of a tagged text, aligned by the channel's alignment (an
// alignment outside 0-2 draws nothing); both return its measured width.
int32_t NetFont_DrawSegment(int32_t x, int32_t y, const char* segment, int32_t layer);
int32_t NetFont_MeasureSegment(const char* segment);
// Right edge at x; centred on x (half the width towards zero). Both return
// the width.
int32_t NetFont_DrawTextRight(int32_t x, int32_t y, const char* text, int32_t layer);
int32_t NetFont_DrawTextCentred(int32_t x, int32_t y, const char* text, int32_t layer);
// Replace words expanded, split at every CR and LF (empty lines vanish), each
// line centred on x, 1.5 line heights apart.
void NetFont_DrawLinesCentred(int32_t x, int32_t y, const char* text, int32_t layer);
// Tight spacing (two pixels less a glyph while the language is Japanese),
// measured at the font's own size; the draw returns that width.
int32_t NetFont_MeasureTight(const char* text);
int32_t NetFont_DrawTight(int32_t x, int32_t y, const char* text, int32_t layer);
int32_t NetFont_GetLineHeight();
// Both text scales so the glyphs are that many pixels high.
void NetFont_SetDrawSize(int32_t pixels);
CBMFont* NetFont_GetFont();
int32_t NetFont_GetFontIndex();
void NetFont_SetAlign(int32_t align);
void NetFont_ResetAlign();
void NetFont_SetColour(uint32_t colour);
void NetFont_SetScale(int32_t scaleX, int32_t scaleY);
void NetFont_SetFont(int32_t slot);
void NetFont_SetDrawList(DxDrawList* list);
void NetFont_SetSystemTextMode(bool on);
void NetFont_SetEdge(bool on);
void NetFont_SetEdgeColour(uint32_t colour);
void NetFont_SetTagsOff(bool on);
bool NetFont_GetTagsOff();
int32_t NetFont_GetScaleY();
void NetFont_SetTextAndIconDrawList(DxDrawList* list);

// --- literal mode ---

// The three switches that make a text show exactly as typed: no rank-colour
// tags here, no button tags in the system-text drawer, no replace words in
// the fonts and the system-text drawer.
struct NetLiteralSwitches {
    bool tagsOff;
    int32_t buttonTagsOff;
    int32_t wordReplacementOff;
};
NetLiteralSwitches NetFont_LiteralSwitches();
void NetFont_SetLiteralSwitches(const NetLiteralSwitches& switches);
// All three on, or all three off.
void NetFont_SetLiteralMode(bool on);

// --- number channel ---

// Groups the text as the style says, then draws it aligned by the number
// alignment at the number scale (an alignment outside 0-2 draws nothing).
void NetFont_DrawNumberText(int32_t x, int32_t y, const char* text, int32_t layer);
// Width of the grouped text at the number scale, always with the bitmap font.
int32_t NetFont_MeasureNumberText(const char* text);
// Copies source; with grouping on, puts ',' between every three digits of a
// run counted from its right: "1234567" "1,234,567", "-1234" "-1,234",
// "123 4567" "123 4,567". At most size - 1 characters are kept.
void NetFont_GroupThousands(char* destination, size_t size, const char* source);
// The same with grouping switched on for the call and off afterwards.
void NetFont_GroupThousandsForced(char* destination, size_t size, const char* source);
void NetFont_SetNumberSize(int32_t pixels);
CBMFont* NetFont_GetNumberFont();
int32_t NetFont_GetNumberFontIndex();
void NetFont_SetNumberAlign(int32_t align);
// Stores the value as it is (a value outside 0-2 then draws nothing).
void NetFont_SetNumberAlignRaw(int32_t align);
void NetFont_SetNumberColour(uint32_t colour);
void NetFont_SetNumberScale(int32_t scaleX, int32_t scaleY);
void NetFont_SetNumberFont(int32_t slot);
void NetFont_SetNumberDrawList(DxDrawList* list);
void NetFont_SetNumberSystemTextMode(bool on);
void NetFont_SetNumberEdge(bool on);
void NetFont_SetGrouping(bool on);
void NetFont_SetFlagB(bool on);

// --- all channels ---

// Scale x of the text, number and window channels; their scale y to 100.
void NetFont_SetAllScaleX(int32_t percent);
// The colour of the text, number and window channels (window texts outline
// in black at their own alpha).
void NetFont_SetAllColour(uint32_t colour);

// --- by font kind (list columns) ---

// Kind 2 tight, 15 measured tight and drawn plain, 3 a number, 4 a window
// text, 0, 1, 5-14, 16 and 17 a tagged text; above 17 (or below 0) measures
// 0 and draws nothing.
int32_t NetFont_MeasureByKind(int32_t kind, const char* text);
int32_t NetFont_DrawByKind(int32_t kind, int32_t x, int32_t y, const char* text, int32_t layer);

// --- rank-tag names ---

// The eleven rank-tag names, the further name after them and the gap between
// two adjacent texts, from the online text tables once they are read (copied,
// at most 255 characters each; until then empty).
constexpr int32_t kNetRankTagCount = 11;
struct NetRankTagNames {
    char names[kNetRankTagCount][kNetTextBuffer] = {};
    char further[kNetTextBuffer] = {};
    int32_t gap = 0;
};
extern NetRankTagNames g_NetRankTagNames;
// A null name (or further name) leaves that name as it was.
void NetFont_SetRankTagNames(const char* const names[kNetRankTagCount], const char* further, int32_t gap);
// Name n (0-10); an empty text for any other n.
const char* NetFont_RankTagName(int32_t n);
// Every name empty and the gap 0 (process start, tests).
void NetFont_ResetRankTagNames();

// 0-9 for "COLOR_F" to "COLOR_EX" (exact, whole name), else -1.
int32_t RankColorIndexFromName(std::string_view name);
// 32 for 0-9, else 0.
int32_t RankColor_TagWidth(int32_t index);
// Font slot 0's glyph height at its scale; 0 without a font.
int32_t NetFont_DefaultPixelHeight();

// A scoped change of the font state: only the fields whose flag is set are
// applied, and Restore puts their defaults back (not the values before Apply:
// a style that ends inside another's stretch undoes the outer one's change of
// the same field). The destructor restores.
class NetTextStyle {
public:
    NetTextStyle() = default;
    ~NetTextStyle();
    NetTextStyle(const NetTextStyle&) = delete;
    NetTextStyle& operator=(const NetTextStyle&) = delete;

    void Apply();
    void Restore();
    // Restore, then Clear.
    void Reset();
    // Forgets every field without touching the font state.
    void Clear();
    void SetAlignValue(int32_t value);
    void SetColourValue(uint32_t value);
    void SetEdgeColourValue(uint32_t value);
    void SetScaleValues(int32_t x, int32_t y);
    void SetPixelHeightValue(int32_t value);
    void SetEdgeValue(bool value);
    void SetFlagBValue(bool value);
    void SetGroupingValue(bool value);
    void SetFontValue(int32_t value);
    // scaleY of 18 with a scale, the pixel height without, else 18.
    int32_t GetLineHeight() const;

    // Presets; each begins with Reset.
    void SetSmall();
    void SetSmallYellow();
    void InitFromFont(uint32_t alpha);
    void SetDefaultHeight();
    void SetYellowAlpha(uint32_t alpha);
    void SetYellow();
    void SetHeight18();
    void SetFont3();

    bool setAlign = false, setColour = false, setEdgeColour = false, setScale = false, setPixelHeight = false,
         setEdge = false, setFlagB = false, setGrouping = false, setFont = false;
    int32_t align = 0;
    uint32_t colour = 0;
    uint32_t edgeColour = 0;
    int32_t scaleX = 0, scaleY = 0;
    int32_t pixelHeight = 0;
    bool edge = false;
    bool flagB = false;
    bool grouping = false;
    int32_t font = 0;
    bool applied = false;
};

// Restores a style when the scope ends.
class NetTextStyleScope {
public:
    explicit NetTextStyleScope(NetTextStyle& style) : m_style(style) {}
    ~NetTextStyleScope() { m_style.Restore(); }
    NetTextStyleScope(const NetTextStyleScope&) = delete;
    NetTextStyleScope& operator=(const NetTextStyleScope&) = delete;

private:
    NetTextStyle& m_style;
};

// A style owned elsewhere.
class NetTextStyleRef {
public:
    void Apply();
    // Restores the referenced style and clears its record.
    void Release();
    void Link(NetTextStyle* style);
    void Unlink();
    NetTextStyle* Get() const { return m_style; }

private:
    NetTextStyle* m_style = nullptr;
};

// A style of its own with a link to a base style, for screens that measure
// with one style while another is in force.
class NetTextStyleChain {
public:
    NetTextStyleChain() = default;
    ~NetTextStyleChain() = default;
    NetTextStyleChain(const NetTextStyleChain&) = delete;
    NetTextStyleChain& operator=(const NetTextStyleChain&) = delete;

    void Link(NetTextStyle* base);
    // The base when linked, else its own style at the default height.
    void Apply();
    // Restores and clears its own style, then the base's.
    void RestoreChain();
    // Drops the link and resets its own style.
    void ResetChained();
    void ReleaseChained();
    int32_t GetLineHeight() const;

    NetTextStyle style;
    NetTextStyle* base = nullptr;
};

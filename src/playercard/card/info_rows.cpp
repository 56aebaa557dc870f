/*
 * Turns a card's info items into text and draws them, using labels and printf formats read from a
 * CSV file. Loading checks each format against the arguments its kind will pass, and only those
 * that fit are kept for the formatter. The file text, the cell table and the item list form one
 * shared set: items hold pointers handed out by the cell table, so they live and are dropped
 * together. Text is first written into a caller's buffer by the format step and later passed to
 * the draw step, which does not read the table.
 */
#include "playercard/card/info_rows.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "battle/hud/rank_text.h"
#include "files/csv_cell_table.h"
#include "files/file_text.h"
#include "gfx/bm_font.h"
#include "online/ui/net_font.h"
#include "playercard/card/player_board.h"
#include "scene/sys_window.h"
#include "shell/hook_call.h"
#include "systext/number_text.h"
#include "systext/tagged_text.h"

namespace {

// Owns nothing: the three pointers come from g_csv and must not be used after
// PlayerInfoItems_Release.
struct InfoItem {
    const char* name = nullptr;
    const char* label = nullptr;
    const char* format = nullptr;  // null when missing or refused
};

FileText g_text;
CsvCellTable g_csv;
std::array<InfoItem, kPlayerInfoRowsMax> g_items{};
int32_t g_count = 0;

constexpr int32_t kFormatGlyphOffset = 4;
constexpr int32_t kRowTextX = 52, kRowTextY = 81, kRowBadgeY = 83;
// Ten fields of two bits each, so kind 6 reads the low 20 bits of its value.
constexpr int32_t kMarkFields = 10;
constexpr int32_t kMarkTexts = 3;
constexpr int32_t kTitleWords = 3;
constexpr size_t kTitleWordBytes = 33;
constexpr const char* kNoTime = "--'--\"--";

// What a kind hands its format: i an int, f a double, s a text.
const char* ArgumentsOf(int32_t kind) {
    switch (kind) {
    case 2: return "iif";
    case 3:
    case 4:
    case 7: return "i";
    case 5: return "f";
    case 8: return "ii";
    case 6:
    case 9:
    case 10: return "s";
    default: return nullptr;
    }
}

// The argument type one conversion letter takes; 0 for a letter refused.
char TypeOfConversion(char letter) {
    switch (letter) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o': return 'i';
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G': return 'f';
    case 's': return 's';
    default: return 0;
    }
}

// At most three digits: a format never asks for a field wider than a row.
bool SkipDigits(const char*& p) {
    int32_t digits = 0;
    while (*p >= '0' && *p <= '9') {
        ++p;
        if (++digits > 3) return false;
    }
    return true;
}

// The added 1 steps over the header row, so kind 0 is read from file row 1.
const char* Cell(uint32_t column, int32_t kind) { return g_csv.GetCell(column, uint32_t(kind) + 1); }

const char* OnlineText(int32_t which) {
    const char* text = Hook_Ask(PlayerBoard_Services().onlineText, static_cast<const char*>(nullptr), which);
    return text ? text : "";
}

// Text too long for out is cut and still terminated; a null text empties out.
void Copy(char* out, size_t size, const char* text) {
    if (out && size > 0) std::snprintf(out, size, "%s", text ? text : "");
}

// The formats below have passed PlayerInfoFormat_Fits for their kind, so
// the arguments match their conversions.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void FormatValue(int32_t kind, const char* format, int32_t value1, int32_t value2, const char* title, char* out,
                 size_t size) {
    const uint32_t u1 = uint32_t(value1), u2 = uint32_t(value2);
    // value2 as a percentage of value1: 8 and 6 give 75. A value1 of zero gives 0 and avoids the
    // division.
    const double rate = u1 == 0 ? 0.0 : double(float(u2) * 100.0f / float(u1));
    switch (kind) {
    case 2: std::snprintf(out, size, format, value1, value2, rate); return;
    case 3:
    case 4:
    case 7: std::snprintf(out, size, format, value1); return;
    case 5: std::snprintf(out, size, format, rate); return;
    case 6: {
        std::string marks;
        for (int32_t field = 0; field < kMarkFields; ++field) {
            // Fields are read from the lowest bits up, and a 0 field adds nothing. Value 57,
            // binary 111001, yields codes 1, 2, 3 and so online texts 1, 2 and 3 in that order.
            const int32_t code = int32_t(u1 >> (2 * field) & 3u);
            if (code != 0) marks += OnlineText(code);
        }
        std::snprintf(out, size, format, marks.c_str());
        return;
    }
    // The values go in swapped here, unlike kind 2: value1 20 and value2 12 print as "12/20" with
    // the format "%d/%d".
    case 8: std::snprintf(out, size, format, value2, value1); return;
    case 9: {
        char time[32];
        // Zero frames stands for no time and shows dashes; otherwise 1 minute, 5 seconds and 7
        // hundredths print as 01'05"07.
        if (value1 == 0) {
            std::snprintf(time, sizeof time, "%s", kNoTime);
        } else {
            const BtlTimeParts parts = BtlTime_SplitFrames(value1);
            std::snprintf(time, sizeof time, "%02d'%02d\"%02d", parts.minutes, parts.seconds, parts.hundredths);
        }
        std::snprintf(out, size, format, time);
        return;
    }
    case 10: std::snprintf(out, size, format, title ? title : ""); return;
    default: Copy(out, size, ""); return;
    }
}
#pragma GCC diagnostic pop

std::string JoinedTitleWords() {
    // Zeroed first, so a word the service does not write reads as empty.
    char words[kTitleWords][kTitleWordBytes] = {};
    Hook_Call(PlayerBoard_Services().titleWords, words);
    std::string_view views[kTitleWords];
    // The bounded length keeps a word that fills all 33 bytes without a terminator from running
    // into the next one.
    for (int32_t i = 0; i < kTitleWords; ++i) views[i] = std::string_view(words[i], strnlen(words[i], kTitleWordBytes));
    return PlayerBoard_JoinTitleWords(views, kTitleWords);
}

}  // namespace

// Kind 2 takes "%d - %d (%.1f%%)" but not "%d %.1f", whose second conversion meets an integer.
// Using fewer conversions than there are arguments passes, as printf ignores the rest.
bool PlayerInfoFormat_Fits(int32_t kind, const char* format) {
    const char* arguments = ArgumentsOf(kind);
    if (!arguments || !format) return false;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') ++p;
        if (!SkipDigits(p)) return false;
        if (*p == '.') {
            ++p;
            if (!SkipDigits(p)) return false;
        }
        const char type = TypeOfConversion(*p);
        // Once the arguments are used up this compares with the terminator, which equals no type,
        // so a surplus conversion fails here.
        if (type == 0 || *arguments != type) return false;
        ++arguments;
    }
    return true;
}

int32_t PlayerInfoItems_Load() {
    PlayerInfoItems_Release();
    if (!g_text.Load(kPlayerInfoItemsPath) || g_text.Size() == 0) return 0;
    g_csv.Parse(g_text.Data(), g_text.Size());
    int32_t kind = 0;
    // The first row without a name ends the table, so kinds must follow each other without a gap,
    // starting with a named row for kind 0.
    for (; kind < kPlayerInfoRowsMax && Cell(0, kind); ++kind) {
        InfoItem& item = g_items[size_t(kind)];
        item.name = Cell(0, kind);
        item.label = Cell(2, kind);
        const char* format = Cell(3, kind);
        item.format = PlayerInfoFormat_Fits(kind, format) ? format : nullptr;
    }
    g_count = kind;
    return g_count;
}

// Pointers given out earlier by the name, label and format getters end here. Clearing the items
// and the count makes those getters answer null until the next load.
void PlayerInfoItems_Release() {
    g_csv.Release();
    g_text.Free();
    g_items.fill(InfoItem{});
    g_count = 0;
}

int32_t PlayerInfoItems_Count() { return g_count; }

const char* PlayerInfoItem_Name(int32_t kind) { return kind >= 0 && kind < g_count ? g_items[size_t(kind)].name : nullptr; }
const char* PlayerInfoItem_Label(int32_t kind) { return kind >= 0 && kind < g_count ? g_items[size_t(kind)].label : nullptr; }
const char* PlayerInfoItem_Format(int32_t kind) {
    return kind >= 0 && kind < g_count ? g_items[size_t(kind)].format : nullptr;
}

// A kind inside the table whose label cell is empty does write an empty string.
void PlayerBoard_GetInfoRowLabel(int32_t kind, char* out, size_t size) {
    if (kind < 0 || kind >= g_count) return;
    Copy(out, size, PlayerInfoItem_Label(kind));
}

bool PlayerBoard_HasFreeWordTitle() { return !JoinedTitleWords().empty(); }

std::string PlayerBoard_JoinTitleWords(const std::string_view* words, size_t count) {
    std::string title;
    for (size_t i = 0; i < count; ++i) title += words[i];
    const size_t first = title.find_first_not_of(' ');
    // Covers both no text and spaces only; without it substr would throw for a start position of
    // npos.
    if (first == std::string::npos) return "";
    return title.substr(first, title.find_last_not_of(' ') - first + 1);
}

// Label mode takes the table's label, except that the title row prefers the local player's own
// words. Value mode builds the rank points directly and sends other kinds through their checked
// format.
void PlayerBoard_FormatInfoRow(int32_t kind, bool valueMode, int32_t value1, int32_t value2, const char* title,
                               char* out, size_t size) {
    if (!out || size == 0) return;
    if (!valueMode) {
        if (kind != kInfoRowTitle) {
            PlayerBoard_GetInfoRowLabel(kind, out, size);
            return;
        }
        const std::string words = JoinedTitleWords();
        if (!words.empty())
            Copy(out, size, words.c_str());
        else if (g_count > kInfoRowTitle)
            Copy(out, size, PlayerInfoItem_Label(kInfoRowTitle));
        return;
    }
    if (kind == kInfoRowRankPoints) {
        char number[32];
        FormatNumberWithCommas(uint32_t(value1), number, sizeof number);
        std::snprintf(out, size, "%s %s", OnlineText(0), number);
        return;
    }
    // A kind without a checked format in the table shows nothing.
    const char* format = PlayerInfoItem_Format(kind);
    if (!format) {
        Copy(out, size, "");
        return;
    }
    FormatValue(kind, format, value1, value2, title, out, size);
}

// row is only checked against 0 to 2 and does not move anything, since y already includes the
// row's offset. The rank badge draws value1 and ignores the wording of text, yet text must still
// be non-empty.
void PlayerBoard_DrawInfoRow(bool badgeOnly, bool titleFlag, int32_t row, int32_t kind, int32_t value1, const char* text,
                             int32_t x, int32_t y, uint32_t colour, int32_t layer) {
    if (row < 0 || row > 2 || !text || text[0] == '\0') return;
    CBMFont* slot0 = BMFont_Get(0);
    if (!slot0) return;
    // The font's scale is in percent, and multiplying first keeps the integer precision: height 24
    // at scale 75 gives 18, which centres in the 22-pixel row at y + 2.
    const int32_t height = NetFont_GlyphHeight(slot0) * slot0->userScaleY / 100;
    const int32_t top = y + (kInfoRowSpacing - height) / 2;
    if (kind == kInfoRowRankPoints) {
        Hook_Call(PlayerBoard_Services().drawDigitNumber, x + kRowTextX, top + kRowBadgeY, value1, colour, layer + 1,
                  true, !badgeOnly);
        return;
    }
    const int32_t alt = BMFont_Get(0) && BMFont_Get(0)->kind >= 0 && BMFont_Get(0)->kind <= 8 ? 4 : 0;
    // The alternative font is used only for a title row with titleFlag set and only when that slot
    // is loaded; otherwise slot 0 serves.
    const int32_t fontSlot = titleFlag && kind == kInfoRowTitle && BMFont_Get(alt) ? alt : 0;
    SysText_SetDrawList(PlayerBoard_DrawList());
    SysText_SetLineOffset(1, kFormatGlyphOffset);
    SysText_DrawTaggedScaled(x + kRowTextX, top + kRowTextY, text, SysGlyph_GetTexture(), colour, layer + 1, false, 100,
                             100, fontSlot);
    // The offset and draw list are shared text settings, so they go back to zero and null before
    // returning; an early exit between setting and resetting would affect later text.
    SysText_SetLineOffset(0, 0);
    SysText_SetDrawList(nullptr);
}

// PlayerBoard_DrawInfoRow does not switch this itself, so code drawing typed text puts the call
// between the begin and end functions.
void SysText_BeginLiteral() { NetFont_SetLiteralMode(true); }
void SysText_EndLiteral() { NetFont_SetLiteralMode(false); }

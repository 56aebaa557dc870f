/*
 * Turns the values of a battle activity sheet into display text. MakeText asks the values object
 * for a row's kind, sends numbers through the row's template, and hands the other kinds to a date,
 * name or marks writer that fills the caller's buffer with a terminated string. The result marks
 * can be written straight from the log or from a packed word, and both routes end in the same
 * lookup and append helper. The text source only points at strings held elsewhere, so those must
 * outlive its use.
 */
#include "online/screens/profile/activity_texts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "net/net_battle_log.h"
#include "online/res/resource_record.h"
#include "online/rows/fighter_rows.h"
#include "online/screens/profile/profile_texts.h"
#include "online/ui/net_font.h"
#include "services/rtc_tick.h"

namespace {

// Appends text to out (length len, room size); false when it does not fit.
bool AppendText(char* out, size_t size, size_t& len, const char* text, size_t count) {
    // The sum has to stay below size because the terminator needs the last byte: with size 256,
    // 255 characters fit and 256 do not. A refusal leaves out and len as they were.
    if (len + count >= size) return false;
    std::memcpy(out + len, text, count);
    len += count;
    out[len] = '\0';
    return true;
}

// Cuts the mark to the room left, so the append itself cannot be refused. The unsigned subtraction
// needs len to be at most size - 1, which holds because the callers start at 0 and AppendText
// keeps it there.
void AppendMark(char* out, size_t size, size_t& len, const char* mark) {
    AppendText(out, size, len, mark, std::min(std::strlen(mark), size - 1 - len));
}

}  // namespace

const char* NetActivity_MarkText(const NetActivityTextSource& texts, int32_t kind) {
    if (kind < 0 || kind >= kNetActivityMarkKinds || !texts.marks[kind]) return "";
    return texts.marks[kind];
}

int32_t NetActivity_ResultKinds(const NetActivityValues& values, int32_t* kinds) {
    int32_t count = 0;
    // A zero year marks a place without a battle. Such places are skipped and the kinds close up,
    // so kinds[i] need not belong to place i. The kinds are not range checked here;
    // NetActivity_MarkText answers unknown ones with an empty text.
    for (int32_t place = 0; place < kNetActivityHistory; ++place)
        if (values.Value16(kNetLogRowDate, place) != 0) kinds[count++] = values.Value16(kNetLogRowResult, place);
    return count;
}

NetActivityTextSource NetActivity_MenuTexts() {
    NetActivityTextSource texts;
    texts.table = &g_NetMenuRes.battleActivity;
    // Relies on the mark texts having consecutive ids from kNetProfileMarkWon on, in the order of
    // the kinds.
    for (int32_t kind = 0; kind < kNetActivityMarkKinds; ++kind) texts.marks[kind] = NetProfile_Text(kNetProfileMarkWon + kind);
    return texts;
}

const char* NetActivityTable_GetTemplate(const NetBattleActivityTable* table, int32_t row) {
    if (!table || row < 0 || row >= kNetActivitySheetRows) return nullptr;
    return (*table)[size_t(row)].text;
}

void NetActivity_FormatNumber(int32_t value, int32_t divisor, char* out, size_t size) {
    if (divisor == 0) {
        std::snprintf(out, size, "0");
    } else if (divisor == 1) {
        // The longest value, -2147483648, takes 11 characters and the terminator.
        char plain[16];
        std::snprintf(plain, sizeof plain, "%d", value);
        NetFont_GroupThousandsForced(out, size, plain);
    } else {
        // 64 bits: the lowest value over -1 would not fit in 32.
        const int64_t k = divisor < 10 ? divisor : divisor < 100 ? divisor / 10 : divisor / 100;
        // A divisor of 10000 gives k = 100, so 2512 is written as 25.12.
        std::snprintf(out, size, "%lld.%02lld", static_cast<long long>(value / k), static_cast<long long>(value % k));
    }
}

bool NetActivity_ExpandTemplate(const char* templ, int32_t value, int32_t divisor, char* out) {
    size_t len = 0;
    out[0] = '\0';
    // "%NUM%%%" with value 2500 and divisor 10000 becomes "25.00%": the first tag gives the number
    // and the "%%" after it the sign.
    for (const char* at = templ; *at;) {
        if (*at != '%') {
            if (!AppendText(out, kNetActivityTextBytes, len, at, 1)) return false;
            ++at;
            continue;
        }
        const char* close = std::strchr(at + 1, '%');
        // An unclosed tag ends the text.
        if (!close) break;
        const size_t tagLength = size_t(close - at) + 1;
        if (tagLength == 5 && std::strncmp(at, "%NUM%", 5) == 0) {
            char number[32];
            NetActivity_FormatNumber(value, divisor, number, sizeof number);
            if (!AppendText(out, kNetActivityTextBytes, len, number, std::strlen(number))) return false;
        } else if (tagLength == 2) {
            if (!AppendText(out, kNetActivityTextBytes, len, "%", 1)) return false;
        }
        // A tag that matched neither case arrives here with nothing appended, which is how unknown
        // tags disappear from the text.
        at = close + 1;
    }
    return true;
}

void NetActivity_DateText(const NetActivityValues& values, char* out, size_t size) {
    out[0] = '\0';
    // Index 0 is the newest battle. Without a log all five parts read 0, a date before 1970, so
    // the text stays empty.
    CRtcTick tick;
    tick.SetPacificTime(values.First16(0), values.First16(1), values.First16(2), values.First16(3),
                        values.First16(4));
    // A month or day outside the calendar (another machine's log) is
    // carried into the date that follows from it; a date before 1970 has no
    // moment and shows nothing.
    tick.ToLocal();
    if (tick.UpdateFields() == 0) return;
    std::snprintf(out, size, "%d/%d/%d %02d:%02d", tick.year, tick.month, tick.day, tick.hour, tick.minute);
}

void NetActivity_CharaNameText(const NetActivityValues& values, char* out, size_t size) {
    const char* name = NetMenu_GetCharaName(values.First16(kNetLogRowChara));
    // Going through "%s" keeps a percent sign in a name from being read as a format, and a name
    // too long for out is cut.
    std::snprintf(out, size, "%s", name ? name : "");
}

void NetActivity_MarksText(const NetActivityValues& values, const NetActivityTextSource& texts, char* out,
                           size_t size) {
    size_t len = 0;
    out[0] = '\0';
    int32_t kinds[kNetActivityHistory];
    const int32_t count = NetActivity_ResultKinds(values, kinds);
    for (int32_t i = 0; i < count; ++i) AppendMark(out, size, len, NetActivity_MarkText(texts, kinds[i]));
}

uint32_t NetActivity_PackMarks(const NetActivityValues& values) {
    uint32_t bits = 0;
    for (int32_t place = 0; place < kNetActivityHistory; ++place) {
        // Unlike the text route, an empty place keeps its two zero bits, so later places do not
        // move up. Storing kind + 1 leaves 0 free for "no battle": newest won and the one before
        // lost pack as 1 + (2 << 2) = 9.
        if (values.Value16(kNetLogRowDate, place) == 0) continue;
        const uint32_t kind = values.Value16(kNetLogRowResult, place);
        if (kind < uint32_t(kNetActivityMarkKinds)) bits |= (kind + 1) << (2 * place);
    }
    return bits;
}

uint32_t NetActivity_PushMark(uint32_t bits, int32_t kind) {
    const uint32_t code = kind >= 0 && kind < kNetActivityMarkKinds ? uint32_t(kind) + 1 : 0;
    // The mask keeps the nine newest places, 18 bits, so the oldest falls off and the result stays
    // within 20 bits. Pushing kind 2 onto 9 gives 36 + 3 = 39.
    return ((bits & 0x3FFFFu) << 2) | code;
}

void NetActivity_MarksFromBits(uint32_t bits, const NetActivityTextSource& texts, char* out, size_t size) {
    size_t len = 0;
    out[0] = '\0';
    for (int32_t place = 0; place < kNetActivityHistory; ++place) {
        const int32_t code = int32_t((bits >> (2 * place)) & 3u);
        if (code) AppendMark(out, size, len, NetActivity_MarkText(texts, code - 1));
    }
}

bool NetActivityValueText::MakeText(char* out, int32_t row) const {
    out[0] = '\0';
    int32_t value = 0, divisor = 1;
    switch (values_.GetRow(row, &value, &divisor)) {
    case kNetActivityNumber: {
        const char* templ = NetActivityTable_GetTemplate(texts_.table, row);
        if (!templ) return false;
        // An empty template is not a missing one: the number is written alone, and the row
        // succeeds.
        if (!*templ) {
            NetActivity_FormatNumber(value, divisor, out, kNetActivityTextBytes);
            return true;
        }
        // A failed expansion leaves partial text behind, so it goes into a buffer of its own and
        // out stays empty when false is returned. The copy takes the whole buffer, so out needs
        // all 256 bytes.
        char expanded[kNetActivityTextBytes];
        if (!NetActivity_ExpandTemplate(templ, value, divisor, expanded)) return false;
        std::memcpy(out, expanded, kNetActivityTextBytes);
        return true;
    }
    case kNetActivityDate: NetActivity_DateText(values_, out, kNetActivityTextBytes); return true;
    case kNetActivityChara: NetActivity_CharaNameText(values_, out, kNetActivityTextBytes); return true;
    case kNetActivityMarks: NetActivity_MarksText(values_, texts_, out, kNetActivityTextBytes); return true;
    }
    return false;
}

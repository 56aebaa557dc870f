/*
 * Classifies the bytes of multi-byte text and converts whole texts to and from UTF-8. The byte
 * tests look up one row of a constant table by kind, and a kind outside it matches nothing, so its
 * text reads as single bytes. The pair test combines the lead and trail tests, and the byte class
 * is built on it by walking from the start of the text. Conversions take a separate path: the kind
 * selects an iconv name, and one shared routine does the work for both directions.
 */
#include "files/code_page.h"

#include <iconv.h>

#include <array>
#include <cerrno>

namespace {

// Both ends are inclusive.
struct ByteRange {
    uint8_t low;
    uint8_t high;
};

// An empty range (low above high).
constexpr ByteRange kNone{1, 0};

// The byte tests of one kind: lead and trail bytes of the field scanners,
// lead bytes of the font and tag scanners, and the two-byte space.
struct KindBytes {
    std::array<ByteRange, 3> lead;
    std::array<ByteRange, 3> trail;
    std::array<ByteRange, 3> textLead;
    uint8_t space[2];
};

constexpr std::array<ByteRange, 3> kShiftJisLead = {{{0x81, 0x9F}, {0xE0, 0xFC}, kNone}};
constexpr std::array<ByteRange, 3> kShiftJisTrail = {{{0x40, 0x7E}, {0x80, 0xFC}, kNone}};
// 0xFD and 0xFE count as lead bytes here but not in kShiftJisLead, so the two scanner families can
// step differently over them.
constexpr std::array<ByteRange, 3> kShiftJisTextLead = {{{0x81, 0x9F}, {0xE0, 0xFE}, kNone}};
constexpr std::array<ByteRange, 3> kBig5Lead = {{{0xA1, 0xC6}, {0xC9, 0xF9}, kNone}};
constexpr std::array<ByteRange, 3> kWideLead = {{{0x81, 0xFE}, kNone, kNone}};
constexpr std::array<ByteRange, 3> kNoBytes = {{kNone, kNone, kNone}};

// Latin pages still answer the Shift-JIS lead test but have no trail bytes.
constexpr KindBytes kLatinBytes = {kShiftJisLead, kNoBytes, kNoBytes, {0x81, 0x40}};

// Indexed directly by kind, so the rows must stay in the order of CodePageKind.
constexpr std::array<KindBytes, kCodePageKindCount> kKinds = {{
    {kShiftJisLead, kShiftJisTrail, kShiftJisTextLead, {0x81, 0x40}},
    {kShiftJisLead, kShiftJisTrail, kShiftJisTextLead, {0x81, 0x40}},
    {kBig5Lead, {{{0x40, 0x7E}, {0xA1, 0xFE}, kNone}}, kBig5Lead, {0xA1, 0x40}},
    {kWideLead, {{{0x40, 0x7E}, {0x80, 0xFE}, kNone}}, kWideLead, {0xA1, 0xA1}},
    {kWideLead, {{{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}}, kWideLead, {0xA1, 0xA1}},
    kLatinBytes,
    kLatinBytes,
    kLatinBytes,
    kLatinBytes,
}};

const KindBytes* BytesOf(int32_t kind) {
    return (kind >= 0 && kind < kCodePageKindCount) ? &kKinds[size_t(kind)] : nullptr;
}

bool InRanges(uint8_t byte, const std::array<ByteRange, 3>& ranges) {
    for (const ByteRange& range : ranges) {
        if (byte >= range.low && byte <= range.high) return true;
    }
    return false;
}

}  // namespace

bool StrUtil_IsLeadByte(int32_t kind, uint8_t byte) {
    const KindBytes* bytes = BytesOf(kind);
    return bytes && InRanges(byte, bytes->lead);
}

bool StrUtil_IsTrailByte(int32_t kind, uint8_t byte) {
    const KindBytes* bytes = BytesOf(kind);
    return bytes && InRanges(byte, bytes->trail);
}

bool Text_IsLeadByte(int32_t kind, uint8_t byte) {
    const KindBytes* bytes = BytesOf(kind);
    return bytes && InRanges(byte, bytes->textLead);
}

bool StrUtil_IsPairAt(int32_t kind, const char* text, uint32_t position, uint32_t size) {
    // The sum is widened to 64 bits because position 0xFFFFFFFF plus 1 would wrap to 0 and pass
    // the bounds test.
    if (size < 2 || uint64_t(position) + 1 >= size) return false;
    return StrUtil_IsLeadByte(kind, uint8_t(text[position])) && StrUtil_IsTrailByte(kind, uint8_t(text[position + 1]));
}

bool StrUtil_IsDoubleByteSpace(int32_t kind, const char* text, uint32_t position, uint32_t size) {
    const KindBytes* bytes = BytesOf(kind);
    if (!bytes || uint64_t(position) + 1 >= size) return false;
    return uint8_t(text[position]) == bytes->space[0] && uint8_t(text[position + 1]) == bytes->space[1];
}

int StrUtil_ByteClass(int32_t kind, const char* text, uint32_t position, uint32_t size) {
    // The walk cannot start at position itself, since a trail byte may also be a valid lead byte.
    // In Shift-JIS 0x81 0x81 0x41, position 1 is the second half of the first pair, though bytes 1
    // and 2 alone would pass as a pair. A position at or past size gives StrUtil_SingleByte.
    uint32_t at = 0;
    while (at < position && at < size) {
        if (StrUtil_IsPairAt(kind, text, at, size)) {
            if (at + 1 == position) return StrUtil_SecondOfPair;
            at += 2;
        } else {
            ++at;
        }
    }
    return StrUtil_IsPairAt(kind, text, position, size) ? StrUtil_FirstOfPair : StrUtil_SingleByte;
}

uint32_t Text_CharLength(int32_t kind, const char* text) {
    if (text[0] == '\0') return 0;
    // text[1] is read only after text[0] proved non-zero, so the read stays within the terminated
    // text. A lead byte just before the terminator counts as 1, which keeps a scanner from
    // stepping over the end.
    return (Text_IsLeadByte(kind, uint8_t(text[0])) && text[1] != '\0') ? 2 : 1;
}

const char* CodePage_IconvName(int32_t kind) {
    switch (kind) {
    case CodePage_Japanese:
    case CodePage_English:
        return "CP932";
    case CodePage_TraditionalChinese:
        return "CP950";
    case CodePage_SimplifiedChinese:
        return "CP936";
    case CodePage_Korean:
        return "CP949";
    case CodePage_French:
        return "ISO-8859-15";
    case CodePage_Italian:
    case CodePage_German:
    case CodePage_Spanish:
        return "ISO-8859-1";
    default:
        return nullptr;
    }
}

namespace {

// One iconv pass over the whole input; a descriptor per call keeps the
// conversions safe on the loader threads.
bool Convert(const char* to, const char* from, std::string_view input, std::string& out) {
    // Emptied before input is read, so input must not be a view of out.
    out.clear();
    if (!to || !from) return false;
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return false;
    // The extra 16 bytes give even an empty input some room; 10 input bytes start with 56.
    out.resize(input.size() * 4 + 16);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* put = out.data();
    size_t outLeft = out.size();
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &put, &outLeft) != size_t(-1)) continue;
        // Only a full output buffer is recoverable. An invalid sequence, or a character cut off at
        // the end of the input, fails the whole conversion.
        if (errno != E2BIG) {
            ok = false;
            break;
        }
        // Resizing may move the buffer, so the write position is kept as an offset and the pointer
        // rebuilt from it.
        const size_t used = size_t(put - out.data());
        out.resize(out.size() * 2);
        put = out.data() + used;
        outLeft = out.size() - used;
    }
    // A call without input writes whatever closing bytes a stateful encoding still needs.
    if (ok && iconv(cd, nullptr, nullptr, &put, &outLeft) == size_t(-1)) ok = false;
    const size_t used = size_t(put - out.data());
    iconv_close(cd);
    out.resize(ok ? used : 0);
    return ok;
}

}  // namespace

bool CodePage_ToUtf8(int32_t kind, std::string_view text, std::string& out) {
    return Convert("UTF-8", CodePage_IconvName(kind), text, out);
}

bool CodePage_FromUtf8(int32_t kind, std::string_view utf8, std::string& out) {
    return Convert(CodePage_IconvName(kind), "UTF-8", utf8, out);
}

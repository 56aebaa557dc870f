/*
 * Builds and checks room messages from a table that gives each kind a string of field codes. Build
 * and Read walk the same string, taking numbers from or adding them to values, and byte fields to
 * bytes, in layout order. A message is a big-endian u16 kind followed by its fields with no
 * padding beyond the layout's zero bytes. Both directions are strict: a missing, surplus or
 * ill-sized field makes the call fail.
 */
#include "net/rooms/room_message.h"

#include <algorithm>

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "net/net_record_codec.h"

namespace {

// Kinds 11 and 12 carry the room processes' member summary; 12 adds four
// words and two more words at the end.
constexpr const char* kSummaryShort = "bbbwwzhhwqhhhhtwwwwwwwwwdwbh";
constexpr const char* kSummaryLong = "bzwwwwwbwwzhhwqhhhhtwwwwwwwwwdwwbh";

// Codes b, h, w and q are numbers of 1, 2, 4 and 8 bytes, and z is a zero byte. Codes t and d are
// blocks of fixed size, t ending in a zero; s and l are bytes behind a u16 or u32 length, and e is
// the match entry. The code * takes whatever remains, so nothing may follow it. The flag allows
// local delivery.
constexpr RoomMessageLayout kLayouts[] = {
    {0, "b", false},     {1, "hh", true},    {2, "", false},      {3, "hhdqqqqqqqq", false},     {4, "", false},
    {5, "b", true},      {6, "", true},      {7, "w", false},     {8, "*", false},     {9, "*", true}, 
    {10, "*", false},    {11, kSummaryShort, false},              {12, kSummaryLong, false},
    {101, "ww", true},   {103, "bbbbbbbbb", false},  {104, "hw", false},  {105, "hww", false}, {106, "", false},
    {107, "hw", false},  {108, "w", true},   {109, "wwwwwww", true}, {110, "wwwwwww", true},
    {111, "", true},     {112, "", true},    {113, "", true},     {114, "hwl", true},  {115, "w", true},
    {116, "", true},     {117, "", true},    {118, "", true},     {119, "", true},     {120, "", true},
    {121, "h", true},    {122, "se", true},  {123, "", false},    {124, "h", true},    {125, "h", true},
    {126, "", true},     {127, "", true},    {128, "", true},     {129, "", true},     {130, "", true},
    {131, "h", true},    {132, "", true},    {133, "", true},     {134, "", true},     {137, "h", true},
    {138, "hh", true},   {139, "", true},    {140, "se", false},  {141, "hse", false}, {142, "h", false},
    {143, "hwe", false}, {144, "", true},    {145, "ww", true},   {146, "ww", false},  {147, "h", false},
    {148, "h", false},   {149, "", false},   {150, "", true},     {151, "", false},    {152, "", false},
    {153, "h", true},    {154, "h", true},   {155, "", true},     {156, "", true},
};

// A width of 0 means that the code is no number, which both walks use as their test.
int NumberWidth(char code) {
    switch (code) {
        case 'b': return 1;
        case 'h': return 2;
        case 'w': return 4;
        case 'q': return 8;
        default: return 0;
    }
}

// A size of 0 marks a byte field whose length is not fixed by its code.
size_t FixedBytes(char code) {
    switch (code) {
        case 't': return kRoomTextBytes;
        case 'd': return kRoomDataBlockBytes;
        default: return 0;
    }
}

bool IsText(char code) { return code == 't'; }

void WriteNumber(ByteWriter& w, int width, uint64_t value) {
    switch (width) {
        case 1: w.U8(uint8_t(value)); break;
        case 2: w.BeU16(uint16_t(value)); break;
        case 4: w.BeU32(uint32_t(value)); break;
        default: w.BeU64(value); break;
    }
}

uint64_t ReadNumber(ByteReader& r, int width) {
    switch (width) {
        case 1: return r.U8();
        case 2: return r.BeU16();
        case 4: return r.BeU32();
        default: return r.BeU64();
    }
}

}  // namespace

const RoomMessageLayout* RoomMessage_Layout(uint16_t kind) {
    // Null for a kind outside the table, which Build and Read treat as a refusal.
    const auto* found = std::find_if(std::begin(kLayouts), std::end(kLayouts),
                                     [kind](const RoomMessageLayout& layout) { return layout.kind == kind; });
    return found == std::end(kLayouts) ? nullptr : found;
}

bool RoomMessage_Build(const RoomMessage& message, std::vector<uint8_t>* out) {
    out->clear();
    const RoomMessageLayout* layout = RoomMessage_Layout(message.kind);
    if (!layout) return false;
    ByteWriter w(*out);
    w.BeU16(message.kind);
    size_t value = 0, bytes = 0;
    bool ok = true;
    for (const char* code = layout->fields; *code && ok; ++code) {
        if (*code == 'z') {
            w.U8(0);
            continue;
        }
        if (const int width = NumberWidth(*code)) {
            ok = value < message.values.size();
            const uint64_t number = ok ? message.values[value++] : 0;
            // A number too large for its field is refused rather than cut: for h, 65535 passes and
            // 65536 >> 16 gives 1. Width 8 is left out because shifting a 64-bit value by 64 is
            // undefined.
            ok = ok && (width == 8 || number >> (8 * width) == 0);
            WriteNumber(w, width, number);
            continue;
        }
        if (*code == 'e') {
            NetMatchEntry_Write(w, message.entry, true);
            continue;
        }
        if (bytes >= message.bytes.size()) {
            ok = false;
            break;
        }
        const std::vector<uint8_t>& field = message.bytes[bytes++];
        const size_t fixed = FixedBytes(*code);
        // The size test comes first, so back() is reached for a text only when its size is right.
        // A failing field may still be written below, but the output is cleared at the end.
        ok = !(fixed && field.size() != fixed) && !(IsText(*code) && field.back() != 0) &&
             !(*code == 's' && field.size() > UINT16_MAX);
        if (*code == 's') {
            w.BeU16(uint16_t(field.size()));
        } else if (*code == 'l') {
            w.BeU32(uint32_t(field.size()));
        }
        w.Bytes(field.data(), field.size());
    }
    // Every field written, and nothing given that the layout has no room for.
    if (!ok || value != message.values.size() || bytes != message.bytes.size() || w.Failed()) {
        // A refused message leaves out empty, so a partly built one cannot be sent.
        out->clear();
        return false;
    }
    return true;
}

bool RoomMessage_Read(const uint8_t* data, size_t size, RoomMessage* out) {
    *out = RoomMessage{};
    ByteReader r(data, size);
    out->kind = r.BeU16();
    // Fewer than two bytes leave the kind unread, so the reader is asked before the table.
    const RoomMessageLayout* layout = r.Failed() ? nullptr : RoomMessage_Layout(out->kind);
    if (!layout) return false;
    for (const char* code = layout->fields; *code; ++code) {
        if (*code == 'z') {
            if (r.U8() != 0) return false;
            continue;
        }
        if (const int width = NumberWidth(*code)) {
            // A short read is not noticed here; the reader remembers it and the final test refuses
            // the message. After a false result, out may hold some fields and must not be used.
            out->values.push_back(ReadNumber(r, width));
            continue;
        }
        if (*code == 'e') {
            NetMatchEntry_Read(r, out->entry, true);
            continue;
        }
        size_t length = FixedBytes(*code);
        if (*code == 's') length = r.BeU16();
        if (*code == 'l') length = r.BeU32();
        if (*code == '*') length = r.Remaining();
        const uint8_t* field = r.Bytes(length);
        // A null field is accepted at length 0, so an empty s, l or * field still adds an empty
        // entry and later fields keep their index in bytes.
        if (!field && length) return false;
        if (IsText(*code) && field[length - 1] != 0) return false;
        out->bytes.emplace_back(field, field + length);
    }
    // Leftover bytes are refused as well: kind 2 has no fields, so it must be exactly 2 bytes
    // long.
    return !r.Failed() && r.Remaining() == 0;
}

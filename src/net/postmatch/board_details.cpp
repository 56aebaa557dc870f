/*
 * Converts leaderboard details blocks between structs and fixed-size big-endian bytes. LayoutOf
 * turns a ranking kind into one of a few layouts, and the size, write and read functions all
 * branch on it, so the three must agree on field order and total. Replay blocks have one layout,
 * built from two player parts through WritePlayer and ReadPlayer. The readers check the block's
 * size first, parse into a local struct and hand it over only at the end.
 */
#include "net/postmatch/board_details.h"

#include <algorithm>
#include <cstring>

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "net/net_record_codec.h"

namespace {

// The layouts the seven ranking kinds share.
enum class Layout { Points, Wins, Count, Single, None };

// Kinds with the same byte layout share one value here; None makes the size 0, the written block
// empty and the read fail.
Layout LayoutOf(int32_t kind) {
    switch (kind) {
    case 0: return Layout::Points;
    case 1:
    case 2: return Layout::Wins;
    case 3: return Layout::Count;
    case 4:
    case 5:
    case 6: return Layout::Single;
    default: return Layout::None;
    }
}

// The zero-filled field pads a short name with NULs. A name of 48 bytes or more is cut to 48 and
// carries no terminator, which ReadName allows for.
void WriteName(ByteWriter& w, const std::string& name) {
    uint8_t field[kBoardDetailsNameBytes] = {};
    std::memcpy(field, name.data(), std::min(name.size(), sizeof field));
    w.Bytes(field, sizeof field);
}

std::string ReadName(ByteReader& r) {
    const uint8_t* field = r.Bytes(kBoardDetailsNameBytes);
    // A null field from the reader gives an empty name instead of a null pointer for strnlen.
    if (!field) return {};
    const char* text = reinterpret_cast<const char*>(field);
    return std::string(text, strnlen(text, kBoardDetailsNameBytes));
}

// Writes 87 bytes: 12 for P, Q and R, 48 for the name, 4 for S and T, 14 for the colours, 8 for
// the account and 1 for U. ReadPlayer must take them in the same order.
void WritePlayer(ByteWriter& w, const ReplayPlayerDetails& p) {
    w.BeU32(p.valueP);
    w.BeU32(p.valueQ);
    w.BeU32(p.valueR);
    WriteName(w, p.name);
    w.BeU16(p.valueS);
    w.BeU16(p.valueT);
    NetColourChoice_Write(w, p.colours);
    w.BeU64(p.account);
    w.U8(p.valueU);
}

void ReadPlayer(ByteReader& r, ReplayPlayerDetails& p) {
    p.valueP = r.BeU32();
    p.valueQ = r.BeU32();
    p.valueR = r.BeU32();
    p.name = ReadName(r);
    p.valueS = r.BeU16();
    p.valueT = r.BeU16();
    NetColourChoice_Read(r, p.colours);
    p.account = r.BeU64();
    p.valueU = r.U8();
}

}  // namespace

// These totals are the bound RankingDetails_Read relies on, so a field added to a layout must be
// added here too. Kind 0, for example, is 4 + 2 + 4 + 2 + 2 + 4 + 48 + 14 = 80, and value B makes
// it 84 for kinds 1 and 2.
size_t RankingDetails_Size(int32_t kind) {
    switch (LayoutOf(kind)) {
    case Layout::Wins: return 84;
    case Layout::None: return 0;
    default: return 80;
    }
}

std::vector<uint8_t> RankingDetails_Write(int32_t kind, const RankingDetails& d) {
    std::vector<uint8_t> out;
    const Layout layout = LayoutOf(kind);
    if (layout == Layout::None) return out;
    ByteWriter w(out);
    w.BeU32(d.origin);
    switch (layout) {
    case Layout::Points:
    case Layout::Wins:
        w.BeU16(d.flag);
        w.BeU32(d.valueA);
        w.BeI16(d.small1);
        w.BeI16(d.small2);
        w.BeU32(d.rowValue);
        WriteName(w, d.name);
        if (layout == Layout::Wins) w.BeU32(d.valueB);
        NetColourChoice_Write(w, d.colours);
        break;
    case Layout::Count:
        w.BeU16(d.flag);
        w.BeI16(d.small1);
        w.BeI16(d.small2);
        w.BeU32(d.rowValue);
        WriteName(w, d.name);
        w.BeU32(d.valueB);
        NetColourChoice_Write(w, d.colours);
        break;
    // This layout puts the two small values and the flag after the colours, where the others have
    // them near the front.
    case Layout::Single:
        w.BeU32(d.valueA);
        w.BeU32(d.rowValue);
        WriteName(w, d.name);
        NetColourChoice_Write(w, d.colours);
        w.BeI16(d.small1);
        w.BeI16(d.small2);
        w.BeU16(d.flag);
        break;
    case Layout::None: break;
    }
    return out;
}

bool RankingDetails_Read(int32_t kind, const uint8_t* data, size_t size, RankingDetails* out) {
    const Layout layout = LayoutOf(kind);
    // A longer block is accepted and its tail ignored.
    if (layout == Layout::None || !data || size < RankingDetails_Size(kind)) return false;
    ByteReader r(data, size);
    // Fields the layout lacks keep their defaults: value B stays 0 for kind 0, and value A stays 0
    // for kind 3.
    RankingDetails d;
    d.origin = r.BeU32();
    switch (layout) {
    case Layout::Points:
    case Layout::Wins:
        d.flag = r.BeU16();
        d.valueA = r.BeU32();
        d.small1 = r.BeI16();
        d.small2 = r.BeI16();
        d.rowValue = r.BeU32();
        d.name = ReadName(r);
        if (layout == Layout::Wins) d.valueB = r.BeU32();
        NetColourChoice_Read(r, d.colours);
        break;
    case Layout::Count:
        d.flag = r.BeU16();
        d.small1 = r.BeI16();
        d.small2 = r.BeI16();
        d.rowValue = r.BeU32();
        d.name = ReadName(r);
        d.valueB = r.BeU32();
        NetColourChoice_Read(r, d.colours);
        break;
    case Layout::Single:
        d.valueA = r.BeU32();
        d.rowValue = r.BeU32();
        d.name = ReadName(r);
        NetColourChoice_Read(r, d.colours);
        d.small1 = r.BeI16();
        d.small2 = r.BeI16();
        d.flag = r.BeU16();
        break;
    case Layout::None: break;
    }
    *out = std::move(d);
    return true;
}

std::vector<uint8_t> ReplayDetails_Write(const ReplayDetails& d) {
    std::vector<uint8_t> out;
    ByteWriter w(out);
    w.BeU32(d.origin);
    // Two parts of 87 bytes after the 4-byte origin end at 178, where the trailing word brings the
    // block to 182.
    for (const ReplayPlayerDetails& p : d.players) WritePlayer(w, p);
    w.BeU32(d.trailing);
    return out;
}

bool ReplayDetails_Read(const uint8_t* data, size_t size, ReplayDetails* out) {
    if (!data || size < kReplayDetailsBytes) return false;
    ByteReader r(data, size);
    ReplayDetails d;
    d.origin = r.BeU32();
    for (ReplayPlayerDetails& p : d.players) ReadPlayer(r, p);
    d.trailing = r.BeU32();
    *out = std::move(d);
    return true;
}

// Codes 0 and 2 swap places, so the origin can't be passed through as it is.
int32_t BoardDetails_OriginKind(uint32_t origin) {
    switch (origin) {
    case 0: return 2;
    case 1: return 1;
    case 2: return 0;
    case 3:
    case 4: return int32_t(origin);
    default: return -1;
    }
}

/*
 * Turns strings and matrices into snapshot bytes and back, with each reader consuming exactly what
 * its writer produced. Errors collect in the ByteWriter or ByteReader, so the BtlSnap functions
 * check once at the end.
 */
#include "sprite/snapshot_buffer.h"

#include <bit>
#include <cstring>

void Snap_WriteString(ByteWriter& out, const std::string& text) {
    // "abc" takes 7 bytes: 00 00 00 03, then the three characters.
    out.BeU32(uint32_t(text.size()));
    out.Bytes(text.data(), text.size());
}

void Snap_ReadString(ByteReader& in, std::string& text) {
    const uint32_t length = in.BeU32();
    const uint8_t* at = in.Bytes(length);
    // The length comes from the data, so the text is assigned only when that many bytes were
    // there.
    if (at)
        text.assign(reinterpret_cast<const char*>(at), length);
    else
        text.clear();
}

// On a little-endian machine the sixteen floats are their own bytes: one
// copy, not sixteen field writes.
void Snap_WriteMatrix(ByteWriter& out, const DxMatrix& m) {
    if constexpr (std::endian::native == std::endian::little)
        out.Bytes(m.m, sizeof m.m);
    else
        for (float v : m.m) out.LeF32(v);
}

DxMatrix Snap_ReadMatrix(ByteReader& in) {
    DxMatrix m{};
    if constexpr (std::endian::native == std::endian::little) {
        // If the data runs out, the matrix stays all zeros, not identity.
        if (const uint8_t* bytes = in.Bytes(sizeof m.m)) std::memcpy(m.m, bytes, sizeof m.m);
    } else {
        for (float& v : m.m) v = in.LeF32();
    }
    return m;
}

size_t BtlSnap_WriteString(uint8_t* buffer, size_t capacity, const std::string& text) {
    ByteWriter out(buffer, capacity);
    Snap_WriteString(out, text);
    // An empty string still uses 4 bytes, so 0 can only mean failure.
    return out.Failed() ? 0 : out.Size();
}

size_t BtlSnap_ReadString(const uint8_t* buffer, size_t size, std::string* text) {
    ByteReader in(buffer, size);
    Snap_ReadString(in, *text);
    return in.Failed() ? 0 : in.Position();
}

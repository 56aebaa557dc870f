#include "sprite/snapshot_buffer.h"

void Snap_WriteString(ByteWriter& out, const std::string& text) {
    out.BeU32(uint32_t(text.size()));
    out.Bytes(text.data(), text.size());
}

void Snap_ReadString(ByteReader& in, std::string& text) {
    const uint32_t length = in.BeU32();
    const uint8_t* at = in.Bytes(length);
    if (at)
        text.assign(reinterpret_cast<const char*>(at), length);
    else
        text.clear();
}

void Snap_WriteMatrix(ByteWriter& out, const DxMatrix& m) {
    for (float v : m.m) out.LeF32(v);
}

DxMatrix Snap_ReadMatrix(ByteReader& in) {
    DxMatrix m;
    for (float& v : m.m) v = in.LeF32();
    return m;
}

size_t BtlSnap_WriteString(uint8_t* buffer, size_t capacity, const std::string& text) {
    ByteWriter out(buffer, capacity);
    Snap_WriteString(out, text);
    return out.Failed() ? 0 : out.Size();
}

size_t BtlSnap_ReadString(const uint8_t* buffer, size_t size, std::string* text) {
    ByteReader in(buffer, size);
    Snap_ReadString(in, *text);
    return in.Failed() ? 0 : in.Position();
}

#include "sprite/snapshot_buffer.h"

#include <cstring>

#include "files/byte_order.h"

namespace {
uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}
float BitsFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}
}  // namespace

uint8_t* SnapWriter::Take(size_t n) {
    if (failed || capacity_ - pos_ < n) {
        failed = true;
        return nullptr;
    }
    uint8_t* at = p_ + pos_;
    pos_ += n;
    return at;
}

void SnapWriter::I32(int32_t value) {
    if (uint8_t* at = Take(4)) Be_WriteU32(at, uint32_t(value));
}

void SnapWriter::U8(uint8_t value) {
    if (uint8_t* at = Take(1)) *at = value;
}

void SnapWriter::Float(float value) {
    if (uint8_t* at = Take(4)) Le_WriteU32(at, FloatBits(value));
}

void SnapWriter::Matrix(const DxMatrix& m) {
    for (float v : m.m) Float(v);
}

void SnapWriter::String(const std::string& text) {
    I32(int32_t(text.size()));
    if (uint8_t* at = Take(text.size())) std::memcpy(at, text.data(), text.size());
}

const uint8_t* SnapReader::Take(size_t n) {
    if (failed || size_ - pos_ < n) {
        failed = true;
        return nullptr;
    }
    const uint8_t* at = p_ + pos_;
    pos_ += n;
    return at;
}

int32_t SnapReader::I32() {
    const uint8_t* at = Take(4);
    return at ? int32_t(Be_ReadU32(at)) : 0;
}

uint8_t SnapReader::U8() {
    const uint8_t* at = Take(1);
    return at ? *at : 0;
}

float SnapReader::Float() {
    const uint8_t* at = Take(4);
    return at ? BitsFloat(Le_ReadU32(at)) : 0.0f;
}

DxMatrix SnapReader::Matrix() {
    DxMatrix m;
    for (float& v : m.m) v = Float();
    return m;
}

std::string SnapReader::String() {
    uint32_t length = uint32_t(I32());
    const uint8_t* at = Take(length);
    return at ? std::string(reinterpret_cast<const char*>(at), length) : std::string();
}

size_t BtlSnap_WriteString(uint8_t* buffer, size_t capacity, const std::string& text) {
    SnapWriter out(buffer, capacity);
    out.String(text);
    return out.failed ? 0 : out.Size();
}

size_t BtlSnap_ReadString(const uint8_t* buffer, size_t size, std::string* text) {
    SnapReader in(buffer, size);
    *text = in.String();
    return in.failed ? 0 : in.Size();
}

/*
 * Makes case-changed copies, array copies, sign-only compares and byte-swapped integers. Both case
 * functions go through ConvertLocked, which converts into the buffer of its direction and returns
 * a separate string, so callers never hold the shared bytes.
 */
#include "files/sys_strings.h"

#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

namespace {
struct CaseBuffer {
    std::mutex lock;
    std::vector<char> bytes;
};

CaseBuffer& LowerBuffer() {
    static CaseBuffer buffer;
    return buffer;
}

CaseBuffer& UpperBuffer() {
    static CaseBuffer buffer;
    return buffer;
}

std::string ConvertLocked(CaseBuffer& buffer, const char* text, int (*convert)(int)) {
    if (!text) return {};
    std::lock_guard<std::mutex> guard(buffer.lock);
    const size_t needed = std::strlen(text) + 1;
    // The size doubles until text and terminator fit and never shrinks: 600 characters need 601
    // bytes, so 512 becomes 1024.
    size_t capacity = buffer.bytes.empty() ? 512 : buffer.bytes.size();
    while (capacity < needed) capacity *= 2;
    if (capacity != buffer.bytes.size()) buffer.bytes.resize(capacity);
    // The cast matters: tolower and toupper are undefined for negative values other than EOF,
    // which bytes from 0x80 up would give as signed char.
    for (size_t i = 0; i < needed; ++i) buffer.bytes[i] = char(convert(static_cast<unsigned char>(text[i])));
    return std::string(buffer.bytes.data(), needed - 1);
}

int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }
}  // namespace

std::string Str_ToLowerLocked(const char* text) { return ConvertLocked(LowerBuffer(), text, ::tolower); }
std::string Str_ToUpperLocked(const char* text) { return ConvertLocked(UpperBuffer(), text, ::toupper); }

size_t Str_UpperBufferCapacity() {
    std::lock_guard<std::mutex> guard(UpperBuffer().lock);
    return UpperBuffer().bytes.size();
}

char* Str_Duplicate(const char* text) {
    if (!text) return nullptr;
    const size_t length = std::strlen(text) + 1;
    char* copy = new char[length];
    std::memcpy(copy, text, length);
    return copy;
}

int Str_CompareN(const char* a, const char* b, int length) {
    if (length > 0) return Sign(std::strncmp(a, b, size_t(length)));
    return Sign(std::strcmp(a, b));
}

uint64_t Sys_SwapBytes64(uint64_t value) { return __builtin_bswap64(value); }

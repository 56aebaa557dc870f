/*
 * Converts bytes to Base64 text and back, passing three bytes or four characters at a time through
 * a 24-bit word. Encoding checks the room for the whole text before it writes any of it, while
 * decoding accepts any characters and stops when the output is full.
 */
#include "files/base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

uint32_t SixBits(char c) {
    if (c >= 'A' && c <= 'Z') return uint32_t(c - 'A');
    if (c >= 'a' && c <= 'z') return uint32_t(c - 'a' + 26);
    if (c >= '0' && c <= '9') return uint32_t(c - '0' + 52);
    if (c == '+') return 62;
    if (c == '/') return 63;
    return 0;
}

}  // namespace

// Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
size_t Base64_EncodedLength(size_t length) { return (length + 2) / 3 * 4; }

bool Base64_Encode(const uint8_t* data, size_t length, char* out, size_t capacity, size_t* outLength) {
    if (outLength) *outLength = 0;
    const size_t textLength = Base64_EncodedLength(length);
    if (!out || capacity < textLength + 1 || (length > 0 && !data)) return false;
    char* p = out;
    for (size_t i = 0; i < length; i += 3) {
        const size_t left = length - i;
        // Missing bytes count as 0. A lone 'a' gives 0x610000, whose first two six-bit values are
        // 24 and 16, so the text is "YQ==".
        const uint32_t word = uint32_t(data[i]) << 16 | (left > 1 ? uint32_t(data[i + 1]) << 8 : 0) |
                              (left > 2 ? uint32_t(data[i + 2]) : 0);
        *p++ = kAlphabet[word >> 18 & 63];
        *p++ = kAlphabet[word >> 12 & 63];
        *p++ = left > 1 ? kAlphabet[word >> 6 & 63] : '=';
        *p++ = left > 2 ? kAlphabet[word & 63] : '=';
    }
    *p = '\0';
    if (outLength) *outLength = textLength;
    return true;
}

int Base64_Decode(const char* text, uint8_t* out, size_t capacity) {
    if (!text || !out) return 0;
    size_t written = 0;
    while (*text != '\0') {
        uint32_t word = 0;
        // A short last group is read up to the terminator, never past it.
        for (int k = 0; k < 4; ++k) {
            word = word << 6 | SixBits(*text);
            if (*text != '\0') ++text;
        }
        for (int shift = 16; shift >= 0; shift -= 8) {
            // Tested before each byte, so a group can be cut: eight characters with a capacity of
            // 4 write 4 bytes and no closing zero.
            if (written == capacity) return int(written);
            out[written++] = uint8_t(word >> shift);
        }
    }
    if (written < capacity) out[written] = 0;
    return int(written);
}

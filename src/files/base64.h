// Base64 text (the standard alphabet A-Z, a-z, 0-9, '+', '/' with '='
// padding), with which the network session carries binary records inside
// text messages.
#pragma once
#include <cstddef>
#include <cstdint>

// The characters Base64_Encode writes for length bytes, without the
// terminator.
size_t Base64_EncodedLength(size_t length);

// Writes the text of length bytes and a terminating zero into out and its
// length (without the zero) into outLength. Needs Base64_EncodedLength + 1
// characters of capacity; with less nothing is written, outLength is 0 and
// the answer false.
bool Base64_Encode(const uint8_t* data, size_t length, char* out, size_t capacity, size_t* outLength);

// Decodes four characters at a time until a group starts at the text's end,
// three bytes per group: the padding '=' (and any character outside the
// alphabet, and the missing characters of a short last group) decode as 0
// bits, so "YQ==" gives the bytes 'a', 0, 0. The caller knows the real
// length from its own record layout.
// The text comes from peers, so the output is bounded: decoding stops at
// capacity, and a zero byte follows the bytes only when there is room.
// Answers the number of bytes written: 3 per group when everything fitted.
int Base64_Decode(const char* text, uint8_t* out, size_t capacity);

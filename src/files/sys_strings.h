// Small string and byte services shared by the loaders, the launcher and the
// text code.
#pragma once
#include <cstdint>
#include <string>

// Lower- and upper-case copies (C locale), made under a lock through one
// shared buffer per direction that grows by doubling from 512 bytes.
std::string Str_ToLowerLocked(const char* text);
std::string Str_ToUpperLocked(const char* text);
// Capacity of the shared upper-case buffer (0 before first use).
size_t Str_UpperBufferCapacity();

// An array copy of text with its terminator (null for null); delete[] it.
char* Str_Duplicate(const char* text);
// length > 0: bounded compare of that many bytes; otherwise a whole-string
// compare of unsigned bytes. Answers -1, 0 or 1.
int Str_CompareN(const char* a, const char* b, int length);
uint64_t Sys_SwapBytes64(uint64_t value);

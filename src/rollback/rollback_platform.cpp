/*
 * Thin wrappers over the system clock, the process's random source and the environment, plus a
 * byte hash that can be continued across buffers.
 */
#include "rollback/rollback_platform.h"

#include <climits>
#include <cstdlib>

#include "platform/os/clock.h"
#include "platform/os/process_random.h"

uint32_t Rollback_NowMs() {
    const uint32_t now = Os_MilliTime();
    return now ? now : 1;
}

uint32_t Rollback_Random() { return Os_Random(); }

int32_t GetConfigInt(const char* name) {
    const char* text = std::getenv(name);
    if (!text) return 0;
    // Text that does not start with a number gives 0, the same as an unset variable.
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

uint32_t Rollback_ChecksumMore(uint32_t hash, const uint8_t* bytes, size_t size) {
    // Unsigned overflow wraps modulo 2^32, which the hash relies on.
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

uint32_t Rollback_Checksum(const uint8_t* bytes, size_t size) { return Rollback_ChecksumMore(2166136261u, bytes, size); }

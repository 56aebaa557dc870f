// What the rollback session needs of the machine: a millisecond clock, random
// numbers and its test settings from the environment. Everything in the
// session library that asks for the time or a random number asks here, so a
// test that installs a fake clock (Os_SetClockSource) or seeds the process's
// random source (Os_SeedRandom) runs a whole match on virtual time.
#pragma once
#include <cstddef>
#include <cstdint>

// Milliseconds on the monotonic clock, wrapping after 49 days. Never 0: the
// endpoints keep 0 for "not yet", so the one millisecond in 2^32 that would
// read 0 reads 1.
uint32_t Rollback_NowMs();

// How many milliseconds have passed from since to now, right across the
// clock's wrap.
inline uint32_t Rollback_ElapsedMs(uint32_t now, uint32_t since) { return now - since; }

// FNV-1a over a saved state: the checksum the session compares.
uint32_t Rollback_Checksum(const uint8_t* bytes, size_t size);
// The same hash carried on over more bytes, for a state checksummed in parts.
uint32_t Rollback_ChecksumMore(uint32_t hash, const uint8_t* bytes, size_t size);

// A random number from the process's source.
uint32_t Rollback_Random();

// A whole-number setting from the environment, read as the C library's
// decimal conversion reads it; 0 when the variable is not set. The names have
// dots in them ("ggpo.network.delay"), so a shell passes them with env(1).
int32_t GetConfigInt(const char* name);

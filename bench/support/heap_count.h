// Counts every heap allocation of the process, so a benchmark can show that
// a steady frame allocates nothing: linking this replaces the global
// operator new.
#pragma once
#include <cstdint>

// Allocations made since the process started.
int64_t HeapCount_Allocations();

#include "boot/heap_pages.h"

#include <malloc.h>

namespace {
// Blocks from this size up are mapped on their own (the allocator's default
// starting point). Setting it also stops the allocator from raising it each
// time such a block is freed.
constexpr int kHeapPagesMapFrom = 128 * 1024;
}  // namespace

void HeapPages_MapLargeBlocks() { mallopt(M_MMAP_THRESHOLD, kHeapPagesMapFrom); }

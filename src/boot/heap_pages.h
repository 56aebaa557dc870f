// How the process heap hands memory back to the system. Pictures, sounds and
// movie frames are decoded into large blocks that live only until the device
// or the mixer holds them. In the allocator's default mode such blocks come
// from the heap arenas once a first one was freed (the allocator raises its
// threshold for mapping a block on its own to the largest size freed), and
// the pages they leave stay resident between loads, so a battle's peak
// carried earlier scenes' leftovers.
#pragma once

// Large blocks get pages of their own, given back as soon as they are freed.
// Called once at start-up, before the first load.
void HeapPages_MapLargeBlocks();

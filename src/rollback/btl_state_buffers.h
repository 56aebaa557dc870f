// The snapshot buffers of the battle: a fixed set of 1 MiB buffers made once
// and handed out again and again, so that the rollback session's save of
// every frame never allocates. The session's saved-state ring holds at most
// 17 snapshots at once; one more is free for the frame being saved.
//
// The session's game callbacks use it as they are shaped: a save takes a
// buffer and fills it, free_buffer gives it back.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t kBtlStateBufferCount = 18;

// A free buffer of kBtlStateBufferBytes, or nullptr when every one is out.
uint8_t* BtlStateBuffers_Take();
// Gives back a buffer that Take handed out; anything else (nullptr, a
// buffer given back twice, a pointer from elsewhere) is ignored.
void BtlStateBuffers_Give(uint8_t* buffer);
// How many buffers are free now.
int32_t BtlStateBuffers_FreeCount();

// Saves the battle into a buffer of the pool: buffer and length receive it.
// False, with nothing held, when no buffer is free or the state does not fit
// in one.
bool BtlStateBuffers_Save(bool rollback, uint8_t** buffer, size_t* length);

// The whole battle state as one big-endian snapshot, so a battle can continue
// exactly from the moment it was written: the rollback session saves it every
// frame and loads an older one when a late input arrives, the training mode
// keeps one the player can return to, replay playback takes them to seek.
//
// A snapshot is the plain concatenation of the blocks of the battle's modules
// in one fixed order, each written by the module that owns the data; nothing
// in the bytes says which blocks are present, so a load must be given the
// same flags as the save. Snapshots hold pool references that only mean the
// same objects in the running process: they live in memory, never on disk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Every caller keeps its snapshots in buffers of this size.
constexpr size_t kBtlStateBufferBytes = size_t(1) << 20;

// Writes the snapshot into out; returns its length, or 0 when it does not fit
// in room (the buffer's contents are then unspecified). rollback adds the
// blocks only the rollback session needs.
size_t BtlState_Save(bool rollback, uint8_t* out, size_t room);

// Restores the battle from a snapshot that BtlState_Save wrote with the same
// flags; returns the bytes read, or 0 for a short or corrupt snapshot, which
// is never read past its end.
size_t BtlState_Load(bool rollback, const uint8_t* in, size_t size);

// The blocks' names in snapshot order, as the census of the battle's state
// (battle_state_census.txt) names them.
std::vector<std::string_view> BtlState_BlockNames();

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
// blocks only the rollback session needs and writes some blocks in a
// shorter form; the other form's bytes are what replays hash, so they stay
// as they are.
size_t BtlState_Save(bool rollback, uint8_t* out, size_t room);

// Restores the battle from a snapshot that BtlState_Save wrote with the same
// flags; returns size, or 0 when the snapshot is refused: cut short, longer
// than its blocks, or holding a value no save writes (a count, an index or a
// handle outside what its module holds). A refused snapshot changes nothing:
// the battle stays exactly as it was, and nothing is read past size.
size_t BtlState_Load(bool rollback, const uint8_t* in, size_t size);

// BtlState_Load for a caller that holds a snapshot of the battle as it
// stands (`live`: written by BtlState_Save with the same flags, nothing
// changed since): a refused snapshot reads that one back, so the load does
// not first save the live state to put back. The rollback session loads so
// over the save of its last frame. Without `live`, BtlState_Load.
size_t BtlState_LoadOver(bool rollback, const uint8_t* in, size_t size, const uint8_t* live, size_t liveSize);

// The checksum two machines of an online match compare, of the snapshot
// BtlState_Save has just written: every block but this machine's own
// bookkeeping (the replay it records, which carries its clock's date).
uint32_t BtlState_SharedChecksum(const uint8_t* snapshot, size_t size);

// Where one block lies in a snapshot.
struct BtlStateBlockSize {
    std::string_view name;
    size_t offset = 0;
    size_t bytes = 0;
};
// BtlState_Save that also tells where each block went (sizes is emptied
// when the save fails): for the sync test's diagnosis and the benchmarks.
size_t BtlState_SaveBlocks(bool rollback, uint8_t* out, size_t room, std::vector<BtlStateBlockSize>& sizes);

// The replay controller's block, handed over by the replay subsystem, which
// sits above the battle: its writer and reader (0 for failure), and whether
// it is left out of the snapshot at the moment (the replay seek's own saves
// and loads). Without one the block is left out.
struct BtlStateReplayBlock {
    size_t (*save)(uint8_t* out, size_t room) = nullptr;
    size_t (*load)(const uint8_t* in, size_t size) = nullptr;
    bool (*absent)() = nullptr;
};
void BtlState_SetReplayBlock(const BtlStateReplayBlock& block);

// The blocks' names in snapshot order, as the census of the battle's state
// (battle_state_census.txt) names them.
std::vector<std::string_view> BtlState_BlockNames();

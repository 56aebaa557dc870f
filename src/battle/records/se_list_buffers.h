// The per-player sound-effect lists of the battle: character select reads
// each fighter's list script into a buffer of its player slot once the
// characters are chosen, and commits it to the sound engine under the slot
// number ("0", "1", ...) when the battle data is ready.
//
// The list of character <name> is "./data/<name>/<name>_se_list.txt" when
// the folder "./data/<name>" exists, else "./data/<name>_se_list.txt"; talk
// characters (names beginning with "npc") live under "./data/_talk/" the same
// way.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kBtlSeSlotCount = 12;

struct BtlSeList {
    std::string slotName;
    std::string path;
    std::vector<char> data;  // the whole file; empty when none was read
    bool loaded = false;
};

std::string BtlSe_ListPath(const char* name);
std::string BtlSe_SlotName(int32_t slot);
// Reads the list file of character `name` into the slot's buffer (an
// unreadable file leaves it empty). 1; 0 for a slot outside 0-11.
int32_t BtlSe_LoadList(const char* name, int32_t slot);
// Removes the slot's list from the sound engine, runs the buffered script
// under the slot's name, loads the sounds it names and frees the buffer: the
// script's result, 0 when the slot held no data.
int32_t BtlSe_CommitList(int32_t slot);
// Loads the sounds of the slot's list in the sound engine again: 1, 0 when
// the engine holds no list of that slot.
int32_t BtlSe_ReloadList(int32_t slot);
// Empties the sound engine's pending plays and removes the slot's list.
void BtlSe_ResetGroup(int32_t slot);
void BtlSe_ReleaseAllLists();

// A pattern file of the online resource record: the pattern data and a
// loaded mark that is set by every load, whether the file came or not (a
// missing file leaves the slot loaded with no data, and whatever is built
// from it is simply absent).
//
// Parsing a pattern file makes its pages' textures, so a slot is filled on
// the game thread; a loader reads the file's bytes (NetPattern_ReadFile) and
// hands them over.
#pragma once
#include <cstdint>
#include <vector>

#include "sprite/pani_anime.h"

// The bytes of the pattern file a path names (its extension replaced by
// ".pat"); empty when there is none or it reads short. Any thread.
std::vector<uint8_t> NetPattern_ReadFile(const char* path);

class NetPatternSlot {
public:
    NetPatternSlot() = default;
    ~NetPatternSlot() { Unload(); }
    NetPatternSlot(const NetPatternSlot&) = delete;
    NetPatternSlot& operator=(const NetPatternSlot&) = delete;

    // Unloads, then parses the file's bytes (empty: no file) and marks the
    // slot loaded either way; true when a pattern record came of them.
    bool Install(const std::vector<uint8_t>& bytes);
    // Reads the file and installs it.
    bool Load(const char* path) { return Install(NetPattern_ReadFile(path)); }
    // Frees the pattern data when loaded and clears the mark.
    void Unload();

    bool loaded = false;
    CPaniData data;
};

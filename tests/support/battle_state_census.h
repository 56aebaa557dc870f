// The census of the battle's mutable state (src/rollback/battle_state_census.txt):
// each row names a global of one of the battle's libraries and the snapshot
// blocks that save it, or the reason it stays outside the snapshot.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct CensusRow {
    int32_t line = 0;
    std::string library;
    std::string symbol;
    std::vector<std::string> blocks;  // empty: the row gives a reason
    std::string reason;
};

// The libraries the census covers.
inline const std::vector<std::string> kCensusLibraries = {"chara", "battle", "script", "sound", "stage", "playercard_record"};

// Reads the census; false with `error` naming the first row that does not
// read (a row of other than four fields, an unknown library or reason, a
// symbol listed twice).
bool Census_Read(const std::string& path, std::vector<CensusRow>& rows, std::string& error);

// The reasons whose globals stay the same through the fight, which the
// battle's sync test holds.
bool Census_HeldInTheFight(const CensusRow& row);

// The globals the census holds unchanged in the fight, found by name in the
// running test program's own symbols, each hashed over its bytes. A global
// that holds its data on the heap (a vector, a string) is held by its
// pointers and sizes, not by what they point to.
class HeldGlobals {
public:
    // Reads the census and the program's symbols; false with `error` set.
    bool Read(std::string& error);
    // The names found, in the order Hashes gives them.
    const std::vector<std::string>& Names() const { return names_; }
    std::vector<uint64_t> Hashes() const;
    // The names whose hash is no longer the one in `before`.
    std::vector<std::string> ChangedSince(const std::vector<uint64_t>& before) const;

private:
    std::vector<std::string> names_;
    std::vector<const uint8_t*> addresses_;
    std::vector<uint64_t> sizes_;
};

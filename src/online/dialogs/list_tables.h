// The player lists of the online screens (room members, players a search
// found, players of a match): a fixed table of 32 entries with a count and
// a closing word and colour choice, and a holder that works on a table
// owned elsewhere or, without one, on its own.
#pragma once
#include <array>
#include <cstdint>

#include "net/net_profile.h"
#include "online/dialogs/player_records.h"

constexpr int32_t kNetListTableCapacity = 32;
constexpr int32_t kNetListEntryWords = 11;
using NetListEntryWords = std::array<int32_t, kNetListEntryWords>;

struct NetListEntry {
    // Word 0 the entry's id.
    static constexpr NetListEntryWords kWordDefaults = {-1, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1};

    NetListEntryWords words = kWordDefaults;
    NetPlayerInfo info;
    int32_t value3 = 0;
    NetMemberSlotParam param;
    int32_t value4 = 0;
    int32_t value5 = 0;  // kept by Clear

    // Every field but value5 to its default.
    void Init();
    // The player's info and colour choice only.
    void ClearTexts();
    void Clear() {
        ClearTexts();
        Init();
    }
    void Set(const NetListEntryWords& entryWords, const NetPlayerInfo& player, int32_t third,
             const NetMemberSlotParam& colour, int32_t fourth, int32_t fifth);
};

struct NetListTable {
    std::array<NetListEntry, kNetListTableCapacity> entries{};
    int32_t count = 0;
    int32_t word = 0;
    NetMemberSlotParam param;

    // Every entry cleared; count, word and param 0.
    void ResetEntries();
    // Every entry cleared and count 0; word and param kept.
    void ClearEntries();
    // Ignored once the table holds 32.
    void Append(const NetListEntry& entry);
    void SetTail(int32_t tailWord, const NetMemberSlotParam& tailParam);
};

class NetListTableHolder {
public:
    // No outside table; the embedded one reset; no table in use.
    void Reset();
    // Works on `table`, or on the embedded table (reset) when null.
    void Attach(NetListTable* table);
    NetListTable* Table() const { return inUse_; }
    bool External() const { return external_ != nullptr; }

private:
    NetListTable* external_ = nullptr;
    NetListTable own_;
    NetListTable* inUse_ = nullptr;
};

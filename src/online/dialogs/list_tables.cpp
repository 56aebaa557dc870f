/*
 * Fills and clears the player lists and picks the table a screen works on. Clearing an entry
 * spares its value5, while Set and Append overwrite it.
 */
#include "online/dialogs/list_tables.h"

#include <cstddef>

void NetListEntry::Init() {
    const int32_t kept = value5;
    *this = NetListEntry();
    value5 = kept;
}

void NetListEntry::ClearTexts() {
    info.Clear();
    param.Clear();
}

void NetListEntry::Set(const NetListEntryWords& entryWords, const NetPlayerInfo& player, int32_t third,
                       const NetMemberSlotParam& colour, int32_t fourth, int32_t fifth) {
    words = entryWords;
    info = player;
    value3 = third;
    param = colour;
    value4 = fourth;
    value5 = fifth;
}

void NetListTable::ClearEntries() {
    for (NetListEntry& entry : entries) entry.Clear();
    count = 0;
}

// ClearEntries leaves the tail alone, so word and param are cleared here.
void NetListTable::ResetEntries() {
    ClearEntries();
    word = 0;
    param.Clear();
}

void NetListTable::Append(const NetListEntry& entry) {
    if (count < kNetListTableCapacity) entries[size_t(count++)] = entry;
}

void NetListTable::SetTail(int32_t tailWord, const NetMemberSlotParam& tailParam) {
    word = tailWord;
    param = tailParam;
}

// Table() is null after this until Attach is called.
void NetListTableHolder::Reset() {
    external_ = nullptr;
    own_.ResetEntries();
    inUse_ = nullptr;
}

void NetListTableHolder::Attach(NetListTable* table) {
    // The embedded table is emptied even when an outside one is attached; the outside table keeps
    // its contents and must outlive its use here.
    Reset();
    external_ = table;
    inUse_ = table ? table : &own_;
}

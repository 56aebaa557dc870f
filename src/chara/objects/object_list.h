// The list of objects a battle object created (myObjects with its count of
// non-empty entries; entries may be empty) and an iterator over it.
#pragma once
#include <cstddef>
#include <cstdint>

class CHARA_DATA;

// Puts `created` into the creator's first empty entry, else appends it; the
// count grows by one.
void ObjectList_Add(CHARA_DATA& creator, CHARA_DATA& created);
// Takes the object out of its parent's list: every entry that holds it is
// emptied and counted off, and its parent link is cleared. Returns how many
// entries held it; 0 without a parent.
int32_t ObjectList_Leave(CHARA_DATA& object);
// Every listed object loses its parent link; the list is emptied, its
// storage given back and its count set to 0.
void ObjectList_ForgetAll(CHARA_DATA& creator);

// Walks the non-empty entries of a list.
struct BtlObjIter {
    const CHARA_DATA* list = nullptr;
    size_t index = 0;
    int32_t visited = 0;
    bool ended = false;
};

BtlObjIter BtlObjIter_Begin(const CHARA_DATA& creator);
// The next non-empty entry; with a team id of 0 or more, objects of other
// teams are skipped (they still count as visited). None once as many
// entries as the count were visited or the list ended.
CHARA_DATA* BtlObjIter_Next(BtlObjIter& iterator, int32_t teamId);

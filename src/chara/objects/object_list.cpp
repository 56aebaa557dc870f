/*
 * Keeps a creator's object list, its count and the children's parent links in step. Leaving
 * empties entries instead of erasing them, so the vector can be longer than the count, and adding
 * fills such gaps first. The iterator relies on the count to stop early.
 */
#include "chara/objects/object_list.h"

#include <algorithm>

#include "chara/objects/battle_object.h"

// The created object's parentLink is not set here, yet leaving the list depends on it.
void ObjectList_Add(CHARA_DATA& creator, CHARA_DATA& created) {
    auto empty = std::find(creator.myObjects.begin(), creator.myObjects.end(), nullptr);
    if (empty != creator.myObjects.end())
        *empty = &created;
    else
        creator.myObjects.push_back(&created);
    ++creator.myObjectCount;
}

int32_t ObjectList_Leave(CHARA_DATA& object) {
    CHARA_DATA* parent = object.parentLink;
    if (!parent) return 0;
    int32_t held = 0;
    for (CHARA_DATA*& entry : parent->myObjects) {
        if (entry != &object) continue;
        entry = nullptr;
        --parent->myObjectCount;
        ++held;
    }
    object.parentLink = nullptr;
    return held;
}

void ObjectList_ForgetAll(CHARA_DATA& creator) {
    for (CHARA_DATA*& entry : creator.myObjects) {
        if (!entry) continue;
        entry->parentLink = nullptr;
        entry = nullptr;
        --creator.myObjectCount;
    }
    creator.myObjects.clear();
    creator.myObjects.shrink_to_fit();
    creator.myObjectCount = 0;
}

BtlObjIter BtlObjIter_Begin(const CHARA_DATA& creator) {
    BtlObjIter iterator;
    iterator.list = &creator;
    iterator.ended = creator.myObjectCount <= 0;
    return iterator;
}

CHARA_DATA* BtlObjIter_Next(BtlObjIter& iterator, int32_t teamId) {
    while (!iterator.ended) {
        // The position is an index looked up afresh on each pass, so it survives an append that
        // moves the vector's storage.
        const std::vector<CHARA_DATA*>& entries = iterator.list->myObjects;
        if (iterator.visited >= iterator.list->myObjectCount || iterator.index >= entries.size()) {
            iterator.ended = true;
            break;
        }
        CHARA_DATA* object = entries[iterator.index++];
        if (!object) continue;
        // Counted before the team test, because the limit is the number of filled entries, not of
        // matches.
        ++iterator.visited;
        if (teamId < 0 || object->teamId == teamId) return object;
    }
    return nullptr;
}

/*
 * Cuts the tie between a creator and its listed objects from both ends, without destroying the
 * objects themselves.
 */
#include "chara/object_list.h"

#include "chara/battle_object.h"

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

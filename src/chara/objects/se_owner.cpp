/*
 * Fills a sound's play-history record from its object's numbers and animation cursor.
 */
#include "chara/objects/se_owner.h"

#include "chara/objects/battle_object.h"

namespace {
constexpr int32_t kSoundSourceChara = 6;
}  // namespace

SePlayRecord BtlSeOwner_FromChara(const CHARA_DATA* object) {
    SePlayRecord record;
    record.key0 = kSoundSourceChara;
    // Without an object, key1 to key4 keep the record's defaults.
    if (!object) return record;
    record.key1 = object->playerNo;
    record.key2 = object->charaNo;
    record.key3 = object->anim.action;
    record.key4 = object->anim.frame;
    return record;
}

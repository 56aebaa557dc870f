// One character's data set as the online menus hold it: an avatar, or the
// palettes of a dot face. The set, its own animation cursor (so two avatars
// of one fighter move apart) and the id it was loaded for, -1 while nothing
// is.
#pragma once
#include <cstdint>

#include "chara/objects/sprite_types.h"
#include "sprite/chara_data_set.h"

struct CharaDataSetBox {
    CharaDataSetBox() { CharaAnimState_Reset(anim); }
    int32_t id = -1;
    CCharaDataSet set;
    CharaAnimState anim;
};

/*
 * Bounds life values and reduces the script's knock-out answer to two results.
 */
#include "chara/life_bookkeeping.h"

#include <algorithm>

#include "chara/hit_services.h"

int32_t BtlChara_CallKoCheck(CHARA_DATA& object) {
    return BtlHit_AskScript(object, "KoCheck") == kKoCheckKnockedOut ? kKoCheckKnockedOut : 1;
}

void Chara_ClampLife(CHARA_DATA& object) {
    object.hp = std::max(object.hp, 0);
    object.hpRecover = std::max(object.hpRecover, 0);
    if (!object.GetStatusRecord()) return;
    const int32_t most = object.GetLifeMax();
    // Life is capped first because it is the lower bound of the next clamp.
    object.hp = std::min(object.hp, most);
    object.hpRecover = std::clamp(object.hpRecover, object.hp, most);
}

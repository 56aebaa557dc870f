/*
 * Decides whether a hit has finished a fighter and keeps life and recoverable life consistent. The
 * knock-out mark sits on the owner while life belongs to the object, so BtlChara_KoCheck reads
 * both but changes only the life.
 */
#include "chara/hits/life_bookkeeping.h"

#include <algorithm>

#include "chara/hits/hit_services.h"
#include "script/chara_status_data.h"
#include "shell/hook_call.h"

int32_t BtlChara_CallKoCheck(CHARA_DATA& object) {
    return BtlHit_AskScript(object, "KoCheck") == kKoCheckKnockedOut ? kKoCheckKnockedOut : 1;
}

int32_t BtlChara_KoCheck(CHARA_DATA& object) {
    if (BtlChara_IsKnockedOut(object)) return kKoCheckAlready;
    // A hit or throw that leaves exactly 0 life knocks out as well: an empty
    // life bar with the fighter still standing would be a plainly wrong end.
    if (object.hp > 0) return 0;
    // The script is asked before the life is set to 0, so it runs while the object still has the
    // life the hit left, such as -35.
    const int32_t answer = BtlChara_CallKoCheck(object);
    object.hp = 0;
    return answer;
}

bool BtlChara_IsKnockedOut(const CHARA_DATA& object) {
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    return owner && owner->koFlag != 0;
}

void BtlChara_MarkKnockedOut(CHARA_DATA& object, int32_t koKind) {
    PLAYER_DATA* owner = object.GetOwnerPlayer();
    if (!owner) return;
    owner->koFlag = koKind;
    owner->koWords[0] = owner->koWords[1] = 0;
}

int32_t BtlChara_FinishKoKind(int32_t way) {
    return Hook_Ask(BtlHit_Services().finishKoKind, 1, way);
}

void Chara_ClampLife(CHARA_DATA& object) {
    object.hp = std::max(object.hp, 0);
    object.hpRecover = std::max(object.hpRecover, 0);
    if (!object.GetStatusRecord()) return;
    const int32_t most = object.GetLifeMax();
    object.hp = std::min(object.hp, most);
    // Life is capped first, which keeps the lower bound from exceeding the upper one, as
    // std::clamp requires.
    object.hpRecover = std::clamp(object.hpRecover, object.hp, most);
}

void Chara_ResetLifeRegenDelay(CHARA_DATA& object) {
    const CharaStatusData* status = object.GetStatusRecord();
    object.lifeRegenDelay = status ? status->powUpStopFrameDefault : 0;
}

void Chara_StepLifeRegen(CHARA_DATA& object) {
    if (object.lifeRegenDelay > 0) {
        --object.lifeRegenDelay;
        return;
    }
    const CharaStatusData* status = object.GetStatusRecord();
    if (!status || object.hp >= object.hpRecover || status->powUpHealDefault <= 0) return;
    // With life 990, recoverable life 1000 and an amount of 20, life stops at 1000. The sum is
    // taken in 64 bits so it cannot overflow.
    object.hp = int32_t(std::min<int64_t>(int64_t(object.hp) + status->powUpHealDefault, object.hpRecover));
}

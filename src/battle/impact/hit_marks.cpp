/*
 * Spawns the visible marks of hits, guards and counter hits, and starts the counter and punish
 * labels and the counter sound. An impact first picks a mark entry or a name, the entry's limit
 * may switch it to its second word, the name is resolved to a motion index, and that index goes
 * into a spawn record placed relative to the owner. Indexes found on the way are written back to
 * the caller's cache to serve as the next lookup's hint.
 */
#include "battle/impact/hit_marks.h"

#include <string>

#include "battle/hud/battle_notice.h"

#include "chara/effects/effect_create.h"
#include "chara/effects/effect_manager.h"
#include "chara/effects/effect_spawn.h"
#include "chara/effects/frame_events.h"
#include "chara/motion/vector_table.h"
#include "chara/moves/named_script_calls.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/object_pools.h"
#include "script/chara_status_data.h"
#include "sound/se_play_record.h"
#include "sound/sound_effect_manager.h"

namespace {

// Spawn flags of a mark: drawn in front (0x40), its frames run through stop
// time (0x10000000) as the hit stop it comes with freezes everything else.
constexpr int32_t kMarkFlagsLow = 0x40;
// The upper half of the 32-bit flags: 0x1000 here stands for 0x10000000, while the lower half
// holds 0x40.
constexpr int32_t kMarkFlagsHigh = 0x1000;
constexpr int32_t kSoundSourceCounter = 7;
// A mark's draw priority: above every fighter, also one come to the front
// (131), and above the front kinds of sub-characters (up to 149), so the
// spark shows over the limb that struck. Its "Mv_" script may change it.
constexpr int16_t kMarkDrawPrio = 150;

// Counts over the whole effect list whoever owns the effects, so both sides share an entry's
// limit.
int32_t LiveCommonEffectsPlaying(int32_t motion) {
    int32_t count = 0;
    for (int32_t i = 0; i < g_BtlEffectList.count; ++i) {
        const PL_EFFECT* effect = g_BtlEffectList.entries[i];
        if (effect && effect->IsLive() && effect->objectType == kEffTypeCommon && effect->anim.action == motion)
            ++count;
    }
    return count;
}

bool HasName(const std::string& name) { return !name.empty(); }

// Once a side's fighter is knocked out the KO's own sound plays; a counter
// hit then stays silent.
bool FightDecided() {
    // Either side's knockout is enough; a side without a fighter or an owner counts as still
    // standing.
    for (int32_t side = 0; side < 2; ++side) {
        const PLAYER_DATA* fighter = BtlSide_GetActiveFighter(side);
        const PLAYER_DATA* owner = fighter ? fighter->GetOwnerPlayer() : nullptr;
        if (owner && owner->koFlag != 0) return true;
    }
    return false;
}

}  // namespace

CHARA_DATA* BtlEffect_SpawnCommon(CHARA_DATA& owner, const char* motion, int32_t* hint, int32_t x, int32_t y) {
    const int32_t index = g_BtlStandalonePlayer.FindMotionIndex(motion, hint ? *hint : -1);
    // A failed lookup is stored too, replacing the earlier hint.
    if (hint) *hint = index;
    CHARA_DATA* effect = BtlEffect_SpawnCommonMotion(owner, index, x, y);
    // The script needs a live effect, so it runs only after a successful spawn.
    if (!effect) return nullptr;
    BtlMvFunc::MvHitEffectInfo info;
    Chara_CallHitEffect(*effect, motion, info);
    return effect;
}

CHARA_DATA* BtlEffect_SpawnCommonMotion(CHARA_DATA& owner, int32_t index, int32_t x, int32_t y) {
    if (index < 0) return nullptr;
    BtlSpawnRecord record;
    record.w[0] = kEventSystemSpawn;
    record.w[1] = index;
    // Offsets are measured from the owner's visible position in steps of 128, truncated, with the
    // subtraction in 64 bits so that it cannot overflow. A point 1280 to the right gives 10,
    // stored as -10 when muki is set; y is not mirrored.
    const int32_t dx = int32_t((int64_t(x) - EffVisibleX(owner)) / 128);
    record.w[2] = owner.muki ? -dx : dx;
    record.w[3] = int32_t((int64_t(y) - EffVisibleY(owner)) / 128);
    record.w[4] = kMarkFlagsLow;
    record.w[5] = kMarkFlagsHigh;
    CHARA_DATA* effect = BtlEffect_SpawnSystem(owner, record);
    // Set before BtlEffect_SpawnCommon runs the script, so a priority the script chooses is kept.
    if (effect) effect->drawPrio = kMarkDrawPrio;
    return effect;
}

CHARA_DATA* BtlHitMark_SpawnEntry(CHARA_DATA& owner, BtlHitMarkEntry& entry, int32_t x, int32_t y) {
    if (!HasName(entry.word)) return nullptr;
    // With a limit of 2 and two live effects on this motion, the third request spawns the second
    // word, which is not counted itself. A limit of 0 or less skips the count. An unknown motion
    // falls through to the ordinary spawn, which then returns none.
    if (entry.limit > 0) {
        const int32_t motion = g_BtlStandalonePlayer.FindMotionIndex(entry.word.c_str(), entry.wordCache);
        entry.wordCache = motion;
        if (motion >= 0 && LiveCommonEffectsPlaying(motion) >= entry.limit) {
            if (!HasName(entry.wordEx)) return nullptr;
            return BtlEffect_SpawnCommon(owner, entry.wordEx.c_str(), &entry.wordExCache, x, y);
        }
    }
    return BtlEffect_SpawnCommon(owner, entry.word.c_str(), &entry.wordCache, x, y);
}

void BtlHitMark_Spawn(CHARA_DATA& defender, CHARA_DATA& attacker, int32_t kind, int32_t markIndex, int32_t x,
                      int32_t y) {
    BtlHitMarkList* marks = BtlVectorTable_HitMarks();
    if (kind == kHitMarkGuard || kind == kHitMarkGuardEx) {
        const bool strict = kind == kHitMarkGuardEx;
        const CharaStatusData* status = defender.GetStatusRecord();
        const std::string* own = status ? (strict ? &status->FailedGuardEffName : &status->GuardEffName) : nullptr;
        // The defender's own name wins outright: if the common data lacks it, nothing appears, as
        // the fixed mark is not tried afterwards. The attacker owns the mark even for a guard, so
        // its position and facing place the effect.
        if (own && HasName(*own)) {
            BtlEffect_SpawnCommon(attacker, own->c_str(), nullptr, x, y);
            return;
        }
        if (marks) BtlHitMark_SpawnEntry(attacker, strict ? marks->guardEx : marks->guard, x, y);
        return;
    }
    if (!marks || markIndex < 0 || markIndex >= int32_t(marks->list.size())) return;
    BtlHitMark_SpawnEntry(attacker, marks->list[size_t(markIndex)], x, y);
}

void BtlHitMark_CounterHit(CHARA_DATA& attacker, int32_t x, int32_t y) {
    // Without a mark list only the spark is lost; the label and the sound still follow.
    if (BtlHitMarkList* marks = BtlVectorTable_HitMarks()) BtlHitMark_SpawnEntry(attacker, marks->counterHit, x, y);
    BtlHitNotice_CounterSound(attacker, x, y);
}

void BtlHitNotice_CounterSound(const CHARA_DATA& attacker, int32_t x, int32_t y) {
    // The side indexes the notice array, so any other value skips the label but not the sound. The
    // label also comes before the knockout test and so starts even when the sound is held back.
    if (attacker.side == 0 || attacker.side == 1)
        BtlHitNotice_Start(g_BtlNotices[attacker.side].hitLabel, kHitNoticeCounter);
    if (FightDecided()) return;
    SePlayRecord record;
    record.key0 = kSoundSourceCounter;
    record.key1 = attacker.playerNo;
    record.key2 = x;
    record.key3 = y;
    SoundEffect_GetManager().Play(kSoundListNormal, kSoundCounterHit, &record);
}

void BtlHitNotice_Punish(const CHARA_DATA& object) {
    if (object.side != 0 && object.side != 1) return;
    BtlHudAnim& label = g_BtlNotices[object.side].hitLabel;
    BtlHitNotice_Start(label, kHitNoticePunish);
    label.value = -1;
}

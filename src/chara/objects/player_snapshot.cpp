#include "chara/objects/player_snapshot.h"

#include "chara/effects/after_images.h"
#include "chara/effects/aura.h"
#include "chara/objects/battle_talk.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/object_services.h"
#include "chara/objects/object_snapshot.h"
#include "chara/objects/object_snapshot_archive.h"
#include "chara/objects/record_converters.h"
#include "chara/objects/stock_timer_gauge.h"
#include "files/byte_order.h"
#include "script/skill_command_list.h"
#include "shell/hook_call.h"

namespace {

constexpr size_t kHistoryEntryBytes = 4 * 4 + 2 * kHistoryHoldCounters;

// The aura behind a presence byte: a load makes the record when the fighter
// has none and drops one the snapshot did not have.
template <typename Ar, typename Player>
void VisitAura(Ar& ar, Player& p) {
    if (!ar.Present(p.auraEffect != nullptr)) {
        if constexpr (Ar::kReading) p.auraEffect.reset();
        return;
    }
    if constexpr (Ar::kReading) {
        if (!p.auraEffect) {
            p.auraEffect = std::make_unique<BtlAura>();
            p.auraEffect->owner = &p;
        }
    }
    ar.Block(*p.auraEffect, Aura_SnapshotWrite, Aura_SnapshotRead);
}

// The fighter's own HUD gauge behind a presence byte. A load makes one when
// the fighter has none (it was dropped after the saved frame), fed by the
// fighter itself since the owner is not saved, and frees one the snapshot
// did not have.
template <typename Ar, typename Player>
void VisitGaugeObject(Ar& ar, Player& p) {
    if (!ar.Present(p.gaugeObject != nullptr)) {
        if constexpr (Ar::kReading) p.DropGaugeObject();
        return;
    }
    if constexpr (Ar::kReading) {
        if (!p.gaugeObject) p.gaugeObject = new CBtlPCGauge_StockTimer(p, 0);
    }
    ar.Block(
        *p.gaugeObject,
        [](const CBtlPCGauge_StockTimer& gauge, uint8_t* out, size_t room) { return gauge.SaveState(out, room); },
        [](CBtlPCGauge_StockTimer& gauge, const uint8_t* in, size_t size) { return gauge.LoadState(in, size); });
}

// The talk balloon behind a presence byte; a load makes the record when the
// fighter has none and drops one the snapshot did not have.
template <typename Ar, typename Player>
void VisitTalk(Ar& ar, Player& p) {
    if (!ar.Present(p.messageList != nullptr)) {
        if constexpr (Ar::kReading) {
            delete p.messageList;
            p.messageList = nullptr;
        }
        return;
    }
    if constexpr (Ar::kReading) {
        if (!p.messageList) p.messageList = new BtlTalk;
    }
    ar.Block(*p.messageList, BtlTalk_Serialize, BtlTalk_Deserialize);
}

template <typename Ar, typename Player>
void VisitSkillMemories(Ar& ar, Player& p) {
    size_t names = p.skillNames.Count();
    ar.Count(names, 4);
    if constexpr (Ar::kReading) {
        p.skillNames.Clear();
        for (size_t i = 0; i < names && !ar.Failed(); ++i) {
            std::string name;
            ar.Text(name);
            p.skillNames.Add(name);
        }
    } else {
        for (size_t i = 0; i < names; ++i) ar.Text(p.skillNames.At(i));
    }
    size_t sets = p.skillPatSets.Count();
    ar.Count(sets, 8);
    if constexpr (Ar::kReading) {
        p.skillPatSets.Clear();
        for (size_t i = 0; i < sets && !ar.Failed(); ++i) {
            CBtlSkillBuf_PatSet set;
            ar.Fields(set.patternSet, set.value);
            p.skillPatSets.Add(set);
        }
    } else {
        for (size_t i = 0; i < sets; ++i) {
            ar.Fields(p.skillPatSets.At(i).patternSet, p.skillPatSets.At(i).value);
        }
    }
}

// The history is a ring of a fixed length: a count, cursor or length that
// does not fit it is refused.
template <typename Ar, typename History>
void VisitInputHistory(Ar& ar, History& h) {
    ar.Fields(h.cursor, h.length);
    size_t count = h.entries.size();
    ar.Count(count, kHistoryEntryBytes);
    if constexpr (Ar::kReading) {
        if (count != size_t(kInputHistoryLength) || h.cursor < 0 || h.cursor >= kInputHistoryLength ||
            h.length < 0 || h.length > kInputHistoryLength)
            return ar.Fail();
    }
    // The entries are a fighter's largest run of fields: one bounds test for
    // all of them.
    ar.Run(h.entries.size() * kHistoryEntryBytes, [&h](auto* p) {
        for (auto& entry : h.entries) {
            if constexpr (Ar::kReading) {
                entry.duration = int32_t(Be_ReadU32(p));
                entry.state = Be_ReadU32(p + 4);
                entry.pressed = Be_ReadU32(p + 8);
                entry.released = Be_ReadU32(p + 12);
                Be_ReadU16s(p + 16, entry.holdCounters, kHistoryHoldCounters);
            } else {
                // Two words to a store.
                Be_WriteU64(p, uint64_t(uint32_t(entry.duration)) << 32 | entry.state);
                Be_WriteU64(p + 8, uint64_t(entry.pressed) << 32 | entry.released);
                Be_WriteU16s(p + 16, entry.holdCounters, kHistoryHoldCounters);
            }
            p += kHistoryEntryBytes;
        }
    });
}

template <typename Ar, typename Player>
void VisitCommandData(Ar& ar, Player& p) {
    if (!ar.Present(p.commandData != nullptr)) return;
    if (!p.commandData) return ar.Fail();  // a list this fighter does not hold
    ar.Block(
        *p.commandData, [](const CBtlSkillCommandList& list, uint8_t* out, size_t room) { return list.SaveState(out, room); },
        [](CBtlSkillCommandList& list, const uint8_t* in, size_t size) { return list.LoadState(in, size); });
}

template <typename Ar, typename Owner>
void VisitDamageOwner(Ar& ar, Owner& d) {
    ar.Fields(d.hitScalingPercent, d.hitScalingWord);
    ar.Ints(d.holdCounters);
    ar.Fields(d.latchKind, d.latchValue, d.latched);
}

template <typename Ar, typename Player>
void VisitPlayer(Ar& ar, Player& p) {
    ar.Fields(p.playerFlags, p.playerWord, p.vecHitFlags, p.airSkill, p.airSkillWord);
    // The training record belongs to the training mode, not to the battle
    // state: only whether the fighter had one is written.
    uint32_t hasTraining = p.tmRecord ? 1 : 0;
    ar.Int(hasTraining);
    ar.Ints(p.pp);
    uint8_t movePick = p.movePickByte ? 1 : 0;
    uint8_t burst = p.burstLock ? 1 : 0;
    ar.Fields(movePick, burst);
    if constexpr (Ar::kReading) {
        p.movePickByte = movePick ? 1 : 0;
        p.burstLock = burst ? 1 : 0;
    }
    ar.Fields(p.positionBufferFlag, p.turnRequest, p.seType, p.detectState, p.detectState2, p.reverseCorrect,
              p.reverseCorrectTimer, p.astralSurgeMode, p.memberTimer);
    ar.Flag(p.memberLeft);
    ar.Ints(p.playerWords);
    PairValue pair{p.pairA, p.pairB};
    ar.Block(pair, BtlWordPair_Write, BtlWordPair_Read);
    if constexpr (Ar::kReading) p.SetPairValue(pair);
    ar.Block(p.afterImage, Afterimage_SnapshotWrite, Afterimage_SnapshotRead);
    VisitAura(ar, p);
    VisitGaugeObject(ar, p);
    VisitSkillMemories(ar, p);
    ar.Ints(p.playerWords2);
    ar.Fields(p.resultFlags, p.roundStartType, p.koFlag);
    ar.Ints(p.koWords);
    VisitInputHistory(ar, p.inputHistory);
    for (auto& info : p.cmdInfo) ar.Block(info, BtlTenWordPairGroup_Write, BtlTenWordPairGroup_Read);
    ar.Block(p, CharaData_SaveBase,
             [](CHARA_DATA& object, const uint8_t* in, size_t size) { return CharaData_LoadBase(object, in, size); });
    ar.Ints(p.comboLimitBits);
    ar.Int(p.comboLimitLevel);
    VisitTalk(ar, p);
    VisitCommandData(ar, p);
    ar.Block(p.moveStatus, BtlMvFunc::MvStatus_Save, BtlMvFunc::MvStatus_Load);
    ar.Block(p.mvStatusBF, BtlMvFunc::MvHitStatus_Save, BtlMvFunc::MvHitStatus_Load);
    VisitDamageOwner(ar, p.damageOwner);
    // The moves the command check ran at once: kept while the fighter is
    // frozen, cleared at the end of its next free frame.
    ar.Int(p.movePickCount);
    for (auto& pick : p.movePicks) ar.Ints(pick);
}

}  // namespace

size_t CharaData_SerializeState(const PLAYER_DATA& player, uint8_t* out, size_t room) {
    SnapWriter ar(out, room);
    if (ar.Present(player.inUse != 0)) VisitPlayer(ar, player);
    return ar.Failed() ? 0 : ar.Position();
}

size_t CharaData_DeserializeState(PLAYER_DATA& player, const uint8_t* in, size_t size) {
    SnapReader ar(in, size);
    player.inUse = ar.Present(true) ? 1 : 0;
    if (player.inUse) VisitPlayer(ar, player);
    return ar.Failed() ? 0 : ar.Position();
}

size_t BtlPlayerPool_Save(uint8_t* out, size_t room) {
    size_t used = 0;
    for (const PLAYER_DATA& player : g_BtlPlayerPool) {
        const size_t n = CharaData_SerializeState(player, out + used, room - used);
        if (n == 0) return 0;
        used += n;
    }
    return used;
}

size_t BtlPlayerPool_Load(const uint8_t* in, size_t size) {
    size_t used = 0;
    for (PLAYER_DATA& player : g_BtlPlayerPool) {
        const size_t n = CharaData_DeserializeState(player, in + used, size - used);
        if (n == 0) return 0;
        used += n;
    }
    return used;
}

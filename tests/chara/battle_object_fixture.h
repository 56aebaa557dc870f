// Puts the battle object pools and their globals back to the state a battle
// starts from, and empties the service table, before and after each test.
#pragma once
#include <gtest/gtest.h>

#include "chara/effects/effect_manager.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/object_services.h"
#include "chara/state/battle_side_record.h"

inline void ResetBattleFighter(PLAYER_DATA& fighter) {
    fighter.Reset(kObjectTypeFighter);
    fighter.ReleaseOwned();
}

inline void ResetBattleObjects() {
    g_BtlObjectServices = BtlObjectServices{};
    for (PLAYER_DATA& fighter : g_BtlPlayerPool) {
        ResetBattleFighter(fighter);
        // A pool fighter's motion list and data set belong to the test that
        // set them.
        fighter.motionList = nullptr;
        fighter.dataSet = nullptr;
    }
    ResetBattleFighter(g_BtlStandalonePlayer);
    for (PL_EFFECT& effect : g_BtlEffectPool) effect.Reset(kObjectTypeFreed);
    g_BtlEffectList = BtlEffectList{};
    g_BtlEffectListSaved = BtlEffectList{};
    for (BTL_PLAYER_RECORD& record : g_BtlPlayerRecords) record = BTL_PLAYER_RECORD{};
    for (int32_t& log : g_BtlSideSkillLog) log = 0;
    g_BtlAttackSerialCounter = 1;
    g_BtlControlLock = 0;
}

// A fighter in play: in use, its own owner, free to move.
inline PLAYER_DATA& TestFighter(int32_t index, uint8_t side) {
    PLAYER_DATA& fighter = g_BtlPlayerPool[index];
    fighter.inUse = 1;
    fighter.objectType = kObjectTypeFighter;
    fighter.ownerPlayer = &fighter;
    fighter.playerNo = uint8_t(index);
    fighter.side = side;
    fighter.moveAllowed = 1;
    return fighter;
}

// An effect object of a fighter, free to move.
inline PL_EFFECT& TestEffect(int32_t index, PLAYER_DATA& owner, int32_t type = 254) {
    PL_EFFECT& effect = g_BtlEffectPool[index];
    effect.inUse = 1;
    effect.objectType = type;
    effect.playerLink = &owner;
    effect.parentLink = &owner;
    effect.playerNo = owner.playerNo;
    effect.moveAllowed = 1;
    return effect;
}

class BattleObjectTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }

    static void ResetAll() { ResetBattleObjects(); }
    static void ResetFighter(PLAYER_DATA& fighter) { ResetBattleFighter(fighter); }
};

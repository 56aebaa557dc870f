// Puts the battle object pools and their globals back to the state a battle
// starts from, and empties the service table, before and after each test.
#pragma once
#include <gtest/gtest.h>

#include "chara/battle_side_record.h"
#include "chara/object_pools.h"
#include "chara/object_services.h"

class BattleObjectTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }

    static void ResetAll() {
        g_BtlObjectServices = BtlObjectServices{};
        for (PLAYER_DATA& fighter : g_BtlPlayerPool) ResetFighter(fighter);
        ResetFighter(g_BtlStandalonePlayer);
        for (PL_EFFECT& effect : g_BtlEffectPool) effect.Reset(kObjectTypeFreed);
        for (BTL_PLAYER_RECORD& record : g_BtlPlayerRecords) record = BTL_PLAYER_RECORD{};
        g_BtlAttackSerialCounter = 1;
        g_BtlControlLock = 0;
    }

    static void ResetFighter(PLAYER_DATA& fighter) {
        fighter.Reset(kObjectTypeFighter);
        fighter.ReleaseOwned();
    }
};

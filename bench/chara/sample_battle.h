// A battle of two sample fighters and 64 effect objects for the battle
// benchmarks: the fighters run the sample scripts, the effects walk.
#pragma once
#include <cstdint>

#include "chara/chara_moves_install.h"
#include "chara/moves/battle_data_loader.h"
#include "chara/moves/move_change.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/update_list.h"
#include "files/disk_path.h"
#include "platform/os/folders.h"
#include "script/battle_script_vm.h"

inline constexpr int32_t kFighters = 2;
// The constructor indexes the effect pool up to this count without a check, so the pool must hold
// at least this many.
inline constexpr int32_t kEffects = 64;

// Two sample fighters 200 pixels apart, each with 32 effects walking in
// their move "Mv_Walk".
class SampleBattle {
public:
    SampleBattle() {
        Os_SetGameFolder(TALVORIN_SAMPLE_GAME);
        DiskPath_ForgetListings();
        BtlScriptVm_Create();
        CharaMoves_InstallServices();
        BtlScriptVm_Register();
        for (int32_t i = 0; i < kFighters; ++i) {
            PLAYER_DATA& fighter = g_BtlPlayerPool[i];
            fighter.inUse = 1;
            fighter.ownerPlayer = &fighter;
            fighter.playerNo = fighter.side = uint8_t(i);
            // Positions count 128 units to a pixel: fighter 0 stands at -12800 and fighter 1 at
            // 12800, which is 25600 / 128 = 200 pixels apart.
            fighter.posX = (i ? 1 : -1) * 100 * 128;
            CharaSelect_LoadStatusScript(fighter, "./data/sample", "sample", 0);
            CharaSelect_LoadBattleData(fighter, "./data/sample", "sample", 0);
            Chara_RequestMove(fighter, "Mv_Neutral", 0);
        }
        for (int32_t i = 0; i < kEffects; ++i) {
            PL_EFFECT& effect = g_BtlEffectPool[i];
            // Even effects go to fighter 0 and odd ones to fighter 1, 32 each.
            PLAYER_DATA& owner = g_BtlPlayerPool[i % kFighters];
            // Reset comes first so that it cannot undo the fields set below.
            effect.Reset(254);
            effect.inUse = 1;
            effect.playerLink = effect.parentLink = &owner;
            effect.side = owner.side;
            Chara_RequestMove(effect, "Mv_Walk", 0);
        }
        // Runs once both loops have marked their objects in use and requested their moves.
        BtlCharaUpdateList_Rebuild();
    }
    ~SampleBattle() {
        // Effects go before the fighters their links point to.
        for (PL_EFFECT& effect : g_BtlEffectPool) effect.Reset(kObjectTypeFreed);
        for (PLAYER_DATA& fighter : g_BtlPlayerPool) {
            fighter.Reset(kObjectTypeFighter);
            fighter.ReleaseOwned();
        }
        BtlScriptVm_Release();
    }
    // The battle lives in global pools, so a copy's destructor would reset them and release the
    // script VM a second time.
    SampleBattle(const SampleBattle&) = delete;
    SampleBattle& operator=(const SampleBattle&) = delete;
};

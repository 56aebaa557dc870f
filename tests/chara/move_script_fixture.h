// Battle objects with real move scripts: a battle VM with the move-record
// natives, the engine's steps installed in the loop's service table, clean
// pools, and fighters whose move lists load scripts from a temporary game
// folder. Scripts note what ran into the root array `calls`.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "battle_state_fixture.h"
#include "chara/chara_moves_install.h"
#include "chara/moves/battle_data_loader.h"
#include "chara/moves/move_change.h"
#include "script/battle_script_vm.h"
#include "script/move_list.h"
#include "script/script_test_support.h"

// Appends "<current move>.<what>" to `calls`; LoggingMove() makes a move
// that notes each callback it gets.
inline constexpr const char* kLoggingHelpers = R"(
calls <- [];
function Note(what) { ::calls.append(::BMvTbl.GetMvName() + "." + what); }
function LoggingMove() {
    return {
        function Init() { ::Note("Init"); }
        function Update() { ::Note("Update"); }
        function FrameUpdate() { ::Note("FrameUpdate"); }
        function LastUpdate() { ::Note("LastUpdate"); }
        function Finalize() { ::Note("Finalize"); }
        function HitInterrupt() { ::Note("HitInterrupt"); }
    };
}
)";

// Frames of one object as the loop runs them: its move changes and
// "Update", then one "FrameUpdate".
inline void RunMoveFrames(CHARA_DATA& object, int32_t frames) {
    for (int32_t frame = 0; frame < frames; ++frame) {
        Chara_RunMoveChanges(object, true);
        bool stop = false;
        CharaAnimEvents events;
        Chara_CallFrameUpdate(object, events, stop);
    }
}

class MoveScriptTest : public ScriptHostTest {
protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        ResetBattleState();
        BtlScriptVm_Create();
        CharaMoves_InstallServices();
        BtlScriptVm_Register();
    }

    void TearDown() override {
        // Move lists hold the VM's tables: they go before the VM does.
        for (PLAYER_DATA& fighter : g_BtlPlayerPool) Player_ReleaseScripts(fighter);
        BtlScriptVm_Release();
        ResetBattleState();
        ScriptHostTest::TearDown();
    }

    CSquirrel& Vm() { return *g_BtlScriptVm.vm; }

    // A fighter in play whose move list holds `moves` (script text that
    // defines T_MoveTable), standing in move `start` when one is given.
    PLAYER_DATA& ScriptedFighter(int32_t index, uint8_t side, const std::string& moves, const char* start = nullptr) {
        WriteGameFile("data/t/t_mv_0.txt", std::string(kLoggingHelpers) + moves);
        PLAYER_DATA& fighter = TestFighter(index, side);
        CharaSelect_LoadBattleData(fighter, "./data/t", "t", 0);
        if (start) fighter.move.mvName = start;
        ClearCalls();
        return fighter;
    }

    void ClearCalls() { RunAndRead(Vm(), "calls <- [];"); }

    // What the scripts noted, joined with ";".
    std::string Calls() {
        RunAndRead(Vm(), "joined <- \"\"; foreach (c in calls) joined += c + \";\";");
        return sqbind::RootTable(Vm().GetVM()).GetSlot("joined").ToString();
    }
};

// The character loop's fixture: clean pools and battle state, and an
// animation step that writes each object's frame update into one log, so
// tests can check the order of a frame; the loop's own steps run for real and
// tests read what they left on the objects.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_object_fixture.h"
#include "chara/loop/character_loop.h"
#include "chara/loop/loop_services.h"
#include "chara/loop/object_update.h"
#include "chara/moves/move_step_services.h"
#include "chara/objects/update_list.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/online_input_state.h"
#include "chara/state/training_state.h"
#include "chara/timing/anim_events.h"
#include "chara/timing/anim_serial.h"
#include "chara/timing/stop_time.h"

class CharacterLoopTest : public BattleObjectTest {
protected:
    void SetUp() override {
        BattleObjectTest::SetUp();
        ResetLoopState();
        LogSteps();
    }
    void TearDown() override {
        ResetLoopState();
        BattleObjectTest::TearDown();
    }

    static void ResetLoopState() {
        g_BtlLoopServices = BtlLoopServices{};
        CharaMoveSteps_SetServices({});
        BtlCharaUpdateList_Reset();
        BtlFlowState_Reset();
        BtlHolds_Reset();
        BtlTrainingState_Reset();
        g_BtlOnlineInputState = BtlOnlineInputState{};
        g_BtlAnimSerialCounter = 0;
        Log().clear();
    }

public:
    // "step:name" entries; objects are named f<pool index> and e<pool index>.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }

    static std::string Name(const CHARA_DATA& object) {
        for (int32_t i = 0; i < kBtlPlayerCount; ++i)
            if (&object == &g_BtlPlayerPool[i]) return "f" + std::to_string(i);
        for (int32_t i = 0; i < kBtlEffectCount; ++i)
            if (&object == &g_BtlEffectPool[i]) return "e" + std::to_string(i);
        return "?";
    }

    static void Note(const char* step, const CHARA_DATA& object) { Log().push_back(std::string(step) + ":" + Name(object)); }

    // Each frame update asks for one animation step: "frame:<object>".
    static void LogSteps() {
        CharaMoveStepServices steps;
        steps.animStep = [](CHARA_DATA& o, CharaAnimEvents&) {
            Note("frame", o);
            return false;
        };
        CharaMoveSteps_SetServices(steps);
    }

    // Only the entries of one kind, in order.
    static std::vector<std::string> Steps(const std::string& kind) {
        std::vector<std::string> picked;
        for (const std::string& entry : Log())
            if (entry.rfind(kind + ":", 0) == 0 || entry == kind) picked.push_back(entry);
        return picked;
    }

    static PLAYER_DATA& Fighter(int32_t index, uint8_t side) { return TestFighter(index, side); }
    static PL_EFFECT& Effect(int32_t index, PLAYER_DATA& owner, int32_t type = 254) {
        return TestEffect(index, owner, type);
    }
};

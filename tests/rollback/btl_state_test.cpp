/*
 * Checks that the battle's global state survives a trip through its byte snapshot: globals are
 * set, saved, disturbed, loaded back and compared, both by field and by the bytes of a second
 * save. A save returns the length it wrote and a load the length it read, with 0 for a refusal, so
 * the tests pass that length on from one call to the next. One test walks a table of single blocks
 * through the same round trip, and the last changes online records and compares checksums of whole
 * snapshots. The state lives in globals that outlast a test, so leftovers reach the next one
 * unless a reset clears them.
 */
#include "rollback/btl_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "battle/input/battle_input_history.h"
#include "battle/loop/round_intro.h"
#include "battle/records/mode_info.h"
#include "battle/records/tug_record.h"
#include "chara/cpu/cpu_com_dummy.h"
#include "chara/effects/cut_in.h"
#include "chara/input/fighter_commands.h"
#include "chara/moves/move_change.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/object_numbers.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/training_state.h"
#include "chara/timing/anim_serial.h"
#include "chara/timing/stop_time.h"
#include "net/net_online_data.h"
#include "sound/sync_rand.h"

namespace {

TEST(BtlState, SaveLoadSaveIsByteIdenticalAndRestoresTheModules) {
    BtlHolds_Reset();
    g_BtlSlowMotion.skipFlag = 1;
    g_BtlSlowMotion.entries.push_back({.side = 1, .frames = 40, .power = 3});
    g_BtlCutInSerial = 7;
    // Assigning replaces the list with exactly one request, so entries left by earlier code can't
    // upset the size check after the load.
    g_BtlCutInList.requests.assign(1, BtlCutInRequest{});
    g_BtlCutInList.requests[0].name = "Mv_CutinGrp";
    // A value that needs all 32 bits: a narrower field in the snapshot would lose its upper part.
    g_BtlMoveSerial = 0xFFFFFFF0u;
    g_BtlAnimSerialCounter = 77;
    BtlStopTime_AddStopAll(30);
    g_BtlControlLock = 2;
    std::vector<uint8_t> first(kBtlStateBufferBytes);
    const size_t length = BtlState_Save(false, first.data(), first.size());
    ASSERT_GT(length, 0u);

    // Without this wipe the checks below would pass even if the load wrote nothing.
    BtlHolds_Reset();
    g_BtlCutInSerial = 0;
    g_BtlCutInList.requests.clear();
    g_BtlMoveSerial = 0;
    g_BtlAnimSerialCounter = 0;
    ASSERT_EQ(BtlState_Load(false, first.data(), length), length);
    EXPECT_EQ(g_BtlMoveSerial, 0xFFFFFFF0u);
    EXPECT_EQ(g_BtlAnimSerialCounter, 77);
    ASSERT_EQ(g_BtlStopTimeList.entries.size(), 1u);
    EXPECT_EQ(g_BtlStopTimeList.entries[0].timer, 30);
    EXPECT_EQ(g_BtlControlLock, 2);
    ASSERT_EQ(g_BtlSlowMotion.entries.size(), 1u);
    EXPECT_EQ(g_BtlSlowMotion.entries[0].frames, 40);
    EXPECT_EQ(g_BtlCutInSerial, 7);
    ASSERT_EQ(g_BtlCutInList.requests.size(), 1u);
    EXPECT_EQ(g_BtlCutInList.requests[0].name, "Mv_CutinGrp");

    std::vector<uint8_t> second(kBtlStateBufferBytes);
    // The lengths are compared first, then only the first length bytes, since the rest of each
    // buffer is not part of the snapshot.
    ASSERT_EQ(BtlState_Save(false, second.data(), second.size()), length);
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + length, second.begin()));
    BtlHolds_Reset();
    g_BtlCutInList.requests.clear();
    g_BtlCutInSerial = 0;
}

TEST(BtlState, RefusesABufferTooSmallAndASnapshotCutShort) {
    BtlHolds_Reset();
    std::vector<uint8_t> buffer(kBtlStateBufferBytes);
    const size_t length = BtlState_Save(false, buffer.data(), buffer.size());
    // More than one byte, so that length - 1 below is a real cut and not the empty case.
    ASSERT_GT(length, 1u);
    EXPECT_EQ(BtlState_Save(false, buffer.data(), length - 1), 0u);
    EXPECT_EQ(BtlState_Load(false, buffer.data(), length - 1), 0u);
}

TEST(BtlState, ALoadedSnapshotDrawsTheSameRandomNumbersInTheSameMode) {
    BtlHolds_Reset();
    BtlModeInfo_Reset();
    g_BtlModeInfo.playKind = kPlayKindVersusCpu;
    SyncRand_SeedGlobal(42);
    // Thirty draws move the generator off its seed, so a load that merely seeded it with 42 again
    // would give other numbers than the 60 recorded after the save.
    for (int i = 0; i < 30; ++i) SyncRand_Next(100);
    std::vector<uint8_t> buffer(kBtlStateBufferBytes);
    const size_t length = BtlState_Save(false, buffer.data(), buffer.size());
    ASSERT_GT(length, 0u);
    std::vector<int32_t> first;
    for (int i = 0; i < 60; ++i) first.push_back(SyncRand_Next(1000));

    // The mode is changed as well, so that the repeated draws run in the mode the load brings back
    // and not in one that was simply left alone.
    g_BtlModeInfo.playKind = kPlayKindSingle;
    ASSERT_EQ(BtlState_Load(false, buffer.data(), length), length);
    std::vector<int32_t> again;
    for (int i = 0; i < 60; ++i) again.push_back(SyncRand_Next(1000));
    EXPECT_EQ(again, first);
    EXPECT_EQ(g_BtlModeInfo.playKind, 2);
    BtlFlowState_Reset();
}

// The blocks of what an update changes beside the fighters: each brings its
// change back byte for byte, and a block cut short leaves the state as it was.
struct BlockCase {
    // Goes into the trace of each failure, since all cases share the same checks.
    const char* name;
    // Returns the bytes written, or 0 when room is too small.
    size_t (*save)(uint8_t* out, size_t room);
    // Returns the bytes read, or 0 for a block cut short, which must leave the state alone.
    size_t (*load)(const uint8_t* in, size_t size);
    std::function<void()> change;
    // Must be false after reset and true after change; otherwise the cut-short check or the final
    // check fails.
    std::function<bool()> changed;
    // Runs before the change, between save and load, and after the case, so that a case neither
    // inherits nor leaves values.
    std::function<void()> reset;
};

TEST(BtlState, TheBlocksOfTheUpdatesOwnStateComeBackAndRefuseABlockCutShort) {
    const BlockCase cases[] = {
        {"combo correction", BtlComboCorrection_Save, BtlComboCorrection_Load,
         [] { g_BtlComboCorrection[1] = {70, 3}; }, [] { return g_BtlComboCorrection[1].current == 70; },
         BtlFlowState_Reset},
        {"input display", BtlInputDisplay_Save, BtlInputDisplay_Load,
         [] {
             // Both an entry and the index naming it are set, so a block that carried only one of
             // them would fail.
             g_BtlInputDisplay[0].entries[3].buttons[5] = 1;
             g_BtlInputDisplay[0].newest = 3;
         },
         [] { return g_BtlInputDisplay[0].entries[3].buttons[5] == 1 && g_BtlInputDisplay[0].newest == 3; },
         BtlFlowState_Reset},
        {"command match", BtlCommandMatch_Save, BtlCommandMatch_Load, [] { g_BtlCommandMatch = {0x30, 9, 1}; },
         [] { return g_BtlCommandMatch.commandIndex == 9 && g_BtlCommandMatch.forced == 1; },
         [] { g_BtlCommandMatch = {}; }},
        {"lesson", BtlComLesson_Save, BtlComLesson_Load,
         [] {
             g_BtlComLesson.hasItem = true;
             g_BtlComLesson.item.guardKind = 3;
             g_BtlComLesson.dummyKind = 4;
         },
         [] { return g_BtlComLesson.hasItem && g_BtlComLesson.item.guardKind == 3 && g_BtlComLesson.dummyKind == 4; },
         BtlComPractice_Reset},
        {"training state", BtlTrainingState_Save, BtlTrainingState_Load,
         [] {
             g_BtlTrainingSettings.countdowns[2] = 5;
             g_BtlReplayPick.mode = 2;
             // Two records test the stored count as well as the contents; the check reads 6, the
             // last value of the last record.
             g_BtlReplayPick.records = {{{3, 4}}, {{5, 6}}};
         },
         [] {
             return g_BtlTrainingSettings.countdowns[2] == 5 && g_BtlReplayPick.records.size() == 2 &&
                    g_BtlReplayPick.records[1].answers[1] == 6;
         },
         BtlTrainingState_Reset},
        {"object numbers", BtlObjectNumbers_Save, BtlObjectNumbers_Load,
         [] {
             // Two keys are assigned and one released, which leaves one active and one in the
             // released list, so both lists have something to carry.
             g_BtlObjNumManager.Assign(2, 77, nullptr);
             g_BtlObjNumManager.Assign(1, 78, nullptr);
             g_BtlObjNumManager.ReleaseByKey(77);
             g_BtlObjSerial = 12;
         },
         [] {
             return g_BtlObjNumManager.ActiveCount() == 1 && g_BtlObjNumManager.ReleasedKeys().size() == 1 &&
                    g_BtlObjSerial == 12;
         },
         [] {
             g_BtlObjNumManager.ResetAll();
             g_BtlObjNumManager.ClearFrameLists();
             g_BtlObjSerial = 0;
         }},
        {"input history", BtlInputHistory_Save, BtlInputHistory_Load,
         [] {
             // Written as a raw byte but checked through Direction(), so the restored byte must
             // also still read as direction 3.
             g_BtlInputHistory.entries[1][4].bytes[0] = 3;
             g_BtlInputHistory.delay = 2;
         },
         [] { return g_BtlInputHistory.entries[1][4].Direction() == 3 && g_BtlInputHistory.delay == 2; },
         BtlInput_Reset},
        {"stage shown", BtlStageShown_Save, BtlStageShown_Load, [] { g_BtlStageShown = 1; },
         [] { return g_BtlStageShown == 1; }, [] { g_BtlStageShown = 0; }},
        {"TUG gauge", BtlTug_Save, BtlTug_Load,
         [] {
             g_BtlTugSides[1].cells = 3;
             g_BtlTugSides[0].params.BreakTime = 120;
             // A quarter is exact in binary, so the check may compare the float with ==.
             g_BtlTugState.ratio = 0.25f;
         },
         [] {
             return g_BtlTugSides[1].cells == 3 && g_BtlTugSides[0].params.BreakTime == 120 &&
                    g_BtlTugState.ratio == 0.25f;
         },
         [] {
             for (BtlTugRecord& side : g_BtlTugSides) side = BtlTugRecord{};
             g_BtlTugState = BtlTugState{};
         }},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.reset();
        c.change();
        std::vector<uint8_t> saved(1 << 16);
        const size_t size = c.save(saved.data(), saved.size());
        ASSERT_GT(size, 0u);
        // This refused save uses the buffer that is loaded below, so whatever it writes before
        // giving up must match the good save's bytes.
        EXPECT_EQ(c.save(saved.data(), size - 1), 0u) << "no room";
        c.reset();
        EXPECT_EQ(c.load(saved.data(), size - 1), 0u) << "cut short";
        EXPECT_FALSE(c.changed()) << "a block cut short changes nothing";
        ASSERT_EQ(c.load(saved.data(), size), size);
        EXPECT_TRUE(c.changed());
        // Exactly size bytes of room: the save must succeed here, where one byte less was refused
        // above.
        std::vector<uint8_t> again(size);
        ASSERT_EQ(c.save(again.data(), again.size()), size);
        EXPECT_TRUE(std::equal(again.begin(), again.end(), saved.begin()));
        c.reset();
    }
}

}  // namespace

namespace {

// Two machines of an online match hold each their own player's online
// record: the checksum they compare leaves it out, but not the two sides'
// records.
TEST(BtlState, TheSharedChecksumLeavesOutOnlyTheLocalPlayersRecord) {
    // Saves the whole state afresh at each call and trims the buffer to the saved length, so the
    // checksum covers no unused tail.
    const auto shared = [] {
        std::vector<uint8_t> out(kBtlStateBufferBytes);
        out.resize(BtlState_Save(true, out.data(), out.size()));
        return BtlState_SharedChecksum(out.data(), out.size());
    };
    const uint32_t before = shared();
    // A counter and the name both change in the local record, and neither may show in the
    // checksum.
    g_NetOnlineLocal.stats.casual[kNetSlotAll] += 3;
    NetProfile_SetName(g_NetOnlineLocal, "this machine");
    EXPECT_EQ(shared(), before);
    // The same counter in a side's record must show, which proves the checksum does not leave out
    // every online record.
    g_NetOnlineSide[1].stats.casual[kNetSlotAll] += 1;
    const uint32_t sideChanged = shared();
    EXPECT_NE(sideChanged, before);
    // The first checksum returns only if side 1's record was in its reset state when the test
    // began.
    g_NetOnlineLocal.Reset();
    g_NetOnlineSide[1].Reset();
    EXPECT_EQ(shared(), before);
}

}  // namespace

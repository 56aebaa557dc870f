#include "rollback/btl_state.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "battle/camera/battle_camera.h"
#include "battle/hud/announce.h"
#include "battle/hud/battle_notice.h"
#include "battle/hud/cockpit.h"
#include "battle/hud/object_order_list.h"
#include "battle/input/battle_input_history.h"
#include "battle/loop/battle_proc_state.h"
#include "battle/loop/pause_pre_step.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "battle/loop/round_timer.h"
#include "battle/records/fighter_sp_gauges.h"
#include "battle/records/mode_info.h"
#include "battle/records/player_record.h"
#include "battle/records/tug_record.h"
#include "battle/records/win_marks.h"
#include "battle/score_tally/score_tally.h"
#include "chara/battle_globals.h"
#include "chara/cpu/cpu_com.h"
#include "chara/cpu/cpu_com_dummy.h"
#include "chara/effects/cut_in.h"
#include "chara/effects/effect_manager.h"
#include "chara/hits/hit_state.h"
#include "chara/input/fighter_commands.h"
#include "chara/objects/direction_tables.h"
#include "chara/objects/object_numbers.h"
#include "chara/objects/player_snapshot.h"
#include "chara/objects/update_list.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/object_render.h"
#include "chara/state/pressure_meter.h"
#include "chara/state/training_state.h"
#include "chara/timing/stop_time.h"
#include "files/snapshot_archive.h"
#include "net/net_record_codec.h"
#include "net/net_session_wins.h"
#include "platform/os/log.h"
#include "playercard/record/player_result_snapshot.h"
#include "rollback/deferred_events.h"
#include "rollback/rollback_platform.h"
#include "shell/scene_state.h"
#include "sound/sound_fades.h"
#include "sound/sync_rand.h"
#include "stage/stage_battle_state.h"
#include "stage/stage_objects.h"
#include "training/battle_input_display.h"
#include "training/training_mode.h"

namespace {

// One module's block: its writer and reader, each returning the bytes it
// used (0 for failure), and whether it is present in this kind of snapshot.
struct BtlStateBlock {
    const char* name;  // as the census of the battle's state names it
    size_t (*save)(uint8_t* out, size_t room);
    size_t (*load)(const uint8_t* in, size_t size);
    bool rollbackOnly;
    // Whether the block is left out of this snapshot (none: never).
    bool (*absent)() = nullptr;
    // Present only in the training mode's own state save and load.
    bool trainingStateOnly = false;
    // This machine's own bookkeeping (the replay it records, dated by its
    // clock): saved and loaded with the battle, but left out of the checksum
    // that two machines of an online match compare.
    bool machineLocal = false;
    // Or only the block's first bytes are this machine's own (the local
    // player's online record, ahead of both sides' shared ones).
    size_t machineLocalPrefix = 0;
    // In a rollback snapshot, when given: the block in a shorter form of the
    // same state, which leaves out bytes that repeat others. Only this
    // process reads a rollback snapshot back; the other snapshots keep the
    // form whose hashes replays hold.
    size_t (*rollbackSave)(uint8_t* out, size_t room) = nullptr;
    size_t (*rollbackLoad)(const uint8_t* in, size_t size) = nullptr;
};

size_t BtlStopTimes_Save(uint8_t* out, size_t room) { return BtlStopTimeList_SaveRecord(g_BtlStopTimeList, out, room); }
size_t BtlStopTimes_Load(const uint8_t* in, size_t size) { return BtlStopTimeList_LoadRecord(g_BtlStopTimeList, in, size); }
size_t BtlSlowMotion_Save(uint8_t* out, size_t room) { return BtlSlowMotion_SaveRecord(g_BtlSlowMotion, out, room); }
size_t BtlSlowMotion_Load(const uint8_t* in, size_t size) { return BtlSlowMotion_LoadRecord(g_BtlSlowMotion, in, size); }
size_t BtlModeInfo_Save(uint8_t* out, size_t room) { return BtlModeInfo_SaveRecord(g_BtlModeInfo, out, room); }
size_t BtlModeInfo_Load(const uint8_t* in, size_t size) { return BtlModeInfo_LoadRecord(g_BtlModeInfo, in, size); }
// The scene's entered value, so that a battle loaded before its first update
// still sets its round up.
size_t SceneEntered_Save(uint8_t* out, size_t room) { return Snap_Save(out, room, kSnapVisitInt, g_SceneEntered); }
size_t SceneEntered_Load(const uint8_t* in, size_t size) { return Snap_Load(in, size, kSnapVisitInt, g_SceneEntered); }

BtlStateReplayBlock g_replayBlock;
size_t ReplayBlock_Save(uint8_t* out, size_t room) { return g_replayBlock.save(out, room); }
size_t ReplayBlock_Load(const uint8_t* in, size_t size) { return g_replayBlock.load(in, size); }
bool ReplayBlock_Absent() {
    const BtlStateReplayBlock& b = g_replayBlock;
    return !b.save || !b.load || (b.absent && b.absent());
}

// The blocks in snapshot order. Modules that the battle does not have yet
// take their place in this order as they arrive.
constexpr BtlStateBlock kBlocks[] = {
    {"SceneEntered", SceneEntered_Save, SceneEntered_Load, false},  // the battle scene's entered value
    {"DeferredEvents", BtlDeferredEvents_Save, BtlDeferredEvents_Load, false},  // achievements and play counters held back
    {"PlayerPool", BtlPlayerPool_Save, BtlPlayerPool_Load, false},  // the 12 pooled fighters, in pool order
    {"SpGauges", BtlSpGauges_Save, BtlSpGauges_Load, false},  // the pooled fighters' SP gauges, in pool order
    {"UpdateList", BtlCharaUpdateList_Save, BtlCharaUpdateList_Load, false},  // the update list: its objects and their flags
    {"Camera", BtlCamera_Save, BtlCamera_Load, false},  // the battle camera
    {.name = "EffectLists", .save = BtlEffectLists_Save, .load = BtlEffectLists_Load, .rollbackOnly = false,
     .rollbackSave = BtlEffectLists_SaveLive,
     .rollbackLoad = BtlEffectLists_LoadLive},  // the effect lists, the standalone object, the creation cursor
    {"DirectionTables", DirectionTables_Save, DirectionTables_Load, false},  // the direction digits' mirror and reversal
    {"RoundFlow", BtlRoundFlow_Save, BtlRoundFlow_Load, false},  // the round's opening phases
    {"RoundRepeat", BtlRoundRepeat_Save, BtlRoundRepeat_Load, false},  // the start-frames word and repeat-frame flag
    {"RoundIntroState", BtlRoundIntroState_Save, BtlRoundIntroState_Load, false},  // whether the fighters may act yet
    {"ExitRequest", BtlExitRequest_Save, BtlExitRequest_Load, false},  // the battle's exit request
    {"Pause", BtlPause_Save, BtlPause_Load, false},  // the menu pause's five words
    {"ModeInfo", BtlModeInfo_Save, BtlModeInfo_Load, false},  // the game-mode record with the battle rule
    {"Announce", BtlAnnounce_Save, BtlAnnounce_Load, false},  // the announcements: round, fight, KO, winner
    {"CutInList", BtlCutInList_Save, BtlCutInList_Load, false},  // the cockpit's cut-in drawer: its request list
    {"CutInSerial", BtlCutInSerial_Save, BtlCutInSerial_Load, false},  // the cut-in drawer: the running request counter
    {"RoundState", BtlRoundState_Save, BtlRoundState_Load, false},  // the round and match flow
    {"RoundFinishView", BtlRoundFinishView_Save, BtlRoundFinishView_Load, false},  // the round finish step's views
    {"RoundTimer", BtlRoundTimer_Serialize, BtlRoundTimer_Deserialize, false},  // the round clock
    {"ScoreTally", BtlScoreTally_Save, BtlScoreTally_Load, false},  // the score-attack tally
    {"HitState", BtlHitState_Save, BtlHitState_Load, false},  // hit bookkeeping: the fighters' hit state, the combo records
    {"Cockpit", BtlCockpit_Save, BtlCockpit_Load, false},  // the cockpit, behind a presence byte
    {"WinMarks", BtlWinMark_Save, BtlWinMark_Load, false},  // the win marks
    {"SyncRand", SyncRandGenerators_Save, SyncRandGenerators_Load, false},  // the battle's synchronised random generator
    {"PressureMeter", PressureMeter_Save, PressureMeter_Load, false},  // the forward-pressure records, with the side records
    {"ReplayController", ReplayBlock_Save, ReplayBlock_Load, false, ReplayBlock_Absent, false, true},  // the replay being recorded or played
    {"PcInfo", BtlPcInfo_Save, BtlPcInfo_Load, false},  // the two per-side battle records, side 0 then side 1
    {"SoundFades", SoundFades_Save, SoundFades_Load, false},  // the BGM fade, then the sound-effect fades
    {"Serials", BtlSerials_Save, BtlSerials_Load, false},  // the move and animation serials, with the object serials
    {"StopTimes", BtlStopTimes_Save, BtlStopTimes_Load, false},  // the stop-time list
    {"ControlLock", BtlControlLock_Save, BtlControlLock_Load, false},  // the control lock
    {"TalkDemoFilter", BtlTalkDemoFilter_Save, BtlTalkDemoFilter_Load, false},  // the talk-demo filter
    {"SlowMotion", BtlSlowMotion_Save, BtlSlowMotion_Load, false},  // the slow-motion table
    {"SessionWords", NetSessionWords_SaveCurrent, NetSessionWords_LoadCurrent, true},  // the session's win tally and match serials
    {"OnlineData", NetOnlineData_SaveState, NetOnlineData_LoadState, true, nullptr, false, false,
     kNetSnapshotRecordBytes},  // the local and both sides' online records
    {"PlayerResultSides", PlayerResultSides_Save, PlayerResultSides_Load, true},  // both sides' player-result records
    {"CpuControllers", BtlCpuControllers_Save, BtlCpuControllers_Load, false},  // the twelve CPU controllers, in slot order
    {"ComLesson", BtlComLesson_Save, BtlComLesson_Load, false},  // the tutorial's lesson item for the CPU
    {"ComboCorrection", BtlComboCorrection_Save, BtlComboCorrection_Load, false},  // the sides' combo corrections
    {"CommandMatch", BtlCommandMatch_Save, BtlCommandMatch_Load, false},  // what the last command match left
    {"InputDisplay", BtlInputDisplay_Save, BtlInputDisplay_Load, false},  // the sides' input displays
    {"ObjectNumbers", BtlObjectNumbers_Save, BtlObjectNumbers_Load, false},  // the object numbers and serial
    {"TrainingState", BtlTrainingState_Save, BtlTrainingState_Load, false},  // the training settings, the lesson pick
    {"InputHistory", BtlInputHistory_Save, BtlInputHistory_Load, false},  // the input histories, the shortcut hold
    {"StageShown", BtlStageShown_Save, BtlStageShown_Load, false},  // whether the stage is on screen
    {"Stage", BtlBg_SaveState, BtlBg_LoadState, false},  // the stage's colours: tint, stage colour, specular
    {"StageClock", BtlBg_SaveClock, BtlBg_LoadClock, false},  // the frames the stage's scene and objects played
    {"StageObjects", BtlBg_SaveObjectState, BtlBg_LoadObjectState, false},  // the stage objects' play state
    {"Tug", BtlTug_Save, BtlTug_Load, false},  // the TUG gauge's side records and judge clock
    {"ObjectOrderList", BtlObjOrderList_Save, BtlObjOrderList_Load, false},  // the object order list and its head value
    {"Notices", BtlNotices_Save, BtlNotices_Load, false},  // the sides' notice lines, items and labels
    {"ObjectRender", BtlObjRender_Save, BtlObjRender_Load, false},  // whose objects the scripts single out for drawing
    {"InputHistoryDisplay", BattleInputDisp_Save, BattleInputDisp_Load, true},  // the fighters' on-screen input history
    {"TrainingDisplays", TrainingMode_SaveBlock, TrainingMode_LoadBlock, false, nullptr, true},  // the frame-data measurement, the dummy-hit word
};

// Whether a block belongs in this snapshot.
bool Present(const BtlStateBlock& block, bool rollback) {
    if ((block.rollbackOnly && !rollback) || (block.absent && block.absent())) return false;
    return !block.trainingStateOnly || (!rollback && g_BtlProc.inSnapshot != 0);
}

constexpr bool HasMachineLocalBytes(const BtlStateBlock& block) { return block.machineLocal || block.machineLocalPrefix > 0; }
constexpr int32_t kMachineLocalRanges = 2;
static_assert(std::count_if(std::begin(kBlocks), std::end(kBlocks), HasMachineLocalBytes) <= kMachineLocalRanges,
              "the shared checksum leaves out at most two machine-local ranges");

// Where the machine-local bytes lay in the last snapshot BtlState_Save
// wrote, in snapshot order (none for blocks left out).
struct LocalBytes {
    struct Range {
        size_t begin = 0, end = 0;
    };
    std::array<Range, kMachineLocalRanges> ranges{};
    int32_t count = 0;
};
LocalBytes g_lastSaveLocal;

// The walks over the table. Save fills `sizes` and `local` when given.
size_t SaveBlocks(bool rollback, uint8_t* out, size_t room, std::vector<BtlStateBlockSize>* sizes,
                  LocalBytes* local = nullptr) {
    if (local) *local = LocalBytes();
    size_t used = 0;
    for (const BtlStateBlock& block : kBlocks) {
        if (!Present(block, rollback)) continue;
        const auto save = rollback && block.rollbackSave ? block.rollbackSave : block.save;
        const size_t n = save(out + used, room - used);
        if (n == 0) return 0;
        if (sizes) sizes->push_back({block.name, used, n});
        if (local && HasMachineLocalBytes(block))
            local->ranges[size_t(local->count++)] = {used, used + (block.machineLocal ? n : std::min(n, block.machineLocalPrefix))};
        used += n;
    }
    return used;
}

size_t LoadBlocks(bool rollback, const uint8_t* in, size_t size) {
    size_t used = 0;
    for (const BtlStateBlock& block : kBlocks) {
        if (!Present(block, rollback)) continue;
        const auto load = rollback && block.rollbackLoad ? block.rollbackLoad : block.load;
        const size_t n = load(in + used, size - used);
        if (n == 0) return 0;
        used += n;
    }
    return used;
}

// The live state as it was before a load, to put back when the load is
// refused part-way: a block refuses only what it reads itself, and the
// blocks before it have been read by then.
std::vector<uint8_t>& KeptState() {
    static std::vector<uint8_t> kept(kBtlStateBufferBytes);
    return kept;
}

// Reads the snapshot; when it is refused, `before` (the battle as it stood,
// written by this process) is read back in its place.
size_t LoadOrPutBack(bool rollback, const uint8_t* in, size_t size, const uint8_t* before, size_t beforeSize) {
    // Blocks may leave their records part-read when they refuse: `before`
    // puts them all back.
    const SnapWholeLoad whole;
    const size_t used = LoadBlocks(rollback, in, size);
    if (used != 0 && used == size) return size;
    if (LoadBlocks(rollback, before, beforeSize) != beforeSize)
        Log_Line("battle state: the state from before a refused load did not read back");
    return 0;
}

}  // namespace

size_t BtlState_Save(bool rollback, uint8_t* out, size_t room) {
    return SaveBlocks(rollback, out, room, nullptr, &g_lastSaveLocal);
}

uint32_t BtlState_SharedChecksum(const uint8_t* snapshot, size_t size) {
    const LocalBytes local = g_lastSaveLocal;
    for (int32_t i = 0; i < local.count; ++i)
        if (local.ranges[size_t(i)].end > size) return Rollback_Checksum(snapshot, size);
    size_t from = 0;
    uint32_t sum = Rollback_Checksum(snapshot, 0);
    for (int32_t i = 0; i < local.count; ++i) {
        const LocalBytes::Range& range = local.ranges[size_t(i)];
        sum = Rollback_ChecksumMore(sum, snapshot + from, range.begin - from);
        from = range.end;
    }
    return Rollback_ChecksumMore(sum, snapshot + from, size - from);
}

size_t BtlState_SaveBlocks(bool rollback, uint8_t* out, size_t room, std::vector<BtlStateBlockSize>& sizes) {
    sizes.clear();
    const size_t used = SaveBlocks(rollback, out, room, &sizes);
    if (used == 0) sizes.clear();
    return used;
}

size_t BtlState_Load(bool rollback, const uint8_t* in, size_t size) {
    std::vector<uint8_t>& kept = KeptState();
    const size_t keptLength = SaveBlocks(rollback, kept.data(), kept.size(), nullptr);
    if (keptLength == 0) {
        Log_Line("battle state: the live state does not fit a snapshot buffer; the load is refused");
        return 0;
    }
    return LoadOrPutBack(rollback, in, size, kept.data(), keptLength);
}

size_t BtlState_LoadOver(bool rollback, const uint8_t* in, size_t size, const uint8_t* live, size_t liveSize) {
    if (!live || liveSize == 0) return BtlState_Load(rollback, in, size);
    return LoadOrPutBack(rollback, in, size, live, liveSize);
}

void BtlState_SetReplayBlock(const BtlStateReplayBlock& block) { g_replayBlock = block; }

std::vector<std::string_view> BtlState_BlockNames() {
    std::vector<std::string_view> names;
    for (const BtlStateBlock& block : kBlocks) names.push_back(block.name);
    return names;
}

#include "support/battle_harness.h"

#include <cstring>

#include "battle/loop/battle_frame_services.h"
#include "battle/loop/battle_loop.h"
#include "battle/records/chara_table.h"
#include "battle/records/game_settings.h"
#include "battle/records/mode_info.h"
#include "battle/battle_shell_hooks.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "chara/state/battle_flow_state.h"
#include "chara/battle_globals.h"
#include "chara/cpu/cpu_com.h"
#include "chara/moves/named_script_calls.h"
#include "chara/objects/object_pools.h"
#include "chara/motion/vector_table.h"
#include "battle/impact/bound_effects.h"
#include "boot/wakeup_load.h"
#include "charaselect/battle_data_load.h"
#include "charaselect/select_records.h"
#include "files/disk_path.h"
#include "files/dx_file.h"
#include "files/pack_index.h"
#include "flow/vs_load_thread.h"
#include "flow/vs_screen.h"
#include "game/game_order.h"
#include "platform/os/folders.h"
#include "rollback/btl_state.h"
#include "script/chara_status_data.h"
#include "script/battle_script_vm.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "sound/sync_rand.h"

namespace {

// The seed of the battle's random generator: an online battle takes the
// session's shared seed, the harness a fixed one, so that every run draws
// the same numbers.
constexpr int32_t kHarnessSeed = 20261214;

// The game reads the staged sample game from disk.
void UseGameFolder(const std::filesystem::path& folder) {
    Os_SetGameFolder(folder.string());
    PackIndex_Clear();
    for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
    DiskPath_ForgetListings();
}

// The subsystems whose start-up the battle needs; the others open devices,
// the sound or scenes a headless battle does without.
bool IsBattleSubsystem(const char* name) {
    for (const char* battle : {"chara", "battle", "rollback"})
        if (std::strcmp(name, battle) == 0) return true;
    return false;
}

}  // namespace

uint64_t Fnv1a64(const uint8_t* bytes, size_t length) {
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < length; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

BattleHarness::BattleHarness(const BattleHarnessOptions& options) : buffer_(kBtlStateBufferBytes) {
    if (!SetUp(options) && error_.empty()) error_ = "the battle did not set up";
}

bool BattleHarness::SetUp(const BattleHarnessOptions& options) {
    UseGameFolder(options.gameFolder.empty() ? std::filesystem::path(TALVORIN_HARNESS_GAME) : options.gameFolder);
    SceneState_Reset();
    BtlFlowState_Reset();
    GameSettings_Reset();
    g_GameSetting.vsRounds = options.rounds;

    // The start-up as the game runs it: the battle's subsystems in the
    // game's order, then the wake-up's battle VM with the script families
    // their installs registered.
    for (const ShellHooks* subsystem : Game_ShellOrder().loadGlobalResources)
        if (IsBattleSubsystem(subsystem->name)) subsystem->loadGlobalResources();
    if (!BtlVectorTable_Current()) error_ = "the vector table did not load";
    WakeupLoad_BattleScripts();
    if (!BoundEff_Load()) error_ = "the bound-effect statuses did not load";
    if (!error_.empty()) return false;

    // Character select's part: versus, each side as the options say.
    const CharaSelLoadResult load = CharaSel_LoadVersus(options.chara, options.color, options.control, options.partner);
    if (!load.ok) {
        error_ = "the battle data did not load: " + load.message;
        return false;
    }
    CharaSel_FinishBattleData();
    for (int32_t side = 0; side < kCharaSelSides; ++side)
        if (!Fighter(side).inUse) error_ = "side " + std::to_string(side) + " has no fighter";

    // The versus screen's part: the rule from the game settings, and the
    // match starting without a round result or win marks.
    VsScreen_Setup();
    VsLoad_ResetMatchRecords();

    SyncRand_SeedGlobal(kHarnessSeed);
    Scene_Change(kSceneBattle);
    return error_.empty();
}

BattleHarness::~BattleHarness() {
    BtlProc_ReleaseResources(true, 0);
    Battle_Stop();
    CharaSel_ReleaseBattleData();
    CBtlCom_ReleaseAll();
    BtlVector_FreeTable();
    BtlGlobals_Release();
    BtlScriptVm_Release();
    BtlCharaTbl_Reset();
    SceneProc_UnregisterAll();
    BtlProc_Reset();
    BtlFlowState_Reset();
    GameSettings_Reset();
    SceneState_Reset();
}

void BattleHarness::Step() {
    BtlProc_Step(1, 0, 0);
}

bool BattleHarness::StepIntoFight(int32_t frames) {
    // The round's opening is a few hundred frames long.
    constexpr int32_t kLongestOpening = 3000;
    for (int32_t frame = 0; frame < kLongestOpening && g_BtlRoundFlow.phase != kFlowFight; ++frame) Step();
    if (g_BtlRoundFlow.phase != kFlowFight) return false;
    for (int32_t frame = 0; frame < frames; ++frame) Step();
    return g_BtlRoundFlow.phase == kFlowFight;
}

bool BattleHarness::Save(std::vector<uint8_t>& snapshot) {
    const size_t length = BtlState_Save(true, buffer_.data(), buffer_.size());
    snapshot.assign(buffer_.begin(), buffer_.begin() + ptrdiff_t(length));
    return length != 0;
}

bool BattleHarness::Load(const std::vector<uint8_t>& snapshot) {
    return !snapshot.empty() && BtlState_Load(true, snapshot.data(), snapshot.size()) == snapshot.size();
}

uint64_t BattleHarness::StateHash() {
    const size_t length = BtlState_Save(true, buffer_.data(), buffer_.size());
    return length ? Fnv1a64(buffer_.data(), length) : 0;
}

PLAYER_DATA& BattleHarness::Fighter(int32_t side) { return g_BtlPlayerPool[side]; }

/*
 * Adds one debug menu row whose handler loads fighters for both sides by fixed numbers and changes
 * to the VS screen. The handler clears the menu's pending command first, so it runs for a single
 * frame.
 */
#include "training/team_battle_sample.h"

#include "charaselect/battle_data_load.h"
#include "charaselect/select_records.h"
#include "platform/os/log.h"
#include "shell/debug_menu.h"
#include "shell/scene_state.h"

namespace {

constexpr int32_t kSampleCommand = 2000;
constexpr int32_t kItemLeft = 64;
constexpr int32_t kItemSpacing = 28;
constexpr int32_t kSamplePage = 1;
constexpr int32_t kKesra = 0;
constexpr int32_t kOmbrel = 1;

// A handler runs each frame until it clears the pending command; this one
// is done in one.
void RunItem(int32_t) {
    DebugMenu_ClearPending();
    TeamBattleSample_Start();
}

}  // namespace

void TeamBattleSample_AddDebugItem() {
    g_DebugMenuItems[kSamplePage][0] =
        DebugMenuItem{kItemLeft, kItemSpacing, kSampleCommand, "SAMPLE TEAM BATTLE (KESRA + OMBREL VS CPU)", RunItem};
    g_DebugMenuItems[kSamplePage][1] = DebugMenuItem{};
}

void TeamBattleSample_Start() {
    const int32_t chara[2] = {kKesra, kOmbrel};
    const int32_t colour[2] = {0, 1};
    const int32_t control[2] = {0, 1};
    // Side 0 brings a partner and side 1 has none, which makes three fighters to load.
    const int32_t partner[2] = {kOmbrel, kCharaNone};
    // Earlier battle data goes before the new load; the failure branch releases again, so a
    // half-done load does not stay behind.
    CharaSel_ReleaseBattleData();
    const CharaSelLoadResult load = CharaSel_LoadVersus(chara, colour, control, partner);
    if (!load.ok) {
        CharaSel_ReleaseBattleData();
        Log_Line("team battle: the fighters did not load: %s", load.message.c_str());
        return;
    }
    CharaSel_FinishBattleData();
    Scene_Change(kSceneVsScreen);
}

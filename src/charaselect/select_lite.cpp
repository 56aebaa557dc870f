#include "charaselect/select_lite.h"

#include "battle/records/chara_table.h"
#include "boot/scene_requests.h"
#include "chara/state/battle_flow_state.h"
#include "charaselect/colour_rules.h"
#include "charaselect/random_picks.h"
#include "charaselect/select_records.h"
#include "gfx/draw_list.h"
#include "platform/os/log.h"
#include "scene/sys_window.h"
#include "shell/scene_state.h"

CCharaSelectLite g_CharaSelectLite;
ArcadeLoadingRecord g_ArcadeLoading;

namespace {
constexpr int32_t kLoadingLayer = 10;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
// The player's side from the request; the other side is the CPU, with the
// request's character when it names one, else a random one.
void WriteSlots() {
    const CCharaSelectLite& lite = g_CharaSelectLite;
    const int32_t player = lite.side == 1 ? 1 : 0;
    for (int32_t side = 0; side < kCharaSelSides; ++side) {
        CharaSel_ResetSide(side);
        const CharaSelectLiteEntry& entry = lite.entries[side];
        int32_t chara = entry.chara;
        if (side != player && !BtlCharaTbl_IsSelectable(chara)) chara = CharaSel_ListRandomCandidates(-1);
        g_BtlSelectSlots[side].control = side == player ? 0 : 1;
        g_BtlSelectSlots[side].option = entry.variation;
        g_CharaSelSides[side].isCpu = g_BtlSelectSlots[side].control;
        CharaSel_ApplyColor(side, chara, entry.color);
    }
}
}  // namespace

void ArcadeLoading_Leave(int32_t result) {
    // The VS screen builds the battle anew from the selection slots.
    if (result == kLiteKindVersus) SceneReq_VsScreen(1, 0);
    else if (result >= 0 && result <= kLiteKindLast) Scene_Change(kSceneArcadeMenu);
}

int32_t ArcadeLoading_Step() {
    ArcadeLoadingRecord& record = g_ArcadeLoading;
    // A lesson's battle is built by the VS screen, from the fighters the
    // lesson puts into the selection slots: loading the request's fighters
    // here would only load them twice.
    const bool builtByVsScreen = g_CharaSelectLite.playKind == kLiteKindVersus;
    if (g_SceneEntered) {
        g_SceneEntered = kEnteredNone;
        record.done = record.result = 0;
        WriteSlots();
        if (!builtByVsScreen) CharaSelLoad_Start(record.loader, g_BtlModeInfo.playKind);
    }
    // The screen stays black under whatever shows while the fighters load.
    DrawList_AddColorRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, kOpaqueBlack, kOpaqueBlack, kOpaqueBlack,
                          kOpaqueBlack, kLoadingLayer, 0);
    if (record.done) return 1;
    if (builtByVsScreen) {
        record.done = 1;
        record.result = kLiteKindVersus;
        ArcadeLoading_Leave(record.result);
        return 1;
    }
    if (!CharaSelLoad_Finished(record.loader)) return 1;
    record.done = 1;
    if (!record.loader.result.ok) {
        Log_Line("talvorin: the single-player battle cannot start: %s", record.loader.result.message.c_str());
        CharaSel_ReleaseBattleData();
        Scene_Change(kSceneSingleMenu);
        return 1;
    }
    CharaSel_FinishBattleData();
    record.result = g_CharaSelectLite.playKind;
    ArcadeLoading_Leave(record.result);
    return 1;
}

int32_t SinglePlay_PresetOtherSide() {
    constexpr int32_t kPresetChara = 14;
    if (g_BtlModeInfo.playKind != kPlayKindSingle) return -1;
    BtlSelectSlot& other = g_BtlSelectSlots[g_BtlModeInfo.side != 0 ? 0 : 1];
    other.color = 0;
    other.chara = kPresetChara;
    return kPresetChara;
}

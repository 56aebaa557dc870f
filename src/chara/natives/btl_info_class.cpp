/*
 * Gives scripts a class of functions that need no instance and forwards their questions to the
 * query services. Each question passes a fallback along with the service, so the fallbacks here
 * decide what scripts see when no answer can be had. Only the training and versus rules for the
 * music choice are worked out here, from the battle mode record.
 */
#include "chara/natives/btl_info_class.h"

#include "chara/natives/script_query_services.h"
#include "chara/state/battle_flow_state.h"
#include "shell/hook_call.h"
#include "sqbind/sqbind.h"

namespace BtlMvFunc {

// The class carries no data; its functions are static.
struct CSqBtlInfo {};

}  // namespace BtlMvFunc

namespace {

// Values of the battle music setting.
constexpr int32_t kMusicAuto = -1;
constexpr int32_t kMusicMute = -2;
constexpr int32_t kNoChara = -1;

const BtlScriptQueryServices& InfoQueries() { return BtlScriptQueries_Services(); }

// 1 when either side chose that character.
int32_t CheckCharaAlive(int32_t chara) {
    for (int32_t side = 0; side < kBtlSideCount; ++side) {
        const int32_t chosen = Hook_Ask(InfoQueries().selectedChara, kNoChara, side);
        // An empty side answers with the same -1 a script could pass in, so it is excluded;
        // otherwise asking for -1 would find a match.
        if (chosen != kNoChara && chosen == chara) return 1;
    }
    return 0;
}

int32_t CheckCharaAlive_str(const char* name) {
    const int32_t chara = Hook_Ask(InfoQueries().charaIndexByName, kNoChara, name);
    // An unknown name ends here with 0, before the sides are asked.
    return chara < 0 ? 0 : CheckCharaAlive(chara);
}

// Training picks its music itself; the versus modes while character select
// left the music choice open.
int32_t IsSelectBgm() {
    if (g_BtlModeInfo.IsTrainingBattle()) return 1;
    const int32_t kind = g_BtlModeInfo.playKind;
    // In these modes a music byte of 0 gives 1 and any other value 0; the remaining modes always
    // give 0.
    if (kind == kPlayKindVersusPlayers || kind == kPlayKindVersusCpu)
        return Hook_Ask(InfoQueries().musicSelectByte, 0) == 0 ? 1 : 0;
    return 0;
}

int32_t GetSelectBgm() { return Hook_Ask(InfoQueries().startSideMusic, 0); }

// Falls back to automatic. For any setting other than -1 and -2, both tests below answer 0.
int32_t MusicSetting() { return Hook_Ask(InfoQueries().musicSetting, kMusicAuto); }

int32_t IsBgmAuto() { return MusicSetting() == kMusicAuto ? 1 : 0; }

int32_t IsBgmMute() { return MusicSetting() == kMusicMute ? 1 : 0; }

void SetBattleBgm(int32_t value) { Hook_Call(InfoQueries().setMusicSetting, value); }

}  // namespace

void BtlInfoClass_Bind(sqbind::Table& table) {
    sqbind::Class<BtlMvFunc::CSqBtlInfo> info(table.GetVM());
    info.Func("CheckCharaAlive", CheckCharaAlive)
        .Func("CheckCharaAlive_str", CheckCharaAlive_str)
        .Func("IsSelectBgm", IsSelectBgm)
        .Func("GetSelectBgm", GetSelectBgm)
        .Func("IsBgmAuto", IsBgmAuto)
        .Func("IsBgmMute", IsBgmMute)
        .Func("SetBattleBgm", SetBattleBgm);
    table.Bind("CBtlInfo", info);
}

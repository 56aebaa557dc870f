#include "playercard/playercard_shell_hooks.h"

#include "boot/boot_services.h"
#include "chara/state/battle_flow_state.h"
#include "flow/points_notice.h"
#include "net/net_battle_result.h"
#include "playercard/progress/play_bonus.h"
#include "playercard/progress/rating.h"
#include "playercard/record/player_result.h"
#include "platform/os/log.h"
#include "replay/save/system_save.h"

namespace {
// The online result's points exchange is the rating change of the two
// characters played.
void ExchangeRatings(NetPointsExchange& exchange) {
    RatingMatch match;
    match.referenceRating = exchange.reference;
    for (int32_t side = 0; side < 2; ++side) {
        match.rating[side] = exchange.points[size_t(side)];
        match.score[side] = exchange.won[size_t(side)];
        match.sideIsFresh[side] = exchange.lossProtection[size_t(side)];
    }
    Rating_ComputeMatch(match);
    for (int32_t side = 0; side < 2; ++side) exchange.output[size_t(side)] = match.newRating[side];
}

// The result kind of a won versus match (flow/point_awards.cpp).
constexpr int32_t kPlayBonusWinKind = 2;

// After each battle the player's profile earns its play points: the match's
// start bonus, and the win bonus when the player's side won. The game start
// bonus is paid at the first of a run's battles (single play) and at every
// versus match.
void PayPlayBonus(int32_t side, const PostBattleResult& result) {
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    const bool versus = g_BtlModeInfo.IsVersus();
    if (versus || result.count <= 1) PlayerResult_AddPlayBonus(local, kPlayBonusGameStart);
    if (versus) PlayerResult_AddPlayBonus(local, kPlayBonusVsStart);
    if (result.kind == kPlayBonusWinKind || (!versus && result.count > 0)) PlayerResult_AddPlayBonus(local, kPlayBonusVsWin);
    Log_Line("profile: side %d now has %u play points, level %u", side + 1, PlayerResult_Word(local, prb::kPlayPoints),
             PlayerResult_Word(local, prb::kLevel));
}
}  // namespace

void Playercard_StartUpFill() {
    PlayerResult_InitAll();
    PlayBonus_LoadTable();
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    PlayerResult_Fill(local);
    PlayerResult_StoreCheck(local);
}

ShellHooks Playercard_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "playercard";
    hooks.loadGlobalResources = [] {
        PlayerResultServices record;
        record.markChanged = [] { g_SystemSave.dirty = true; };
        PlayerResult_SetServices(record);
        BootServices boot = g_BootServices;
        boot.data.updatePlayerResult = Playercard_StartUpFill;
        Boot_SetServices(boot);
        NetResultServices result;
        result.exchangePoints = ExchangeRatings;
        result.unlockRewards = Rating_GrantRewards;
        NetResult_SetServices(result);
        PostBattle_SetPlayBonus(PayPlayBonus);
    };
    return hooks;
}

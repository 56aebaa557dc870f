#include "playercard/playercard_shell_hooks.h"

#include <algorithm>
#include <cstdint>

#include "battle/hud/player_plate.h"
#include "battle/loop/round_state.h"
#include "battle/records/net_session_state.h"
#include "boot/boot_services.h"
#include "boot/scene_requests.h"
#include "charaselect/select_services.h"
#include "chara/colours/color_edit_info.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "flow/customize_unlock.h"
#include "flow/points_notice.h"
#include "flow/vs_screen.h"
#include "net/net_battle_result.h"
#include "net/net_record_services.h"
#include "playercard/card/board_tables.h"
#include "playercard/card/info_rows.h"
#include "playercard/card/player_board.h"
#include "playercard/customize/announcer_table.h"
#include "playercard/customize/customize_scene.h"
#include "playercard/customize/item_tables.h"
#include "playercard/customize/title_word_table.h"
#include "playercard/plate_profiles.h"
#include "playercard/progress/play_bonus.h"
#include "playercard/progress/rating.h"
#include "playercard/record/player_result.h"
#include "playercard/side_profiles.h"
#include "platform/os/log.h"
#include "replay/save/save_customize.h"
#include "replay/save/save_data_services.h"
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

// A cleared score attack keeps its score as the character's largest value, a
// cleared time attack its time as the smallest; the single-player menu shows
// them as the best score and the best time.
void KeepSingleRecords(int32_t side) {
    const BTL_PLAYER_RECORD& run = g_BtlPlayerRecords[side];
    if (!run.cleared || !run.isHuman) return;
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    const uint32_t score = uint32_t(std::clamp<int64_t>(run.totalScore, 0, UINT32_MAX));
    if (g_BtlModeInfo.IsSingle(kSubModeScoreAttack)) PlayerResult_UpdateLargest(local, run.chara, score);
    if (g_BtlModeInfo.IsTimeAttack()) PlayerResult_UpdateSmallest(local, run.chara, uint32_t(std::max(run.totalTime, 0)));
}

// After each battle the player's profile earns its play points: the match's
// start bonus, and the win bonus when the player's side won. The game start
// bonus is paid at the first of a run's battles (single play) and at every
// versus match, which the players' profiles also count.
void PayPlayBonus(int32_t side, const PostBattleResult& result) {
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    const bool versus = g_BtlModeInfo.IsVersus();
    if (versus || result.count <= 1) PlayerResult_AddPlayBonus(local, kPlayBonusGameStart);
    if (versus) PlayerResult_AddPlayBonus(local, kPlayBonusVsStart);
    if (result.kind == kPlayBonusWinKind || (!versus && result.count > 0)) PlayerResult_AddPlayBonus(local, kPlayBonusVsWin);
    Log_Line("profile: side %d now has %u play points, level %u", side + 1, PlayerResult_Word(local, prb::kPlayPoints),
             PlayerResult_Word(local, prb::kLevel));
    KeepSingleRecords(side);
    if (versus) PlayerSides_CountVersusMatch(g_BtlRoundState.matchDecided ? g_BtlRoundState.winner : -1);
    // A named user's record is written after each of its matches (a copy
    // of the local profile or a guest's is not: the system save keeps the
    // local one).
    PlayerResult_SaveSide(side);
}

// The single-play tables the own online profile's display slots show: the
// best scores, the most wins and the best times of every character.
void SinglePlayTables(uint32_t a[kNetSinglePlayEntries], uint32_t b[kNetSinglePlayEntries],
                      uint32_t c[kNetSinglePlayEntries]) {
    const PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    for (int32_t chara = 0; chara < kNetSinglePlayEntries; ++chara) {
        const PlayerSingleRecords best = PlayerResult_SingleRecords(local, chara);
        a[chara] = best.largest;
        b[chara] = best.pairKey;
        c[chara] = best.smallest;
    }
}
// Card parts that play unlocks are rows of the customize item tables; the
// save keeps their flags and the owned lists.
CustomizeUnlockStore UnlockStore() {
    CustomizeUnlockStore store;
    store.findItem = CustomizeItemTable_FindUnlock;
    store.flag = SaveUnlockGrid_Get;
    store.setFlag = [](int32_t part, int32_t group, int32_t key) { SaveUnlockGrid_Set(part, group, key); };
    store.owns = SaveOwnedItems_Has;
    store.addOwned = SaveOwnedItems_Append;
    return store;
}
}  // namespace

void Playercard_StartUpFill() {
    PlayerResult_InitAll();
    PlayBonus_LoadTable();
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    PlayerResult_Fill(local);
    // The local profile is the one every menu reads and the results update.
    local.loaded = 1;
    PlayerResult_KeepLocalUnlocks();
    PlayerSides_NameLocal();
}

ShellHooks Playercard_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "playercard";
    hooks.loadGlobalResources = [] {
        PlayerResultServices record;
        record.markChanged = [] { g_SystemSave.dirty = true; };
        record.onlineMatch = [] { return g_NetSession.onlineBattle != 0; };
        PlayerResult_SetServices(record);
        CharaSelServices select = CharaSel_Services();
        select.prepareSideProfile = PlayerSides_Prepare;
        select.colourUnlockMask = PlayerSides_ColourMask;
        CharaSel_SetServices(select);
        BootServices boot = g_BootServices;
        boot.data.updatePlayerResult = Playercard_StartUpFill;
        // The card's tables and the announcers load with the wake-up (and
        // again in a new language); the card's pictures reach the device
        // when first drawn. The fighters' colour parts load with them, so
        // that a custom colour's parts repaint what they cover.
        boot.data.loadPlayerCard = [] {
            PlayerBoardTables_LoadAll();
            PlayerInfoItems_Load();
            CustomizeItemTables_LoadAll();
            AnnouncerTable_Load();
            NetColorEditInfo_LoadPartTables();
        };
        // The title words, after the save so that the special words see the
        // flags owned as the game starts; a new language keeps the words.
        boot.data.loadStartLanguageTables = [] { TitleWordTable_Load(); };
        boot.data.releasePlayerCard = [] {
            PlayerBoardTables_ReleaseAll();
            PlayerInfoItems_Release();
            CustomizeItemTables_ReleaseAll();
        };
        Boot_SetServices(boot);
        // A card's title row shows the words the player composed.
        PlayerBoardServices card = PlayerBoard_Services();
        card.titleWords = [](char words[3][33]) {
            for (int32_t slot = 0; slot < kSaveTitleWords; ++slot) SaveProfile_TitleWord(slot, words[slot]);
        };
        PlayerBoard_SetServices(card);
        BtlPlateServices plates = BtlPlate_Services();
        plates.profile = PlayerPlates_Profile;
        plates.partPicture = PlayerPlates_Picture;
        plates.onlineBoard = PlayerPlates_DrawBoard;
        BtlPlate_SetServices(plates);
        VsScreen_SetSideCards(PlayerPlates_DrawVsCard);
        SaveDataServices save = SaveData_Services();
        save.playerCardBytes = PlayerPlates_CardBytes;
        SaveData_SetServices(save);
        NetResultServices result;
        result.exchangePoints = ExchangeRatings;
        result.unlockRewards = Rating_GrantRewards;
        result.sidesReady = PlayerSides_PrepareOnline;
        result.pointsMoved = PlayerSides_StoreRatings;
        result.localMatchPlayed = PlayerSides_CountLocalMatch;
        NetResult_SetServices(result);
        NetRecordServices online = NetRecord_Services();
        online.singlePlayTables = SinglePlayTables;
        NetRecord_SetServices(online);
        PostBattle_SetPlayBonus(PayPlayBonus);
        CustomizeUnlock_SetStore(UnlockStore());
        CustomizeScene_Register();
    };
    // A game closed in customize: its loader ends and its pictures go while
    // the device is still there.
    hooks.releaseGlobalResources = CustomizeScene_Release;
    hooks.sceneSwitcher.markCustomizeDebugEntry = [] { g_SceneStartWords.customize = 1; };
    return hooks;
}

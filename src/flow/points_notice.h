// IP gained by play and the notice that tells the player: the post-battle
// award step pays for results, every award counts into the gained total, and
// a menu that finds the total above 0 opens the notice ("Gained 1,234."),
// which resets it.
//
// The menus name the notice three ways: PointsNotice_Open, IpNotice_Show
// and the gained-points message are this one operation.
#pragma once
#include <cstddef>
#include <cstdint>

#include "scene/scene_message_dlg.h"

constexpr const char* kIpPlusDialogPath = "System/str_jp/IpPlusDialog.csv";

// The IP gained since the notice last told them (not saved).
void PointsGained_Add(int64_t points);
int64_t PointsGained_Get();
void PointsGained_Reset();

// The notice's text table: text 0 goes before the number and text 1 after
// it. Load frees the table it held and reads the file again; false when the
// file is missing (the notice then says "Gained %s.").
bool IpPlusDialogText_Load();
void IpPlusDialogText_Release();

// The notice's text for an amount, its number with thousands separators.
// An amount below 0 counts as 0; one of 1,000,000,000 or more shows as
// 999,999,999, the most a balance holds.
void PointsNotice_FormatText(int64_t points, char* out, size_t size);

// The one message dialog the notices use, with one button.
CSceneMessageDlg& SystemMessageDlg();
// With IP gained: the dialog opens with the text and the total goes back to
// 0; true then. Nothing gained: false, and no dialog.
bool PointsNotice_Open();

// A battle's result as the award operations take it: a kind, one further
// value, a count, and four flags (a flag counts when it is not 0).
struct PostBattleResult {
    int32_t kind = 0;
    int32_t value = 0;
    int32_t count = 0;
    int32_t flags[4] = {};
};

// The award operations of the player card; each adds to the balance and to
// the gained total and answers what it added. An empty entry awards
// nothing.
struct PostBattleAwardServices {
    int32_t (*versus)(const PostBattleResult& result) = nullptr;
    int32_t (*arcade)(const PostBattleResult& result) = nullptr;
    int32_t (*byScore)(uint32_t score) = nullptr;
    int32_t (*byTime)(uint32_t frames) = nullptr;
    int32_t (*stages)(const PostBattleResult& result) = nullptr;
};
void PostBattle_SetAwardServices(const PostBattleAwardServices& services);
// The play bonus of the player card, paid by the same step to the side's
// profile whatever the mode (none: no bonus).
void PostBattle_SetPlayBonus(void (*playBonus)(int32_t side, const PostBattleResult& result));

// After each single-player or versus battle, for the side's result: the
// versus award in versus play; in single play the arcade award, the score
// award (score attack), the time award (time attack) and the stage count.
// The play bonus comes first. Answers the IP awarded.
int32_t PostBattle_AwardStep(int32_t side, const PostBattleResult& result);

// Start values (process start; tests): nothing gained, no table, no award
// services, the dialog reset.
void PointsNotice_Reset();

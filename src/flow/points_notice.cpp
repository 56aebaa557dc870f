/*
 * Keeps a running total of gained points, turns it into a one-button dialog, and pays a battle's
 * result through installed callbacks. PostBattle_AwardStep only calls the callbacks and sums their
 * answers; the total grows through PointsGained_Add alone, so a callback has to report its points
 * there. PointsNotice_Open then formats the total and clears it. The state is file-level and
 * unlocked, so these calls belong on one thread.
 */
#include "flow/points_notice.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "files/text_table.h"
#include "shell/hook_call.h"
#include "systext/number_text.h"

namespace {
constexpr int64_t kMostShown = 999999999;

int64_t g_gained = 0;
CCsvTextData g_ipPlusText;
bool g_ipPlusLoaded = false;
PostBattleAwardServices g_awards;
void (*g_playBonus)(int32_t side, const PostBattleResult& result) = nullptr;
}  // namespace

void PointsGained_Add(int64_t points) { g_gained += points; }
int64_t PointsGained_Get() { return g_gained; }
void PointsGained_Reset() { g_gained = 0; }

bool IpPlusDialogText_Load() {
    g_ipPlusLoaded = g_ipPlusText.Load(kIpPlusDialogPath);
    return g_ipPlusLoaded;
}

void IpPlusDialogText_Release() {
    g_ipPlusText.Clear();
    g_ipPlusLoaded = false;
}

void PointsNotice_FormatText(int64_t points, char* out, size_t size) {
    char number[16];
    // The clamp has to come before the cast to 32 bits: 4,294,967,297 would otherwise wrap to 1.
    // The longest result, "999,999,999", takes 12 bytes with its terminator, so the buffer holds
    // it.
    FormatNumberWithCommas(uint32_t(std::clamp<int64_t>(points, 0, kMostShown)), number, sizeof number);
    if (g_ipPlusLoaded && g_ipPlusText.Count() > 0)
        std::snprintf(out, size, "%s%s%s", g_ipPlusText.Get(0), number, g_ipPlusText.Get(1));
    else
        std::snprintf(out, size, "Gained %s.", number);
}

CSceneMessageDlg& SystemMessageDlg() {
    static CSceneMessageDlg dialog;
    return dialog;
}

bool PointsNotice_Open() {
    if (g_gained <= 0) return false;
    char text[128];
    PointsNotice_FormatText(g_gained, text, sizeof text);
    CSceneMessageDlg& dialog = SystemMessageDlg();
    dialog.Reset();
    dialog.SetButtons(kDlgButtonsOk);
    dialog.SetMessage(text);
    dialog.Open();
    // Cleared only after the text is made from it, so the same points are not told twice.
    g_gained = 0;
    return true;
}

void PostBattle_SetAwardServices(const PostBattleAwardServices& services) { g_awards = services; }
void PostBattle_SetPlayBonus(void (*playBonus)(int32_t side, const PostBattleResult& result)) { g_playBonus = playBonus; }

int32_t PostBattle_AwardStep(int32_t side, const PostBattleResult& result) {
    if (side < 0 || side >= kBtlSideCount) return 0;
    // Runs before the mode is looked at, so a mode that returns 0 below still gets it; what it
    // pays is not in the answer.
    Hook_Call(g_playBonus, side, result);
    const BtlModeInfo& mode = g_BtlModeInfo;
    if (mode.IsVersus()) return Hook_Ask(g_awards.versus, 0, result);
    if (mode.playKind != kPlayKindSingle) return 0;
    const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
    int32_t awarded = Hook_Ask(g_awards.arcade, 0, result);
    // Score and time come from the side's record, not from result. Negative totals are passed as
    // 0, since the cast would turn -1 into 4,294,967,295.
    if (mode.IsSingle(kSubModeScoreAttack))
        awarded += Hook_Ask(g_awards.byScore, 0, uint32_t(std::clamp<int64_t>(record.totalScore, 0, UINT32_MAX)));
    if (mode.IsTimeAttack()) awarded += Hook_Ask(g_awards.byTime, 0, uint32_t(std::max(record.totalTime, 0)));
    return awarded + Hook_Ask(g_awards.stages, 0, result);
}

void PointsNotice_Reset() {
    g_gained = 0;
    IpPlusDialogText_Release();
    g_awards = PostBattleAwardServices{};
    g_playBonus = nullptr;
    SystemMessageDlg().Reset();
}

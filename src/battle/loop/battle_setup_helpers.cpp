/*
 * Supplies drawing, volume and reset steps for a battle's set-up. The two drawing routines queue
 * into the default draw list and lift the caller's layer by a common base, so layer 0 lands on
 * 256. The volume routines read the current sound settings on each call and share one limiter. The
 * battle reset works on global state, and its name clearing depends on the play kind and side
 * already held in the mode record.
 */
#include "battle/loop/battle_setup_helpers.h"

#include <algorithm>
#include <numeric>

#include "battle/hud/announce.h"
#include "battle/loop/battle_proc_state.h"
#include "battle/loop/round_init.h"
#include "battle/loop/round_state.h"
#include "battle/records/tug_judge.h"
#include "battle/records/win_marks.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_name_plates.h"
#include "chara/state/pressure_meter.h"
#include "gfx/draw_list.h"
#include "sound/sound_settings.h"

namespace {

constexpr int32_t kBattleLayerBase = 256;
constexpr int32_t kFillWidth = 1280;
constexpr int32_t kFillHeight = 720;
constexpr int32_t kIconSize = 16;
constexpr int32_t kIconY = 696;
constexpr int32_t kFullMix = 10000;
constexpr int32_t kNearlyFullMix = 9997;

// Keeps a mix within 0 to 10000: negative values become 0, and 9997 or anything above becomes
// 10000.
int32_t LimitMix(int64_t mix) {
    if (mix >= kNearlyFullMix) return kFullMix;
    return int32_t(std::max<int64_t>(mix, 0));
}

}  // namespace

void BtlDraw_FillScreen(uint32_t colour, int32_t layer) {
    DrawList_AddColorRect(DrawList_Default(), 0, 0, kFillWidth, kFillHeight, colour, colour, colour, colour,
                          layer + kBattleLayerBase, 1);
}

void BtlDraw_Icon16(DxTexHandle texture, int32_t x, int32_t sourceX, int32_t sourceY, int32_t layer) {
    DrawList_AddTexRect(DrawList_Default(), texture, x, kIconY, kIconSize, kIconSize, sourceX, sourceY, kIconSize,
                        kIconSize, 0xFFFFFFFFu, 0, layer + kBattleLayerBase, 1);
}

int32_t BtlSound_GetChannelMix(int32_t channel) {
    const SoundSettingRecord& s = SoundSetting_Get();
    const int32_t channels[] = {s.bgm, s.se, s.voice};
    if (channel < 0 || channel >= int32_t(std::size(channels))) return 0;
    // The division by 100 comes first and drops the fraction, so results move in steps of 100: 55
    // at master 55 gives 3025, then 30, then 3000.
    return LimitMix(int64_t(channels[channel]) * s.master / 100 * 100);
}

int32_t BtlSound_GetMusicMix() {
    const SoundSettingRecord& s = SoundSetting_Get();
    return LimitMix(int64_t(float(s.master) / 100.0f * float(s.bgm)) * 100);
}

void BtlPercent4_Normalise(int32_t (&values)[4]) {
    // Summed in 64 bits so that four large values cannot overflow.
    const int64_t sum = std::accumulate(std::begin(values), std::end(values), int64_t(0));
    if (sum == 100) return;
    if (sum == 0) {
        values[0] = 100;
        return;
    }
    int32_t last = -1;
    int64_t given = 0;
    for (int32_t i = 0; i < 4; ++i) {
        if (values[i] == 0) continue;
        values[i] = std::max(int32_t(100.0f / float(sum) * float(values[i])), 1);
        given += values[i];
        last = i;
    }
    // A non-zero sum means some entry was non-zero, so last is a valid index here. For 1, 1, 1, 0
    // each share truncates to 33, given is 99, and the third becomes 34.
    values[last] = int32_t(values[last] + 100 - given);
}

void BtlPlayerName_ClearForBattle() {
    if (g_BtlModeInfo.playKind != kPlayKindSingle) {
        BtlPlayerName_ClearAll();
        return;
    }
    BtlPlayerName_ClearSide(g_BtlModeInfo.side != 0 ? 1 : 0);
}

void BtlVs_ResetForBattle() {
    BtlWinMark_Reset();
    // What the last battle left in the state a new battle starts from: the
    // round's fade, the forward-pressure records and the announcements.
    BtlRound_ResetForBattle();
    PressureMeter_Reset();
    BtlAnnounce_ClearForBattle();
    BtlRound_ResetTutorialStats();
    BtlTug_Start();
    BtlPlayerName_ClearForBattle();
    // The assignments below leave the record's other fields, such as hostScene and netEndCode, as
    // they were.
    BtlProcState& proc = g_BtlProc;
    proc.trainingRequest = kTrainingStateNone;
    proc.trainingSaved = proc.trainingPending = 0;
    proc.inSnapshot = 0;
    proc.repeatFrame = 0;
    proc.blackHold = proc.stepTimerRunning = 0;
}

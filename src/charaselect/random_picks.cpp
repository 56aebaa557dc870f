/*
 * Draws random characters and stages from one shared generator, so each draw affects the ones
 * after it. Candidates are gathered afresh every time, and the stage drawn is left in
 * g_CharaSelPickedStage.
 */
#include "charaselect/random_picks.h"

#include <vector>

#include "battle/records/chara_table.h"
#include "stage/stage_list.h"

SyncRand g_CharaSelRand;
int32_t g_CharaSelPickedStage = 1;

namespace {
constexpr int32_t kStageFirst = 1;
constexpr int32_t kStageLast = 99;

int32_t PickFrom(const std::vector<int32_t>& candidates, int32_t none) {
    // An empty list returns the fallback without advancing the generator.
    if (candidates.empty()) return none;
    return candidates[size_t(RandGen_Next(g_CharaSelRand, int32_t(candidates.size())))];
}
}  // namespace

void CharaSel_SeedRandom(int32_t seed) { SyncRand_Seed(g_CharaSelRand, seed); }

int32_t CharaSel_ListRandomCandidates(int32_t excluded) {
    std::vector<int32_t> candidates;
    // A character standing in two cells is listed twice and so is twice as likely.
    for (const std::vector<int32_t>& row : g_BtlCharaTable.selectGrid)
        for (int32_t cell : row)
            if (cell >= 0 && cell != kSelectCellRandom && cell != excluded && BtlCharaTbl_IsSelectable(cell))
                candidates.push_back(cell);
    return PickFrom(candidates, 0);
}

void StageList_BuildForMode(int32_t mode) {
    (void)mode;
    std::vector<int32_t> stages;
    for (int32_t stage = kStageFirst; stage <= kStageLast; ++stage)
        if (BtlBg_IsRandomEligible(stage)) stages.push_back(stage);
    g_CharaSelPickedStage = PickFrom(stages, 1);
}

#include "training/training_restart_position.h"

#include "battle/camera/battle_camera.h"
#include "battle/loop/battle_proc_state.h"
#include "battle/loop/round_restart.h"
#include "chara/motion/fighter_queries.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "script/chara_status_data.h"
#include "training/training_menu_values.h"
#include "training/training_settings.h"

namespace {

constexpr int32_t kPlaceUsual = 1;
constexpr int64_t kUnitsPerPixel = 128;

struct RestartCode {
    int32_t position;
    int32_t code;
};
constexpr RestartCode kRestartCodes[] = {
    {1, kPlaceLeftEdge}, {2, kPlaceRightEdge}, {3, kPlaceLeftEdge2}, {4, kPlaceRightEdge2},
    {5, kPlaceSwapped},  {6, kPlaceFar},       {7, kPlaceFarSwapped}, {kTrainingRestartSavedState, kPlaceTrainingLoad},
};

// The side flag (0 left, 1 right) of the fighter a corner code puts against
// the wall; -1 for a code that is not a corner.
int32_t CorneredSideFlag(int32_t code) {
    switch (code) {
    case kPlaceLeftEdge: return 0;
    case kPlaceRightEdge: return 1;
    case kPlaceLeftEdge2: return 1;
    case kPlaceRightEdge2: return 0;
    default: return -1;
    }
}

int64_t StartSpacing(CHARA_DATA& fighter) {
    const CharaStatusData* status = fighter.GetStatusRecord();
    return int64_t(status ? status->StartPosition : 0) * kUnitsPerPixel;
}

// The fighter in front of the cornered one, as far from it as the two
// stand apart at the usual start, facing it.
void StandInFront(CHARA_DATA& fighter, CHARA_DATA& cornered) {
    const bool leftWall = cornered.posX < 0;
    const int64_t gap = StartSpacing(fighter) + StartSpacing(cornered);
    fighter.posX = int32_t(int64_t(cornered.posX) + (leftWall ? gap : -gap));
    Chara_SetMuki(fighter, leftWall ? 1 : 0, 1);
}

}  // namespace

int32_t TrainingRestart_PlaceCode(int32_t position) {
    for (const RestartCode& entry : kRestartCodes)
        if (entry.position == position) return entry.code;
    return kPlaceUsual;
}

void TrainingRestart_PlaceFighters() {
    const int32_t code = TrainingRestart_PlaceCode(TrainingSettings_Get(kTrainingAppliedRestartOffset));
    PLAYER_DATA* sides[2] = {BtlSide_GetActiveFighter(0), BtlSide_GetActiveFighter(1)};
    if (!sides[0] || !sides[1]) return;
    if (code == kPlaceTrainingLoad) {
        if (g_BtlProc.trainingSaved) BtlRoundFlow_PlaceByCode(*sides[g_BtlModeInfo.side & 1], 0, code);
        return;
    }
    const int32_t cornered = CorneredSideFlag(code);
    if (cornered >= 0) {
        BtlRoundFlow_PlaceByCode(*sides[cornered], cornered, code);
        StandInFront(*sides[1 - cornered], *sides[cornered]);
    } else {
        for (int32_t side = 0; side < 2; ++side) BtlRoundFlow_PlaceByCode(*sides[side], side, code);
    }
    // The camera frames the fighters where they now stand at once, so that
    // the first frames keep them in the picture there.
    BtlCamera_UpdateTargets(false);
    BtlCamera_ResetView();
    BtlCamera_Update();
}

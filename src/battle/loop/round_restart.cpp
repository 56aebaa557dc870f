/*
 * Puts fighters on their round-start spots and takes a round back to its opening without leaving
 * the battle. A restart first clears sounds, stop time, camera, announcements and effect objects,
 * then resets each live fighter's move, then places the fighters, and last runs the settling
 * frames, which work on the moves and positions just set. Placement turns a position code into a
 * signed x in 1/128 pixel, negative on the left, and takes the facing from the sign. One code
 * places nothing and asks for a training state load instead.
 */
#include "battle/loop/round_restart.h"

#include <algorithm>

#include "battle/camera/battle_camera.h"
#include "battle/hud/announce.h"
#include "battle/impact/collision_phase.h"
#include "battle/loop/battle_frame_services.h"
#include "battle/loop/battle_proc_state.h"
#include "battle/loop/pre_talk.h"
#include "battle/loop/round_intro.h"
#include "battle/records/win_marks.h"
#include "chara/effects/effect_manager.h"
#include "chara/effects/frame_events.h"
#include "chara/loop/character_loop.h"
#include "chara/moves/move_change.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "chara/timing/stop_time.h"
#include "script/chara_status_data.h"
#include "shell/hook_call.h"

namespace {

constexpr int32_t kStartFrameCount = 6;
constexpr int64_t kUnitsPerPixel = 128;
constexpr int32_t kFarPixels = 1280;
constexpr const char* kStartMove = "Mv_Neutral";

// Positions are worked out in 64 bits and cut to the 32-bit range here, so a very large spacing or
// distance stops at the limit instead of wrapping to the other side.
int32_t Clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Stands the fighter at x facing the stage centre (facing 1 looks left).
void StandAt(CHARA_DATA& player, int64_t x) {
    player.posX = Clamp32(x);
    Chara_SetMuki(player, x > 0 ? 1 : 0, 1);
}

// The player side's own codes become edge codes, crossed for side 1.
int32_t PlayerSideCode(int32_t code) {
    // With the player on side 1, code 110 becomes the left edge (11) instead of the right edge
    // (10), and 121 becomes 20 instead of 21. Codes outside these four pass through unchanged.
    const bool crossed = g_BtlModeInfo.side != 0;
    switch (code) {
    case kPlacePlayerRight: return crossed ? kPlaceLeftEdge : kPlaceRightEdge;
    case kPlacePlayerLeft: return crossed ? kPlaceRightEdge : kPlaceLeftEdge;
    case kPlacePlayerRight2: return crossed ? kPlaceLeftEdge2 : kPlaceRightEdge2;
    case kPlacePlayerLeft2: return crossed ? kPlaceRightEdge2 : kPlaceLeftEdge2;
    default: return code;
    }
}

// The training state load, unless a request already waits.
void RequestTrainingLoad() {
    // Two fighters that both carry code 200 ask for the load once, and a different request that
    // already waits is not overwritten.
    if (g_BtlProc.trainingRequest != kTrainingStateNone) return;
    g_BtlProc.trainingRequest = kTrainingStateLoad;
    g_BtlProc.trainingPending = 1;
}

}  // namespace

void BtlRoundFlow_StartFrames() {
    const BtlFrameServices& s = BtlFrame_Services();
    g_BtlStartFrames = 1;
    for (int32_t i = 0; i < kStartFrameCount; ++i) {
        Hook_Call(s.refreshPlayerRecords);
        BtlCollision_HitInterruptAll(3);
        BtlCollision_HitInterruptAll(0);
        BtlCollision_EffectCollisions();
        BtlCharaUpdate_Loop();
        BtlFrame_EffectPass();
        BtlEffect_EventPass();
    }
    g_BtlStartFrames = 0;
}

void BtlRoundFlow_PlacePlayer(CHARA_DATA& player, int32_t sideFlag, bool far) {
    if (!player.IsLive()) return;
    const CharaStatusData* status = player.GetStatusRecord();
    // A missing status record gives spacing 0, the stage centre. A StartPosition of 200 gives
    // 25600, and the far distance is 163840.
    const int64_t distance = far ? kFarPixels * kUnitsPerPixel : int64_t(status ? status->StartPosition : 0) * kUnitsPerPixel;
    StandAt(player, sideFlag ? distance : -distance);
}

void BtlRoundFlow_SpreadPlayers(CHARA_DATA& leader, int32_t distance) {
    const int64_t offset = int64_t(distance) * kUnitsPerPixel;
    for (PLAYER_DATA& fighter : g_BtlPlayerPool) {
        if (!fighter.IsLive() || &fighter == &leader) continue;
        // A fighter level with the leader goes to the right. With the leader at 12800 and a
        // distance of 100, a fighter at 12000 moves to 0. Only x changes, so the facing stays as
        // it was.
        const bool right = fighter.posX >= leader.posX;
        fighter.posX = Clamp32(int64_t(leader.posX) + (right ? offset : -offset));
    }
}

void BtlRoundFlow_PlaceByCode(CHARA_DATA& player, int32_t sideFlag, int32_t code) {
    if (!player.IsLive()) return;
    code = PlayerSideCode(code);
    // The width is halved in whole pixels before scaling: 1001 gives 500 pixels, so 64000.
    const int64_t halfStage = int64_t(BtlCamera_Get().stageWidth) / 2 * kUnitsPerPixel;
    switch (code) {
    case kPlaceSwapped: return BtlRoundFlow_PlacePlayer(player, !sideFlag, false);
    case kPlaceFar: return BtlRoundFlow_PlacePlayer(player, sideFlag, true);
    case kPlaceFarSwapped: return BtlRoundFlow_PlacePlayer(player, !sideFlag, true);
    case kPlaceRightEdge:
    case kPlaceRightEdge2: return StandAt(player, halfStage);
    case kPlaceLeftEdge:
    case kPlaceLeftEdge2: return StandAt(player, -halfStage);
    case kPlaceTrainingLoad: return RequestTrainingLoad();
    default: return BtlRoundFlow_PlacePlayer(player, sideFlag, false);
    }
}

void BtlRoundFlow_ResetPositions() {
    for (PLAYER_DATA& fighter : g_BtlPlayerPool) {
        if (!fighter.IsLive()) continue;
        const PLAYER_DATA* owner = fighter.GetOwnerPlayer();
        // Only the lowest bit of the side picks the half of the stage. Without an owner the code
        // is 0, which places the fighter on its own side at normal spacing.
        BtlRoundFlow_PlaceByCode(fighter, fighter.side & 1, owner ? owner->roundStartType : 0);
    }
    BtlCamera_Update();
    BtlCamera_ResetView();
}

void BtlRoundFlow_ResetRound(int32_t roundIndex) {
    int32_t& index = g_BtlWinMarks.roundWords[kWinWordRoundIndex];
    // The index is only borrowed: the moves, the placement and the settling frames run under the
    // given round, and the old value comes back at the end, so a restart does not advance the
    // round count.
    const int32_t kept = index;
    if (roundIndex >= 0) index = roundIndex;
    BtlPreTalk_StopSounds();
    BtlStopTimeList_Init(g_BtlStopTimeList);
    BtlCamera_ResetAll();  // focus and quake with it
    BtlAnnounce_ResetAll();
    BtlObj_ResetAll();
    for (PLAYER_DATA& fighter : g_BtlPlayerPool) {
        if (!fighter.IsLive()) continue;
        // A result-done bit left from the ended round would make the next finish take the result
        // motion as already played.
        fighter.resultFlags = 0;
        Chara_RequestMove(fighter, kStartMove, 0);
        Chara_RunMoveChanges(fighter, true);
    }
    BtlRoundFlow_ResetPositions();
    BtlRoundFlow_StartFrames();
    index = kept;
}

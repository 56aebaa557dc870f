/*
 * Draws the course as a column of numbered opponent names and counts frames until it asks for the
 * fight interlude. The step restarts its count when it finds the scene-entered flag set, and
 * clears the flag so that later frames go on counting. The current course entry only decides
 * whether there is a map to draw; the rows come from the battle record of the mode's side.
 */
#include "flow/arcade_map.h"

#include <algorithm>
#include <cstdio>

#include "battle/records/chara_table.h"
#include "boot/single_play_scenes.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "flow/arcade_course.h"
#include "flow/fighter_panel.h"
#include "flow/flow_input.h"
#include "gfx/draw_list.h"
#include "scene/sys_window.h"
#include "shell/scene_state.h"

namespace {
constexpr int32_t kMapBackLayer = 690;
constexpr int32_t kMapTextLayer = 760;
constexpr int32_t kMapX = 200;
constexpr int32_t kMapFirstRowY = 120;
constexpr int32_t kMapRowStep = 56;
constexpr int32_t kMapRowsShown = 10;
constexpr int32_t kMapSkipAfterFrames = 20;
constexpr uint32_t kMapWon = 0xFF8890A8u;

int32_t g_mapFrame = 0;

void DrawMap(const BTL_PLAYER_RECORD& player) {
    DrawList_AddColorRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, 0xFF102030u, 0xFF102030u, 0xFF04080Cu,
                          0xFF04080Cu, kMapBackLayer, 0);
    // The smallest of the three keeps the loop inside the table and the column; a stage count of 0
    // draws no rows.
    const int32_t count = std::min({player.stageCount, kBtlStageTableSize, kMapRowsShown});
    for (int32_t i = 0; i < count; ++i) {
        const char* name = BtlCharaTbl_GetDisplayName(player.stageTable[i].opponent);
        char line[96];
        std::snprintf(line, sizeof line, "%d  %s", i + 1, name ? name : "?");
        // With stageIndex 2, rows 1 and 2 are dimmed, row 3 takes the side colour and the rest are
        // white.
        const uint32_t colour = i < player.stageIndex ? kMapWon : i == player.stageIndex ? kFlowSideColours[0] : kFlowWhite;
        SysWin_DrawFont3Text(kMapX, kMapFirstRowY + i * kMapRowStep, line, colour, kMapTextLayer, 0);
    }
}
}  // namespace

int32_t ArcadeMap_Step() {
    if (g_SceneEntered != 0) {
        g_SceneEntered = kEnteredNone;
        g_mapFrame = 0;
    }
    ++g_mapFrame;
    const bool run = BtlCourse_GetCurrentEntry() != nullptr;
    if (run) DrawMap(g_BtlPlayerRecords[g_BtlModeInfo.side != 0 ? 1 : 0]);
    // The decide is not asked for before frame 20.
    const bool skipped = g_mapFrame >= kMapSkipAfterFrames && FlowInput_HumanDecide();
    if (!run || g_mapFrame >= kArcadeMapHoldFrames || skipped) SceneReq_Interlude(kInterludeFight);
    return 1;
}

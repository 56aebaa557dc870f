/*
 * Presents the next fight of the run: who the opponent is, where it takes place and how the run
 * stands. Setup has to come first, since it puts the opponent into its selection slot, requests
 * the panel for that slot and restarts the frame count. Step then draws and counts on each call
 * until it requests the interlude and answers true, and Release gives the panel up. The menu state
 * is a single shared object, so one menu runs at a time.
 */
#include "flow/arcade_menu.h"

#include <cstdio>

#include "battle/records/chara_table.h"
#include "battle/records/player_record.h"
#include "boot/single_play_scenes.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "charaselect/select_records.h"
#include "flow/arcade_course.h"
#include "flow/fighter_panel.h"
#include "flow/flow_input.h"
#include "gfx/draw_list.h"
#include "platform/os/log.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "stage/stage_list.h"

namespace {
constexpr int32_t kMenuBackLayer = 690;
constexpr int32_t kMenuTextLayer = 760;
constexpr int32_t kMenuPanelX = 800;
constexpr int32_t kMenuPanelY = 140;
constexpr int32_t kMenuTextX = 120;
constexpr int32_t kMenuLineStep = 60;
constexpr int32_t kMenuFirstLineY = 180;
constexpr uint32_t kMenuDim = 0xFFB0B8C8u;

struct ArcadeMenu {
    int32_t frame = 0;
    // Kept at 0 or 1, because 1 minus this value is used as the index of the player's record.
    int32_t opponentSide = 1;
    FlowFighterPanel opponent;
};
ArcadeMenu g_menu;

void DrawMenuLine(int32_t line, const char* text, uint32_t colour) {
    SysWin_DrawFont3Text(kMenuTextX, kMenuFirstLineY + line * kMenuLineStep, text, colour, kMenuTextLayer, 0);
}

void DrawMenu(const BtlStageEntry& entry) {
    const BTL_PLAYER_RECORD& player = g_BtlPlayerRecords[1 - g_menu.opponentSide];
    DrawList_AddColorRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, 0xFF202a40u, 0xFF101828u, 0xFF06080Eu,
                          0xFF0A0C16u, kMenuBackLayer, 0);
    g_menu.opponent.Draw(kMenuPanelX, kMenuPanelY, 1);
    char line[256];
    // The labels are system words of the game's language.
    std::snprintf(line, sizeof line, "%s   %d / %d", SysString_Get(kSysStrArcade), player.stageIndex + 1,
                  BtlPcInfo_GetStageCount(player));
    DrawMenuLine(0, line, kFlowSideColours[0]);
    const char* name = BtlCharaTbl_GetDisplayName(entry.opponent);
    // An ordinary opponent leaves the last two fields empty, so the line ends after the name.
    std::snprintf(line, sizeof line, "%s  %s%s%s", SysString_Get(kSysStrNextOpponent), name ? name : "?",
                  entry.boss ? "  " : "", entry.boss ? SysString_Get(kSysStrBoss) : "");
    DrawMenuLine(1, line, kFlowWhite);
    // Zeroed beforehand, so the line shows "-" if no name is written into it.
    char stage[64] = {};
    BtlBg_GetStageName(stage, entry.background);
    std::snprintf(line, sizeof line, "%s  %s", SysString_Get(kSysStrStage), stage[0] ? stage : "-");
    DrawMenuLine(2, line, kFlowWhite);
    // The total is shown in hundreds with the remainder dropped: 123456 appears as 1234.
    std::snprintf(line, sizeof line, "%s  %lld", SysString_Get(kSysStrScore),
                  static_cast<long long>(BtlScore_GetTotal(player) / 100));
    DrawMenuLine(3, line, kMenuDim);
    std::snprintf(line, sizeof line, "%s  %d", SysString_Get(kSysStrContinues), player.continueCount);
    DrawMenuLine(4, line, kMenuDim);
}
}  // namespace

void ArcadeMenu_Setup() {
    g_menu.frame = 0;
    g_menu.opponentSide = ArcadeCourse_OpponentSide();
    // This fills the slot read just below, so it must come before the panel request. When it
    // fails, no panel is requested and nothing is logged.
    if (!ArcadeCourse_SetOpponent()) return;
    const BtlSelectSlot& slot = g_BtlSelectSlots[g_menu.opponentSide];
    g_menu.opponent.Request(slot.chara, slot.color);
    const BTL_PLAYER_RECORD& player = g_BtlPlayerRecords[1 - g_menu.opponentSide];
    // stageIndex counts from 0, so index 2 of 8 is logged as fight 3 of 8.
    Log_Trace("arcade: fight %d of %d against %s", player.stageIndex + 1, BtlPcInfo_GetStageCount(player),
              BtlCharaTbl_GetNameShortText(slot.chara).c_str());
}

bool ArcadeMenu_Step() {
    ++g_menu.frame;
    const BtlStageEntry* entry = BtlCourse_GetCurrentEntry();
    if (entry) DrawMenu(*entry);
    const bool skipped = g_menu.frame >= kArcadeMenuSkipAfterFrames && FlowInput_HumanDecide();
    // A missing entry ends the menu on the first call, without waiting for the hold or a decide.
    if (entry && g_menu.frame < kArcadeMenuHoldFrames && !skipped) return false;
    SceneReq_Interlude(kInterludeFight);
    return true;
}

void ArcadeMenu_Release() { g_menu.opponent.Release(); }

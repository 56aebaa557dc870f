/*
 * Runs a character list as a scene step called once a frame. The first call after entry builds the
 * rows and puts the cursor on top; each call then reads the player's pad and either changes scene
 * or draws the list. Rows and cursor live at file level between calls. The cursor is a row index,
 * not a character number: if only characters 0 and 2 are selectable, row 1 means character 2.
 */
#include "flow/story_select.h"

#include <vector>

#include "battle/records/chara_table.h"
#include "chara/state/battle_flow_state.h"
#include "charaselect/colour_rules.h"
#include "charaselect/select_lite.h"
#include "flow/fighter_panel.h"
#include "flow/flow_input.h"
#include "gfx/draw_list.h"
#include "input/numpad_direction.h"
#include "platform/os/log.h"
#include "scene/sys_window.h"
#include "shell/scene_state.h"

namespace {
constexpr int32_t kStoryBackLayer = 690;
constexpr int32_t kStoryTextLayer = 760;
constexpr int32_t kStoryX = 200;
constexpr int32_t kStoryTitleY = 100;
constexpr int32_t kStoryFirstRowY = 200;
constexpr int32_t kStoryRowStep = 56;
constexpr uint32_t kStoryIdle = 0xFF8890A8u;

std::vector<int32_t> g_storyRows;
int32_t g_storyCursor = 0;

void ChooseStory(int32_t player, int32_t chara) {
    CCharaSelectLite& lite = g_CharaSelectLite;
    // Reset goes before the two writes, so that the side and the fighter are set over a fresh
    // record for the loading scene.
    lite.Reset();
    lite.side = player;
    lite.entries[player].chara = chara;
    Log_Trace("story select: %s", BtlCharaTbl_GetNameShortText(chara).c_str());
    Scene_Change(kSceneArcadeLoading);
}
}  // namespace

int32_t StorySelect_Step() {
    const int32_t player = g_BtlModeInfo.side != 0 ? 1 : 0;
    if (g_SceneEntered != 0) {
        // Taking the entry mark down here keeps the next frames from rebuilding the rows and
        // sending the cursor back to 0.
        g_SceneEntered = kEnteredNone;
        g_storyRows.clear();
        for (int32_t chara = 0; chara < kCharaSelCharaMax; ++chara)
            if (BtlCharaTbl_IsSelectable(chara)) g_storyRows.push_back(chara);
        g_storyCursor = 0;
    }
    const int32_t count = int32_t(g_storyRows.size());
    const FlowPadInput input = FlowInput_Read(player);
    // An empty list leaves at once, which also protects the modulo and the row lookup below from a
    // count of 0. Cancel wins over decide when both arrive together.
    if (input.cancel || count == 0) {
        if (count == 0) Log_Line("story select: no character may be played");
        Scene_Change(kSceneMainMenu);
        return 1;
    }
    // Adding count before the modulo keeps the value from going negative: with 5 rows, up from row
    // 0 gives (0 + 5 - 1) % 5 = 4.
    if (input.dir == kDirUp) g_storyCursor = (g_storyCursor + count - 1) % count;
    if (input.dir == kDirDown) g_storyCursor = (g_storyCursor + 1) % count;
    // Movement was applied first, so a direction and decide in one frame take the row moved to.
    if (input.decide) {
        ChooseStory(player, g_storyRows[size_t(g_storyCursor)]);
        return 1;
    }
    DrawList_AddColorRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, 0xFF182038u, 0xFF182038u, 0xFF06080Eu,
                          0xFF06080Eu, kStoryBackLayer, 0);
    SysWin_DrawFont3Text(kStoryX, kStoryTitleY, "STORY", kFlowSideColours[0], kStoryTextLayer, 0);
    for (int32_t row = 0; row < count; ++row) {
        const char* name = BtlCharaTbl_GetDisplayName(g_storyRows[size_t(row)]);
        SysWin_DrawFont3Text(kStoryX, kStoryFirstRowY + row * kStoryRowStep, name ? name : "?",
                             row == g_storyCursor ? kFlowWhite : kStoryIdle, kStoryTextLayer, 0);
    }
    return 1;
}

int32_t StorySelect_Cursor() { return g_storyCursor; }

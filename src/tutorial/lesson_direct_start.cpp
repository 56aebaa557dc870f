/*
 * Takes the tutorial scene straight into a battle. Begin loads and builds the lesson set, binds it
 * to the manager and the menu list, and settles the result that Step hands to the scene. Apply
 * clears that result, picks a lesson, and sets up and loads its fighters. Begin has to come first,
 * because the pick reads the display list and the records bound there.
 */
#include "tutorial/lesson_direct_start.h"

#include <string>

#include "charaselect/battle_data_load.h"
#include "chara/state/battle_flow_state.h"
#include "platform/os/log.h"
#include "tutorial/lesson_battle_setup.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_menu_list.h"

namespace {
constexpr int32_t kDirectStartBattle = 1;
constexpr int32_t kDirectStartTitle = 2;

int32_t g_directStartResult = 0;
}  // namespace

void LessonDirectStart_Begin() {
    const int32_t kind = kTutorialKindTutorial;
    CTutorialChara& set = *Tutorial_SetForKind(kind);
    // Emptying the set first keeps lessons of an earlier visit out of it. The dummy and CPU files
    // come after Build, since their names are made from the built lessons' stems.
    set.Release(1);
    std::string root, folder;
    Tutorial_MakeDataPaths(kind, root, folder);
    set.LoadFiles(root, folder, false);
    set.Build();
    set.LoadDummyFiles(folder);
    set.LoadComFiles(folder);
    Tutorial_ReportSummarySlots(set, kind);
    g_TutorialManager.runKind = kTutorialRunLessons;
    g_TutorialManager.Setup(&set);
    // Without the menu no lesson filter is chosen: every lesson is listed.
    g_TutorialMenu.filterEntry = g_TutorialMenu.filterSaved = -1;
    TutorialMenu_BindData(&set);
    TutorialMenu_SelectTopCategory();
    g_TutorialManager.SetRecordBlock(kind);
    g_directStartResult = set.GetLessonCount() > 0 ? kDirectStartBattle : kDirectStartTitle;
    Log_Line("tutorial: %d lessons in %s", set.GetLessonCount(), folder.c_str());
}

int32_t LessonDirectStart_Step() { return g_directStartResult; }

int32_t LessonDirectStart_PickLesson() {
    int32_t first = -1;
    for (const int32_t entry : g_TutorialMenu.displayList) {
        if (entry >= kTutorialMenuHeader) continue;
        if (first < 0) first = entry;
        // An assisted clear is non-zero too, so it counts as done: records 1, 0, 0 in list order
        // give the second lesson.
        if (g_TutorialManager.GetRecord(entry) == 0) return entry;
    }
    return first < 0 ? 0 : first;
}

void LessonDirectStart_Apply() {
    g_directStartResult = 0;
    CTutorialManager& m = g_TutorialManager;
    const int32_t lesson = LessonDirectStart_PickLesson();
    m.lastEnemyType = 0;
    m.SetLesson(0, uint32_t(lesson));
    TutorialMenu_MoveCursorToLesson(lesson);
    Tutorial_SetupBattlePlayers(1);
    Log_Line("tutorial: lesson %d", lesson);
    // No character select comes before a lesson: the lesson's fighters are
    // loaded here, before the VS screen.
    CharaSel_ReleaseBattleData();
    const CharaSelLoadResult load = CharaSel_LoadBattleData(g_BtlModeInfo.playKind);
    // A failed load drops what was loaded and skips the finishing call.
    if (!load.ok) {
        Log_Line("tutorial: the lesson's fighters did not load: %s", load.message.c_str());
        CharaSel_ReleaseBattleData();
        return;
    }
    CharaSel_FinishBattleData();
}

/*
 * Writes the two fighters of a lesson battle into the selection slots, select records and battle
 * records, and answers with the follow-up the caller must run. An answer that names a CPU script
 * is served by the loader below, which takes the lesson's own block or the set's default block.
 * The default block has to be read from disk before it can be asked for. Everything works from the
 * manager's bound data set and its current lesson, so both must be in place first.
 */
#include "tutorial/lesson_battle_setup.h"

#include <memory>

#include "battle/records/chara_table.h"
#include "battle/records/player_record.h"
#include "charaselect/battle_data_load.h"
#include "charaselect/colour_rules.h"
#include "charaselect/select_records.h"
#include "chara/cpu/cpu_com.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "tutorial/tutorial_manager.h"

namespace {
constexpr int32_t kDefaultEnemy = 1;
constexpr int32_t kDefaultComVariant = 0;

// The three places a side's character is kept.
void WriteCharacter(int32_t side, int32_t chara) {
    g_BtlSelectSlots[side].chara = chara;
    g_CharaSelSides[side].chara = chara;
    g_BtlPlayerRecords[side].chara = chara;
}

// Null stands both for a lesson beyond the vector, which is empty until the set is built, and for
// a lesson whose slot holds no script.
const TutorialFileBlock* LessonComScript(const CTutorialChara& set, uint32_t lesson) {
    return lesson < set.ComScripts.size() ? set.ComScripts[lesson].get() : nullptr;
}
}  // namespace

int32_t Tutorial_SetupBattlePlayers(int32_t force) {
    CTutorialManager& m = g_TutorialManager;
    // Any humanSide other than 1 counts as side 0, so p and e are a valid pair of sides: humanSide
    // 1 gives p 1 and e 0.
    const int32_t p = g_BtlModeInfo.humanSide == 1 ? 1 : 0;
    const int32_t e = 1 - p;
    g_CharaSelSides[p].randomChoice = 0;
    const CTutorialInfo_Item* lesson = m.GetCurrentLesson();
    int32_t pc = std::max(m.playerChara, 0);
    int32_t pc0 = 0;
    if (g_BtlModeInfo.playKind == kPlayKindTutorial) {
        if (lesson) pc = lesson->player;
        m.runKind = kTutorialRunLessons;
    } else {
        // Outside tutorial play the colour is carried over from the battle record, so it must be
        // read before that record is written below.
        pc0 = g_BtlPlayerRecords[p].color;
        m.runKind = kTutorialRunMissions;
    }
    const int32_t ec = lesson ? lesson->enemy : kDefaultEnemy;
    // Starts from the previous lesson's enemy type, so leaving a scripted lesson is noticed too.
    // The old value has to be read before lastEnemyType takes the new one.
    bool enemyScript = m.lastEnemyType == kLessonEnemyScripted;
    if (lesson) {
        enemyScript = enemyScript || lesson->enemytype == kLessonEnemyScripted;
        m.lastEnemyType = lesson->enemytype;
    }
    // Compared while the slot still holds the previous character; after WriteCharacter the test
    // could not find a difference.
    bool rebuild = force != 0 || g_BtlSelectSlots[p].chara != pc;

    // The player's side.
    BtlSelectSlot& player = g_BtlSelectSlots[p];
    CharaSelSideRecord& playerSel = g_CharaSelSides[p];
    playerSel.color = pc0;
    player.control = 0;
    player.color = pc0;
    player.option = 0;
    player.side = p;
    g_BtlSelectSlots[p + 2].chara = kCharaNone;
    playerSel.variation = 0;
    playerSel.state = kSideColouring;
    BTL_PLAYER_RECORD& playerRecord = g_BtlPlayerRecords[p];
    playerRecord.color = pc0;
    BtlPcInfo_ClearRoundStats(playerRecord);
    // The player's next opponent is the lesson's enemy.
    BtlStageEntry_Reset(playerRecord.stageTable[0]);
    playerRecord.stageTable[0].opponent = ec;

    // The enemy's side: colour 0 unless it clashes with the player's.
    if (g_BtlSelectSlots[e].chara != ec) rebuild = true;
    WriteCharacter(p, pc);
    WriteCharacter(e, ec);
    g_BtlSelectSlots[e + 2].chara = kCharaNone;
    CharaSelSideRecord& enemySel = g_CharaSelSides[e];
    // Kept from before the colour choice, so the comparison below is with the colour the enemy had
    // until now.
    const int32_t previousColour = enemySel.color;
    const int32_t ec0 = std::max(CharaSel_SetSideColor(e, 0), 0);
    BtlSelectSlot& enemy = g_BtlSelectSlots[e];
    enemy.color = ec0;
    enemy.option = 0;
    enemy.control = 1;
    enemy.side = e;
    if (previousColour != ec0) rebuild = true;
    enemySel.color = ec0;
    enemySel.variation = 0;
    enemySel.state = kSideColouring;
    g_BtlPlayerRecords[e].color = ec0;
    g_BtlPlayerRecords[p].isHuman = 1;
    g_BtlPlayerRecords[e].isHuman = 0;

    // A rebuild outranks the script answers. Otherwise, going from a scripted lesson to a recorded
    // one gives kLessonSetupDefaultCom, and two unscripted lessons in a row give
    // kLessonSetupNothing.
    if (rebuild) return kLessonSetupRebuild;
    if (!enemyScript) return kLessonSetupNothing;
    return !lesson || lesson->enemytype == kLessonEnemyScripted ? kLessonSetupLessonCom : kLessonSetupDefaultCom;
}

void Tutorial_MakeDataPaths(int32_t kind, std::string& root, std::string& folder) {
    root = kTutorialRoot;
    folder = Tutorial_KindFolder(kind);
}

int32_t Tutorial_LoadLessonCom(int32_t useDefault) {
    const CTutorialManager& m = g_TutorialManager;
    if (!m.dataSet) return 0;
    const TutorialFileBlock* block = useDefault ? m.dataSet->DefaultCom.get() : LessonComScript(*m.dataSet, m.lessonIndex);
    if (!block || block->Empty()) return 0;
    CBtlCom* controller = CBtlCom_Get(1 - (g_BtlModeInfo.humanSide == 1 ? 1 : 0));
    if (!controller) return 0;
    return controller->LoadTutorialCom(block->file.Data(), int32_t(block->file.Size()));
}

int32_t Tutorial_LoadEnemyDefaultCom() {
    CTutorialManager& m = g_TutorialManager;
    if (!m.dataSet || (m.dataSet->DefaultCom && !m.dataSet->DefaultCom->Empty())) return 0;
    const CTutorialInfo_Item* lesson = m.GetCurrentLesson();
    const char* name = BtlCharaTbl_GetNameShort(lesson ? lesson->enemy : 0);
    if (name) {
        auto block = std::make_unique<TutorialFileBlock>();
        // With the short name "abc" the file is "abc_com_0.txt" in that character's folder.
        const std::string path = CharaData_MakePath(name) + "/" + name + "_com_" + std::to_string(kDefaultComVariant) + ".txt";
        // The set takes the block over after a successful read; a failed one is dropped with the
        // local pointer.
        if (block->Load(path.c_str())) m.dataSet->DefaultCom = std::move(block);
    }
    return 1;
}

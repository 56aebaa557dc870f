// A lesson round: its set-up at round start, the judging of each battle
// frame, and the start-up lesson totals.
#include "chara/state/battle_flow_state.h"
#include "input/pad_state.h"
#include "platform/os/log.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_menu_list.h"

namespace {
constexpr int32_t kRoundStartFrames = -30;
constexpr int32_t kEnemyLeftAlone = -1;

const TutorialBattleServices& Round() { return TutorialManager_Services(); }

// Calls a battle service if it is set and skips it otherwise. The argument types must match the
// service's parameters exactly, or the template cannot be deduced.
template <typename... Args>
void Tell(void (*entry)(Args...), Args... args) {
    if (entry) entry(args...);
}
}  // namespace

// Start positions 11 to 13 give the kind of 1 to 3 plus 100, for example 2 gives 10 and 12 gives
// 110. 14 is the same as 4, and any unlisted value falls back to kind 1.
int32_t Tutorial_StartPositionKind(int32_t startpos) {
    switch (startpos) {
        case 1:
            return 11;
        case 2:
            return 10;
        case 3:
            return 21;
        case 4:
        case 14:
            return 20;
        case 5:
            return 2;
        case 11:
            return 111;
        case 12:
            return 110;
        case 13:
            return 121;
        default:
            return 1;
    }
}

// Sets up a round, either fresh or as a restart. A fresh round wipes all progress and marks; a
// restart keeps the rewind marks and may resume from the checkpoint that Update saved. The
// fighters, gauges and recordings are set up anew in both cases.
void CTutorialManager::RoundStart() {
    const TutorialBattleServices& battle = Round();
    Tell(battle.clearAutoRestart);
    roundFrames = kRoundStartFrames;
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    if (!restartPending) {
        ResetProgress(1, 1);
        speedLevel = 0;
        demoLimited = demoLimit = 0;
    } else {
        ResetProgress(1, 0);
        // Lessons with a failure setting always start over.
        if (lesson && lesson->failed_time < 1 && lesson->failedtype == 0 && !IsFullDemo()) {
            // With a demo limit in force the checkpoint is not used, and the lesson stays at step
            // 0.
            if (demoLimited == 0) {
                // Character switches just before the checkpoint are played
                // again, so the watched member is the one they chose.
                uint32_t resume = savedStepIndex;
                while (resume > 0 && Step(resume - 1) && Step(resume - 1)->type == kSkillMonitoringMember) --resume;
                // With the checkpoint at 4 and switches at 2 and 3, the lesson resumes at 2.
                savedStepIndex = resume;
                stepIndex = resume;
                shownStepIndex = savedShownStepIndex;
                stepTable = savedStepTable;
            }
            lastComboWord = -1;
            StepGate(0);
        }
    }
    stepGate = 0;
    tagIndex = 0;
    // The request to keep the input history holds for one round start only.
    if (keepInputDisplay != 1) Tell(battle.clearInputDisplay);
    keepInputDisplay = 0;
    if (lesson) Tell(battle.placeFighters, Tutorial_StartPositionKind(lesson->startpos), lesson->startdistance);
    gaugeStartPending = 1;
    failTime = lesson ? lesson->failed_time : 0;
    failTimer = 0;
    reversalTrigger = 0;
    // The pause menu offers the next lesson once this one is cleared.
    const bool offerNext = GetRecord(int32_t(lessonIndex)) != 0 && HasNextLesson();
    gaugeLock = gaugeRefill = 1;
    nextLessonState = offerNext ? 1 : 0;
    // The service gets 0 for an enemy that plays a recording, 1 for any other and -1 when there is
    // no lesson.
    Tell(battle.prepareFighters, lesson ? (lesson->enemytype == kLessonEnemyRecorded ? 0 : 1) : kEnemyLeftAlone);
    const int32_t local = g_BtlModeInfo.humanSide;
    if (lesson && lesson->starttagpos != 0 && (local == 0 || local == 1)) Tell(battle.swapTagMember, local);
    // The player's recording replays its current track, while the enemy's picks among its filled
    // tracks anew each round.
    playerRecording.Restart(false);
    enemyRecording.Restart(true);
    Tell(battle.resetTrainingWords);
    filterCleared = filterMessagePending = 0;
    // A filter already complete before this battle brings no new message.
    if (g_TutorialMenu.dataSet && TutorialMenu_FilterValue() != 0) {
        const TutorialFilterCount count = TutorialMenu_CountFilter(TutorialMenu_FilterValue());
        if (count.cleared == count.total) filterCleared = 1;
    }
}

// Runs one battle frame. The pad is read before the talk reader needs it, and both sides are
// gathered before the steps are judged, so the result rests on this frame's state.
void CTutorialManager::Update() {
    // The halted service is optional; while it reports a halt, the dialogs stand still along with
    // the judging.
    if (!dataSet || (Round().halted && Round().halted())) return;
    messageDialog.Update();
    PadState pad;
    PadState_GetPlayerPad(pad, g_BtlModeInfo.humanSide, 0);
    talkReader.inputBits = (PadState_CheckDecide(pad, kPadTestPressed) ? kTalkInputDecide : 0) |
                           (PadState_CheckCancel(pad, kPadTestPressed) ? kTalkInputBack : 0) |
                           (PadState_CheckSubButton(pad, kPadTestPressed) ? kTalkInputSkip : 0);
    talkReader.Update();
    GatherSides();
    StepGate(1);
    ApplyGaugeRules();
    TrackSteps();
    DecideResult();
    // This is the checkpoint a restart resumes from. Demo frames are left out, so a demonstration
    // cannot overwrite the player's own progress.
    if (!demoPlaying && !demoLimited) {
        savedStepIndex = stepIndex;
        savedShownStepIndex = shownStepIndex;
        savedStepTable = stepTable;
    }
}

// Counts the lessons of all sets. They are loaded together first, and each is released as soon as
// it is counted. Negative kinds add to the tutorial total, character kinds to the mission totals.
void CTutorialManager::CountLessons() {
    tutorialLessonTotal = missionLessonTotal = 0;
    missionLessonCount = {};
    missionCategoryCount = {};
    Tutorial_LoadAllForCount();
    for (int32_t kind = kTutorialKindTutorial; kind < kTutorialCharaSets; ++kind) {
        CTutorialChara& set = *Tutorial_SetForKind(kind);
        if (kind < 0) {
            tutorialLessonTotal += set.GetLessonCount();
        } else if (kind < kMissionTotalCharas) {
            for (int32_t i = 0; i < set.GetLessonCount(); ++i) {
                const CTutorialInfo_Menu* menu = set.Info->FindCategory(set.Info->items[size_t(i)]->category);
                // A mission whose category is not in the menu is left out of every count.
                if (!menu) continue;
                ++missionLessonCount[size_t(kind)];
                // Categories 1 and 2 are also counted apart, at indexes 0 and 1; others appear
                // only in the character's total.
                if (menu->category == 1 || menu->category == 2)
                    ++missionCategoryCount[size_t(kind)][size_t(menu->category - 1)];
            }
            missionLessonTotal += missionLessonCount[size_t(kind)];
        }
        set.Release(1);
    }
    Log_Trace("tutorial: %d lessons, %d missions", tutorialLessonTotal, missionLessonTotal);
}

// A negative k asks for the character's whole count, 0 and 1 for categories 1 and 2. An unknown
// character or a larger k gives 0.
int32_t CTutorialManager::GetMissionLessonCount(int32_t chara, int32_t k) const {
    if (chara < 0 || chara >= kMissionTotalCharas || k > 1) return 0;
    return k < 0 ? missionLessonCount[size_t(chara)] : missionCategoryCount[size_t(chara)][size_t(k)];
}

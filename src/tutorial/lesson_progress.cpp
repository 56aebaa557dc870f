// The lesson's progress through its steps: the advance, the rewind and the
// completion test of the tutorial manager.
#include "tutorial/tutorial_manager.h"

#include "chara/state/battle_flow_state.h"

namespace {
// Bit of a step's resetX: leaving such a step shows the name of the current move.
constexpr int32_t kShowMoveNameAfter = 0x100;

// Both tests are ranges over the step type enum, so a new kind placed between the bounds joins
// them.
bool IsCheckStep(int32_t type) { return type >= kSkillMvCheck && type <= kSkillGaugeCheck; }
bool IsWatchingStep(int32_t type) { return type >= kSkillMvCheck && type <= kSkillMonitoringMember; }
}  // namespace

const CTutorialInfo_SkillItem* CTutorialManager::Step(uint32_t index) const {
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    return lesson ? lesson->GetSkill(index) : nullptr;
}

// The step table has room for the first 100 steps; the lesson file keeps no
// more, and an index past them (a completed lesson's) has no entry.
LessonStepState* CTutorialManager::StepEntry(uint32_t index) {
    return index < stepTable.size() ? &stepTable[index] : nullptr;
}

// A step with a negative player keeps the member that an earlier step selected.
void CTutorialManager::TakeMemberOf(const CTutorialInfo_SkillItem& step) {
    if (IsWatchingStep(step.type) && step.GetPlayer() >= 0) tagIndex = step.GetPlayer();
}

// Outside a challenge run the steps still pass, but their success functions stay silent.
void CTutorialManager::RunSuccessFunction(const CTutorialInfo_SkillItem& step) const {
    if (runKind == kTutorialRunChallenge && dataSet) dataSet->CallSuccessFunc(step.successfuncnum);
}

// Moves to a step in either direction. The round's frame count restarts only on a move forward, so
// a rewind leaves it running. The step being left must be looked up before stepIndex changes, and
// the move name is asked for the member still set in tagIndex, so callers switch members
// afterwards.
void CTutorialManager::SetStep(uint32_t index) {
    if (stepIndex < index) roundFrames = 0;
    moveNameShown = 0;
    const CTutorialInfo_SkillItem* left = Step(stepIndex);
    if (index > 0 && left && (left->resetX & kShowMoveNameAfter)) {
        moveNameShown = 1;
        const TutorialBattleServices& battle = TutorialManager_Services();
        moveName = battle.currentMoveName ? battle.currentMoveName(g_BtlModeInfo.humanSide, tagIndex) : std::string();
    }
    stepIndex = index;
    stepTimer = 0;
}

// With full set, progress returns to step 0, and wipeMarks decides whether the rewind marks go
// too. Without it, the lesson falls back from the current step to the start of its group, and
// wipeMarks has no effect. Both ways clear the gate, the member and the result.
void CTutorialManager::ResetProgress(int32_t full, int32_t wipeMarks) {
    if (full) {
        moveNameShown = 0;
        stepIndex = shownStepIndex = 0;
        stepTimer = 0;
        stepHit = 0;
        // State -1 is the mark of a rewind; without wipeMarks it survives, so the player still
        // sees where the last attempt broke off.
        for (LessonStepState& entry : stepTable)
            if (wipeMarks || entry.state != -1) entry = {};
        failed = 0;
    } else {
        if (stepIndex > 0) {
            stepHit = 0;
            const uint32_t oldIndex = stepIndex;
            const uint32_t oldShown = shownStepIndex;
            if (const CTutorialInfo_SkillItem* current = Step(stepIndex)) {
                // A check falls back over the checks and switches before it
                // and stops at a Space; any other step falls back only over
                // Spaces and unknown kinds.
                const bool check = IsCheckStep(current->type);
                // With a Space at 0 and checks at 1, 2 and 3, a rewind from 3 reopens 2 and 1 and
                // stops at 1, because the Space is no watching step. Step 3 then gets the mark.
                while (stepIndex > 0) {
                    const CTutorialInfo_SkillItem* before = Step(stepIndex - 1);
                    if (!before || IsWatchingStep(before->type) != check) break;
                    SetStep(stepIndex - 1);
                    if (LessonStepState* entry = StepEntry(stepIndex)) entry->state = 0;
                }
            } else {
                // No step exists at this index, as after the last one, so the lesson goes back to
                // its beginning.
                stepIndex = 0;
                moveNameShown = 0;
                stepTimer = 0;
                stepTable[0].state = 0;
            }
            // Old marks give way only when the rewind really moved; a step that cannot fall back
            // leaves them alone.
            if (stepIndex != oldIndex) {
                for (LessonStepState& entry : stepTable)
                    if (entry.state == -1) entry.state = 0;
                for (const uint32_t marked : {oldIndex, oldShown})
                    if (LessonStepState* entry = StepEntry(marked)) entry->state = -1;
            }
        }
        shownStepIndex = stepIndex;
        for (LessonStepState& entry : stepTable) entry.count = 0;
    }
    stepGate = 0;
    tagIndex = 0;
    result = 0;
    endPending = 0;
}

// Judges one subject against the lesson. With skilltype 1 every open step is tested and they may
// pass in any order; with 0 only the current step is tested, and passing it advances the lesson.
// Nothing is judged while a result is pending.
void CTutorialManager::StepCheck(const TutorialSkillSubject& subject, int32_t counted) {
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    if (!lesson || postResultWait || endPending) return;
    if (lesson->skilltype == 1) {
        for (uint32_t i = 0; i < lesson->skills.size() && i < stepTable.size(); ++i) {
            const CTutorialInfo_SkillItem* step = lesson->GetSkill(i);
            LessonStepState& entry = stepTable[i];
            if (!step || entry.state == 1) continue;
            if (!counted && (step->reset == 1 || step->reset == 3 || step->reset == 5)) continue;
            if (!step->Check(subject)) continue;
            // A miss does not clear this count, so the matches may lie apart. The step passes on
            // the match that exceeds GetTime(): at 0 the first, at 2 the third.
            if (++entry.count > step->GetTime()) {
                entry = {0, 1};
                RunSuccessFunction(*step);
            }
        }
        return;
    }
    if (lesson->skilltype != 0) return;
    const CTutorialInfo_SkillItem* step = Step(stepIndex);
    LessonStepState* entry = StepEntry(stepIndex);
    if (!step || !entry) return;
    TakeMemberOf(*step);
    // A miss discards the matches so far and arms a step of reset 0 for its next match.
    if (!step->Check(subject)) {
        stepHit = 1;
        entry->count = 0;
        return;
    }
    bool counts = step->reset != 0 || stepHit == 1;
    // A step of reset 0 counts a match only after a miss: the next match
    // needs a miss again, so holding a move never counts twice.
    if (step->reset == 0) stepHit = 0;
    // A member switch counts whatever its reset setting says.
    if (step->type == kSkillMonitoringMember) {
        counts = true;
        tagIndex = step->GetMonitorPlayer();
    }
    if (!counts || ++entry->count < step->GetTime()) return;
    bool passedSpace = false;
    // Passes the finished step and then each following one that needs no judging. With a check at
    // 0, a Space at 1 and a check at 2, passing 0 marks both 0 and 1 done and stops at 2. Running
    // out of steps also ends the loop.
    for (;;) {
        if (LessonStepState* passed = StepEntry(stepIndex)) *passed = {0, 1};
        if (const CTutorialInfo_SkillItem* passedStep = Step(stepIndex)) RunSuccessFunction(*passedStep);
        SetStep(stepIndex + 1);
        const CTutorialInfo_SkillItem* next = Step(stepIndex);
        if (!next) break;
        TakeMemberOf(*next);
        if (IsCheckStep(next->type)) {
            // The gate is set only when the check follows without a Space in between.
            if (counted && !passedSpace) stepGate = 1;
            break;
        }
        if (next->type == kSkillMonitoringMember) {
            tagIndex = next->GetMonitorPlayer();
            break;
        }
        if (next->type == kSkillSpace && counted) {
            stepGate = 0;
            passedSpace = true;
        }
    }
    // Clearing this makes a following step of reset 0 wait for a miss first, so the match that
    // passed the last step cannot pass it as well.
    stepHit = 0;
    if (LessonStepState* current = StepEntry(stepIndex)) current->count = 0;
}

// An ordered lesson is complete once the index has run past its last step. A lesson of skilltype 1
// needs each step done except Spaces, member switches and steps without text, which the player is
// not asked to perform. Having no lesson counts as complete.
bool CTutorialManager::IsComplete() const {
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    if (!lesson) return true;
    if (lesson->skilltype == 0) return stepIndex >= lesson->skills.size();
    if (lesson->skilltype != 1) return false;
    for (uint32_t i = 0; i < lesson->skills.size(); ++i) {
        const CTutorialInfo_SkillItem* step = lesson->GetSkill(i);
        if (!step || step->type == kSkillSpace || step->type == kSkillMonitoringMember || step->text.empty()) continue;
        if (i >= stepTable.size() || stepTable[i].state != 1) return false;
    }
    return true;
}

// The judging side of the tutorial manager: the rewind gate, the per-frame
// step checks and failure tests, the hit hook, the result of the frame, and
// the records, play bonuses and achievements of a clear.
#include <algorithm>

#include "chara/state/battle_flow_state.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_menu_list.h"

namespace {
constexpr int32_t kNoticeClear = 8;
constexpr int32_t kNoticeFailed = 9;
constexpr int32_t kCueClear = 96;
constexpr int32_t kCueFailed = 97;
constexpr int32_t kKoClear = 1;
constexpr int32_t kKoFailed = 2;
constexpr int32_t kPostResultFrames = 300;
// Counted in calls of DecideResult: roundFrames starts at 1 and has to exceed 4, so the restart is
// requested on the fourth call.
constexpr int32_t kAutoRestartFrames = 4;
constexpr int32_t kSummaryMax = 250;
constexpr int32_t kFilterGroups = 5;
constexpr int32_t kMissionGroups = 6;
constexpr int32_t kMissionFirstCategory = 4;
constexpr int32_t kClearAllPoints = 10000;
constexpr int32_t kClearEveryMissionPoints = 50000;
// The summary bytes of a record block.
constexpr int32_t kSummaryTotal = 1023;
constexpr int32_t kSummaryTutorialAssisted = 1022;
// Groups 0 to 5 take bytes 1022 down to 1017, and their assisted flags 1012 down to 1007. Byte
// 1022 therefore means something else in a character's block than in the tutorial's, where it is
// the assisted flag.
constexpr int32_t kSummaryGroupFirst = 1022;  // minus the group
constexpr int32_t kSummaryAssisted = 1013;
constexpr int32_t kSummaryGroupAssistedFirst = 1012;  // minus the group
// Characters 0-59 have record blocks.
constexpr int32_t kCharaBlocks = kTutorialRecordBlocks - kTutorialRecordFirstCharaBlock;

// Entries of this table may be unset, so each call through it is preceded by a null test; an unset
// query reads as "no".
const TutorialBattleServices& Battle() { return TutorialManager_Services(); }

bool FightStopped() { return Battle().fightStopped && Battle().fightStopped(); }
bool FightEnded() { return Battle().fightEnded && Battle().fightEnded(); }

int32_t LocalSide() { return g_BtlModeInfo.humanSide; }
int32_t EnemySide() { return 1 - g_BtlModeInfo.humanSide; }

bool HasMoveName(const TutorialSkillSubject& subject, const std::string& name) {
    for (int32_t i = 0; i < subject.moveNameCount; ++i)
        if (subject.moveNames[i] && name == subject.moveNames[i]) return true;
    return false;
}

bool AnyMoveIn(const TutorialSkillSubject& subject, const std::vector<std::string>& list) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& name) { return HasMoveName(subject, name); });
}

// A failure list of the hit hook: "@" first matches every move.
bool HitListMatches(const TutorialSkillSubject* attacker, const std::vector<std::string>& list) {
    // The empty test has to precede front(), which is undefined on an empty vector. A "@" list
    // matches even without an attacker, while a list of names needs one.
    if (list.empty()) return false;
    if (list.front() == "@") return true;
    return attacker && AnyMoveIn(*attacker, list);
}

// Gives "" rather than null when there is no name, so the result can be compared with a
// std::string.
const char* CurrentMoveName(const LessonFighterState& fighter) {
    const TutorialSkillSubject& s = fighter.subject;
    return s.moveNameCount > 0 && s.moveNames[0] ? s.moveNames[0] : "";
}

void Achieve(int32_t id) {
    // While locked, the request is dropped here, not kept for later.
    if (Battle().achievementsLocked && Battle().achievementsLocked()) return;
    if (Battle().requestAchievement) Battle().requestAchievement(id);
}

void Bonus(LessonPlayBonus bonus, int32_t value) {
    if (Battle().playBonus) Battle().playBonus(bonus, value);
}

void AddPoints(int32_t points) {
    if (Battle().addPoints) Battle().addPoints(points);
    if (Battle().saveChanged) Battle().saveChanged();
}

// The cap keeps the count inside one byte: 300 is stored as 250, where a bare cast would leave 44.
uint8_t Summary(int32_t count) { return uint8_t(std::min(count, kSummaryMax)); }
}  // namespace

bool CTutorialManager::WatchedFighter(LessonFighterState& out) const {
    return Battle().fighter && Battle().fighter(LocalSide(), tagIndex, out);
}

void CTutorialManager::GatherSides() {
    // Cleared first, so a side without a fighter reads as idle with stance 0. StepGate works from
    // these values and needs them gathered beforehand.
    anyAttack = 0;
    sideBusy = {};
    sideStance = {};
    for (int32_t side = 0; side < 2; ++side) {
        LessonFighterState fighter;
        if (!Battle().fighter || !Battle().fighter(side, kLessonCurrentMember, fighter)) continue;
        if (fighter.noAttack) {
            anyAttack = 1;
        } else {
            sideStance[size_t(side)] = fighter.stance;
            if (fighter.attacking) anyAttack = 1;
        }
        sideBusy[size_t(side)] = fighter.busyMove || fighter.attacking ? 1 : 0;
    }
}

// Calls ResetProgress when the current step's reset condition is met: 1 and 2 wait for the enemy
// to be idle or a combo to end, with stepGate open; 3 and 4 wait for the player to be idle; 5 and
// 6 for the enemy to be idle, whatever stepGate holds.
void CTutorialManager::StepGate(int32_t counted) {
    const CTutorialInfo_SkillItem* step = Step(stepIndex);
    if (!step) return;
    bool enemyIdleAfterPass = step->reset == 1 || step->reset == 2;
    const bool playerIdle = step->reset == 3 || step->reset == 4;
    const bool enemyIdle = step->reset == 5 || step->reset == 6;
    TakeMemberOf(*step);
    const int32_t local = LocalSide();
    const int32_t word = Battle().comboWord ? Battle().comboWord(local) : 0;
    bool comboEnded = false;
    if (lastComboWord < 0) {
        // After a checkpoint restore: test as if a combo had just ended.
        comboEnded = enemyIdleAfterPass = true;
        stepGate = 1;
    } else if (lastComboWord != 0) {
        // A combo has ended when the previous call saw a non-zero word and the combo is no longer
        // going.
        comboEnded = !Battle().comboGoing || Battle().comboGoing(local) == 0;
    }
    // Stored before the early returns below, so the next call compares with this frame's word even
    // when nothing can be reset now.
    lastComboWord = word;
    if (result != 0 || stepIndex == 0) return;
    // Finds the nearest existing step before the current one; if it is a kSkillSpace step, no
    // reset takes place. The loop form suits an unsigned index: from stepIndex 3 it visits 2, 1
    // and 0, then stops without wrapping.
    for (uint32_t i = stepIndex; i-- > 0;) {
        if (const CTutorialInfo_SkillItem* before = Step(i)) {
            if (before->type == kSkillSpace) return;
            break;
        }
    }
    const bool enemyBusy = sideBusy[size_t(EnemySide())] != 0;
    bool fire = (enemyIdleAfterPass && stepGate > 0 && (!enemyBusy || comboEnded)) ||
                (playerIdle && sideBusy[size_t(local)] == 0) || (enemyIdle && !enemyBusy);
    const int32_t stance = sideStance[size_t(local)];
    // Each bit of resetX forbids the reset in one stance of the player. With resetX 5, stances 0
    // and 2 block it and stance 1 lets it through.
    if (((step->resetX & 1) && stance == 0) || ((step->resetX & 2) && stance == 1) || ((step->resetX & 4) && stance == 2))
        fire = false;
    if (!fire || moveNameShown) return;
    if (counted && roundFrames == 0) roundFrames = 1;
    ResetProgress(0, 0);
    // Closing the gate keeps modes 1 and 2 from firing again on the following frames while the
    // enemy is still idle.
    stepGate = 0;
}

void CTutorialManager::TrackSteps() {
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    if (!lesson || postResultWait) return;
    LessonFighterState watched;
    const bool haveWatched = WatchedFighter(watched);
    const CTutorialInfo_SkillItem* step = Step(stepIndex);
    // Even modes 0 to 6 are checked here each frame, while 1, 3 and 5 wait for a hit in OnHit. A
    // skilltype of 1 has its steps checked here whatever their mode.
    const bool checkedEveryFrame = lesson->skilltype == 1 || (step && step->reset % 2 == 0 && step->reset <= 6);
    if (haveWatched && checkedEveryFrame) StepCheck(watched.subject, 0);
    if (IsKoJudged() && FightEnded() && Battle().winnerSide && Battle().winnerSide() == LocalSide()) {
        // Winning a fight judged by KO stands in for the steps: each entry gets the same state and
        // the index moves to the step count.
        for (LessonStepState& entry : stepTable) entry = {0, 1};
        SetStep(uint32_t(GetStepCount()));
    }
    // The step is fetched again because the code above may have moved stepIndex, and the timer
    // belongs to the step that is current now. A reset_time of 0 sets no limit.
    if (const CTutorialInfo_SkillItem* current = Step(stepIndex)) {
        ++stepTimer;
        if (current->reset_time > 0 && stepTimer >= current->reset_time) {
            // 1000 is already beyond kAutoRestartFrames, so the auto restart need not count up as
            // it does from 1 in StepGate.
            roundFrames = 1000;
            ResetProgress(0, 0);
        }
    }
    if (haveWatched) {
        // The first list names forbidden moves, the second the permitted ones. An empty second
        // list has to be skipped, or no move would match it and the lesson would fail at once.
        if (AnyMoveIn(watched.subject, lesson->failed_mv)) failed = 1;
        if (!lesson->failed_exceptmv.empty() && !AnyMoveIn(watched.subject, lesson->failed_exceptmv)) failed = 1;
    }
    // Latches: once set, it is not tested again here.
    if (reversalTrigger == 0 && Battle().reversalTiming && Battle().reversalTiming(EnemySide()) != 0)
        reversalTrigger = 1;
}

void CTutorialManager::OnHit(const LessonHit& hit) {
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    if (!lesson) return;
    const int32_t local = LocalSide();
    const CTutorialInfo_SkillItem* step = Step(stepIndex);
    // Credits a step for a hit by the watched fighter while the lesson is undecided. Mode 1 needs
    // an unguarded hit; 3 and 5 accept guarded ones. Member numbers interleave the sides, so side
    // 1 with tagIndex 1 is member 3.
    if (hit.attackerSide == local && step && hit.attacker && result == 0 &&
        ((step->reset == 1 && !hit.guarded) || step->reset == 3 || step->reset == 5) &&
        hit.attackerMember == local + 2 * tagIndex)
        StepCheck(*hit.attacker, 1);
    // The three lists cover the player being hit, the player guarding, and the player's own attack
    // being guarded. This just raises the flag; DecideResult turns it into a result.
    if ((hit.defenderSide == local && !hit.guarded && HitListMatches(hit.attacker, lesson->failed_damage)) ||
        (hit.defenderSide == local && hit.guarded && HitListMatches(hit.attacker, lesson->failed_guard)) ||
        (hit.attackerSide == local && hit.guarded && HitListMatches(hit.attacker, lesson->failed_guarded)))
        failed = 1;
}

void CTutorialManager::DecideResult() {
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    if (!lesson) return;
    // The shown step is the first one with text from the current step on. If steps 2 and 3 have
    // none and step 4 does, step 4 is shown during all three; without any text left, the current
    // step stays.
    shownStepIndex = stepIndex;
    for (uint32_t i = stepIndex; i < lesson->skills.size(); ++i) {
        const CTutorialInfo_SkillItem* step = lesson->GetSkill(i);
        if (step && !step->text.empty()) {
            shownStepIndex = i;
            break;
        }
    }
    // The time runs from the round call on: the start talk and the opening
    // before it take none of the player's time.
    if (lessonActive && !FightStopped() && lesson->failed_time > 0 && ++failTimer >= lesson->failed_time) failed = 1;
    // A pending end or a decided result stops further judging, so a lesson is not ended twice.
    // Lessons judged by KO are still examined after the fight has ended, because that ending is
    // what decides them.
    const bool judgeable =
        endPending == 0 && result == 0 && ((!FightStopped() && !FightEnded()) || IsKoJudged() != 0);
    if (judgeable) {
        // Completion is tested before failure, so a lesson completed and failed in the same frame
        // counts as cleared. A limited demo passes inDemo on success, which keeps the record
        // untouched; a playing demo merely finishes on failure, and a challenge run is not judged
        // here.
        if (demoLimited) {
            if (IsComplete()) {
                EndLesson(1, 1);
            } else if (failed) {
                result = 2;
                EndLesson(0, 0);
            }
        } else if (demoPlaying) {
            if (failed) demoFinished = 1;
        } else if (runKind != kTutorialRunChallenge) {
            if (IsComplete()) {
                result = 1;
                EndLesson(1, 0);
            } else if (failed) {
                result = 2;
                EndLesson(0, 0);
            }
        }
    }
    if (roundFrames != 0 && ++roundFrames > kAutoRestartFrames && Tutorial_IsMissionMode() && autoReset) {
        keepInputDisplay = 1;
        if (Battle().requestAutoRestart) Battle().requestAutoRestart();
    }
    LessonFighterState player;
    const bool havePlayer = WatchedFighter(player);
    if (moveNameShown && (!havePlayer || moveName != CurrentMoveName(player))) moveNameShown = 0;
    // The wait ends early once the player is busy with a move other than the one that ended the
    // lesson. While it runs, TrackSteps returns at once, so no step is checked and no failure test
    // made there.
    if (postResultWait != 0) {
        ++postResultWait;
        if ((havePlayer && player.busyMove && endMoveName != CurrentMoveName(player)) ||
            postResultWait >= kPostResultFrames)
            postResultWait = 0;
    }
}

void CTutorialManager::EndLesson(int32_t success, int32_t inDemo) {
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    // Without a lesson, or with endtype 0, the end goes through a KO; other end types let the
    // fight go on.
    const bool koEnd = !lesson || lesson->endtype == 0;
    const auto signal = [](int32_t notice, int32_t cue) {
        if (Battle().notice) Battle().notice(notice);
        if (Battle().playCue) Battle().playCue(cue);
    };
    if (!success) {
        signal(kNoticeFailed, kCueFailed);
    } else {
        if (!inDemo) KeepRecord();
        signal(kNoticeClear, kCueClear);
    }
    if (koEnd) {
        if (Battle().stopAll) Battle().stopAll();
        if (Battle().requestKo) {
            // A clear names the enemy's current fighter for the KO, a failure the watched member
            // of the player's side.
            if (success)
                Battle().requestKo(EnemySide(), kLessonCurrentMember, kKoClear);
            else
                Battle().requestKo(LocalSide(), tagIndex, kKoFailed);
        }
        endPending = 1;
        return;
    }
    LessonFighterState player;
    // Remembered so that DecideResult can tell the finishing move, which may still be running,
    // from a new one.
    endMoveName = WatchedFighter(player) ? CurrentMoveName(player) : "";
    ResetProgress(1, 1);
    postResultWait = 1;
    if (!inDemo && nextLessonState == 0) nextLessonState = HasNextLesson() ? 1 : -1;
}

void CTutorialManager::KeepRecord() {
    // A lesson whose save slot keeps no record is neither recorded nor
    // rewarded: every clear of it would count as a first one.
    if (!dataSet || !dataSet->RecordBlock || RecordSlot(int32_t(lessonIndex)) < 0) return;
    const int32_t before = GetRecord(int32_t(lessonIndex));
    // A full clear is final: a later assisted run cannot lower it to assisted.
    if (before == kLessonRecordCleared) return;
    const bool newClear = before == 0;
    // Marks the save as changed when the stored value will change. Repeating an assisted clear
    // writes the same value and needs no save, while raising assisted to cleared does.
    if (speedLevel == 0 || before != kLessonRecordAssisted) {
        if (Battle().saveChanged) Battle().saveChanged();
    }
    // Written before the summaries, which recount the records and would otherwise miss this clear.
    SetRecord(int32_t(lessonIndex), speedLevel == 0 ? kLessonRecordCleared : kLessonRecordAssisted);
    if (runKind == kTutorialRunLessons) SummariseLessons(newClear);
    if (runKind == kTutorialRunMissions) SummariseMissions(newClear);
}

// Recounts the whole set instead of adding one, so an assisted lesson that becomes fully cleared
// is not counted twice.
void CTutorialManager::SummariseLessons(bool newClear) {
    uint8_t* block = dataSet ? dataSet->RecordBlock : nullptr;
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    if (!block || !lesson) return;
    int32_t lessons[kFilterGroups + 1] = {}, cleared[kFilterGroups + 1] = {};
    bool assisted = false, everyLesson = true;
    for (int32_t i = 0; i < GetLessonCount(); ++i) {
        const int32_t record = GetRecord(i);
        const int32_t filter = dataSet->Info->items[size_t(i)]->filter;
        assisted |= record == kLessonRecordAssisted;
        everyLesson &= record != 0;
        // Lessons outside filters 1 to 5 still count towards everyLesson and the assisted flag,
        // but not towards the group counts or the total.
        if (filter < 1 || filter > kFilterGroups) continue;
        ++lessons[filter];
        if (record != 0) ++cleared[filter];
    }
    int32_t total = 0;
    for (int32_t filter = 1; filter <= kFilterGroups; ++filter) total += cleared[filter];
    block[kSummaryTotal] = Summary(total);
    block[kSummaryTutorialAssisted] = assisted ? 1 : 0;
    const int32_t own = lesson->filter;
    if (newClear) {
        // A count of 1 straight after a new clear means it was the group's first. The bonus takes
        // the group from 0, so filter 3 is passed as 2.
        if (own >= 1 && own <= kFilterGroups && cleared[own] == 1) Bonus(kBonusTutorialGroup, own - 1);
        if (total > 0 && total % 10 == 0) Bonus(kBonusTutorialClears, total);
        if (everyLesson) AddPoints(kClearAllPoints);
    }
    // Filters 1-3 each have an achievement for all their lessons.
    for (int32_t filter = 1; filter <= 3; ++filter) {
        // A new clear tests all three filters, a repeated one just the lesson's own. Filter 2,
        // with each of its lessons cleared, requests achievement 15.
        if (!newClear && filter != own) continue;
        if (lessons[filter] > 0 && cleared[filter] == lessons[filter]) Achieve(13 + filter);
    }
}

namespace {
// Character chara's record block, or null when the buffer has none for it.
const uint8_t* SummaryBlock(std::span<const uint8_t> records, int32_t chara) {
    if (chara < 0 || chara >= kCharaBlocks) return nullptr;
    const size_t offset = size_t(chara + kTutorialRecordFirstCharaBlock) * size_t(kTutorialRecordBlockSize);
    // The block must lie wholly inside the buffer, so a short or empty buffer gives null and the
    // readers below answer 0.
    return offset + size_t(kTutorialRecordBlockSize) <= records.size() ? records.data() + offset : nullptr;
}
}  // namespace

int32_t TutorialRecord_GetGroupCount(std::span<const uint8_t> records, int32_t chara, int32_t g) {
    const uint8_t* block = chara < kMissionTotalCharas ? SummaryBlock(records, chara) : nullptr;
    return block && g >= 0 && g < kMissionGroups ? block[kSummaryGroupFirst - g] : 0;
}

int32_t TutorialRecord_GetTotal(std::span<const uint8_t> records, int32_t chara, int32_t assisted) {
    const uint8_t* block = SummaryBlock(records, chara);
    return block ? block[assisted == 1 ? kSummaryAssisted : kSummaryTotal] : 0;
}

void CTutorialManager::SummariseMissions(bool newClear) {
    uint8_t* block = dataSet ? dataSet->RecordBlock : nullptr;
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    if (!block || !lesson) return;
    int32_t lessons[kMissionGroups] = {}, cleared[kMissionGroups] = {};
    bool assisted[kMissionGroups] = {};
    bool anyAssisted = false, everyLesson = true;
    for (int32_t i = 0; i < GetLessonCount(); ++i) {
        const int32_t record = GetRecord(i);
        anyAssisted |= record == kLessonRecordAssisted;
        everyLesson &= record != 0;
        // Categories 4 to 9 become groups 0 to 5; a lesson of another category is left out of the
        // group counts but can still hold back everyLesson.
        const int32_t group = dataSet->Info->items[size_t(i)]->category - kMissionFirstCategory;
        if (group < 0 || group >= kMissionGroups) continue;
        ++lessons[group];
        if (record != 0) ++cleared[group];
        assisted[group] |= record == kLessonRecordAssisted;
    }
    int32_t total = 0;
    for (int32_t group = 0; group < kMissionGroups; ++group) {
        total += cleared[group];
        block[kSummaryGroupFirst - group] = Summary(cleared[group]);
        block[kSummaryGroupAssistedFirst - group] = assisted[group] ? 1 : 0;
    }
    block[kSummaryTotal] = Summary(total);
    block[kSummaryAssisted] = anyAssisted ? 1 : 0;
    int32_t overall = 0;
    // Sums the stored total bytes, so this set's total has to be written first. Each character
    // adds at most 250 because of the cap.
    for (int32_t chara = 0; chara < kCharaBlocks; ++chara) overall += TutorialRecord_GetTotal(recordBuffer, chara, 0);
    if (newClear) {
        const int32_t own = lesson->category - kMissionFirstCategory;
        if (own >= 0 && own < kMissionGroups && cleared[own] == 1) Bonus(kBonusMissionGroup, own);
        if (overall > 0 && overall % 10 == 0) Bonus(kBonusMissionClears, overall);
        if (everyLesson) AddPoints(kClearAllPoints);
        // A missionLessonTotal of 0 would be met by any count, so it turns this award off.
        if (missionLessonTotal > 0 && overall >= missionLessonTotal) AddPoints(kClearEveryMissionPoints);
    }
    // Achievements 11-13: enough missions of groups 0-2 over every character.
    const int32_t needed[3] = {9, 7, 5};
    for (int32_t group = 0; group < 3; ++group) {
        int32_t sum = 0;
        for (int32_t chara = 0; chara < kMissionTotalCharas; ++chara)
            sum += TutorialRecord_GetGroupCount(recordBuffer, chara, group);
        // The comparison is strict: group 0 needs 10 clears, group 1 needs 8 and group 2 needs 6.
        // This also runs after an upgrade from assisted to cleared.
        if (sum > needed[group]) Achieve(11 + group);
    }
}

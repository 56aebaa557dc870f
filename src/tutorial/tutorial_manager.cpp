/*
 * Binds a lesson data set, picks the current lesson in it and answers what that lesson allows or
 * supplies while the battle runs. Setup comes first; SetRecordBlock and SetLesson then choose
 * where records go and which talk and recordings are in use. Most queries go through
 * GetCurrentLesson, so an unbound set or an index out of range falls back to a neutral answer.
 * GetInputOverride is where the recordings advance, one word a call. What is needed from the
 * battle comes through a replaceable table of function pointers.
 */
#include "tutorial/tutorial_manager.h"

#include "chara/state/battle_flow_state.h"
#include "replay/save/save_data_services.h"
#include "sound/sync_rand.h"
#include "tutorial/tutorial_menu_list.h"

// Construction zero-fills the progress block and keeps only a view of it, so loaded records must
// be written there after this has run.
CTutorialManager g_TutorialManager{g_TutorialProgressBlock};

namespace {
// The entries start out null, so callers test one before calling it.
TutorialBattleServices g_BattleServices;

constexpr int32_t kEnemyTypeFirstCpuLevel = 11;
constexpr int32_t kEnemyTypeLastCpuLevel = 15;
constexpr int32_t kScriptedCpuLevel = 4;
constexpr int32_t kEnemyGuardByStance = 2;
constexpr int32_t kEnemyGuardRandom = 3;
constexpr int32_t kGuardRandSeed = 0;
constexpr int32_t kFilterMessageFrames = 60;
constexpr int32_t kFilterMessagePosition = 920;
// The span constructor does not check the size it is given, so a mismatch with the progress block
// has to stop the build here.
static_assert(kTutorialProgressBytes == size_t(kTutorialRecordBufferSize));
}  // namespace

// Replaces the whole table: an entry left empty in a later call becomes null again.
void TutorialManager_SetServices(const TutorialBattleServices& services) { g_BattleServices = services; }
const TutorialBattleServices& TutorialManager_Services() { return g_BattleServices; }

bool Tutorial_IsLessonMode() { return g_BtlModeInfo.IsLessonKind(); }
bool Tutorial_IsMissionMode() { return g_BtlModeInfo.playKind == kPlayKindSkillTraining; }

CTutorialManager::CTutorialManager() : ownRecords(size_t(kTutorialRecordBufferSize), 0) {
    // Assigned in the body because recordBuffer is declared before ownRecords, and members are
    // built in declaration order.
    recordBuffer = ownRecords;
    SyncRand_Seed(guardRand, kGuardRandSeed);
    messageDialog.SetButtons(kDlgButtonsAcceptCancel, 0);
}

CTutorialManager::CTutorialManager(std::span<uint8_t> records) : recordBuffer(records) {
    std::fill(recordBuffer.begin(), recordBuffer.end(), uint8_t(0));
    SyncRand_Seed(guardRand, kGuardRandSeed);
    messageDialog.SetButtons(kDlgButtonsAcceptCancel, 0);
}

int32_t CTutorialManager::ShowFilterMessage() {
    const CTutorialInfo* info = dataSet ? dataSet->Info.get() : nullptr;
    const int32_t entry = g_TutorialMenu.filterEntry;
    // The sign test must come before the cast, which would turn a negative entry into a huge
    // index.
    if (!info || entry < 0 || size_t(entry) >= info->filters.size()) return 0;
    messageDialog.SetButtons(kDlgButtonsTimed, kDlgResultAccepted);
    messageDialog.SetInputPlayer(0, g_BtlModeInfo.humanSide);
    messageDialog.holdFrames = kFilterMessageFrames;
    messageDialog.x = messageDialog.y = kFilterMessagePosition;
    messageDialog.SetMessage(info->filters[size_t(entry)]->compmessage.c_str());
    messageDialog.Open();
    messageDialog.cursorType = 0;
    return 1;
}

// recordKind is not reset here, so it fits the new set only once SetRecordBlock has run.
void CTutorialManager::Setup(CTutorialChara* set) {
    dataSet = set;
    restartPending = talkRow = filterEntry = 0;
    lessonIndex = 0;
    stepTable = {};
    stepIndex = shownStepIndex = 0;
    stepHit = 0;
    gaugeRefill = gaugeLock = 1;
    stepGate = tagIndex = speedLevel = autoReset = failTime = failTimer = stepTimer = 0;
    moveNameShown = postResultWait = reversalTrigger = lastComboWord = anyAttack = 0;
    moveName.clear();
    endMoveName.clear();
    sideBusy = {};
    sideStance = {};
    enemyCommandWait = -1;
    enemyCommand = enemyReserved = enemyGuard = 0;
    // Needs dataSet assigned above. With a null set it returns at once and leaves the recordings
    // bound to the former lesson, which is why they are cleared separately below.
    SetLesson(0, 0);
    demoPlaying = demoFinished = 0;
    result = endPending = roundFrames = 0;
    demoLimited = demoLimit = 0;
    failed = 0;
    filterCleared = filterMessagePending = 0;
    if (!set) {
        playerRecording.Clear();
        enemyRecording.Clear();
    }
    keepInputDisplay = 0;
    SyncRand_Seed(guardRand, kGuardRandSeed);
    BtlInputDisp_Clear(inputDisplay);
    inputDisplay.enabled = 1;
    // A message still up goes at once.
    if (messageDialog.phase != kDlgPhaseIdle && messageDialog.phase != kDlgPhaseDone) messageDialog.Close(1);
    messageDialog.Reset();
    if (set) messageDialog.SetButtons(kDlgButtonsAcceptCancel, 0);
}

void CTutorialManager::SetRecordBlock(int32_t kind) {
    if (!dataSet) return;
    // A negative kind gives block 2 and kind 0 gives block 4. Kind 59 gives block 63, the last
    // one; kind 60 would give 64 and is refused. The size test also covers a buffer shorter than
    // 64 blocks.
    const int32_t block = kind < 0 ? kTutorialRecordSharedBlock : kind + kTutorialRecordFirstCharaBlock;
    if (block >= kTutorialRecordBlocks || size_t(block + 1) * size_t(kTutorialRecordBlockSize) > recordBuffer.size()) {
        // Character kinds from 60 on would point past the buffer: they keep
        // no records.
        dataSet->RecordBlock = nullptr;
        recordKind = -1;
        return;
    }
    // The set holds a raw pointer into recordBuffer, so the buffer must stay in place while the
    // set is bound.
    dataSet->RecordBlock = recordBuffer.data() + size_t(block) * size_t(kTutorialRecordBlockSize);
    recordKind = kind;
}

void CTutorialManager::SetLesson(int32_t row, uint32_t index) {
    if (!dataSet) return;
    talkRow = row;
    if (index != uint32_t(-1)) lessonIndex = index;
    // Each list is checked against its own length, as a set may have fewer talks or recordings
    // than lessons; a missing entry becomes null. The index itself is stored unchecked.
    const auto at = [this](const auto& entries) {
        return lessonIndex < entries.size() ? entries[lessonIndex].get() : nullptr;
    };
    talkReader.SetTalk(row == 0 ? at(dataSet->StartTalks) : at(dataSet->EndTalks));
    playerRecording.data = at(dataSet->PlayerDummy);
    enemyRecording.data = at(dataSet->EnemyDummy);
    playerRecording.Restart(false);
    enemyRecording.Restart(false);
    lessonActive = 0;
}

bool CTutorialManager::HasPendingTalk() const {
    if (!dataSet || (GetControlFlags() & kLessonControlDemo)) return false;
    const auto& talks = talkRow == 0 ? dataSet->StartTalks : dataSet->EndTalks;
    return lessonIndex < talks.size() && talks[lessonIndex] != nullptr;
}

void CTutorialManager::StartTalk() {
    talkReader.Reset();
    // Only the start talk is skipped on a restart; an end talk still plays.
    if (talkRow == 0 && restartPending == 1) talkReader.ForceFinished();
    else if (HasPendingTalk()) talkReader.playing = 1;
}

int32_t CTutorialManager::PickChallengeLesson() {
    if (runKind != kTutorialRunChallenge) return 0;
    const int32_t count = GetLessonCount();
    // A raw value of 17 with 5 lessons picks lesson 2. An empty set draws nothing, so the battle's
    // generator does not move, and lesson 0 is used.
    const uint32_t pick = count > 0 ? uint32_t(SyncRand_Raw() % count) : 0;
    ResetProgress(1, 1);
    SetLesson(0, pick);
    return 1;
}

// A non-null answer also proves that dataSet and its Info exist and that lessonIndex is in range;
// callers use dataSet without another test on the strength of this.
const CTutorialInfo_Item* CTutorialManager::GetCurrentLesson() const {
    if (!dataSet || !dataSet->Info || lessonIndex >= dataSet->Info->items.size()) return nullptr;
    return dataSet->Info->items[lessonIndex].get();
}

int32_t CTutorialManager::GetLessonCount() const { return dataSet ? dataSet->GetLessonCount() : 0; }

int32_t CTutorialManager::GetStepCount() const {
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    return lesson ? int32_t(lesson->skills.size()) : 0;
}

int32_t CTutorialManager::GetEnemyType() const {
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    return lesson ? lesson->enemytype : 0;
}

int32_t CTutorialManager::GetFightCall() const {
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    return lesson ? lesson->fightcall : 0;
}

int32_t CTutorialManager::GetRecoverSettings(int32_t out[3]) const {
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    if (!lesson) return 0;
    out[0] = lesson->recover_air;
    out[1] = lesson->recover_ground;
    out[2] = lesson->recover_emergency;
    return 1;
}

// Answers 0 without a take-over demonstration, 1 while its recording plays and 2 once the player
// has control. A full demonstration also answers 0.
int32_t CTutorialManager::GetDemoState() const {
    if (demoLimited == 0) return 0;
    return demoPlaying ? 1 : 2;
}

bool CTutorialManager::HasDemo() const {
    if (!GetCurrentLesson() || lessonIndex >= dataSet->PlayerDummy.size()) return false;
    const TutorialDummyData* demo = dataSet->PlayerDummy[lessonIndex].get();
    if (!demo) return false;
    // A recording whose tracks are all empty counts as no demonstration.
    for (const TutorialDummyTrack& track : demo->tracks)
        if (track.count > 0) return true;
    return false;
}

bool CTutorialManager::HasHint() const {
    return GetCurrentLesson() && lessonIndex < dataSet->Hints.size() && dataSet->Hints[lessonIndex];
}

bool CTutorialManager::HasNextLesson() const {
    return GetCurrentLesson() && TutorialMenu_NextLesson(int32_t(lessonIndex)) >= 0;
}

// An empty filter never counts as cleared. Taking the news sets filterCleared, after which peeking
// answers 0, but a call with peek 0 still answers 1 each time the filter is complete.
int32_t CTutorialManager::IsFilterNewlyCleared(int32_t peek) {
    const TutorialFilterCount count = TutorialMenu_CountFilter(TutorialMenu_FilterValue());
    if (count.total == 0 || count.cleared != count.total) return 0;
    if (peek) return filterCleared == 0 ? 1 : 0;
    filterCleared = 1;
    return 1;
}

int32_t CTutorialManager::IsKoJudged() const {
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    // Without a lesson the answer is 1, so knock-outs count unless a lesson turns them off.
    return lesson && !lesson->ko ? 0 : 1;
}

int32_t CTutorialManager::GetControlFlags() const {
    if (!Tutorial_IsLessonMode()) return 0;
    int32_t flags = 0;
    if (GetEnemyType() == kLessonEnemyRecorded && GetCurrentLesson()) flags |= kLessonControlEnemyRecording;
    if (demoPlaying) flags |= kLessonControlDemo;
    return flags;
}

int32_t CTutorialManager::GetCounterHit() const {
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    if (!lesson) return 0;
    // A full demonstration reduces any non-zero setting to 1.
    if (lesson->counterhit != 0 && IsFullDemo()) return 1;
    return lesson->counterhit;
}

bool CTutorialManager::IsRandomGuard() const {
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    return lesson && lesson->enemyguard == kEnemyGuardRandom;
}

int32_t CTutorialManager::ApplyEnemyBehaviour() {
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    if (!Tutorial_IsLessonMode() || !lesson) return 0;
    const int32_t type = lesson->enemytype;
    const int32_t guard = lesson->enemyguard != 0 ? 1 : 0;
    if ((type >= kEnemyTypeFirstCpuLevel && type <= kEnemyTypeLastCpuLevel) || type == kLessonEnemyScripted) {
        // Type 13 gives level 2, for example; a scripted enemy gets 4, the same as type 15.
        const int32_t level = type == kLessonEnemyScripted ? kScriptedCpuLevel : type - kEnemyTypeFirstCpuLevel;
        if (g_BattleServices.setCpuLevel) g_BattleServices.setCpuLevel(level);
        return 0;
    }
    enemyGuard = guard;
    if (type == kLessonEnemyRecorded) return 1;
    enemyCommandWait = -1;
    enemyCommand = type == 1 ? 8 : type == 2 ? 2 : 0;
    enemyReserved = 0;
    return 1;
}

int32_t CTutorialManager::DecideEnemyGuard(int32_t guardBits) {
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    if (!lesson) return 1;
    // Here the enemy type selects the one bit that must be set. Type 1 against guard bits 5 (1 and
    // 4) lacks bit 2, so the guard fails; against 3 it stands.
    if (lesson->enemyguard == kEnemyGuardByStance) {
        switch (lesson->enemytype) {
            case 0:
                return guardBits & 1 ? 1 : 0;
            case 1:
                return guardBits & 2 ? 1 : 0;
            case 2:
                return guardBits & 4 ? 1 : 0;
            default:
                return 1;
        }
    }
    // Each call in this mode uses up a draw, so an extra call for the same attack would change the
    // later results.
    if (lesson->enemyguard == kEnemyGuardRandom) return RandGen_Next(guardRand, 2) != 0 ? 1 : 0;
    return 1;
}

int32_t CTutorialManager::GetInputOverride(int32_t side, int32_t* direction, int32_t* buttons) {
    const int32_t flags = GetControlFlags();
    if (flags == 0) return 0;
    const bool player = side == g_BtlModeInfo.humanSide;
    // The enemy side passes this test whenever a flag is set, so a demonstration drives both
    // fighters from their recordings.
    if (player && !(flags & kLessonControlDemo)) return 0;
    *direction = 0;
    *buttons = 0;
    // A freeze still takes over the input, with neutral values, but does not advance the
    // recording, so playback stays in step with the battle.
    if (g_BattleServices.inputFrozen && g_BattleServices.inputFrozen()) return 1;
    TutorialDummyPlayer& recording = player ? playerRecording : enemyRecording;
    // Read before Step, or the first recorded frame would be lost. The high byte is the direction
    // and the low six bits are the buttons: 0x0611 gives direction 6 and buttons 17.
    const uint16_t word = recording.CurrentWord();
    recording.Step();
    *direction = word >> 8;
    *buttons = word & 0x3F;
    if (player && demoLimited) {
        // A take-over demonstration hands the fighter to the player's pad
        // from the next frame.
        if (recording.finished || recording.position >= demoLimit) {
            // The word already read still goes out this frame; clearing demoPlaying drops the demo
            // flag from the next call on.
            recording.Restart(false);
            demoPlaying = 0;
        }
    } else if (recording.finished) {
        // A full demonstration only reports its end and leaves demoPlaying set, while the enemy's
        // recording is started again.
        if (player)
            demoFinished = 1;
        else
            recording.Restart(true);
    }
    return 1;
}

int32_t CTutorialManager::RecordSlot(int32_t lesson) const {
    if (!dataSet || !dataSet->Info || lesson < 0 || lesson >= dataSet->GetLessonCount()) return -1;
    const int32_t slot = dataSet->Info->items[size_t(lesson)]->saveslot;
    // Slots from the first summary slot on are refused, since a lesson record written there would
    // overwrite the block's summary.
    return slot >= 0 && slot < Tutorial_FirstSummarySlot(recordKind) ? slot : -1;
}

int32_t CTutorialManager::GetRecord(int32_t lesson) const {
    const int32_t slot = RecordSlot(lesson);
    return slot < 0 ? 0 : dataSet->GetRecord(slot);
}

void CTutorialManager::SetRecord(int32_t lesson, int32_t value) {
    const int32_t slot = RecordSlot(lesson);
    // The value is cut to one byte.
    if (slot >= 0) dataSet->SetRecord(slot, uint8_t(value));
}

int32_t CTutorialManager::GetFailSecondsLeft() const {
    if (failTime <= 0) return -1;
    const int32_t left = failTime - failTimer;
    // Rounds up at 60 frames a second: 61 frames left show 2, 60 down to 1 show 1, and 0 only when
    // the time is up.
    return left <= 0 ? 0 : (left + 59) / 60;
}

int32_t CTutorialManager::TakeReversalSetting() {
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    int32_t command = 0;
    if (lesson && reversalTrigger == 1) command = lesson->reversal_bound;
    if (lesson && reversalTrigger == 2) command = lesson->reversal_down;
    // Cleared even when no lesson or command applies, so a second call for the same trigger
    // answers 0.
    reversalTrigger = 0;
    return command;
}

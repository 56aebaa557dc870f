// The tutorial manager: the one lesson runner. A lesson is an ordinary
// battle that the manager watches: it binds a lesson data set, picks the
// lesson, drives the enemy and the demonstrations through the lesson's
// recordings, answers the battle's questions about what the lesson allows
// and keeps the lesson records.
//
// Run kinds: 0 tutorial lessons (play type 4), 1 character missions (play
// type 5), 2 challenge battles of score attack, time attack and survival
// (any other play type). Most operations do nothing outside play types 4
// and 5; every operation checks the bound set and the current lesson and
// does nothing (or answers 0) without them.
//
// The record buffer: 64 blocks of 1,024 bytes, one byte per lesson save
// slot (0 never cleared, 1 cleared, 10 cleared at a reduced speed). The
// tutorial and the single-mode sets use block 2, character kind k block
// k + 4; kinds 60 and above have no block. The last bytes of a block hold
// its summary (from 1022 in the tutorial block, from 1007 in a character's),
// so save slots from there on have no record.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/rand_gen.h"
#include "scene/scene_message_dlg.h"
#include "training/input_history_display.h"
#include "tutorial/lesson_data_set.h"
#include "tutorial/lesson_recording.h"
#include "tutorial/tutorial_talk_player.h"

enum TutorialRunKind : int32_t {
    kTutorialRunLessons = 0,
    kTutorialRunMissions = 1,
    kTutorialRunChallenge = 2,
};

constexpr int32_t kTutorialRecordBlockSize = kTutorialSaveSlots;
constexpr int32_t kTutorialRecordBlocks = 64;
constexpr int32_t kTutorialRecordBufferSize = kTutorialRecordBlockSize * kTutorialRecordBlocks;
constexpr int32_t kTutorialRecordSharedBlock = 2;
constexpr int32_t kTutorialRecordFirstCharaBlock = 4;
// Mission totals are kept for characters 0-31.
constexpr int32_t kMissionTotalCharas = 32;

// The mission summary of character chara's block in the record buffer:
// missions cleared in group g (0-5; 0 for a character above 31 or another
// group), and missions cleared in every group (assisted 0) or whether any
// was cleared at a reduced speed (assisted 1; 0 for a character without a
// block).
int32_t TutorialRecord_GetGroupCount(std::span<const uint8_t> records, int32_t chara, int32_t g);
int32_t TutorialRecord_GetTotal(std::span<const uint8_t> records, int32_t chara, int32_t assisted);

// What QueryFlags answers: the pause menu's view of the lesson.
enum TutorialQueryFlag : int32_t {
    kLessonQueryNoNextLesson = 1,
    kLessonQueryNoDemo = 2,
    kLessonQueryNoHint = 4,
    kLessonQueryNoFullDemo = 8,
    kLessonQueryNoTakeOver = 16,
    kLessonQueryNoSteps = 32,
    kLessonQueryFilterMessage = 1 << 23,
    kLessonQueryEnemyNotRecorded = 1 << 25,
};

// The enemytype of a lesson whose enemy plays its recording, and of one
// whose enemy runs the lesson's CPU script.
constexpr int32_t kLessonEnemyRecorded = 255;
constexpr int32_t kLessonEnemyScripted = 19;

// A lesson's record byte.
constexpr int32_t kLessonRecordCleared = 1;
constexpr int32_t kLessonRecordAssisted = 10;

// What GetControlFlags answers.
constexpr int32_t kLessonControlEnemyRecording = 1;  // the enemy plays its recording
constexpr int32_t kLessonControlDemo = 2;            // a demonstration drives the player

struct LessonStepState {
    int32_t count = 0;
    int32_t state = 0;  // 0 open, 1 done, -1 the mark of the last rewind
};
using LessonStepTable = std::array<LessonStepState, kTutorialSkillMax>;

// One fighter (a side's team member) as the lesson run sees it this frame.
struct LessonFighterState {
    TutorialSkillSubject subject;  // what the skill checks read; its move names
                                   // (current move first) stay valid for the frame
    int32_t stance = 0;            // 0 standing, 1 crouching, 2 airborne
    bool attacking = false;
    bool noAttack = false;  // in its no-attack state
    // The flag byte of its active move slot is set: it is busy with a move
    // (a fighter without an active move slot is idle unless it attacks).
    bool busyMove = false;
};
// The member argument that names a side's current team member.
constexpr int32_t kLessonCurrentMember = -1;

// One hit or guard between two fighters, as hit resolution reports it.
struct LessonHit {
    int32_t attackerSide = 0;
    int32_t attackerMember = 0;  // member number: side + 2 x team member
    int32_t defenderSide = 0;
    bool guarded = false;
    const TutorialSkillSubject* attacker = nullptr;
};

// Play bonuses of lesson clears.
enum LessonPlayBonus : int32_t {
    kBonusTutorialGroup,   // value: the filter group 0-4
    kBonusTutorialClears,  // value: lessons cleared in all
    kBonusMissionGroup,    // value: the mission group 0-5
    kBonusMissionClears,   // value: missions cleared over every character
};

// A side's current member's life and gauges, and the bar meters, as the
// lesson's life and gauge rules read and set them. An empty query answers 0.
struct LessonGaugeServices {
    // Some object of the side is in hit or guard stun.
    bool (*inStun)(int32_t side) = nullptr;
    // The sum of the five life parts (10000 without a status record), the
    // current life; a new current and displayed life with the life gauge of
    // the side shown again; the low-life state evaluated again.
    int32_t (*maxLife)(int32_t side) = nullptr;
    int32_t (*life)(int32_t side) = nullptr;
    void (*setLife)(int32_t side, int32_t life) = nullptr;
    void (*checkLowLife)(int32_t side) = nullptr;
    // The gauge-mode word is 1: the gauge rules leave the side alone.
    bool (*gaugeRulesOff)(int32_t side) = nullptr;
    int32_t (*gaugeMax)(int32_t side) = nullptr;
    void (*addGauge)(int32_t side, int32_t amount) = nullptr;
    // Bar meters (10,000 a bar, the sides' TUG gauges): add, the meter's
    // state (its break state, 10 a convert break) and kind (its judge
    // result), its hold flag (while set it takes nothing); the shared
    // gauge (the judge clock): its maximum, value and hold word (below 0
    // the judge stops).
    void (*addMeter)(int32_t side, int32_t amount) = nullptr;
    int32_t (*meterState)(int32_t side) = nullptr;
    int32_t (*meterKind)(int32_t side) = nullptr;
    void (*setMeterHold)(int32_t side, int32_t hold) = nullptr;
    int32_t (*sharedMax)() = nullptr;
    void (*setShared)(int32_t value) = nullptr;
    void (*setSharedHold)(int32_t word) = nullptr;
};

// What the manager asks of the battle beyond the mode record; an empty entry
// answers as its comment says.
struct TutorialBattleServices {
    LessonGaugeServices gauges;
    // Round start: the battle is halted (a halt word or the restart
    // countdown; false); the mission auto-restart request cleared; the
    // round-start position kind set, positions and cockpit reset and the
    // fighters placed startDistance apart (0: where the kind puts them);
    // every side's current member at full life with an empty gauge, the
    // enemy's lesson-enemy byte set (1 CPU-driven, 0 recording-driven, -1
    // left alone); the side's active member swapped with its partner when
    // its character is a tag team; training's four reset words set; the
    // input display cleared.
    bool (*halted)() = nullptr;
    void (*clearAutoRestart)() = nullptr;
    // The battle's restart request (the countdown word 255, the flag 1).
    void (*requestRestart)() = nullptr;
    void (*placeFighters)(int32_t positionKind, int32_t startDistance) = nullptr;
    void (*prepareFighters)(int32_t enemyDriven) = nullptr;
    void (*swapTagMember)(int32_t side) = nullptr;
    void (*resetTrainingWords)() = nullptr;
    void (*clearInputDisplay)() = nullptr;
    // A side's team member 0 or 1, or its current one (false: none).
    bool (*fighter)(int32_t side, int32_t member, LessonFighterState& out) = nullptr;
    // The side's combo word while its combo record is active (0), and the
    // second value of the combo query (0: the combo has ended).
    int32_t (*comboWord)(int32_t side) = nullptr;
    int32_t (*comboGoing)(int32_t side) = nullptr;
    // The fight-stopped word (false); the end flow's or the second end word
    // (false); the side that won the fight (-1).
    bool (*fightStopped)() = nullptr;
    bool (*fightEnded)() = nullptr;
    int32_t (*winnerSide)() = nullptr;
    // Training's reversal query for the side (0).
    int32_t (*reversalTiming)(int32_t side) = nullptr;
    // The result: the battle notice (8 clear, 9 failed), a "normal_se" cue,
    // every fighter stopped for the end, a KO request (kind 1 clear, 2
    // failed) for a side's member.
    void (*notice)(int32_t kind) = nullptr;
    void (*playCue)(int32_t element) = nullptr;
    void (*stopAll)() = nullptr;
    void (*requestKo)(int32_t side, int32_t member, int32_t kind) = nullptr;
    // The mission auto-restart request.
    void (*requestAutoRestart)() = nullptr;
    // Records and rewards: the save data changed; play bonuses; points added
    // to the player's result and to the current play's bonus total;
    // achievements (asked only while they are not locked).
    void (*saveChanged)() = nullptr;
    void (*playBonus)(LessonPlayBonus bonus, int32_t value) = nullptr;
    void (*addPoints)(int32_t points) = nullptr;
    bool (*achievementsLocked)() = nullptr;
    void (*requestAchievement)(int32_t id) = nullptr;
    // The battle's input-freeze word is set (false).
    bool (*inputFrozen)() = nullptr;
    // The CPU opponent's level word.
    void (*setCpuLevel)(int32_t level) = nullptr;
    // The name of the current move of a side's team member 0 or 1 ("").
    std::string (*currentMoveName)(int32_t side, int32_t member) = nullptr;
};
void TutorialManager_SetServices(const TutorialBattleServices& services);
const TutorialBattleServices& TutorialManager_Services();

class CTutorialManager {
public:
    // Records in a buffer of its own; the game's manager keeps them in the
    // system save's tutorial block (kTutorialRecordBufferSize bytes), which
    // the save packs and unpacks whole.
    CTutorialManager();
    explicit CTutorialManager(std::span<uint8_t> records);
    CTutorialManager(const CTutorialManager&) = delete;
    CTutorialManager& operator=(const CTutorialManager&) = delete;
    virtual ~CTutorialManager() = default;

    // Binds a set (null: none) and clears the run state.
    void Setup(CTutorialChara* set);
    // Points the bound set's record block at the kind's block (none for
    // kinds of 60 and above).
    void SetRecordBlock(int32_t kind);
    // Row 0 the start talk, 1 the end talk; index -1 keeps the lesson.
    // Binds the lesson's recordings and rewinds them.
    void SetLesson(int32_t row, uint32_t index);
    // Run kind 2: a lesson drawn from the battle's generator (its next value
    // modulo the lesson count), progress reset. 0 in the other run kinds.
    int32_t PickChallengeLesson();

    const CTutorialInfo_Item* GetCurrentLesson() const;
    int32_t GetLessonCount() const;
    int32_t GetStepCount() const;
    int32_t GetEnemyType() const;
    int32_t GetFightCall() const;
    int32_t GetRecoverSettings(int32_t out[3]) const;
    int32_t GetDemoState() const;
    bool IsFullDemo() const { return demoPlaying != 0 && demoLimited == 0; }
    bool IsSelfPlay() const { return demoPlaying == 0 && demoLimited == 0 && runKind != kTutorialRunChallenge; }
    bool HasDemo() const;
    bool HasHint() const;
    // The menu's order has a lesson after the current one.
    bool HasNextLesson() const;
    // Whether every lesson of the chosen filter is cleared. peek 1: only
    // when that happened during this battle; peek 0 takes the news.
    int32_t IsFilterNewlyCleared(int32_t peek);
    int32_t IsKoJudged() const;
    int32_t GetControlFlags() const;
    int32_t GetCounterHit() const;
    bool IsRandomGuard() const;

    // The enemy words of the lesson's enemytype: 1 when set (also for 255,
    // where only enemyGuard changes); 0 outside the lesson modes and for the
    // CPU levels (11-15 and 19), which set the battle's CPU level instead.
    int32_t ApplyEnemyBehaviour();
    // Whether a lesson enemy's guard against the attack's guard bits (1, 2,
    // 4) stands.
    int32_t DecideEnemyGuard(int32_t guardBits);
    // Asked for each side every frame: 1 when the lesson supplies the side's
    // direction (numpad) and buttons (6 bits) from a recording.
    int32_t GetInputOverride(int32_t side, int32_t* direction, int32_t* buttons);

    // A lesson's record byte; 0 (and no write) without a set, a block or a
    // save slot that has a record.
    int32_t GetRecord(int32_t lesson) const;
    void SetRecord(int32_t lesson, int32_t value);
    // Progress (lesson_progress.cpp). full 1 starts the lesson over (wipeMarks
    // 1 also clears the rewind marks); full 0 rewinds from the current step
    // to the start of its run of steps and marks where it fell back.
    void ResetProgress(int32_t full, int32_t wipeMarks);
    void SetStep(uint32_t index);
    // The current step's check (ordered lessons) or every open step's
    // (unordered) on the watched character; counted 0 for the checks that
    // only hits may count.
    void StepCheck(const TutorialSkillSubject& subject, int32_t counted);
    bool IsComplete() const;

    // Evaluation (lesson_evaluation.cpp): the rewind test of the current
    // step, the per-frame checks and failure tests, the hit hook, the
    // result decision of the frame and the end of the lesson.
    void StepGate(int32_t counted);
    void TrackSteps();
    void OnHit(const LessonHit& hit);
    // The side flags of the frame: stances, busy sides, any attack.
    void GatherSides();
    // The lesson's life and gauge rules of the frame (lesson_gauge_rules.cpp).
    void ApplyGaugeRules();

    // The round and the frame (lesson_round.cpp). RoundStart sets a lesson
    // round up: a fresh lesson starts from its first step, a restart from
    // the checkpoint of its practice. Update judges one battle frame and
    // keeps the checkpoint while the player practises.
    void RoundStart();
    void Update();
    // The lesson's overlay of the frame (lesson_overlay.cpp): header, step
    // list, input history, message, speed and the shortcut caption.
    void Draw();
    // Lesson control (lesson_control.cpp), the pause menu's operations.
    // Restart: the round starts again (wipe 1 also clears the rewind
    // marks); a take-over demonstration plays again. Retry: after a result
    // from the first step, else from the checkpoint. PlayDemo: the whole
    // demonstration. SetDemoMode 1: the demonstration up to the frame it had
    // reached, then the player; 0: back to practice. LoadLessonDummy: the
    // lesson's player (1) or enemy (0) recording into the dummy recording.
    void Restart(int32_t wipe);
    void Retry();
    void PlayDemo();
    void SetDemoMode(int32_t on);
    void LoadLessonDummy(int32_t which);
    int32_t QueryFlags() const;
    // The lesson after the current one in the menu's order (-1 at the last,
    // where only the demonstrations stop), or the one under the menu's
    // cursor: it becomes current and the battle is set up for it, going
    // back through the VS screen when its characters differ.
    int32_t NextLesson();
    int32_t StartMenuLesson();

    // The start-up totals: the tutorial set and every character's set
    // loaded, built, counted and released again.
    void CountLessons();
    // k < 0: the character's missions; 0 or 1: those of menu category
    // k + 1; 0 for characters past 31.
    int32_t GetMissionLessonCount(int32_t chara, int32_t k) const;
    void DecideResult();
    void EndLesson(int32_t success, int32_t inDemo);

    // -1 without a failure time, else the seconds left, rounded up.
    int32_t GetFailSecondsLeft() const;
    // The lesson's reversal command for the trigger (1 after a bound, 2
    // after a knock-down), 0 otherwise; the trigger is taken.
    int32_t TakeReversalSetting();

    int32_t runKind = kTutorialRunLessons;
    int32_t restartPending = 0;
    int32_t talkRow = 0;
    uint32_t lessonIndex = 0;
    int32_t filterEntry = 0;
    int32_t demoPlaying = 0;
    int32_t demoFinished = 0;
    int32_t lessonActive = 0;
    int32_t failed = 0;
    LessonStepTable stepTable{};
    LessonStepTable savedStepTable{};
    uint32_t stepIndex = 0;
    uint32_t shownStepIndex = 0;
    uint32_t savedStepIndex = 0;
    uint32_t savedShownStepIndex = 0;
    int32_t stepHit = 0;
    int32_t result = 0;  // 0 none, 1 success, 2 failure
    int32_t endPending = 0;
    int32_t roundFrames = 0;
    int32_t gaugeStartPending = 0;
    CTutorialChara* dataSet = nullptr;
    int32_t enemyCommandWait = -1;
    int32_t enemyCommand = 0;
    int32_t enemyReserved = 0;
    int32_t enemyGuard = 0;
    TutorialDummyPlayer playerRecording;
    TutorialDummyPlayer enemyRecording;
    int32_t playerChara = 0;
    int32_t lastEnemyType = 0;
    int32_t bgmNo = 90;
    int32_t stageSelIndex = 0;
    int32_t stageSelId = 0;
    int32_t nextLessonState = 0;
    // The evaluation's words.
    int32_t gaugeRefill = 0;
    int32_t stepGate = 0;
    int32_t tagIndex = 0;
    int32_t gaugeLock = 0;
    int32_t speedLevel = 0;
    int32_t autoReset = 0;
    int32_t failTime = 0;
    int32_t failTimer = 0;
    int32_t stepTimer = 0;
    int32_t moveNameShown = 0;
    std::string moveName;
    std::string endMoveName;
    int32_t postResultWait = 0;
    int32_t reversalTrigger = 0;
    int32_t lastComboWord = 0;
    int32_t anyAttack = 0;
    std::array<int32_t, 2> sideBusy{};
    std::array<int32_t, 2> sideStance{};
    // Start-up lesson totals.
    int32_t tutorialLessonTotal = 0;
    int32_t missionLessonTotal = 0;
    std::array<int32_t, kMissionTotalCharas> missionLessonCount{};
    std::array<std::array<int32_t, 2>, kMissionTotalCharas> missionCategoryCount{};
    int32_t demoLimited = 0;
    int32_t demoLimit = 0;
    std::span<uint8_t> recordBuffer;
    int32_t filterCleared = 0;
    int32_t filterMessagePending = 0;
    uint8_t keepInputDisplay = 0;
    int32_t showInputDisplay = 0;
    // The player's input history, shown while showInputDisplay is 1.
    BtlInputDisp inputDisplay;
    // The lesson's message: the chosen filter's completion text, which the
    // battle's end shows once a tutorial battle completed the filter.
    CSceneMessageDlg messageDialog;
    // Opens it (0 without a set or a chosen filter); it is done once it has
    // a result.
    int32_t ShowFilterMessage();
    bool IsMessageDone() const { return messageDialog.result != kDlgResultNone; }
    // The talk of talkRow for the current lesson, while no demonstration
    // drives the player: what the round flow starts before the call and
    // after the end.
    bool HasPendingTalk() const;
    // Starts the talk of talkRow (forced finished after a restart).
    void StartTalk();
    CTutorialTalkReader talkReader;
    // The kind whose block the bound set's records use (-1 none).
    int32_t recordKind = -1;
    // The general generator of the lesson's own random choices (the enemy's
    // random guard); seeded by Setup, so a lesson replays alike.
    SyncRand guardRand;

    // The menu cursor kept across a switch to training and back to the
    // missions.
    int32_t menuCursorKept = 0;

private:
    std::vector<uint8_t> ownRecords;
    void ClearDemoState();
    void ChangeLesson(int32_t lesson);
    int32_t RecordSlot(int32_t lesson) const;
    const CTutorialInfo_SkillItem* Step(uint32_t index) const;
    LessonStepState* StepEntry(uint32_t index);
    void TakeMemberOf(const CTutorialInfo_SkillItem& step);
    void RunSuccessFunction(const CTutorialInfo_SkillItem& step) const;
    bool WatchedFighter(LessonFighterState& out) const;
    void KeepRecord();
    void SummariseLessons(bool newClear);
    void SummariseMissions(bool newClear);
};

extern CTutorialManager g_TutorialManager;

// The round-start position kind of a lesson's startpos.
int32_t Tutorial_StartPositionKind(int32_t startpos);

// Missions to training and back (the pause menu of the missions, and
// training's own menu): the battle is set up again through the VS screen.
void Tutorial_SwitchToTraining();
void Tutorial_SwitchToMissions();

// Play type 4 or 5; play type 5.
bool Tutorial_IsLessonMode();
bool Tutorial_IsMissionMode();

// The CPU opponent's decisions: a state machine over a slot's skill set with
// a current skill, a current move and its wait, requests that the skill
// scripts raise, weighted skill lotteries, a guard lottery, recovery choices
// and a throw escape. Each frame it gives a stick direction, button bits and
// a skill command number (sp_skill) that the command matcher takes as
// entered, so the CPU presses through the same matcher as a human.
//
// Difficulty enters through a level (0 weakest to 4 strongest) and a ramp
// index (-1 none, else 0 and up; 10 and more alike). Every draw comes from
// the battle's synchronised generator, so a battle replays its decisions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "chara/cpu/cpu_com_dummy.h"

class CBtlCom;
class CBtlComDat_Skill;
class CBtlComDat_SkillSet;
class CHARA_DATA;

// What the skill scripts see of the frame ("UpdateSt"). 48 bytes in the
// snapshot; `character` is the fighter's player-pool index (-1 none).
struct CComUpdateSt {
    int32_t character = -1;
    int16_t level = 0;
    int16_t skill = 0;
    int16_t move = 0;
    int16_t skillTime = 0;
    int16_t moveTime = 0;
    int32_t eLenX = 0;
    int32_t eLenY = 0;
    int16_t exg = 0;
    int16_t hpp = 100;
    int16_t posBit = 0;
    int16_t state = 0;
    int16_t enemyPosBit = 0;
    int16_t enemyState = 0;
    int16_t jumpTime = 0;
    int32_t jumpLength = 0;
    int16_t strikeInvul = 0;
    int16_t throwInvul = 0;
};
constexpr size_t kComUpdateStSize = 48;

// Bits of the state words.
enum ComStateBit : int32_t {
    kComStateMoveable = 1,
    kComStateGuard = 2,
    kComStateDamage = 4,
    kComStateGrabbed = 8,
    kComStateChance = 0x80,
    kComStateAttack = 0x100,
    kComStateHitStop = 0x200,
};

// A skill whose check or update function ran past the scripts' instruction
// limit holds this cooldown for the rest of the battle: the lottery never
// calls it again (every call would spend the whole budget again, frame after
// frame). The cooldown is battle state, so a rollback or a peer sees the
// same skills switched off.
constexpr int32_t kComSkillSwitchedOff = 0x7FFFFFFF;

// One status entry per skill.
struct ComSkillStatus {
    int32_t index = 0;
    int32_t weight = 0;
    int32_t cooldown = 0;  // frames left, or kComSkillSwitchedOff
    const CBtlComDat_Skill* skill = nullptr;
};

class CBtlComDat_Reader {
public:
    explicit CBtlComDat_Reader(CBtlCom* owner);
    virtual ~CBtlComDat_Reader() = default;

    void SetSkillSet(const CBtlComDat_SkillSet* set);
    void Detach();
    void Reset();
    // One frame's decision; 1 when it ran, 0 when invalid or halted.
    int32_t Update();
    // Whether the CPU fighter guards an attack that reaches it now: never
    // once the round ends, while input is held, while grabbed or without a
    // current move; else by the guard lottery's decision, or while it
    // already guards.
    int32_t WantsGuard(const CHARA_DATA& fighter) const;
    // In a lesson: whether the fighter guards an attack with these guard
    // bits (1 standing, 2 in the air, 4 crouching); 0 outside lessons.
    int32_t LessonGuardTest(const CHARA_DATA& fighter, int32_t attackBits, int32_t extraBits) const;
    // Whether the fighter recovers in the air now: a choice exists and its
    // timer has counted down to 1. A timer at 0 is drawn again first.
    bool AirRecoverNow();

    int32_t FindMoveByTag(const char* text) const;
    int32_t FindSkillByTag(const char* text) const;
    const CBtlComDat_Skill* GetCurrentSkill() const;
    int32_t GetSkillCount() const;
    bool IsBusy() const { return pendingSkill >= 0 || pendingMove >= 0 || endRequest; }
    void ClearRequests();

    // The battle-state block: 175 + 12 bytes per status entry. The reader
    // reads as many entries as its status list holds.
    size_t SnapshotWrite(uint8_t* out, size_t room) const;
    size_t SnapshotRead(const uint8_t* in, size_t size);
    size_t SnapshotSize() const { return 175 + 12 * status.size(); }

    // Logs a failed check or update function of a skill, once per reader:
    // a broken function tends to fail every frame. Not battle state.
    void ReportScriptFailure(const CBtlComDat_Skill& skill, const char* function);
    // A failed function of a status entry's skill: one that ran past the
    // instruction limit switches the skill off (and says so), any other
    // failure is reported. True when the skill was switched off.
    bool ScriptFailed(ComSkillStatus& entry, const char* function);

    CBtlCom* owner = nullptr;
    const CBtlComDat_SkillSet* skillSet = nullptr;
    bool scriptFailureLogged = false;
    std::vector<ComSkillStatus> status;
    CComUpdateSt st;
    int32_t level = 4;
    int32_t noAdjust = 0;
    int32_t ramp = -1;
    int32_t skillTime = 0;
    int32_t moveTime = 0;
    int32_t skillIndex = 0;
    int32_t moveIndex = 0;
    int32_t wait = 0;
    int32_t spSkill = -1;
    int32_t stick = 0;
    int32_t buttons = 0;
    int32_t pendingSkill = -1;
    int32_t pendingMove = 0;
    int32_t endRequest = 1;
    int32_t guardRequest = 1;  // 0 none, 1 normal, 2 boosted
    int32_t guardFailures = 0;
    int32_t guardDecision = 0;
    int32_t rerollRequest = 1;
    int32_t airChoice = 0;
    int32_t airTimer = 0;
    int32_t spareChoice = 0;
    int32_t groundChoice = 0;
    int32_t wakeChoice = 0;
    int32_t wakeTimer = 0;
    int32_t hitTracker = 0;
    int32_t hitTrackerFrames = 0;
    int32_t guardTracker = 0;
    int32_t guardTrackerFrames = 0;
    int32_t grabbedFrames = 0;
    int32_t throwEscapeDelay = 0;
    int32_t hitFlags = 0;  // 1 own attack guarded, 2 hit, 0x10 own object guarded, 0x20 hit
    int32_t reversalId = 0;
    int32_t recoveryTick = 0;
    int32_t valid = 0;
    // What a lesson holds the CPU to; kept across frames and resets.
    BtlComLessonInput lessonInput;

    // Steps of Update, open for the tests.
    int32_t StepSkill();
    int32_t Lottery(int32_t mode);
    int32_t AcceptSkill(int32_t index);
    void SetCooldown(int32_t index);
    void ResetMove(int32_t flag);
    void StartMove(const class CBtlComDat_Move& move);
    void CheckMoveEnd(const class CBtlComDat_Move& move);
    void GuardLottery();
    void RollRecoveryChoices();
    void StepRecoveryTimers();
    void ThrowEscapeStep();
    void WakeUpStep();
    void DummyStep();
    void LessonStep();
    void ApplyPracticeRecoveries();
    void FillStatus();

private:
    const class CBtlComDat_Move* MoveAt(int32_t skill, int32_t move) const;
    int32_t CheckMoveResult(const class CBtlComDat_Move& move) const;
    void TrackHits(const CHARA_DATA& self);
};

// The difficulty tables. Level 0-4 (others use the fallback), ramp 0-9, 10
// and more, or none (-1).
int32_t BtlCom_GuardChance(int32_t guardavg, int32_t level, int32_t ramp);
int32_t BtlCom_RejectAddition(int32_t level, int32_t ramp);
int32_t BtlCom_ScaledCooldown(int32_t lotwait, int32_t level, int32_t ramp);
int32_t BtlCom_ContinuationChance(int32_t level, int32_t ramp);
void BtlCom_IdleWait(int32_t level, int32_t& base, int32_t& range);

// The context stack of the skill scripts: the reader whose checkfunc or
// updatefunc runs. Natives act on its top; empty outside a CPU script.
CBtlComDat_Reader* BtlCom_CurrentReader();
class CComStatusStack_Auto {
public:
    explicit CComStatusStack_Auto(CBtlComDat_Reader* reader);
    ~CComStatusStack_Auto();
    CComStatusStack_Auto(const CComStatusStack_Auto&) = delete;
    CComStatusStack_Auto& operator=(const CComStatusStack_Auto&) = delete;
};

/*
 * Plays a CPU script: a weighted lottery picks a skill, and its moves are stepped through to
 * produce stick, buttons and a skill command. Each update first carries out the requests left by
 * the one before (pendingSkill, pendingMove, endRequest), then checks the running move and leaves
 * new requests for the next. Script functions run with the reader on top of a context stack, and
 * an update function can leave requests of its own. Guard, recovery, throw escape and the practice
 * overrides follow the skill step. The skill set is borrowed from the loaded file, so the reader
 * must be detached before that set is deleted.
 */
#include "chara/cpu/cpu_com_reader.h"

#include <algorithm>
#include <cstring>

#include "chara/cpu/cpu_com.h"
#include "chara/cpu/cpu_com_data.h"
#include "chara/cpu/cpu_com_status.h"
#include "chara/objects/battle_object.h"
#include "chara/state/battle_flow_state.h"
#include "platform/os/log.h"
#include "script/squirrel_host.h"
#include "sound/sync_rand.h"

namespace {

constexpr int32_t kLevelCount = 5;
constexpr int32_t kRampCount = 10;
constexpr int32_t kStepPasses = 33;
constexpr int32_t kMoveBeyondEnd = 999999;
constexpr int64_t kLargestDraw = 2147483646;
constexpr int32_t kEscapeButtons = 1 | 8;  // A and D

constexpr int32_t kGuardPercent[kLevelCount] = {50, 80, 100, 110, 120};
constexpr int32_t kGuardRampAdd[kRampCount] = {-25, -20, -12, -8, 0, 0, 0, 2, 3, 5};
constexpr int32_t kGuardRampAddHigh = 10;
constexpr int32_t kRejectLevelAdd[kLevelCount] = {20, 15, 0, -5, -10};
constexpr int32_t kRejectRampAdd[kRampCount] = {20, 15, 10, 8, 5, 2, 0, 0, 0, 0};
constexpr int32_t kRejectRampAddHigh = 10;
constexpr int32_t kCooldownPercent[kLevelCount] = {200, 150, 100, 90, 80};
constexpr int32_t kCooldownRampPercent[kRampCount] = {150, 140, 120, 110, 100, 100, 100, 100, 100, 100};
constexpr int32_t kContinuePercent[kLevelCount] = {70, 85, 90, 125, 145};
constexpr int32_t kContinuePercentOther = 100;
constexpr int32_t kContinueRampSub[kRampCount] = {60, 56, 52, 42, 38, 34, 24, 20, 16, 0};
constexpr int32_t kContinueRampSubHigh = 10;
constexpr int32_t kContinueFloor = 60;
constexpr int32_t kIdleBase[kLevelCount] = {20, 8, 0, 0, 0};
constexpr int32_t kIdleRange[kLevelCount] = {20, 10, 0, 0, 0};
constexpr int32_t kIdleBaseOther = 10;
constexpr int32_t kIdleRangeOther = 30;
constexpr int32_t kIdleNoAdjust = 10;
constexpr int32_t kRecoveryPercent[kLevelCount] = {100, 100, 100, 95, 90};
constexpr int32_t kRecoveryPercentOther = 100;

bool LevelKnown(int32_t level) { return level >= 0 && level < kLevelCount; }

// x * p / 100 truncated toward zero; a negative product gives 0.
int32_t Percent(int32_t x, int32_t p) {
    // The product is taken in 64 bits because script values may be large: 75 at 150 percent gives
    // 112.
    const int64_t product = int64_t(x) * p;
    return product < 0 ? 0 : int32_t(product / 100);
}

int32_t Draw(int32_t range) { return SyncRand_Next(range); }

bool IsLessonKind() { return g_BtlModeInfo.IsLessonKind(); }

std::vector<CBtlComDat_Reader*>& ContextStack() {
    static std::vector<CBtlComDat_Reader*> stack;
    return stack;
}

bool OwnerHasData(const CBtlCom* owner) { return owner && owner->dataPresent; }

}  // namespace

// For guardavg 50, level 1 and ramp 2 this gives 40 - 12 = 28. The result can fall below 0 or pass
// 100; GuardLottery holds it at 0 from below.
int32_t BtlCom_GuardChance(int32_t guardavg, int32_t level, int32_t ramp) {
    int32_t g = LevelKnown(level) ? Percent(guardavg, kGuardPercent[level]) : guardavg;
    if (ramp >= kRampCount)
        g += kGuardRampAddHigh;
    else if (ramp >= 0)
        g += kGuardRampAdd[ramp];
    return g;
}

// A positive result makes the CPU refuse a drawn skill more often. An argument of -1 leaves its
// part out, which AcceptSkill uses to add the two parts separately.
int32_t BtlCom_RejectAddition(int32_t level, int32_t ramp) {
    int32_t a = LevelKnown(level) ? kRejectLevelAdd[level] : 0;
    if (ramp >= kRampCount)
        a += kRejectRampAddHigh;
    else if (ramp >= 0)
        a += kRejectRampAdd[ramp];
    return a;
}

// A lotwait of 60 at level 0 and ramp 1 becomes 120, then 168. A ramp of 10 or more leaves the
// level's value as it is.
int32_t BtlCom_ScaledCooldown(int32_t lotwait, int32_t level, int32_t ramp) {
    int32_t cooldown = LevelKnown(level) ? Percent(lotwait, kCooldownPercent[level]) : lotwait;
    if (ramp >= 0 && ramp < kRampCount) cooldown = Percent(cooldown, kCooldownRampPercent[ramp]);
    return cooldown;
}

// The percent chance that a skill goes on to its next move. Level 4 at ramp 0 gives 145 - 60 = 85,
// while level 0 at ramp 0 would give 10 and is lifted to 60.
int32_t BtlCom_ContinuationChance(int32_t level, int32_t ramp) {
    int32_t c = LevelKnown(level) ? kContinuePercent[level] : kContinuePercentOther;
    if (ramp >= kRampCount)
        c -= kContinueRampSubHigh;
    else if (ramp >= 0)
        c -= kContinueRampSub[ramp];
    return std::max(c, kContinueFloor);
}

void BtlCom_IdleWait(int32_t level, int32_t& base, int32_t& range) {
    base = LevelKnown(level) ? kIdleBase[level] : kIdleBaseOther;
    range = LevelKnown(level) ? kIdleRange[level] : kIdleRangeOther;
}

CBtlComDat_Reader* BtlCom_CurrentReader() { return ContextStack().empty() ? nullptr : ContextStack().back(); }

CComStatusStack_Auto::CComStatusStack_Auto(CBtlComDat_Reader* reader) { ContextStack().push_back(reader); }
CComStatusStack_Auto::~CComStatusStack_Auto() { ContextStack().pop_back(); }

CBtlComDat_Reader::CBtlComDat_Reader(CBtlCom* slotOwner) : owner(slotOwner) {
    if (owner && owner->file) SetSkillSet(owner->file->skillSet.get());
    Reset();
}

void CBtlComDat_Reader::SetSkillSet(const CBtlComDat_SkillSet* set) {
    // Emptying the list before Reset also drops the switched-off marks, which Reset alone would
    // keep.
    status.clear();
    Reset();
    skillSet = set;
    valid = set && !set->skills.empty() ? 1 : 0;
    if (!valid) return;
    // Empty skills get an entry too, so a position in status is also the skill's index in the set;
    // the lottery and the cooldowns rely on this.
    for (size_t i = 0; i < set->skills.size(); ++i)
        status.push_back(ComSkillStatus{int32_t(i), 0, 0, set->skills[i].get()});
}

// Drops the borrowed pointers, both the set and the skill pointers in status.
void CBtlComDat_Reader::Detach() {
    status.clear();
    skillSet = nullptr;
    valid = 0;
    Reset();
}

void CBtlComDat_Reader::Reset() {
    st = CComUpdateSt{};
    guardFailures = guardDecision = 0;
    airChoice = airTimer = spareChoice = groundChoice = wakeChoice = wakeTimer = 0;
    hitTracker = hitTrackerFrames = guardTracker = guardTrackerFrames = 0;
    grabbedFrames = throwEscapeDelay = reversalId = recoveryTick = hitFlags = 0;
    skillIndex = moveIndex = wait = buttons = stick = skillTime = moveTime = 0;
    spSkill = -1;
    pendingSkill = -1;
    pendingMove = 0;
    level = 4;
    noAdjust = 0;
    ramp = -1;
    // All three requests start raised, so the first update draws a skill, a guard decision and the
    // recovery choices.
    guardRequest = rerollRequest = endRequest = 1;
    for (ComSkillStatus& entry : status) {
        entry.weight = 0;
        // A new round keeps what the battle switched off.
        if (entry.cooldown != kComSkillSwitchedOff) entry.cooldown = 0;
    }
}

const CBtlComDat_Skill* CBtlComDat_Reader::GetCurrentSkill() const {
    if (!valid || skillIndex < 0 || size_t(skillIndex) >= skillSet->skills.size()) return nullptr;
    return skillSet->skills[size_t(skillIndex)].get();
}

int32_t CBtlComDat_Reader::GetSkillCount() const { return valid ? int32_t(skillSet->skills.size()) : 0; }

void CBtlComDat_Reader::ClearRequests() {
    pendingSkill = -1;
    pendingMove = -1;
    endRequest = 0;
}

// Searches the current skill alone. Empty entries are passed over but still counted, so the result
// is a real move index; the first match wins.
int32_t CBtlComDat_Reader::FindMoveByTag(const char* text) const {
    const CBtlComDat_Skill* skill = GetCurrentSkill();
    if (!skill || !text) return -1;
    for (size_t i = 0; i < skill->moves.size(); ++i)
        if (skill->moves[i] && std::strcmp(skill->moves[i]->tag, text) == 0) return int32_t(i);
    return -1;
}

int32_t CBtlComDat_Reader::FindSkillByTag(const char* text) const {
    if (!valid || !text) return -1;
    for (size_t i = 0; i < skillSet->skills.size(); ++i)
        if (skillSet->skills[i] && std::strcmp(skillSet->skills[i]->tag, text) == 0) return int32_t(i);
    return -1;
}

const CBtlComDat_Move* CBtlComDat_Reader::MoveAt(int32_t skill, int32_t move) const {
    if (!valid || skill < 0 || size_t(skill) >= skillSet->skills.size()) return nullptr;
    const CBtlComDat_Skill* s = skillSet->skills[size_t(skill)].get();
    if (!s || move < 0 || size_t(move) >= s->moves.size()) return nullptr;
    return s->moves[size_t(move)].get();
}

int32_t CBtlComDat_Reader::Update() {
    if (!valid || g_BtlControlLock == 2) return 0;
    // A missing move sends the reader back to skill 0, move 0, for another pass. The pass limit
    // ends the search when the idle skill has no first move either; the steps below still run
    // then.
    for (int32_t pass = 0; pass < kStepPasses; ++pass) {
        if (!MoveAt(skillIndex, moveIndex)) {
            hitFlags = pendingMove = moveIndex = skillIndex = wait = buttons = stick = 0;
            skillTime = moveTime = recoveryTick = 0;
            spSkill = -1;
            continue;
        }
        const int32_t result = StepSkill();
        FillStatus();
        // Fetched after StepSkill, which may have moved both indexes.
        const CBtlComDat_Move* current = MoveAt(skillIndex, moveIndex);
        // The move simply goes on: its stick and buttons last one frame unless a hold flag or the
        // keep value retains them, and its skill command is dropped after that one frame.
        if (result == 0) {
            if (!current || !((current->flags & kComStickHold) || current->stick == kComKeepOutput)) stick = 0;
            if (!current || !((current->flags & kComButtonHold) || current->button == kComKeepOutput)) buttons = 0;
            spSkill = -1;
        } else if (result == 1 && current) {
            StartMove(*current);
        } else if (result == 2 && GetCurrentSkill()) {
            skillTime = moveTime = moveIndex = 0;
            if (current) StartMove(*current);
        }
        // A skill without moves has no move to check; the next frame falls
        // back to the idle skill.
        if (current) CheckMoveEnd(*current);
        break;
    }
    // This runs after the lottery: a cooldown of 3 set in this update is 2 when it ends and shuts
    // the skill out of the next two.
    for (ComSkillStatus& entry : status)
        if (entry.cooldown > 0 && entry.cooldown != kComSkillSwitchedOff) --entry.cooldown;
    if (guardRequest) GuardLottery();
    RollRecoveryChoices();
    StepRecoveryTimers();
    ThrowEscapeStep();
    // The practice overrides come after the guard lottery and the throw escape because they
    // rewrite those results.
    if (OwnerHasData(owner)) DummyStep();
    if (IsLessonKind()) LessonStep();
    WakeUpStep();
    // Counted last, so a move's first check sees moveTime 0.
    ++skillTime;
    ++moveTime;
    return 1;
}

// Carries out the requests: 0 means the move goes on, 1 that the next move starts, 2 that a skill
// starts from its first move.
int32_t CBtlComDat_Reader::StepSkill() {
    const CBtlComDat_Skill* current = GetCurrentSkill();
    if (pendingSkill < 0) {
        if (endRequest) {
            pendingSkill = Lottery(0);
        } else {
            const int32_t drawn = Lottery(1);
            // An interrupting skill must pass the refusal roll here and again below before it
            // starts.
            if (drawn >= 0 && AcceptSkill(drawn)) pendingSkill = drawn;
        }
    }
    if (pendingSkill >= 0) {
        // The skill being left gets the cooldown, so this must come before ResetMove sets
        // skillIndex to 0.
        SetCooldown(skillIndex);
        ResetMove(pendingSkill != 0 || skillIndex == 0 ? 1 : 0);
        // If the skill is refused, skillIndex stays 0 from the reset and the idle skill starts
        // instead.
        if (AcceptSkill(pendingSkill)) skillIndex = pendingSkill;
        return 2;
    }
    if (pendingMove < 0) return 0;
    if (OwnerHasData(owner) && !noAdjust) {
        const int32_t c = BtlCom_ContinuationChance(level, ramp);
        // With c at 60, draws of 60 to 99 give the skill up; from 100 on nothing is drawn. The
        // index beyond the end makes the check below fall back to the idle skill.
        if (c <= 0 || (c < 100 && Draw(100) >= c)) pendingMove = kMoveBeyondEnd;
    }
    if (current && size_t(pendingMove) >= current->moves.size()) {
        ResetMove(1);
        return 2;
    }
    moveIndex = pendingMove;
    return 1;
}

void CBtlComDat_Reader::ReportScriptFailure(const CBtlComDat_Skill& skill, const char* function) {
    // One message is enough, since a broken function could fail again on each frame.
    if (scriptFailureLogged) return;
    scriptFailureLogged = true;
    Log_Line("talvorin: CPU skill \"%s\" %s failed: %s; the CPU passes over it", skill.tag, function,
             Sq_LastFailure().c_str());
}

// True means the skill was switched off for exceeding the instruction limit. Other failures leave
// it in the draw, so it is tried again.
bool CBtlComDat_Reader::ScriptFailed(ComSkillStatus& entry, const char* function) {
    // The VM words the budget's end this way (squirrel_host.h, kSqCallBudget).
    if (Sq_LastFailure().find("instruction limit exceeded") == std::string::npos) {
        ReportScriptFailure(*entry.skill, function);
        return false;
    }
    entry.cooldown = kComSkillSwitchedOff;
    Log_Line("talvorin: CPU skill \"%s\" %s ran past the scripts' instruction limit (%s); the CPU does not use the "
             "skill for the rest of the battle",
             entry.skill->tag, function, Sq_LastFailure().c_str());
    return true;
}

// Mode 0 draws among all ready skills and falls back to the idle skill, 0. Mode 1 considers only
// skills that may interrupt and answers -1 when none wants to.
int32_t CBtlComDat_Reader::Lottery(int32_t mode) {
    if (!valid) return 0;
    const CBtlComDat_Skill* current = GetCurrentSkill();
    if (mode == 1 && current && (current->flags & kComSkillNoInterrupt)) return -1;
    std::vector<int32_t> candidates;
    {
        // The check functions need the current reader on the stack; the block removes it again
        // before the draw.
        CComStatusStack_Auto context(this);
        for (ComSkillStatus& entry : status) {
            const CBtlComDat_Skill* skill = entry.skill;
            if (!skill || (mode != 0 && !(skill->flags & kComSkillInterrupt))) continue;
            if (entry.cooldown > 0 || skill->checkfunc.IsNull()) continue;
            int32_t weight = 0;
            if (!skill->checkfunc.Evaluate(weight)) {
                ScriptFailed(entry, "checkfunc");
                continue;
            }
            if (weight <= 0) continue;
            entry.weight = weight;
            candidates.push_back(entry.index);
        }
    }
    if (candidates.empty()) return mode == 0 ? 0 : -1;
    // Script weights are any positive integers: their sum is taken wide and
    // held inside the generator's range.
    int64_t sum = 0;
    for (int32_t index : candidates) sum += status[size_t(index)].weight;
    int32_t r = Draw(int32_t(std::min(sum, kLargestDraw)));
    // With weights 30, 50 and 20 and a draw of 65, the first weight leaves 35, which is below 50,
    // so the second candidate wins.
    for (int32_t index : candidates) {
        const int32_t weight = status[size_t(index)].weight;
        if (weight > r) return index;
        r -= weight;
    }
    return candidates.back();
}

// The sum is a refusal percentage. A lotfailedavg of 10 at level 0 without a ramp becomes 30, less
// an eighth 27, so draws 0 to 26 refuse; with ramp 0 it is 50 and no eighth comes off. A refused
// skill goes on cooldown, which keeps it from being drawn again at once.
int32_t CBtlComDat_Reader::AcceptSkill(int32_t index) {
    if (index < 0 || size_t(index) >= status.size() || !status[size_t(index)].skill) return 0;
    int32_t a = status[size_t(index)].skill->lotfailedavg;
    if (!noAdjust) {
        a += BtlCom_RejectAddition(level, -1);
        if (ramp >= 0) {
            a += BtlCom_RejectAddition(-1, ramp);
        } else {
            if (a <= 0) return 1;
            a -= a >> 3;
        }
    }
    if (a <= 0 || Draw(100) >= a) return 1;
    SetCooldown(index);
    return 0;
}

void CBtlComDat_Reader::SetCooldown(int32_t index) {
    if (index < 0 || size_t(index) >= status.size()) return;
    ComSkillStatus& entry = status[size_t(index)];
    // A new cooldown must not bring back a skill whose script was switched off.
    if (entry.cooldown == kComSkillSwitchedOff) return;
    const int32_t lotwait = entry.skill ? entry.skill->lotwait : 0;
    entry.cooldown = lotwait <= 0 || noAdjust ? 0 : BtlCom_ScaledCooldown(lotwait, level, ramp);
}

// Returns to the idle skill's first move with neutral outputs. The flag also stops the recovery
// timers for this update; StepSkill leaves them running when another skill gives way to the idle
// one.
void CBtlComDat_Reader::ResetMove(int32_t flag) {
    hitFlags = pendingMove = moveIndex = skillIndex = wait = buttons = stick = skillTime = moveTime = 0;
    spSkill = -1;
    if (flag) recoveryTick = 0;
}

void CBtlComDat_Reader::StartMove(const CBtlComDat_Move& move) {
    hitFlags = 0;
    moveTime = 0;
    int32_t range = 0;
    // Outside lessons the idle skill's wait comes from the difficulty, not from its move data:
    // level 0 waits 20 to 39 frames.
    if (skillIndex == 0 && !IsLessonKind()) {
        if (noAdjust)
            wait = kIdleNoAdjust;
        else
            BtlCom_IdleWait(level, wait, range);
    } else {
        wait = move.waitBase;
        range = move.waitRange;
    }
    if (range > 0) wait += Draw(range);
    // The keep value leaves the previous move's output standing. ResetMove clears the outputs, so
    // nothing is carried over from one skill to another.
    if (move.stick != kComKeepOutput) stick = move.stick;
    if (move.button != kComKeepOutput) buttons = move.button;
    spSkill = move.spSkill;
}

int32_t CBtlComDat_Reader::CheckMoveResult(const CBtlComDat_Move& move) const {
    const uint32_t f = move.flags;
    const bool air = st.posBit & 2;
    const bool ground = st.posBit & 5;
    const bool moveable = st.state & kComStateMoveable;
    const bool enemyAir = st.enemyPosBit & 2;
    const bool enemyGround = st.enemyPosBit & 5;
    struct Test {
        uint32_t flag;
        bool holds;
        int32_t result;
    };
    // The order is the priority, as the last test that holds decides: with kComAirNext and
    // kComHitEnd both true the skill ends.
    const Test tests[] = {
        {kComAirNext, air, 1},
        {kComGroundNext, ground, 1},
        {kComMoveableNext, moveable, 1},
        {kComMovedisableNext, !moveable, 1},
        {kComEnemyAirNext, enemyAir, 1},
        {kComEnemyGroundNext, enemyGround, 1},
        {kComNoHitstopNext, !(st.state & kComStateHitStop), 1},
        {kComAirEnd, air, 2},
        {kComGroundEnd, ground, 2},
        {kComMoveableEnd, moveable, 2},
        {kComMovedisableEnd, !moveable, 2},
        {kComEnemyAirEnd, enemyAir, 2},
        {kComEnemyGroundEnd, enemyGround, 2},
        {kComHitObjNext, (hitFlags & 0x30) != 0, 1},
        {kComDamageObjNext, (hitFlags & 0x20) != 0, 1},
        {kComDamageNext, (hitFlags & 2) != 0, 1},
        {kComGuardNext, (hitFlags & 1) != 0, 1},
        {kComHitNext, (hitFlags & 3) != 0, 1},
        {kComDamageEnd, (hitFlags & 2) != 0, 2},
        {kComGuardEnd, (hitFlags & 1) != 0, 2},
        {kComHitEnd, (hitFlags & 3) != 0, 2},
        {kComEnemyBoundNext, (st.enemyState & 6) != 0, 1},
    };
    int32_t v = 0;
    for (const Test& test : tests)
        if ((f & test.flag) && test.holds) v = test.result;
    // The cancel tests come last and override the table; when both flags are set, ending wins over
    // going on.
    if ((f & (kComNmCancelEnd | kComNmCancelNext)) && BtlCom_CancelTest(st.character, 1))
        v = (f & kComNmCancelEnd) ? 2 : 1;
    if ((f & (kComSpCancelEnd | kComSpCancelNext)) && BtlCom_CancelTest(st.character, 2))
        v = (f & kComSpCancelEnd) ? 2 : 1;
    return v;
}

void CBtlComDat_Reader::CheckMoveEnd(const CBtlComDat_Move& move) {
    // Old requests are cleared before the update function runs, so whatever is set afterwards came
    // from the script and takes precedence over the move's own rules.
    pendingMove = -1;
    pendingSkill = -1;
    endRequest = 0;
    const CBtlComDat_Skill* skill = GetCurrentSkill();
    if (skill && !skill->updatefunc.IsNull()) {
        CComStatusStack_Auto context(this);
        if (!skill->updatefunc.Execute() && size_t(skillIndex) < status.size() &&
            ScriptFailed(status[size_t(skillIndex)], "updatefunc")) {
            // The skill ends here rather than run its update every frame.
            endRequest = 1;
            return;
        }
        if (pendingSkill >= 0) return;
    }
    if (pendingMove >= 0 || endRequest) return;
    // The time limit comes before the flags. A move with wait 5 runs out at its sixth check, when
    // moveTime is 5; one with wait 0 runs out in the frame it starts.
    int32_t v = wait <= moveTime ? ((move.flags & kComMoveEnd) ? 2 : 1) : CheckMoveResult(move);
    // A move that would go on ends the skill instead when it was neither guarded nor did damage.
    if (v == 1 && (move.flags & kComThroughEnd) && !(hitFlags & 3)) v = 2;
    if (v == 1) {
        // This may point past the last move; StepSkill then returns to the idle skill.
        pendingMove = moveIndex + 1;
    } else if (v == 2) {
        endRequest = 1;
        pendingMove = 0;
    }
}

void CBtlComDat_Reader::GuardLottery() {
    // Drawn before guardavg is looked at, so a lottery takes one number from the battle generator
    // in every case.
    const int32_t x = Draw(100);
    int32_t g = skillSet ? skillSet->guardavg : 0;
    if (g <= 0) {
        guardDecision = guardFailures = 0;
    } else {
        int32_t draw = x;
        if (g >= 100) {
            draw = 0;
        } else if (!noAdjust) {
            g = BtlCom_GuardChance(g, level, ramp);
            // With guardavg 30 at level 4 and no ramp, g is 36; request 2 lifts it to 48. Each
            // failure in a row then adds one point, until a guard succeeds.
            if (guardRequest == 2 && g < 100) g += g / 3;
            g = std::max(g + guardFailures, 0);
        }
        if (draw < g) {
            guardDecision = 1;
            guardFailures = 0;
        } else {
            guardDecision = 0;
            ++guardFailures;
        }
    }
    guardRequest = 0;
}

void CBtlComDat_Reader::RollRecoveryChoices() {
    if (!rerollRequest) return;
    const int32_t s = noAdjust ? kRecoveryPercentOther
                               : std::max(LevelKnown(level) ? kRecoveryPercent[level] : kRecoveryPercentOther, 0);
    // The four draws are made up front, so their order does not depend on which choices succeed.
    const int32_t x1 = Draw(100);
    const int32_t x2 = Draw(100);
    const int32_t x3 = Draw(100);
    const int32_t x4 = Draw(100);
    // A timer of 0 makes AirRecoverNow draw a new one.
    airTimer = 0;
    airChoice = x1 < s ? 1 + Draw(3) : 0;
    spareChoice = x2 < s ? 1 : 0;
    groundChoice = x3 < s ? 1 + Draw(3) : 0;
    // Waking gets half the chance: at level 4, s is 90 and 45 of 100 draws give a choice.
    wakeChoice = x4 < s / 2 ? 1 + Draw(2) : 0;
    ApplyPracticeRecoveries();
    rerollRequest = 0;
}

void CBtlComDat_Reader::StepRecoveryTimers() {
    if (!recoveryTick) return;
    // Positive timers stop at 1 and negative ones at 0, the two values AirRecoverNow acts on.
    const auto toward = [](int32_t& timer) {
        if (timer > 1)
            --timer;
        else if (timer < 0)
            ++timer;
    };
    if (airChoice) toward(airTimer);
    if (wakeChoice) toward(wakeTimer);
}

void CBtlComDat_Reader::ThrowEscapeStep() {
    if (!BtlCom_IsGrabbed(st.character)) {
        grabbedFrames = throwEscapeDelay = 0;
        return;
    }
    ++grabbedFrames;
    // The press comes on the frame the countdown arrives at 1. A delay that is already 1 drops to
    // 0 without a press here, so the buttons are added for one frame only.
    if (throwEscapeDelay > 0 && --throwEscapeDelay == 1) buttons |= kEscapeButtons;
}

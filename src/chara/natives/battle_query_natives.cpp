/*
 * Answers a move script's questions about the battle around its current object and takes the
 * script's reports on round actions. Most natives reach the object through MoveNative_Read or
 * MoveNative_Write with a small lambda; facts from outside the object come from g_BtlModeInfo or
 * from service hooks, each asked with its own fallback answer. The status structs are filled anew
 * on each call, so a script holds a snapshot. Binding puts the functions on one table and then
 * adds raw methods to the MvStageStatus class.
 */
#include "chara/natives/battle_query_natives.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "chara/moves/named_script_calls.h"
#include "chara/natives/move_native_support.h"
#include "chara/natives/move_table_services.h"
#include "chara/natives/script_query_services.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "chara/state/team_switch.h"
#include "chara/timing/stop_time.h"
#include "script/move_table_classes.h"
#include "script/slot_readers.h"
#include "shell/hook_call.h"
#include "sqbind/sqbind.h"

using BtlMvFunc::MvNetworkInfo;
using BtlMvFunc::MvRoundStatus;
using BtlMvFunc::MvStageStatus;

namespace {

constexpr int32_t kFramesPerSecond = 60;
constexpr int32_t kTimeShownMax = 999;
constexpr int32_t kRoundLesson = -2;
constexpr int32_t kRoundUncounted = -1;
constexpr int32_t kTutorialDown = 2;
constexpr uint32_t kOutOfPlayFlags = 0x7;
// One word for the type and ten for the parameters, so this has to stay kQueryStdCallParams + 1.
constexpr int32_t kStdCallWords = 11;
constexpr int32_t kQueryStdCallParams = 10;

// Online match kinds and the answers of "GetMvNetworkInfo".
enum MatchKind : int32_t {
    kMatchRank = 1,
    kMatchPlayer = 2,
};
// The online pair and the other pair come from the same two match kinds; which pair is used
// depends on the onlineBattle hook. A match kind that is neither of the two leaves kVsModeNone.
enum NetworkVsMode : int16_t {
    kVsRankMatchOnline = 0,
    kVsPlayerMatchOnline = 1,
    kVsRankMatch = 2,
    kVsPlayerMatch = 3,
    kVsModeNone = -1,
};
enum NetworkControl : int16_t {
    kControlController = 0,
    kControlNotController = 1,
    kControlSpectator = 2,
    kControlNone = -1,
};

// Words of MvStageStatus.
enum StageWord : int32_t {
    kStageSinglePlay = 0,
    kStageStartSide = 1,
    kStageCharaSide0 = 2,
    kStageCharaSide1 = 4,
};

const MoveTableServices& QueryMoveTable() { return MoveTable_Services(); }

bool IsLesson() { return g_BtlModeInfo.IsLessonKind(); }
bool IsTraining() { return g_BtlModeInfo.IsTrainingBattle(); }
int32_t StartSide() { return g_BtlModeInfo.side; }

int32_t GetPlayerSide() {
    return MoveNative_Read([](CHARA_DATA& o) { return int32_t(o.side); });
}

int32_t GetPlayerNo() {
    // -1 marks an object that is not a fighter, because 0 is a possible player number.
    return MoveNative_Read([](CHARA_DATA& o) { return o.objectType != kObjectTypeFighter ? -1 : int32_t(o.playerNo); });
}

// Out of play: its alive slot runs with 0, or (without the slot) its
// out-of-play byte is set, or it is marked in its player flags.
bool IsInPlay(const PLAYER_DATA& owner) {
    // A running alive slot decides this test alone; outOfPlay is looked at only when the slot does
    // not run.
    if (owner.aliveFlag.Runs() ? owner.aliveFlag.value == 0 : owner.outOfPlay == 1) return false;
    return (owner.playerFlags & kOutOfPlayFlags) == 0;
}

int32_t IsActivePlayer(int32_t kind) {
    return MoveNative_Read([kind](CHARA_DATA& o) {
        const PLAYER_DATA* owner = o.GetPlayerOrSelf()->GetOwnerPlayer();
        if (!owner) return 0;
        // Kind 0 asks whether the owner is the fighter its side now fields; any other kind asks
        // only whether it is in play. Both judge the owner reached through GetPlayerOrSelf.
        if (kind == 0) return BtlSide_GetActiveFighter(owner->side) == owner ? 1 : 0;
        return IsInPlay(*owner) ? 1 : 0;
    });
}

int32_t TalkScript_IsDone() {
    // Unless the switch answers 1 there is no talk to wait for, so the script is told it is done
    // and does not hang on it.
    if (Hook_Ask(QueryMoveTable().talkSwitch, 0) != 1) return 1;
    return Hook_Ask(QueryMoveTable().talkDone, 1);
}

BtlRoundFacts RoundFacts() { return Hook_Ask(QueryMoveTable().roundFacts, BtlRoundFacts{}); }

// A started second counts in full: 59 frames left show 1, 60 show 2, and 0 appears only when no
// frames are left. -1 stands for unlimited time, and the cap of 999 keeps the result within 16
// bits.
int16_t TimeShown(const BtlRoundFacts& facts) {
    if (facts.timeUnlimited) return -1;
    if (facts.framesLeft <= 0) return 0;
    return int16_t(std::min(facts.framesLeft / kFramesPerSecond + 1, kTimeShownMax));
}

int16_t RoundShown(const BtlRoundFacts& facts) {
    // The lesson test comes first, so a lesson answers -2 even if the mode would also pass the
    // training test.
    if (IsLesson()) return kRoundLesson;
    if (IsTraining() || g_BtlModeInfo.IsSurvival()) return kRoundUncounted;
    return int16_t(facts.round);
}

MvRoundStatus GetMvRoundStatus() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return {};
    const BtlRoundFacts facts = RoundFacts();
    // Masked to 0 or 1 so that it can index the per-side arrays; side ^ 1 is then the opponent.
    const int32_t side = object->side & 1;
    const PLAYER_DATA* owner = object->GetOwnerPlayer();
    MvRoundStatus status;
    status.isKo = facts.koFlag ? 1 : 0;
    status.isMyKo = owner && owner->koFlag ? 1 : 0;
    status.isWinRound = facts.roundWins[side] ? 1 : 0;
    status.isLoseRound = facts.roundWins[side ^ 1] ? 1 : 0;
    status.isExtraRound = facts.extraRound ? 1 : 0;
    status.isFirstLoseRound = facts.firstLose[side] ? 1 : 0;
    status.Time = TimeShown(facts);
    status.TimeUpdate = BtlStopTime_IsFree() ? 1 : 0;
    status.Round = RoundShown(facts);
    // -1 while winnerSide is negative, then 1 for the object's own side and 0 for the other.
    status.WinType = int16_t(facts.winnerSide < 0 ? -1 : (facts.winnerSide == object->side ? 1 : 0));
    status.CharaMoveMode = int16_t(facts.charaMoveMode);
    return status;
}

int16_t SelectedChara(int32_t side) {
    // The fallback of -1 keeps an unanswered question apart from character number 0.
    return int16_t(Hook_Ask(BtlScriptQueries_Services().selectedChara, -1, side));
}

// The start side and both characters are copied at this moment, and GetCpuChara, GetPcChara and
// GetStartSide later read these copies. Without a current object the words keep their defaults.
MvStageStatus GetMvStageStatus() {
    MvStageStatus status;
    if (!BtlScript_CurrentObject()) return status;
    status.words[kStageSinglePlay] = g_BtlModeInfo.playKind == kPlayKindSingle ? 1 : 0;
    status.words[kStageStartSide] = int16_t(StartSide());
    status.words[kStageCharaSide0] = SelectedChara(0);
    status.words[kStageCharaSide1] = SelectedChara(1);
    return status;
}

MvNetworkInfo GetMvNetworkInfo() {
    // Both fields start as none and are replaced only when the facts are known. An online rank
    // match with local side 1, asked by an owner on side 0, gives mode 0 and control type 1.
    MvNetworkInfo info{kVsModeNone, kControlNone};
    const CHARA_DATA* object = BtlScript_CurrentObject();
    const PLAYER_DATA* owner = object ? object->GetOwnerPlayer() : nullptr;
    if (!owner) return info;
    const int32_t kind = Hook_Ask(QueryMoveTable().matchKind, 0);
    // This path returns before the local side is asked, so a match that is not online keeps
    // control type -1.
    if (!Hook_Ask(QueryMoveTable().onlineBattle, 0)) {
        if (kind == kMatchRank) info.NetworkVsMode = kVsRankMatch;
        if (kind == kMatchPlayer) info.NetworkVsMode = kVsPlayerMatch;
        return info;
    }
    if (kind == kMatchRank) info.NetworkVsMode = kVsRankMatchOnline;
    if (kind == kMatchPlayer) info.NetworkVsMode = kVsPlayerMatchOnline;
    if (kind != 0) {
        const int32_t local = Hook_Ask(QueryMoveTable().localControllerSide, -1);
        // A negative local side means that nobody here controls a side, which is reported as
        // spectating; it is tested before the comparison with the owner's side.
        info.NetworkVsControlType = local < 0                ? kControlSpectator
                                    : local == owner->side ? kControlController
                                                           : kControlNotController;
    }
    return info;
}

// The owner that reports the round actions: of the object's player, else
// of that player's player link.
template <typename Set>
void WithRoundOwner(Set&& set) {
    // When no owner is found nothing is written, so the round and air-skill setters simply have no
    // effect.
    MoveNative_Write([&set](CHARA_DATA& o) {
        if (PLAYER_DATA* owner = o.GetPlayerOrSelf()->GetOwnerPlayer()) set(*owner);
    });
}

void SetRoundEnd() {
    // The bit is added to resultFlags and the others stay, so the round-start and round-end
    // reports can both be set.
    WithRoundOwner([](PLAYER_DATA& owner) { owner.resultFlags |= kResultNoResultMotion; });
}

void SetRoundStart() {
    WithRoundOwner([](PLAYER_DATA& owner) { owner.resultFlags |= kResultNoEntranceMotion; });
}

void SetRoundStartType(int32_t type) {
    WithRoundOwner([type](PLAYER_DATA& owner) { owner.roundStartType = type; });
}

void AirSkill_Begin() {
    WithRoundOwner([](PLAYER_DATA& owner) {
        // While airSkill is 1, BtlPlayer_FrameStep adds one to airSkillWord per call, so the word
        // has to start from 0 here.
        owner.airSkill = 1;
        owner.airSkillWord = 0;
    });
}

void AirSkill_Check() {
    // Any value other than 1 stops that count; airSkillWord keeps the frames reached so far.
    WithRoundOwner([](PLAYER_DATA& owner) { owner.airSkill = 10; });
}

int32_t GetSelectColor() {
    return MoveNative_Read([](CHARA_DATA& o) { return int32_t(o.colorNo); });
}

int32_t QueryCharaNo() {
    return MoveNative_Read([](CHARA_DATA& o) { return int32_t(o.charaNo); });
}

void SetTutoMvFlag(int32_t value) {
    MoveNative_Write([value](CHARA_DATA& o) { o.tutoMvFlag = value; });
}

int32_t GetTutoMvFlag() {
    return MoveNative_Read([](CHARA_DATA& o) { return o.tutoMvFlag; });
}

void TM_SetDownStatus() {
    MoveNative_Write([](CHARA_DATA& o) {
        // Objects of the start side and training battles are left out first; what remains is
        // reported only in a lesson.
        if (o.GetPlayerOrSelf()->side == StartSide() || IsTraining()) return;
        if (IsLesson()) Hook_Call(QueryMoveTable().setTutorialDownStatus, kTutorialDown);
    });
}

int32_t TM_GetCancelShieldTiming() {
    // Asked only in training and only for the side opposite the start side. The record must be
    // non-null before it is compared, so an owner without a record does not match a missing
    // answer.
    return MoveNative_Read([](CHARA_DATA& o) {
        if (!IsTraining() || o.side == StartSide()) return 0;
        const PLAYER_DATA* owner = o.GetOwnerPlayer();
        const BtlTrainingRecord* record =
            Hook_Ask(QueryMoveTable().cancelShieldRecord, static_cast<const BtlTrainingRecord*>(nullptr));
        return owner && record && record == owner->tmRecord ? 1 : 0;
    });
}

int32_t IsCpu() {
    return MoveNative_Read([](CHARA_DATA& o) { return o.isCpu == 1 ? 1 : 0; });
}

int32_t IsStartSide() {
    return MoveNative_Read([](CHARA_DATA& o) { return o.side == StartSide() ? 1 : 0; });
}

int32_t IsMissionSample() {
    if (!IsLesson()) return 0;
    const uint32_t flags = Hook_Ask(QueryMoveTable().missionFlags, 0u);
    // Sample play outranks the other two flags and answers 2. Otherwise 1 needs the second flag
    // set and the first one clear; both set gives 0.
    if (flags & kMissionSamplePlay) return 2;
    return !(flags & kMissionFirst) && (flags & kMissionSecond) ? 1 : 0;
}

// Single play alone is not enough: the sub mode must be one of the listed ones, else GetBoss
// answers 0 without asking the hook.
bool HasBossCourse() {
    if (g_BtlModeInfo.playKind != kPlayKindSingle) return false;
    const int32_t mode = g_BtlModeInfo.subMode;
    return mode == kSubModeNormal || mode == kSubModeScoreAttack || mode == kSubModeTimeAttack ||
           mode == kSubModeSurvival || mode == kSubModeCsStory;
}

int32_t GetBoss() {
    return MoveNative_Read([](CHARA_DATA& o) {
        if (o.isCpu != 1 || !HasBossCourse()) return 0;
        return Hook_Ask(QueryMoveTable().courseBoss, 0);
    });
}

int32_t GetPositionBuffer(int32_t row) {
    // The script chooses only the row; the second index is the current object's player number, so
    // the same call can answer differently for each player.
    return MoveNative_Read(
        [row](CHARA_DATA& o) { return Hook_Ask(QueryMoveTable().positionBuffer, 0, row, int32_t(o.playerNo)); });
}

// Takes the call and does nothing, so scripts that use the name still run.
void Achievement_Unlock(int32_t) {}

void BattleActivity_Increment(int32_t counter) { Hook_Call(QueryMoveTable().incrementPlayCounter, counter); }

int32_t GetSubtitleFlag() { return Hook_Ask(QueryMoveTable().subtitleFlag, 0); }

int32_t QueryStdCall(sqbind::Object table) {
    CHARA_DATA* object = BtlScript_CurrentUnfrozen();
    // 0 tells the script that nothing was sent: no object to act for, an argument that is not a
    // table, or a type that is 0 or not given.
    if (!object || table.GetType() != OT_TABLE) return 0;
    const int32_t type = Sqrat_GetIntSlot(table, "type", 0);
    if (type == 0) return 0;
    // Zero-filled, so a parameter that is left out or is not an integer arrives as 0 in its own
    // place. Type 7 with the parameters 5, "a", 9 becomes 7, 5, 0, 9 and seven more zeros.
    std::array<int32_t, kStdCallWords> record{};
    record[0] = type;
    SQ_ObjectArray params(table.GetSlot("param"));
    // Parameters after the tenth are ignored, which keeps index i + 1 inside the record.
    const int32_t count = std::min(params.Length(), kQueryStdCallParams);
    sqbind::Object element;
    for (int32_t i = 0; i < count; ++i)
        if (params.GetAt(element, i) && element.GetType() == OT_INTEGER) record[size_t(i) + 1] = int32_t(element.ToInt());
    Hook_Call(QueryMoveTable().stdCall, *object, std::span<const int32_t, kStdCallWords>(record));
    return 1;
}

// Methods of MvStageStatus: answers over the instance's words, or over the
// mode being played.
int32_t IsStoryBattle(const MvStageStatus&) { return g_BtlModeInfo.playKind == kPlayKindSingle ? 1 : 0; }

int32_t QueryIsTrainingBattle(const MvStageStatus&) {
    // The answer tells the practice modes apart: 1 training battle, 2 tutorial, 3 skill training,
    // 0 none of them.
    if (IsTraining()) return 1;
    if (g_BtlModeInfo.playKind == kPlayKindTutorial) return 2;
    return g_BtlModeInfo.playKind == kPlayKindSkillTraining ? 3 : 0;
}

// Reads the word stored in the instance, not the mode now being played, so it agrees with the
// character words taken at the same time.
bool StartsOnSide1(const MvStageStatus& status) { return status.words[kStageStartSide] == 1; }

int32_t GetCpuChara(const MvStageStatus& status) {
    // The CPU is taken to stand opposite the start side: start side 1 reads the character of side
    // 0, anything else that of side 1. GetPcChara makes the opposite choice.
    return status.words[StartsOnSide1(status) ? kStageCharaSide0 : kStageCharaSide1];
}

int32_t GetPcChara(const MvStageStatus& status) {
    return status.words[StartsOnSide1(status) ? kStageCharaSide1 : kStageCharaSide0];
}

int32_t GetStartSide(const MvStageStatus& status) { return status.words[kStageStartSide]; }

// The answer function is a template argument, so each one yields its own plain native function
// with no state to carry. In a Squirrel call, stack index 1 holds the instance; returning 1 tells
// the VM that one value was pushed. A failed instance lookup answers 0.
template <int32_t (*Answer)(const MvStageStatus&)>
SQInteger StageMethod(HSQUIRRELVM v) {
    const MvStageStatus* status = sqbind::detail::InstanceObject<MvStageStatus>(v, 1);
    sq_pushinteger(v, status ? Answer(*status) : 0);
    return 1;
}

void BindStageMethods(HSQUIRRELVM v) {
    sqbind::Class<MvStageStatus> stage(v);
    // The class pushed here is taken off again after the last method, so the VM stack ends at the
    // height it had.
    stage.Push();
    MoveNative_BindRawMethod(v, "IsStoryBattle", StageMethod<IsStoryBattle>);
    MoveNative_BindRawMethod(v, "IsTrainingBattle", StageMethod<QueryIsTrainingBattle>);
    MoveNative_BindRawMethod(v, "GetCpuChara", StageMethod<GetCpuChara>);
    MoveNative_BindRawMethod(v, "GetPcChara", StageMethod<GetPcChara>);
    MoveNative_BindRawMethod(v, "GetStartSide", StageMethod<GetStartSide>);
    sq_pop(v, 1);
}

// The calling fighter's side hands the field to its waiting member: 1 when
// the switch was made. Only a side that fields a team has one.
int32_t SwitchTeamMember() {
    return MoveNative_Read([](CHARA_DATA& o) {
        const int32_t side = o.side;
        // The range test has to come first, because side is then used as an index into the player
        // records.
        if (side >= kBtlSideCount || g_BtlPlayerRecords[side].teamFlag != kSideTag) return 0;
        const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
        PLAYER_DATA* active = BtlSide_GetActiveFighter(side);
        // A team has two members, so the waiting one is the other of 0 and 1. memberSlot turns
        // that index into a pool slot: with activeMember 1, memberSlot[0] is used.
        const int32_t waitingIndex = record.activeMember == 0 ? 1 : 0;
        const int32_t waitingSlot = record.memberSlot[waitingIndex];
        // The slot is checked against the pool size before the lookup, and a slot not in use
        // answers 0 without a switch.
        if (!active || waitingSlot < 0 || waitingSlot >= kBtlPlayerCount) return 0;
        PLAYER_DATA& waiting = g_BtlPlayerPool[waitingSlot];
        return waiting.inUse ? BtlTeam_SwitchMember(*active, waiting) : 0;
    });
}

}  // namespace

void BattleQueryNatives_Bind(sqbind::Table& table) {
    table.Func("GetPlayerSide", GetPlayerSide)
        .Func("SwitchTeamMember", SwitchTeamMember)
        .Func("GetPlayerNo", GetPlayerNo)
        .Func("IsActivePlayer", IsActivePlayer)
        .Func("TalkScript_IsDone", TalkScript_IsDone)
        .Func("GetMvRoundStatus", GetMvRoundStatus)
        .Func("GetMvStageStatus", GetMvStageStatus)
        .Func("GetMvNetworkInfo", GetMvNetworkInfo)
        .Func("SetRoundEnd", SetRoundEnd)
        .Func("SetRoundStart", SetRoundStart)
        .Func("SetRoundStartType", SetRoundStartType)
        .Func("GetSelectColor", GetSelectColor)
        .Func("GetCharaNo", QueryCharaNo)
        .Func("SetTutoMvFlag", SetTutoMvFlag)
        .Func("GetTutoMvFlag", GetTutoMvFlag)
        .Func("AirSkill_Begin", AirSkill_Begin)
        .Func("AirSkill_Check", AirSkill_Check)
        .Func("TM_SetDownStatus", TM_SetDownStatus)
        .Func("TM_GetCancelShieldTiming", TM_GetCancelShieldTiming)
        .Func("IsCpu", IsCpu)
        .Func("IsStartSide", IsStartSide)
        .Func("IsMissionSample", IsMissionSample)
        .Func("GetBoss", GetBoss)
        .Func("GetPositionBuffer", GetPositionBuffer)
        .Func("Achievement_Unlock", Achievement_Unlock)
        .Func("BattleActivity_Increment", BattleActivity_Increment)
        .Func("GetSubtitleFlag", GetSubtitleFlag);
    // Runs on the same VM as the table, where the MvStageStatus class must already exist.
    BindStageMethods(table.GetVM());
}

void BattleQueryNatives_BindInterface(sqbind::Table& table) { table.Func("StdCall", QueryStdCall); }

/*
 * Watches the fight for a knockout, a time over or a requested end, then walks the round through
 * its finish: KO call, result motions, win marks, score tally, fade and exit, with a points
 * display for ranked online matches. BtlRound_Update is the frame's entry; BtlRound_StepFinish
 * runs one step of the current state in g_BtlRoundState, and Enter names the next state, whose
 * step runs a frame later. Winner and match end are settled in a single frame, before the win
 * marks and side records change. StepLeave posts the outcome in g_BtlExitRequest, and BtlExit_Step
 * turns it into another round or a change of scene. Lessons branch off after the KO call to their
 * own talk, message and pause menu.
 */
#include "battle/loop/round_state.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "battle/hud/announce.h"
#include "battle/hud/cockpit_win_count.h"
#include "battle/hud/player_plate.h"
#include "battle/loop/battle_loop.h"
#include "battle/loop/battle_setup_helpers.h"
#include "battle/loop/pause_pre_step.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/round_timer.h"
#include "battle/records/battle_setup_record.h"
#include "battle/records/game_settings.h"
#include "battle/records/battle_rule.h"
#include "battle/records/net_session_state.h"
#include "battle/records/player_record.h"
#include "battle/records/progress_records.h"
#include "battle/records/single_play_run.h"
#include "battle/records/win_marks.h"
#include "battle/score_tally/score_tally.h"
#include "boot/single_play_scenes.h"
#include "chara/moves/named_script_calls.h"
#include "chara/objects/frame_attributes.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/life_level.h"
#include "chara/state/pressure_meter.h"
#include "chara/timing/stop_time.h"
#include "files/snapshot_archive.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "sound/se_play_record.h"
#include "sound/sound_effect_manager.h"

BtlRoundState g_BtlRoundState;
// 0 means no request. StepLeave posts here, and BtlExit_Step clears it once the request is carried
// out.
int32_t g_BtlExitRequest = 0;

namespace {

BtlRoundServices g_roundServices;

constexpr int32_t kConfirmFrames = 5;  // a sixth frame in a row confirms
constexpr int32_t kKoCallLimit = 960;
constexpr int32_t kResultMotionLimit = 480;
// framesSinceEnd stops counting here instead of running on.
constexpr int32_t kFramesSinceEndMax = 65535;
constexpr int32_t kRoundEndedNoDamage = 255;
// Bits of the owner's resultFlags. The first is what StepKoCall and AnyWinnerMoving wait for; the
// second is set by BtlRound_MarkKoAtEnd.
constexpr uint8_t kFinishResultDone = 0x2;
constexpr uint8_t kFinishKoAtEnd = 0x4;
constexpr int32_t kSeKo = 90;
constexpr int32_t kSeKoMatch = 93;
constexpr int32_t kSeDoubleKo = 91;
constexpr int32_t kSeTimeOver = 95;
constexpr int32_t kFadeBlack = int32_t(0xFF000000u);
constexpr int32_t kRoundFadeLayer = 768;  // over the HUD and the announcements
// The online result's plates, over the fade.
constexpr int32_t kResultPlateX[kBtlSideCount] = {80, 688};
constexpr int32_t kResultPlateY = 48;
constexpr int32_t kResultPlateLayer = 1025;

BtlRoundState& R() { return g_BtlRoundState; }
int32_t PlayerSide() { return g_BtlModeInfo.side != 0 ? 1 : 0; }
bool LessonKind() { return g_BtlModeInfo.IsLessonKind(); }

// An element of the system sound list, its play record's first word
// telling what asked for it.
void PlaySystemSe(int32_t element, int32_t word) {
    SePlayRecord params;
    params.key0 = word;
    SoundEffect_GetManager().Play("normal_se", element, &params);
}

PLAYER_DATA* OwnerOf(CHARA_DATA& object) {
    // The object's own owner link comes first and the parent's is tried only when that is empty.
    // The result can be null, so callers test it before reading KO words.
    if (PLAYER_DATA* owner = object.ownerPlayer) return owner;
    return object.parentLink ? object.parentLink->ownerPlayer : nullptr;
}

bool IsKoOwner(CHARA_DATA& object) {
    const PLAYER_DATA* owner = OwnerOf(object);
    return owner && owner->koFlag != 0;
}

// The live fighters that are their side's fighter on the field.
template <typename Visit>
void ForEachActivePlayer(Visit visit) {
    for (int32_t side = 0; side < kBtlSideCount; ++side) {
        const int32_t slot = BtlSide_ActiveSlot(side);
        // A side without a usable slot is passed over, so the visitor runs at most once per side
        // and perhaps not at all. Callers set their result beforehand to what no visit should
        // mean.
        if (slot < 0 || slot >= kBtlPlayerCount) continue;
        PLAYER_DATA& player = g_BtlPlayerPool[slot];
        if (player.IsLive() && !player.IsSubChara()) visit(player);
    }
}

struct SideTally {
    int32_t chara = -1;
    int32_t players = 0;
    int32_t koCount = 0;
    int32_t endRequest = 0;
};

// Counts the live pool fighters of each side, helpers included, and how many of them have a
// knocked-out owner. The list starts with four sides and grows when a fighter carries a higher
// side number, so callers loop over its size. When several fighters carry an end request, the last
// one in pool order stands.
std::vector<SideTally> TallySides() {
    std::vector<SideTally> tallies(4);
    for (PLAYER_DATA& player : g_BtlPlayerPool) {
        if (!player.IsLive()) continue;
        const PLAYER_DATA* owner = OwnerOf(player);
        if (player.side >= tallies.size()) tallies.resize(size_t(player.side) + 1);
        SideTally& tally = tallies[player.side];
        ++tally.players;
        if (tally.chara < 0 && player.side < kBtlSideCount) tally.chara = g_BtlPlayerRecords[player.side].chara;
        if (owner && owner->koFlag != 0) ++tally.koCount;
        if (owner && owner->koWords[2] != 0) tally.endRequest = owner->koWords[2];
        const CHARA_DATA& root = player.parentLink ? *player.parentLink : player;
        // A side effect of the tally: the CPU flags in the round state are refreshed on each call,
        // from the parent where a fighter has one. Any side other than 0 writes entry 1.
        R().sideCpu[player.side == 0 ? 0 : 1] = root.isCpu == 1 ? 1 : 0;
    }
    return tallies;
}

// Moves the finish to another state. entry marks the state's first step, while pending stays set
// until the state has done its one-time action, which may come later. The wait is counted down
// before the state's step runs, so a wait of 10 first lets the state act on its tenth step.
// skipRequested is left alone, so one press carries through the states that follow.
void Enter(int32_t state, int32_t wait) {
    BtlRoundState& r = R();
    r.finishState = state;
    r.framesWaited = 0;
    r.entry = 1;
    r.pending = 1;
    r.waitTimer = wait;
}

bool KoCallFinished() { return g_BtlAnnounceKo.IsFinished() != 0; }
bool WinnerCallFinished() { return g_BtlAnnounceWinner.IsFinished() != 0; }

// The winner call's parameters: result 1 names the winner, 4 is a draw, 0
// shows nothing.
void SetWinnerCall(int32_t result, int32_t side, int32_t chara) {
    g_BtlAnnounceWinner.result = result;
    g_BtlAnnounceWinner.winnerSide = side;
    g_BtlAnnounceWinner.winnerChara = chara;
}

// Reads the skip press and latches it. Once latched it is reported without further checks. New
// presses are ignored in lessons, while specialRunning is set, and after a versus match that ended
// by the win limit.
int32_t CheckSkip() {
    BtlRoundState& r = R();
    if (r.skipRequested) return 1;
    if (r.specialRunning || LessonKind()) return 0;
    if (g_BtlModeInfo.IsVersus() && r.matchDecided && r.matchEndKind == kMatchEndWinLimit) return 0;
    if (BtlRound_HumanDecidePressed()) r.skipRequested = 1;
    return r.skipRequested;
}

// A player whose move lets it stand still: a move record whose neutral
// flag is set and whose kind is standing or crouching.
bool IsSettledPose(CHARA_DATA& player) {
    if (!player.frameRecord || player.GetActiveSlotFlag() == 0) return false;
    const int32_t kind = player.GetMoveKind();
    return kind == kPostureStand || kind == kPostureCrouch;
}

int32_t CountUnsettled() {
    int32_t unsettled = 0;
    ForEachActivePlayer([&](PLAYER_DATA& player) {
        // A knocked-out fighter is not waited for, since it need not return to standing or
        // crouching.
        if (!IsKoOwner(player) && !IsSettledPose(player)) ++unsettled;
    });
    return unsettled;
}

// The winners' result motions; 0 while a winner is still moving.
int32_t StartResultMotions() {
    const BtlRoundState& r = R();
    bool ready = true;
    ForEachActivePlayer([&](PLAYER_DATA& player) {
        if (IsKoOwner(player)) return;
        // Picks who must be settled before any motion starts: the winner, or both fighters after a
        // time over without a winner. After any other draw nobody is waited for. The loser of a
        // time over is not waited for either, yet the second pass still gives it a motion.
        if (r.winner < 0 ? r.endKind != kRoundTimeOver : player.side != r.winner) return;
        if (!IsSettledPose(player) || player.hitStatus != 0 || player.hitStatusLatest != 0) ready = false;
    });
    if (!ready) return 0;
    int32_t count = 0;
    // The motions start in a second pass, so that one fighter does not begin while another still
    // holds the start back. With both sides knocked out the count stays 0.
    ForEachActivePlayer([&](PLAYER_DATA& player) {
        if (IsKoOwner(player)) return;
        Chara_PlayResultMotion(player);
        ++count;
    });
    return count;
}

// Looks at each active fighter that is not knocked out, not only at the winner. It is also true
// before the motions have started, because the done bit is not set yet; that keeps
// StepResultMotions waiting while StartResultMotions retries.
bool AnyWinnerMoving() {
    bool moving = false;
    ForEachActivePlayer([&](PLAYER_DATA& player) {
        const PLAYER_DATA* owner = OwnerOf(player);
        if (owner && !IsKoOwner(player) && !(owner->resultFlags & kFinishResultDone)) moving = true;
    });
    return moving;
}

// Settles whether this round ends the match, and how. It runs before PushWinMarks and
// BtlRound_RecordMatchResult, so the stored wins do not yet include this one, and the checks below
// add 1 to them. A decided match that meets none of the special cases keeps kMatchEndNone.
void DecideMatch() {
    BtlRoundState& r = R();
    const BtlModeInfo& mode = g_BtlModeInfo;
    r.matchDecided = 0;
    r.matchEndKind = kMatchEndNone;
    if (mode.IsArcadeTraining()) {
        if (r.endKind == kRoundTimeOver) r.matchDecided = 1, r.matchEndKind = kMatchEndDecided;
    } else if (r.winner < 0) {
        // A round without a winner ends the match only when it was the final round.
        if (g_BtlWinMarks.finalRound) r.matchDecided = 1, r.matchEndKind = kMatchEndDecided;
    } else {
        r.matchDecided = g_BtlWinMarks.sides[r.winner].matchPoint ? 1 : 0;
    }
    if (!r.matchDecided || r.matchEndKind != kMatchEndNone) return;
    const BTL_PLAYER_RECORD& player = g_BtlPlayerRecords[PlayerSide()];
    if (mode.playKind == kPlayKindSingle) {
        if (r.playerLost) {
            r.matchEndKind = kMatchEndLost;
        } else if (mode.IsSurvival()) {
            if (player.survivalWins + 1 >= kBtlSurvivalHistorySize) r.matchEndKind = kMatchEndCleared;
        } else if (player.stageTableLoaded && player.stageCount > 0 && player.stageIndex + 1 >= player.stageCount) {
            r.matchEndKind = kMatchEndCleared;
        }
    } else if (mode.IsVersus() && r.winner >= 0) {
        const int32_t limit = GameSetting_GetVsWinLimit();
        // With a limit of 3 and a stored streak of 2, this win makes 3 and ends the run. A limit
        // of 0 or less turns the count off, but the override ends it regardless.
        if ((limit > 0 && g_BtlPlayerRecords[r.winner].winStreak + 1 >= limit) || GameSetting_IsVsWinLimitOverride())
            r.matchEndKind = kMatchEndWinLimit;
    }
}

void PushWinMarks() {
    BtlRoundState& r = R();
    const BtlModeInfo& mode = g_BtlModeInfo;
    if (r.winner < 0) {
        const int32_t mark = r.endKind == kRoundTimeOver ? kWinMarkTimeOver
                             : r.endKind == kRoundDoubleKo ? kWinMarkDoubleKo
                                                           : kWinMarkNormal;
        // A draw marks both sides, except a side at match point: a mark there would hand it the
        // match without a win.
        for (int32_t side = 0; side < 2; ++side)
            if (!g_BtlWinMarks.sides[side].matchPoint) BtlWinMark_Add(side, mark);
    } else if (!mode.IsArcadeTraining() && mode.playKind != kPlayKindTraining && !LessonKind()) {
        int32_t mark = kWinMarkNormal;
        if (r.endKind == kRoundKo) {
            ForEachActivePlayer([&](PLAYER_DATA& player) {
                const PLAYER_DATA* owner = OwnerOf(player);
                // The first knocked-out loser decides the mark: KO flag 1 is a normal win, any
                // other value a special finish. A perfect round replaces either below.
                if (player.side != r.winner && owner && owner->koFlag != 0 && mark == kWinMarkNormal)
                    mark = owner->koFlag == 1 ? kWinMarkNormal : kWinMarkSpecialFinish;
            });
            if (r.perfect) mark = kWinMarkPerfect;
        } else if (r.endKind == kRoundTimeOver) {
            mark = kWinMarkTimeOver;
        }
        BtlWinMark_Add(r.winner, mark);
    }
    BtlWinMarkRecord& marks = g_BtlWinMarks;
    const int32_t index = marks.roundWords[kWinWordRoundIndex];
    // The history is indexed by round, so a replayed round overwrites its own entry. Index 2
    // raises the count to at least 3, and a draw is stored as the negative winner.
    if (index >= 0 && index < kWinMarkMax) {
        marks.history[index] = r.winner;
        marks.historyCount = std::max(marks.historyCount, index + 1);
    }
    // Training wipes the marks before the counts are copied, so the round state takes the counts
    // as they stand after the reset.
    if (mode.playKind == kPlayKindTraining) BtlWinMark_Reset();
    r.wins[0] = marks.sides[0].count;
    r.wins[1] = marks.sides[1].count;
}

// Chooses the KO announcement and its sound from the end kind. It needs the winner already
// decided, and runs after StepFighting has set the winner call, because two cases below replace
// that call.
void StartKoCall() {
    BtlRoundState& r = R();
    int32_t callKind = 0;
    int32_t scriptValue = 0;
    switch (r.endKind) {
    case kRoundKo:
        r.finishKind = 1;
        ForEachActivePlayer([&](PLAYER_DATA& player) {
            const PLAYER_DATA* owner = OwnerOf(player);
            if (!owner) return;
            // finishKind becomes the highest KO flag found, and at least 1. The score bonus for
            // the finish reads it later.
            r.finishKind = std::max(r.finishKind, owner->koFlag);
            if (owner->koFlag != 0 && scriptValue == 0) scriptValue = owner->koWords[1];
        });
        if (LessonKind()) callKind = r.winner == PlayerSide() ? 0 : 4;
        else callKind = r.winner >= 0 && g_BtlWinMarks.sides[r.winner].matchPoint ? 1 : 0;
        // A script value taken from the knocked-out side replaces the standard KO sound.
        if (scriptValue == 0) PlaySystemSe(callKind == 1 ? kSeKoMatch : kSeKo, 1);
        break;
    case kRoundTimeOver:
        callKind = 4;
        PlaySystemSe(kSeTimeOver, 3);
        if (g_BtlModeInfo.IsArcadeTraining()) SetWinnerCall(0, 0, 0);
        break;
    case kRoundDoubleKo:
        // Replaces the draw that StepFighting has just set, so a double KO shows no winner call.
        SetWinnerCall(0, 0, 0);
        callKind = g_BtlWinMarks.finalRound ? 3 : 2;
        PlaySystemSe(kSeDoubleKo, 2);
        break;
    default: callKind = 7; break;
    }
    if (r.endKind == kRoundEndRequest) {
        // A requested end has no call of its own. Marking the call finished keeps StepKoCall from
        // waiting for one that was not started.
        g_BtlAnnounceKo.finished = 1;
        return;
    }
    g_BtlAnnounceKo.koKind = callKind;
    g_BtlAnnounceKo.scriptValue = scriptValue;
    g_BtlAnnounceKo.Start();
    ++r.confirmations;
}

// Returns 1 only on the frame that confirms the round's end, which BtlRound_Update uses to record
// the result once. The work on that frame is ordered: winner first, then the calls that depend on
// it, then the state change and the win marks.
int32_t StepFighting() {
    BtlRoundState& r = R();
    const std::vector<SideTally> tallies = TallySides();
    int32_t knockedSides = 0;
    int32_t endRequest = 0;
    for (const SideTally& tally : tallies) {
        if (tally.players == 0) continue;
        if (tally.koCount > 0) ++knockedSides;
        if (tally.endRequest != 0) endRequest = tally.endRequest;
    }
    int32_t candidate = kRoundRunning;
    // Knockouts outrank an end request, and that outranks the clock: a KO on the frame the time
    // expires counts as a KO.
    if (knockedSides == 1) candidate = kRoundKo;
    else if (knockedSides >= 2) candidate = kRoundDoubleKo;
    else if (endRequest != 0) candidate = kRoundEndRequest;
    else if (g_BtlRoundTimer.expired) candidate = kRoundTimeOver;
    // One frame without a reason to end starts the confirmation over.
    if (candidate == kRoundRunning) {
        r.confirmations = 0;
        return 0;
    }
    // Only the presence of a reason is counted, not which one. If one side falls on the first
    // frame and the other on the fourth, the sixth frame sees two knocked-out sides and confirms a
    // double KO.
    if (r.confirmations < kConfirmFrames) {
        ++r.confirmations;
        return 0;
    }
    r.specialRunning = 0;
    r.endKind = candidate;
    BtlRound_MarkKoAtEnd(false, true);
    r.winner = BtlRound_DecideWinner();
    g_BtlAnnounceWinner.perfect = r.perfect;
    if (r.winner < 0) SetWinnerCall(4, 0, 0);
    else SetWinnerCall(1, r.winner, r.winnerChara);
    r.finishKind = 0;
    StartKoCall();
    if (LessonKind()) {
        Enter(kFinishKoCall, 90);
    } else {
        // Set outside lessons only. BtlRound_StepFinish passes it on as the flow's finishFlag.
        r.noDamage = kRoundEndedNoDamage;
        Enter(kFinishKoCall, 10);
    }
    PushWinMarks();
    return 1;
}

// Holds until the fighters have settled and the announcement has ended. After the wait, the frame
// limit of 960 forces the way on even if a fighter does not settle.
void StepKoCall() {
    BtlRoundState& r = R();
    if (r.waitTimer > 0) return;
    bool ready = CountUnsettled() == 0;
    // Outside lessons and time overs, the knocked-out fighter's owner must also carry the done
    // bit.
    if (ready && !LessonKind() && r.endKind != kRoundTimeOver) ForEachActivePlayer([&](PLAYER_DATA& player) {
            const PLAYER_DATA* owner = OwnerOf(player);
            if (owner && owner->koFlag != 0 && !(owner->resultFlags & kFinishResultDone)) ready = false;
        });
    // A special transition drops the wait for poses but not for the announcement, which is tested
    // after it. It then goes straight to the score tally.
    if (r.specialTransition) ready = true;
    if (!KoCallFinished()) ready = false;
    if (!r.skipRequested && r.framesWaited <= kKoCallLimit && !ready) return;
    if (LessonKind()) Enter(kFinishTutorialEnd, 0);
    else Enter(r.specialTransition ? kFinishScoreTally : kFinishResultMotions, 0);
}

void StepResultMotions() {
    BtlRoundState& r = R();
    if (r.waitTimer > 0) return;
    // Tried again each frame until at least one motion starts. After a skip no new motion is
    // started.
    if (r.pending && !r.skipRequested && StartResultMotions() > 0) r.pending = 0;
    // A time over does not read the skip press in this state.
    if (r.endKind != kRoundTimeOver) CheckSkip();
    if (r.framesWaited <= kResultMotionLimit && !r.skipRequested && AnyWinnerMoving()) return;
    if (LessonKind()) Enter(kFinishTutorialEnd, 60);
    else Enter(kFinishWinMarks, 0);
}

// Adds the round's bonuses to the winner's record, and only when the player side won. The winner
// is 0 or 1 here, because BtlRound_DecideWinner turns anything higher into a draw, so 1 - winner
// is a valid index.
void AddScoreBonuses() {
    BtlRoundState& r = R();
    if (r.winner < 0 || g_BtlModeInfo.IsArcadeTraining() || r.playerLost) return;
    BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[r.winner];
    const int32_t seconds = BtlRoundTimer_Seconds(true);
    // Multiplied before dividing to keep whole points: 45 percent of life left gives 9000.
    record.roundBonus[0] += r.winnerLifePercent * 20000 / 100;
    if (r.perfect) record.roundBonus[1] += 100000;
    record.roundBonus[2] += record.roundStats[0] * 500;
    // A negative clock reading is paid as 10 seconds, so 2000 points.
    record.roundBonus[3] += (seconds < 0 ? 10 : seconds) * 200;
    const int32_t loser = 1 - r.winner;
    // A match won without the loser holding a mark pays 50000 for each of the winner's marks: 2
    // marks give 100000.
    if (r.matchDecided && g_BtlWinMarks.sides[loser].count == 0)
        record.roundBonus[4] += g_BtlWinMarks.sides[r.winner].count * 50000;
    if (r.finishKind == 2) record.roundBonus[5] += 20000;
    if (r.finishKind == 3) record.roundBonus[5] += 50000;
}

void StepWinMarks() {
    BtlRoundState& r = R();
    // BtlRound_StepFinish leaves the entry flag of this state alone, so it is taken and cleared
    // here and the marks are synced once.
    if (r.entry) {
        r.entry = 0;
        if (!g_BtlModeInfo.IsArcadeTraining()) BtlWinMark_SyncAndShow(true);
    }
    if (r.waitTimer == 0 && r.pending) {
        // A skip leaves out the winner call, but the bonuses are still added, once, under the
        // pending flag.
        if (!r.skipRequested) g_BtlAnnounceWinner.Start();
        AddScoreBonuses();
        r.pending = 0;
    }
    CheckSkip();
    if (!r.skipRequested && !WinnerCallFinished()) return;
    Enter(g_BtlModeInfo.IsArcadeTraining() ? kFinishRoundEnd : kFinishScoreTally, 0);
}

bool CpuVersusCpu() {
    return g_BtlModeInfo.playKind == kPlayKindVersusPlayers && !g_BtlPlayerRecords[0].isHuman &&
           !g_BtlPlayerRecords[1].isHuman;
}


void StepRoundEnd() {
    BtlRoundState& r = R();
    // A press during the wait ends it on the same frame.
    if (!r.skipRequested && CheckSkip()) r.waitTimer = 0;
    if (r.waitTimer > 0) return;
    const BtlModeInfo& mode = g_BtlModeInfo;
    // Another round to come goes straight to the fade. Ranked online matches show their points
    // first; the score, time and survival modes and CPU against CPU fade before closing, and the
    // rest close without this fade.
    if (BtlRound_GetBattleOver() == 0) return Enter(kFinishFadeOut, 0);
    if (BtlRound_OnlineRanked()) return Enter(kFinishOnlineResult, 0);
    const bool fadeFirst = mode.IsSurvival() || mode.IsScoreAttack() || mode.IsTimeAttack() || CpuVersusCpu();
    Enter(fadeFirst ? kFinishFadeOut : kFinishClosing, 0);
}

// The lessons' end: the closing talk (unless the player lost), then a
// message the lesson leaves, then the pause menu.
void StepLessonEnd() {
    BtlRoundState& r = R();
    if (r.waitTimer > 0) return;
    if (!r.playerLost) {
        // Asked for once. The step then comes back each frame until the talk reports that it is
        // done, and a query without a service answers with its second argument, so missing
        // services do not hold the lesson.
        if (r.pending) Hook_Call(g_roundServices.startLessonEndTalk);
        r.pending = 0;
        if (!Hook_Ask(g_roundServices.lessonEndTalkDone, true)) return;
    }
    const bool message = g_BtlModeInfo.playKind == kPlayKindTutorial &&
                         Hook_Ask(g_roundServices.lessonMessagePending, false);
    Enter(message ? kFinishTutorialMessage : kFinishPauseMenu, 0);
}

void StepLessonMessage() {
    BtlRoundState& r = R();
    if (r.pending) {
        r.pending = 0;
        // When no message could be opened there is nothing to wait for, and the pause menu comes
        // at once.
        if (!Hook_Ask(g_roundServices.openLessonMessage, false)) return Enter(kFinishPauseMenu, 0);
    }
    if (Hook_Ask(g_roundServices.lessonMessageClosed, true)) Enter(kFinishPauseMenu, 0);
}

void StepPauseMenu() {
    if (R().waitTimer > 0) return;
    Hook_Call(g_roundServices.requestPauseMenu, PlayerSide());
    // The idle state has no step of its own in BtlRound_StepFinish, so the finish rests here once
    // the menu is asked for.
    Enter(kFinishIdle, 0);
}

// The online ranked result display: fade in over 16 frames, hold 60, count
// the points up over 120 frames, hold 60.
enum OnlineDisplayStage : int32_t {
    kDisplayFadeIn = 1,
    kDisplayHold = 10,
    kDisplayCount = 11,
    kDisplayHoldCounted = 20,
    kDisplayDone = 999,
};

// Runs the display's stages on their own frame counter. After the last stage displayStage keeps
// its done value, which is above 0, so BtlRound_DrawOnlineResult goes on drawing the plates during
// the states that follow.
void StepOnlineResult() {
    BtlRoundState& r = R();
    if (r.pending) {
        r.pending = 0;
        Hook_Call(g_roundServices.resetCockpitDisplay);
        r.displayStage = kDisplayFadeIn;
        r.displayStageFrame = 0;
        r.displayAlpha = 0.0f;
        r.displayCount = 0;
    }
    const int32_t t = r.displayStageFrame;
    auto next = [&](int32_t stage, int32_t length) {
        // Compares the frame number taken before the switch, so a stage of length 16 sees t from 0
        // to 16 and changes on the last of these.
        if (t < length) return false;
        r.displayStage = stage;
        r.displayStageFrame = 0;
        return true;
    };
    bool changed = false;
    switch (r.displayStage) {
    case kDisplayFadeIn:
        // Frame 8 gives an alpha of 0.5.
        r.displayAlpha = t >= 16 ? 1.0f : float(t) * 0.0625f;
        changed = next(kDisplayHold, 16);
        break;
    case kDisplayHold: changed = next(kDisplayCount, 60); break;
    case kDisplayCount:
        // The count is in thousandths of the score change. Frame 119 gives 952, and frame 120 sets
        // the full 1000.
        r.displayCount = t >= 120 ? 1000 : 8 * t;
        changed = next(kDisplayHoldCounted, 120);
        break;
    case kDisplayHoldCounted: changed = next(kDisplayDone, 60); break;
    default: break;
    }
    if (r.displayStage == kDisplayDone) return Enter(BtlRound_GetBattleOver() == 1 ? kFinishClosing : kFinishFadeOut, 0);
    // The frame that changes the stage does not advance the counter, so the new stage starts at 0.
    if (!changed) ++r.displayStageFrame;
    ++r.displayFrames;
}

void StepBattleOver() {
    BtlRoundState& r = R();
    if (r.waitTimer > 0) return;
    r.battleOver = BtlRound_GetBattleOver();
    const BtlModeInfo& mode = g_BtlModeInfo;
    if (!mode.demoMode && mode.playKind != kPlayKindTraining) {
        if (mode.IsArcadeTraining()) {
            BtlWinMark_Reset();
        } else if (r.winner < 0 && g_BtlWinMarks.finalRound && mode.playKind != kPlayKindSingle) {
            // Leaves word in the setup record that the final round of a non-single match had no
            // winner.
            BtlSetup_Get().versusDraw = kBtlSetupVersusDraw;
        }
    }
    Enter(kFinishLeave, 0);
}

void StepLeave() {
    BtlRoundState& r = R();
    // The exit is posted once, and only after a running fade has reached full cover.
    if (r.waitTimer > 0 || !BtlRoundFade_IsDone() || !r.pending) return;
    r.pending = 0;
    if (r.battleOver == 0) {
        r.battleOver = kExitNextRound;
        g_BtlWinMarks.roundWords[kWinWordContinue] = 0;
        g_BtlExitRequest = kExitNextRound;
    } else {
        // The values from BtlRound_GetBattleOver serve directly as exit requests: 1 for a finished
        // battle, 2 for a versus draw.
        g_BtlExitRequest = r.battleOver;
    }
    // A winner override holds for one round and is dropped when the round leaves.
    r.overrideCount = 0;
    r.winnerOverride = -1;
}

void StepRoundFade() {
    BtlRoundState& r = R();
    if (r.fadeIdle != 0) return;
    ++r.fadeFrame;
    // With a length of 30, frame 15 gives 127 and frame 30 gives 255. A length of 0 or less covers
    // the screen on its first step. Afterwards the alpha stays at 255 and the cover remains.
    r.fadeAlpha = r.fadeLength > 0 ? std::min(255, r.fadeFrame * 255 / r.fadeLength) : 255;
    if (r.fadeAlpha >= 255) r.fadeDone = 1;
}

// The round's words, then the display's alpha and count.
constexpr auto kVisitRoundState = [](auto& ar, auto& r) {
    // Saving and loading share this list, so they agree on the order. Moving, adding or dropping a
    // field changes the snapshot's layout for both.
    ar.Fields(r.endKind, r.finishKind, r.winner, r.winnerChara, r.loserChara, r.playerLost, r.perfect,
              r.winnerLifePercent, r.matchDecided, r.matchEndKind, r.finishState, r.framesSinceEnd, r.entry, r.pending,
              r.waitTimer, r.framesWaited, r.framesInFinish, r.specialTransition, r.skipRequested, r.specialRunning,
              r.fadeDone, r.fadeIdle, r.fadeFrame, r.fadeLength, r.fadeColor, r.fadeAlpha, r.winnerOverride,
              r.overrideCount, r.noDamage, r.confirmations, r.battleOver, r.wins[0], r.reserved[0], r.sideChara[0],
              r.sideCpu[0], r.wins[1], r.reserved[1], r.sideChara[1], r.sideCpu[1], r.displayStage, r.displayStageFrame,
              r.displayFrames);
    ar.Float(r.displayAlpha);
    ar.Int(r.displayCount);
};

// Arcade training's round clock is the play time the player has left: the
// player side's entry timer runs (and marks the fighters time-up when it runs
// out) and the clock shows it.
void StepArcadeTrainingClock() {
    BtlEntryTimer_UpdateMainSide();
    g_BtlRoundTimer.framesLeft = g_BtlPlayerRecords[g_BtlModeInfo.side != 0 ? 1 : 0].entryTimer.remainFrames;
}

}  // namespace

void BtlRound_SetServices(const BtlRoundServices& services) { g_roundServices = services; }
const BtlRoundServices& BtlRound_Services() { return g_roundServices; }

// Returns the finish to its start while keeping the fade colour and alpha, so the cover of the
// last round is not lost from the record. The winner is set to side 0 rather than none; a real
// result is there only after BtlRound_DecideWinner.
void BtlRound_ResetFinish() {
    BtlRoundState& r = R();
    const int32_t color = r.fadeColor;
    const int32_t alpha = r.fadeAlpha;
    r = BtlRoundState{};
    r.winner = 0;
    r.winnerChara = r.loserChara = 0;
    r.fadeColor = color;
    r.fadeAlpha = alpha;
}

void BtlRound_ResetForBattle() {
    BtlRound_ResetFinish();
    // A new battle carries over no cover from the one before.
    R().fadeColor = R().fadeAlpha = 0;
}

// Sets the KO-at-end bit for the active fighters whose owner is knocked out. With markKo false
// nothing changes.
void BtlRound_MarkKoAtEnd(bool check, bool markKo) {
    ForEachActivePlayer([&](PLAYER_DATA& player) {
        PLAYER_DATA* owner = OwnerOf(player);
        if (check && owner && owner->koFlag != 0) return;
        if (markKo && owner && owner->koFlag != 0) owner->resultFlags |= kFinishKoAtEnd;
    });
}

// Compares life levels rather than raw hit points, so fighters with different maximum life compare
// fairly. Equal levels give -1. It also writes the winner's life percentage and the perfect flag
// into the round state; a level of 350 is stored as 35. The best level starts at -1, so a level of
// 0 still counts.
int32_t BtlRound_WinnerByLife() {
    BtlRoundState& r = R();
    int32_t best = -1;
    int32_t result = -1;
    ForEachActivePlayer([&](PLAYER_DATA& player) {
        if (IsKoOwner(player) || !player.statusRecord) return;
        const int32_t level = BtlGauge_GetLevel(*player.statusRecord, player.hp);
        if (level == best) {
            result = -1;
        } else if (level > best) {
            best = level;
            result = player.side;
            r.winnerLifePercent = level / 10;
            if (level == kLifeLevelFull) r.perfect = 1;
        }
    });
    return result;
}

// Turns the end kind into a winner, then fills in the characters, whether the player lost, and the
// match end. Time over goes by life, except in arcade training, which has no winner; a double KO
// has none either; a requested end goes to the player side.
int32_t BtlRound_DecideWinner() {
    BtlRoundState& r = R();
    const BtlModeInfo& mode = g_BtlModeInfo;
    int32_t winner = -1;
    switch (r.endKind) {
    case kRoundKo: {
        const std::vector<SideTally> tallies = TallySides();
        // The lowest side that has fighters and none knocked out wins.
        for (int32_t side = 0; side < int32_t(tallies.size()) && winner < 0; ++side)
            if (tallies[size_t(side)].players > 0 && tallies[size_t(side)].koCount == 0) winner = side;
        // Called only for the life percentage and perfect flag it stores; its answer is not used.
        BtlRound_WinnerByLife();
        break;
    }
    case kRoundTimeOver:
        if (!mode.IsArcadeTraining()) winner = BtlRound_WinnerByLife();
        // Perfect is a knockout matter, so the flag the life comparison may just have set is taken
        // back.
        r.perfect = 0;
        break;
    case kRoundDoubleKo: r.perfect = 0; break;
    case kRoundEndRequest: winner = PlayerSide(); break;
    default: break;
    }
    // A side named by the override wins the round, however it ended.
    if (r.winnerOverride == 0 || r.winnerOverride == 1) winner = r.winnerOverride;
    // The player records are read for sides 0 and 1 only, so a higher side counts as no winner.
    if (winner > 1) winner = -1;
    r.winner = winner;
    r.winnerChara = winner < 0 ? -1 : g_BtlPlayerRecords[winner].chara;
    r.loserChara = winner < 0 ? -1 : g_BtlPlayerRecords[1 - winner].chara;
    // A draw does not count as a loss. DecideMatch reads this flag, so it must be set before that
    // call.
    if (winner >= 0 && winner != PlayerSide()) r.playerLost = 1;
    r.sideChara[0] = g_BtlPlayerRecords[0].chara;
    r.sideChara[1] = g_BtlPlayerRecords[1].chara;
    DecideMatch();
    return winner;
}

// 0 means another round follows, 1 that the battle is over, 2 that a versus battle ended in a draw
// on its final round. Demo mode is over after one round, training goes on, and arcade training
// ends only by time over.
int32_t BtlRound_GetBattleOver() {
    const BtlRoundState& r = R();
    const BtlModeInfo& mode = g_BtlModeInfo;
    if (mode.demoMode) return 1;
    if (mode.playKind == kPlayKindTraining) return 0;
    if (mode.IsArcadeTraining()) return r.endKind == kRoundTimeOver ? 1 : 0;
    // The condition covers both tests: the final round or match point gives 1.
    if (r.winner >= 0) return g_BtlWinMarks.finalRound || g_BtlWinMarks.sides[r.winner].matchPoint ? 1 : 0;
    if (!g_BtlWinMarks.finalRound) return 0;
    return mode.IsVersus() ? 2 : 1;
}

// The argument is an offset from kFinishLeave: 0 asks about that state itself.
bool BtlRound_IsClosing(int32_t stateFrom200) {
    // No step enters 254, but the closing states run from 253 to 255.
    const int32_t state = stateFrom200 + kFinishLeave;
    return state == kFinishLeave || state == kFinishFadeOut || (state >= kFinishClosing && state <= kFinishBattleOver);
}

// Starts the cover from clear. The alpha byte of the colour has no effect, since
// BtlRound_DrawOnlineResult puts the fade's own alpha in its place.
void BtlRoundFade_Start(int32_t length, int32_t color) {
    BtlRoundState& r = R();
    r.fadeColor = color;
    r.fadeLength = length;
    r.fadeIdle = 0;
    r.fadeAlpha = r.fadeFrame = r.fadeDone = 0;
}

// An idle fade counts as done, so StepLeave does not wait when no fade was started.
bool BtlRoundFade_IsDone() { return R().fadeIdle != 0 || R().fadeDone != 0; }

void BtlRound_DrawOnlineResult() {
    const BtlRoundState& r = R();
    if (r.fadeIdle == 0) {
        const uint32_t colour = uint32_t(r.fadeAlpha) << 24 | (uint32_t(r.fadeColor) & 0xFFFFFFu);
        BtlDraw_FillScreen(colour, kRoundFadeLayer);
    }
    // The ranked result: both online players' plates over the fight, their
    // scores counting up from before the match to after it.
    if (r.displayStage <= 0 || !g_NetSession.onlineBattle) return;
    const int32_t alpha = int32_t(std::clamp(r.displayAlpha, 0.0f, 1.0f) * 255.0f);
    for (int32_t side = 0; side < kBtlSideCount; ++side) {
        const BtlPlayerPlate& plate = g_BtlPlayerRecords[side].plate;
        const BtlPlateProfile profile = BtlPlate_Profile(side, plate.plateChara);
        // The profile's score is the one after the match, so the part not yet counted is taken
        // off. With a score of 1040, a change of 40 and a count of 250, 30 comes off and 1010 is
        // shown.
        const int64_t before = int64_t(1000 - r.displayCount) * profile.scoreChange / 1000;
        const int32_t score = int32_t(std::clamp<int64_t>(profile.score - before, INT32_MIN, INT32_MAX));
        BtlPcInfo_DrawResultPlate(plate, kResultPlateX[side], kResultPlateY, score, alpha, kResultPlateLayer);
    }
}

// One frame of the finish: timers first, then the step of the current state, then the fade, and
// last the copies other code reads. Since the copies come after the step, a newly entered state
// shows in them on the same frame.
int32_t BtlRound_StepFinish() {
    BtlRoundState& r = R();
    r.waitTimer = std::max(r.waitTimer - 1, 0);
    // Frames spent in the wait are not counted, so the limits in StepKoCall and StepResultMotions
    // begin after it.
    if (r.waitTimer == 0) ++r.framesWaited;
    r.framesInFinish = r.finishState == kFinishFighting ? 0 : r.framesInFinish + 1;
    int32_t result = 0;
    // Kept before the switch, because the cases clear the flag yet the tally and the fade still
    // need to know it is their first step.
    const bool entry = r.entry != 0;
    switch (r.finishState) {
    case kFinishFighting: result = StepFighting(); break;
    case kFinishKoCall: r.entry = 0; StepKoCall(); break;
    case kFinishResultMotions: r.entry = 0; StepResultMotions(); break;
    case kFinishWinMarks: StepWinMarks(); break;
    case kFinishScoreTally:
        if (entry) BtlScoreTally_Build();
        r.entry = 0;
        CheckSkip();
        // The finished tally stays up for 120 frames; a skip leaves at once.
        if (r.skipRequested || BtlScoreTally_IsDone()) Enter(kFinishRoundEnd, r.skipRequested ? 0 : 120);
        break;
    case kFinishTutorialEnd: r.entry = 0; StepLessonEnd(); break;
    case kFinishTutorialMessage: r.entry = 0; StepLessonMessage(); break;
    case kFinishPauseMenu: r.entry = 0; StepPauseMenu(); break;
    case kFinishRoundEnd: r.entry = 0; StepRoundEnd(); break;
    case kFinishOnlineResult: r.entry = 0; StepOnlineResult(); break;
    case kFinishFadeOut:
        r.entry = 0;
        if (entry) BtlRoundFade_Start(30, kFadeBlack);
        if (BtlRoundFade_IsDone() && !entry) Enter(kFinishClosing, 0);
        break;
    case kFinishClosing: Enter(kFinishBattleOver, 0); break;
    case kFinishBattleOver: r.entry = 0; StepBattleOver(); break;
    case kFinishLeave: r.entry = 0; StepLeave(); break;
    default: r.entry = 0; break;
    }
    // Runs after the switch, so a fade started in this step already moves by one frame.
    StepRoundFade();
    // Counting begins with the first confirmation frame, while the state is still fighting.
    if ((r.finishState != kFinishFighting || r.confirmations != 0) && r.framesSinceEnd < kFramesSinceEndMax)
        ++r.framesSinceEnd;
    g_BtlRoundPhase = r.finishState;
    g_BtlRoundFlow.finishState = r.finishState;
    g_BtlRoundFlow.finishCounter = r.confirmations;
    g_BtlRoundFlow.finishFlag = r.noDamage;
    return result;
}

// The battle frame's entry to the round. Even without an update, arcade training's clock is
// stepped, because it shows play time. The round's finish steps only on update passes.
void BtlRound_Update(bool update) {
    if (g_BtlModeInfo.IsArcadeTraining()) StepArcadeTrainingClock();
    // The round clock starts with the fight: a stage talk and the round
    // call before it leave the full time on the clock. Arcade training's
    // clock is the play time left, which runs throughout.
    const bool fightStarted = g_BtlRoundIntroState == 0;
    if ((update && fightStarted) || g_BtlModeInfo.IsArcadeTraining())
        BtlRoundTimer_Step(BtlStopTime_IsFree() && !g_BtlRoundTimer.hold);
    if (!update) return;
    if (BtlRound_StepFinish() != 1) return;
    // This may hand the player side to the winner of a session, so playerLost and the match end
    // had to be settled against the old side first.
    BtlRound_RecordMatchResult();
    BtlProgress_RecordRound(R().winner, R().perfect, R().matchDecided);
}

// Replays of ranked matches count as well.
bool BtlRound_OnlineRanked() {
    return (g_NetSession.onlineState == 1 && g_NetSession.onlineSubState == 1) || g_BtlRuleSources.replayRanked != 0;
}

// A restart and the next round stay in the battle; any other nonzero request leaves it.
bool BtlExit_LeavesBattle(int32_t request) {
    return request != 0 && request != kExitRestartRound && request != kExitNextRound;
}

// Carries out one exit request and clears it on each path. Returns 1 when the battle ends for
// another scene. Restart, next round and character select return 0, though character select also
// releases the battle's resources. Stop time is cleared whatever the request.
int32_t BtlExit_Step(int32_t request) {
    if (request == 0) return 0;
    g_SceneEntered = kEnteredJust;
    BtlStopTimeList_Init(g_BtlStopTimeList);
    const BtlModeInfo& mode = g_BtlModeInfo;
    if (request == kExitRestartRound) {
        g_BtlExitRequest = 0;
        return 0;
    }
    if (request == kExitCharaSelect) {
        BtlPause_LeaveBattle();
        BtlProc_ReleaseResources(true, 0);
        g_BtlExitRequest = 0;
        return 0;
    }
    if (request == kExitNextRound) {
        if (mode.playKind != kPlayKindTraining && !mode.IsLessonKind()) {
            int32_t& index = g_BtlWinMarks.roundWords[kWinWordRoundIndex];
            // The round index wraps after ten rounds, from 9 to 0. Training and lessons keep
            // theirs.
            index = (index + 1) % 10;
        }
        g_BtlExitRequest = 0;
        return 0;
    }
    bool full = true;
    // Depends on the order of the play kinds, which must keep those with a following scene between
    // these two.
    if (mode.playKind >= kPlayKindSingle && mode.playKind <= kPlayKindVersusCpu) {
        BTL_PLAYER_RECORD& player = g_BtlPlayerRecords[PlayerSide()];
        if (mode.demoMode) {
            Scene_Change(request == 100 ? kSceneTitle : kSceneBoot);
        } else if (request == 3) {
            BtlPcInfo_FinishBattle(player, 0);
            // A course's next fight: single play passes the interlude first.
            if (mode.playKind == kPlayKindSingle) SceneReq_Interlude(1);
            else Scene_Change(kSceneVsScreen);
        } else {
            // Puts the index past the last stage, which marks the course as finished.
            if (request == 2 || request == 13) player.stageIndex = BtlPcInfo_GetStageCount(player);
            Scene_Change(request == 13 ? kSceneEnding : kSceneWinDemo);
            // Only this path, to the win scene or the ending, asks for less than a full release.
            full = false;
        }
    }
    BtlProc_ReleaseResources(full, 0);
    g_BtlExitRequest = 0;
    return 1;
}

size_t BtlRoundState_Save(uint8_t* out, size_t room) { return Snap_Save(out, room, kVisitRoundState, R()); }

size_t BtlRoundState_Load(const uint8_t* in, size_t size) { return Snap_Load(in, size, kVisitRoundState, R()); }

namespace {
constexpr auto kVisitFinishView = [](auto& ar, auto& phase, auto& flow) {
    ar.Int(phase);
    ar.Int(flow.finishState);
    ar.Int(flow.finishCounter);
    ar.Int(flow.finishFlag);
};
}  // namespace

// The published copies are saved apart from the round record. They are rewritten only at the end
// of BtlRound_StepFinish, so after a load, code that runs before it would otherwise read the state
// of a different frame.
size_t BtlRoundFinishView_Save(uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitFinishView, g_BtlRoundPhase, g_BtlRoundFlow);
}

size_t BtlRoundFinishView_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitFinishView, g_BtlRoundPhase, g_BtlRoundFlow);
}

size_t BtlExitRequest_Save(uint8_t* out, size_t room) { return Snap_Save(out, room, kSnapVisitInt, g_BtlExitRequest); }

size_t BtlExitRequest_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kSnapVisitInt, g_BtlExitRequest);
}

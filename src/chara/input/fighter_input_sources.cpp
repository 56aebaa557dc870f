/*
 * Supplies a fighter's command or key state from sources other than its usual input read. A pick
 * asks the dummy first, then a CPU fighter's queued code, and turns the code it gets into a
 * command through the training list; without a code the replay pick may answer. The recorder half
 * packs one key state byte per call into run-length tracks, or unpacks the byte at a track's
 * cursor. The cursor is only read here, so playback stays on the same byte until the shared
 * recorder state is advanced elsewhere.
 */
#include "chara/input/fighter_input_sources.h"

#include "chara/motion/fighter_queries.h"
#include "chara/state/battle_flow_state.h"
#include "chara/input/fighter_input.h"
#include "chara/input/fighter_input_services.h"
#include "chara/loop/loop_services.h"
#include "chara/objects/object_pools.h"
#include "chara/state/training_state.h"
#include "shell/hook_call.h"

namespace {

constexpr int32_t kCodeListUnit = 100000;
constexpr int32_t kCodeGroupUnit = 1000;
constexpr int32_t kRecorderTracks = 4;
constexpr uint8_t kRunMax = 255;

const FighterInputServices& SourceInputServices() { return FighterInput_Services(); }

// Takes the code's training-list entry: its stick direction and flags.
int32_t UseCode(CHARA_DATA& fighter, int32_t code) {
    const BtlMoveCode decoded = BtlMoveCode_Decode(code);
    TrainingCmdEntry entry;
    const bool found = decoded.group >= 0 && SourceInputServices().trainingCmdFind &&
                       SourceInputServices().trainingCmdFind(decoded.list, decoded.group, decoded.entry, entry);
    if (found && entry.direction >= 0) KeyState_SetStick(fighter.keyState, uint8_t(entry.direction));
    // Written even when no entry was found, so flags of an earlier code do not linger.
    fighter.recoverMvFlags = found ? entry.flags : 0;
    return found ? entry.command : 0;
}

// In the lesson modes the side the player does not play answers from the
// recorded replay pick, once.
int32_t ReplayPickAnswer(const CHARA_DATA& fighter) {
    if (!g_BtlModeInfo.IsLessonKind() || fighter.side == g_BtlModeInfo.humanSide) return 0;
    BtlReplayPick& pick = g_BtlReplayPick;
    int32_t answer = 0;
    // Mode 1 takes answers[0] and mode 2 answers[1]; a pick index outside the records leaves the
    // answer 0.
    if ((pick.mode == 1 || pick.mode == 2) && pick.current >= 0 && pick.current < int32_t(pick.records.size()))
        answer = pick.records[size_t(pick.current)].answers[pick.mode - 1];
    // Cleared even when nothing was found, so one request is never answered twice.
    pick.mode = 0;
    return answer;
}

// The recording a byte goes into; a new one when the index is past the end.
BtlTrainingRecording& CurrentRecording(BtlTrainingRecorder& recorder) {
    if (!recorder.Current()) {
        recorder.recordings.emplace_back();
        recorder.current = int32_t(recorder.recordings.size()) - 1;
    }
    BtlTrainingRecording& recording = *recorder.Current();
    // Callers index the tracks directly, so all four must exist before the recording is handed
    // out.
    if (recording.tracks.size() < size_t(kRecorderTracks)) recording.tracks.resize(kRecorderTracks);
    return recording;
}

// The run count stops at 255, so 300 equal bytes become two entries with runs 255 and 45.
void AppendRun(BtlTrainingTrack& track, uint8_t value) {
    if (!track.entries.empty() && track.entries.back().value == value && track.entries.back().run < kRunMax) {
        ++track.entries.back().run;
        return;
    }
    track.entries.push_back(BtlRunEntry{value, 1});
}

// Tracks 0 and 2 have parity 0, tracks 1 and 3 parity 1; a pause stops one pair unless it covers
// all tracks, and pauseHold cancels it for both.
bool TrackPaused(const BtlTrainingRecorder& recorder, int32_t track) {
    if (!recorder.paused || recorder.pauseHold) return false;
    return (track & 1) == recorder.pausedParity || recorder.pauseAllTracks;
}

// A missing recording or track, or a cursor past the end, gives 0, which unpacks to an all-zero
// key state.
uint8_t PlayedValue(BtlTrainingRecorder& recorder, int32_t track) {
    const BtlTrainingRecording* recording = recorder.Current();
    if (!recording || track >= int32_t(recording->tracks.size())) return 0;
    const BtlTrainingTrack& played = recording->tracks[size_t(track)];
    return played.cursor < int32_t(played.entries.size()) ? played.entries[size_t(played.cursor)].value : 0;
}

}  // namespace

// 203045 gives list 2, group 2 and entry 45. A zero group part gives group -1, which UseCode
// rejects without asking the list.
BtlMoveCode BtlMoveCode_Decode(int32_t code) {
    return BtlMoveCode{code / kCodeListUnit, (code % kCodeListUnit) / kCodeGroupUnit - 1, code % kCodeGroupUnit};
}

// takeOver is not reset here: a nonzero value passed in counts as a take-over unless the dummy's
// decision clears it.
int32_t Chara_PickMoveCode(CHARA_DATA& fighter, int32_t& takeOver) {
    if (g_BtlControlLock != 0 || g_BtlRoundFlow.IsFinishing() || Chara_OwnerOffField(fighter)) return 0;
    int32_t code = Hook_Ask(SourceInputServices().dummyDecide, 0, fighter, takeOver);
    if (takeOver) {
        Chara_TakePadInput(fighter, fighter.playerNo);
        return 0;
    }
    // Asked only when the dummy gave no code, because taking a queued code uses it up.
    if (!code && fighter.isCpu) code = Hook_Ask(SourceInputServices().cpuTakeQueuedCode, 0, fighter);
    return code ? UseCode(fighter, code) : ReplayPickAnswer(fighter);
}

void Chara_TakePadInput(CHARA_DATA& fighter, int32_t pad) {
    Hook_Call(g_BtlLoopServices.padFrameStep);
    Hook_Call(g_BtlLoopServices.padPushDisplay, pad);
    // Must come before the history push, which records the key state as it then stands.
    fighter.keyState.current = Hook_Ask(SourceInputServices().padReadTurned, 0u, pad, fighter.muki);
    Hook_Call(SourceInputServices().padFrameEnd);
    if (PLAYER_DATA* owner = fighter.GetOwnerPlayer()) BtlInput_PushHistory(*owner, 1);
}

void Chara_DummyRecorderStep(CHARA_DATA& fighter, int32_t track) {
    if (track < 0 || track >= kRecorderTracks) return;
    BtlTrainingRecorder& recorder = g_BtlTrainingRecorder;
    const bool roundRuns = g_BtlRoundFlow.phase >= 2;
    if (recorder.state == kRecorderRecording) {
        if (recorder.recordingTime <= 0 || !roundRuns) return;
        const uint32_t current = fighter.keyState.current;
        // Stick 6 with button bit 0 is stored as 0x61 and plays back as 0x06000001; button bits
        // above the low four are lost.
        const uint8_t packed = uint8_t((current & 0xF) | (KeyState_Direction(current) & 0xF) << 4);
        AppendRun(CurrentRecording(recorder).tracks[size_t(track)], packed);
    } else if (recorder.state == kRecorderPlaying && roundRuns && !TrackPaused(recorder, track)) {
        const uint8_t value = PlayedValue(recorder, track);
        fighter.keyState.current = uint32_t(value >> 4) << 24 | (value & 0xF);
    }
}

void BtlPlayers_RefreshFrames() {
    for (PLAYER_DATA& fighter : g_BtlPlayerPool) {
        if (!fighter.inUse) continue;
        // Cleared first, so a fighter without a data set ends up with no boxes.
        fighter.hasAttackBox = fighter.hasHurtBox = 0;
        if (fighter.dataSet) Hook_Call(SourceInputServices().refreshFrame, static_cast<CHARA_DATA&>(fighter));
    }
}

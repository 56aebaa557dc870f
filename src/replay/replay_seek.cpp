#include "replay/replay_seek.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "battle/loop/pause_pre_step.h"
#include "battle/loop/round_state.h"
#include "chara/state/battle_flow_state.h"
#include "platform/os/log.h"
#include "replay/input_recorder.h"
#include "replay/replay_controller.h"
#include "rollback/btl_state.h"
#include "shell/scene_state.h"
#include "sprite/script_table_readers.h"

ReplaySeek g_ReplaySeek;

namespace {

// Fast play runs this many battle passes a frame.
constexpr int32_t kFastPlayPasses = 2;

// The pause menu or a menu pause holds the battle, or no round runs yet.
bool BattleHeld() { return g_BtlMenuPause.active != 0 || g_BtlRoundFlow.phase < 2; }

bool TakeoverActive() { return g_TakeoverRecorder.state != kRecorderIdle; }

void SaveIntoBuffer(ReplaySeek& s) {
    if (s.buffer.empty()) s.buffer.resize(kReplaySeekBufferBytes);
    s.busy = 1;
    s.lastSize = BtlState_Save(false, s.buffer.data(), s.buffer.size());
    s.busy = 0;
    s.bufferPoint.frame = s.frame;
    ReplaySeek_StoreCounters(s.bufferPoint);
}

// Loads the buffer's bytes, the replay's position with them.
bool LoadBuffer(ReplaySeek& s, size_t length, const ReplaySnapshot& point) {
    s.busy = 1;
    const size_t read = BtlState_Load(false, s.buffer.data(), length);
    s.busy = 0;
    if (read != length) return false;
    ReplaySeek_RestoreCounters(point);
    s.frame = point.frame;
    return true;
}

// The held pass undone: the battle as the held pass found it. A state the
// battle saved a pass ago and refuses now leaves a playback that no longer
// follows the recording.
void ReturnToHoldPoint(ReplaySeek& s) {
    s.roundStartDue = 0;
    if (s.lastSize != 0 && LoadBuffer(s, s.lastSize, s.bufferPoint)) return;
    ReplayCtl_StopWithNotice("replay: playback stopped: the battle refused the state it held");
}

// The buffer as the snapshot of a frame, with where the replay stands.
void Capture(ReplaySnapshot& snapshot, int32_t frame) {
    const ReplaySeek& s = g_ReplaySeek;
    snapshot = s.bufferPoint;
    snapshot.frame = frame;
    snapshot.bytes.assign(s.buffer.begin(), s.buffer.begin() + std::ptrdiff_t(s.lastSize));
}

const ReplaySnapshot* FindWithBytes(int32_t frame) {
    const ReplaySnapshot* found = ReplaySeek_Find(frame);
    return found && !found->bytes.empty() ? found : nullptr;
}

// The snapshots of the pass's state: a round's first, and every 300th frame's.
void KeepSnapshots(ReplaySeek& s) {
    if (s.lastSize == 0) return;
    if (s.roundStartDue) {
        s.roundStartDue = 0;
        ReplaySeek_SaveRoundStart();
    }
    if (s.frame % kReplaySeekInterval == 0 && !BattleHeld() && !ReplaySeek_Find(s.frame))
        Capture(s.snapshots.emplace_back(), s.frame);
}

// The snapshot a running seek shows this pass (null: none), the seek's
// state moved on.
const ReplaySnapshot* ShownSnapshot(ReplaySeek& s) {
    if (s.state == kSeekRequested) {
        Capture(s.live, s.frame);
        s.state = kSeekAtLive;
    }
    if (s.state == kSeekRoundStartAsked) s.state = kSeekAtRoundStart;
    if (s.stopRequest) {
        // Back where the seek began, and the battle plays on from there.
        s.state = kSeekNone;
        return &s.live;
    }
    if (s.step != 0) {
        // A frame inside a block counts from the block's end: one step
        // back from 950 shows 600.
        const int32_t base = s.frame / kReplaySeekInterval;
        if (s.frame % kReplaySeekInterval != 0) ++s.step;
        const int32_t target = std::max(0, s.step + base) * kReplaySeekInterval;
        s.step = 0;
        s.state = kSeekAtSnapshot;
        const ReplaySnapshot* shown = FindWithBytes(target);
        return shown ? shown : FindWithBytes(base * kReplaySeekInterval);
    }
    if (s.state == kSeekAtLive) return &s.live;
    if (s.state == kSeekAtRoundStart) {
        const uint32_t round = g_ReplayCtl.replay.currentRound;
        return round < s.roundStarts.size() && !s.roundStarts[round].bytes.empty() ? &s.roundStarts[round] : nullptr;
    }
    return FindWithBytes(s.frame);
}

void ServeSeek(ReplaySeek& s) {
    const ReplaySnapshot* shown = ShownSnapshot(s);
    s.seekShown = s.state != kSeekNone ? 1 : 0;
    if (shown) ReplaySeek_Load(*shown);
}

// A round jump's load, or the end of its play to a later round.
void ServeRoundJump(ReplaySeek& s) {
    if (s.roundRestore >= 0) {
        const int32_t round = std::exchange(s.roundRestore, -1);
        if (!ReplaySeek_LoadRoundStart(uint32_t(round)))
            Log_Line("replay: the start of round %d could not be shown", round + 1);
    }
    if (s.skipToRound >= 0 && g_ReplayCtl.replay.currentRound >= uint32_t(s.skipToRound)) s.skipToRound = -1;
}

}  // namespace

void ReplaySeek_FreeAll() {
    ReplaySeek& s = g_ReplaySeek;
    std::vector<ReplaySnapshot>().swap(s.snapshots);
    std::vector<ReplaySnapshot>().swap(s.roundStarts);
    s.live = ReplaySnapshot{};
    std::vector<uint8_t>().swap(s.buffer);
}

void ReplaySeek_Reset() {
    ReplaySeek_FreeAll();
    g_ReplaySeek = ReplaySeek{};
}

const ReplaySnapshot* ReplaySeek_Find(int32_t frame) {
    for (const ReplaySnapshot& snapshot : g_ReplaySeek.snapshots)
        if (snapshot.frame == frame) return &snapshot;
    return nullptr;
}

void ReplaySeek_StoreCounters(ReplaySnapshot& snapshot) {
    const ReplayController& c = g_ReplayCtl;
    snapshot.round = c.replay.currentRound;
    snapshot.battleRoundSeen = c.battleRoundSeen;
    snapshot.hashedFrame = c.hashedFrame;
    if (snapshot.round >= c.replay.rounds.size()) return;
    const ReplayInputSet& round = c.replay.rounds[snapshot.round];
    snapshot.roundFrame = round.roundFrame;
    for (int32_t slot = 0; slot < kReplaySlots; ++slot) {
        const ReplayInputStream& stream = round.streams[slot];
        snapshot.counters[slot] = {stream.frames, stream.totalFrames, stream.runIndex, stream.runFrame};
    }
}

void ReplaySeek_RestoreCounters(const ReplaySnapshot& snapshot) {
    ReplayController& c = g_ReplayCtl;
    c.replay.currentRound = snapshot.round;
    c.battleRoundSeen = snapshot.battleRoundSeen;
    c.hashedFrame = snapshot.hashedFrame;
    if (snapshot.round >= c.replay.rounds.size()) return;
    ReplayInputSet& round = c.replay.rounds[snapshot.round];
    round.roundFrame = snapshot.roundFrame;
    for (int32_t slot = 0; slot < kReplaySlots; ++slot) {
        ReplayInputStream& stream = round.streams[slot];
        const ReplayStreamCounters& counters = snapshot.counters[slot];
        stream.frames = counters.frames;
        stream.totalFrames = counters.totalFrames;
        stream.runIndex = counters.runIndex;
        stream.runFrame = counters.runFrame;
    }
}

bool ReplaySeek_Load(const ReplaySnapshot& snapshot) {
    ReplaySeek& s = g_ReplaySeek;
    if (snapshot.bytes.empty() || snapshot.bytes.size() > kReplaySeekBufferBytes) return false;
    if (s.buffer.empty()) s.buffer.resize(kReplaySeekBufferBytes);
    // The snapshot's bytes become the buffer's, so that a pass held on it
    // comes back to it; the buffer's state so far goes with them.
    std::memcpy(s.buffer.data(), snapshot.bytes.data(), snapshot.bytes.size());
    s.bufferPoint = snapshot;
    s.bufferPoint.bytes.clear();
    s.lastSize = snapshot.bytes.size();
    if (!LoadBuffer(s, snapshot.bytes.size(), s.bufferPoint)) {
        s.lastSize = 0;
        Log_Line("replay: the battle refused the seek snapshot of frame %d", snapshot.frame);
        return false;
    }
    return true;
}

bool ReplaySeek_Active() { return g_ReplayCtl.mode == kReplayCtlPlay && g_SceneState.scene == kSceneBattle; }

void ReplaySeek_SaveRoundStart() {
    ReplaySeek& s = g_ReplaySeek;
    const uint32_t round = g_ReplayCtl.replay.currentRound;
    if (s.lastSize == 0 || round >= g_ReplayCtl.replay.rounds.size()) return;
    if (s.roundStarts.size() <= round) s.roundStarts.resize(round + 1);
    // A round played again starts as it did the first time.
    if (s.roundStarts[round].bytes.empty()) Capture(s.roundStarts[round], s.frame);
}

bool ReplaySeek_LoadRoundStart(uint32_t round) {
    ReplaySeek& s = g_ReplaySeek;
    s.state = kSeekNone;
    s.seekShown = 0;
    s.step = 0;
    s.stopRequest = 0;
    return ReplaySeek_HasRoundStart(round) && ReplaySeek_Load(s.roundStarts[round]);
}

bool ReplaySeek_HasRoundStart(uint32_t round) {
    const ReplaySeek& s = g_ReplaySeek;
    return round < s.roundStarts.size() && !s.roundStarts[round].bytes.empty();
}

void ReplaySeek_Unstep() {
    ReplaySeek& s = g_ReplaySeek;
    if (s.state == kSeekNone && g_TakeoverRecorder.state != kRecorderRecording) --s.frame;
}

void ReplaySeek_Step() {
    ReplaySeek_SaveFrame();
    ReplaySeek_Serve();
}

void ReplaySeek_SaveFrame() {
    ReplaySeek& s = g_ReplaySeek;
    if (!ReplaySeek_Active() || TakeoverActive()) {
        s.heldLastPass = 0;
        return;
    }
    // While the pause menu is open the buffer keeps the state the menu
    // found: the battle runs parts of its update under the menu too, so once
    // the menu is closed (and leaves the battle where it is) the playback
    // goes on from that state.
    if (g_BtlMenuPause.active != 0) {
        s.menuHeld = 1;
        return;
    }
    const bool afterMenu = std::exchange(s.menuHeld, uint8_t(0)) != 0 && g_BtlExitRequest == 0;
    if (s.heldLastPass || afterMenu) ReturnToHoldPoint(s);
    else SaveIntoBuffer(s);
    s.heldLastPass = 0;
    if (g_ReplayCtl.mode == kReplayCtlPlay) KeepSnapshots(s);
}

void ReplaySeek_Serve() {
    ReplaySeek& s = g_ReplaySeek;
    s.seekShown = 0;
    s.speedSkip = 0;
    if (!ReplaySeek_Active() || TakeoverActive()) return;
    const bool held = BattleHeld();
    if (held && s.state != kSeekNone) {
        s.state = kSeekNone;
        s.stopRequest = 0;
    }
    ServeRoundJump(s);
    if (s.state != kSeekNone) ServeSeek(s);
    if (s.fastPlay) {
        ++s.fastPlayFrames;
        if (s.fastPlayFrames >= kReplaySeekInterval || g_BtlRoundFlow.IsFinishing()) {
            s.fastPlay = 0;
            ReplaySeek_RequestSeek(0);
        }
    }
    if (!s.seekShown && !held) {
        s.speedSkip = ReplaySeek_SpeedSkip();
        ++s.speedPasses;
        if (!s.speedSkip) ++s.frame;
    }
    s.stopRequest = 0;
    s.heldLastPass = s.seekShown || s.speedSkip;
}

void ReplaySeek_RequestSeek(int32_t step) {
    ReplaySeek& s = g_ReplaySeek;
    if (s.state == kSeekNone) {
        s.state = kSeekRequested;
        return;
    }
    s.step = step;
}

bool ReplaySeek_Resume() {
    ReplaySeek& s = g_ReplaySeek;
    if (s.state == kSeekNone) return false;
    s.stopRequest = 0;
    s.state = kSeekNone;
    return true;
}

void ReplaySeek_ReturnToLive() {
    ReplaySeek& s = g_ReplaySeek;
    if (s.state == kSeekNone) return;
    s.stopRequest = 1;
}

bool ReplaySeek_Running() { return g_ReplaySeek.state != kSeekNone; }

bool ReplaySeek_SpeedSkip() {
    const ReplaySeek& s = g_ReplaySeek;
    if (g_ReplayCtl.mode != kReplayCtlPlay || BattleHeld() || s.state != kSeekNone) return false;
    if (s.speedA) return s.speedPasses % 2 != 0;
    return s.speedB && s.speedPasses % 4 != 0;
}

bool ReplaySeek_HoldsBattle() { return g_ReplaySeek.seekShown != 0 || g_ReplaySeek.speedSkip != 0; }

bool ReplaySeek_FastPass() {
    ReplaySeek& s = g_ReplaySeek;
    const int32_t passes = s.skipToRound >= 0 ? kReplayRoundSkipPasses : s.fastPlay ? kFastPlayPasses : 1;
    if (++s.fastPlayPasses < passes && ReplaySeek_Active()) return true;
    s.fastPlayPasses = 0;
    return false;
}

void ReplaySeek_RequestRoundStart(uint32_t round) {
    ReplaySeek& s = g_ReplaySeek;
    s.roundRestore = int32_t(round);
    s.skipToRound = -1;
    s.fastPlay = 0;
}

void ReplaySeek_SkipToRound(uint32_t round) {
    ReplaySeek& s = g_ReplaySeek;
    ReplaySeek_Resume();
    s.fastPlay = 0;
    s.skipToRound = int32_t(round);
}

bool ReplaySeek_Skipping() { return g_ReplaySeek.skipToRound >= 0; }

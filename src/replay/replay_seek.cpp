#include "replay/replay_seek.h"

#include <algorithm>
#include <cstring>

#include "battle/loop/pause_pre_step.h"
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
}

// The buffer as the snapshot of a frame, with where the replay stands.
void Capture(ReplaySnapshot& snapshot, int32_t frame) {
    const ReplaySeek& s = g_ReplaySeek;
    snapshot.frame = frame;
    snapshot.bytes.assign(s.buffer.begin(), s.buffer.begin() + std::ptrdiff_t(s.lastSize));
    ReplaySeek_StoreCounters(snapshot);
}

const ReplaySnapshot* FindWithBytes(int32_t frame) {
    const ReplaySnapshot* found = ReplaySeek_Find(frame);
    return found && !found->bytes.empty() ? found : nullptr;
}

}  // namespace

void ReplaySeek_FreeAll() {
    ReplaySeek& s = g_ReplaySeek;
    std::vector<ReplaySnapshot>().swap(s.snapshots);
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
    if (snapshot.bytes.empty()) return false;
    if (s.buffer.empty()) s.buffer.resize(kReplaySeekBufferBytes);
    std::memcpy(s.buffer.data(), snapshot.bytes.data(), snapshot.bytes.size());
    s.busy = 1;
    const size_t read = BtlState_Load(false, s.buffer.data(), snapshot.bytes.size());
    s.busy = 0;
    if (read != snapshot.bytes.size()) {
        Log_Line("replay: the battle refused the seek snapshot of frame %d", snapshot.frame);
        return false;
    }
    ReplaySeek_RestoreCounters(snapshot);
    s.frame = snapshot.frame;
    return true;
}

bool ReplaySeek_Active() { return g_ReplayCtl.mode == kReplayCtlPlay && g_SceneState.scene == kSceneBattle; }

void ReplaySeek_SaveFrame() {
    ReplaySeek& s = g_ReplaySeek;
    if (!ReplaySeek_Active() || TakeoverActive()) return;
    SaveIntoBuffer(s);
    if (s.lastSize != 0 && s.frame % kReplaySeekInterval == 0 && !BattleHeld() && !ReplaySeek_Find(s.frame))
        Capture(s.snapshots.emplace_back(), s.frame);
}

void ReplaySeek_Step() {
    ReplaySeek_SaveFrame();
    ReplaySeek_Serve();
}

void ReplaySeek_Serve() {
    ReplaySeek& s = g_ReplaySeek;
    s.seekShown = 0;
    s.speedSkip = 0;
    if (!ReplaySeek_Active()) return;
    const bool held = BattleHeld();
    if (held && s.state != kSeekNone) {
        s.state = kSeekNone;
        s.stopRequest = 0;
    }
    if (s.state != kSeekNone) {
        s.seekShown = 1;
        const ReplaySnapshot* show = nullptr;
        if (s.state == kSeekRequested) {
            Capture(s.live, s.frame);
            s.state = kSeekAtLive;
        }
        if (s.step != 0) {
            // A frame inside a block counts from the block's end: one step
            // back from 950 shows 600.
            const int32_t base = s.frame / kReplaySeekInterval;
            if (s.frame % kReplaySeekInterval != 0) ++s.step;
            const int32_t target = std::max(0, s.step + base) * kReplaySeekInterval;
            show = FindWithBytes(target);
            if (!show) show = FindWithBytes(base * kReplaySeekInterval);
            s.state = kSeekAtSnapshot;
        } else if (s.state == kSeekAtLive) {
            show = &s.live;
        } else {
            show = FindWithBytes(s.frame);
        }
        if (s.stopRequest) {
            // Back where the seek began, and the battle plays on from there.
            show = &s.live;
            s.state = kSeekNone;
            s.seekShown = 0;
        }
        if (show) ReplaySeek_Load(*show);
        s.step = 0;
    }
    if (s.fastPlay) {
        ++s.fastPlayFrames;
        if (s.fastPlayFrames >= kReplaySeekInterval || g_BtlRoundFlow.IsFinishing()) {
            s.fastPlay = 0;
            ReplaySeek_RequestSeek(0);
        }
    }
    if (!s.seekShown && !held) {
        s.speedSkip = ReplaySeek_SpeedSkip();
        ++s.frame;
    }
    s.stopRequest = 0;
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
    if (s.speedA) return s.frame % 2 != 0;
    return s.speedB && s.frame % 4 != 0;
}

bool ReplaySeek_HoldsBattle() { return g_ReplaySeek.seekShown != 0 || g_ReplaySeek.speedSkip != 0; }

bool ReplaySeek_FastPass() {
    ReplaySeek& s = g_ReplaySeek;
    if (!s.fastPlay) return false;
    return ++s.fastPlayPasses % kFastPlayPasses != 0;
}

#include "rollback/net_rollback.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "battle/input/battle_input_history.h"
#include "battle/loop/battle_loop.h"
#include "battle/loop/battle_proc_services.h"
#include "battle/loop/battle_proc_state.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "battle/records/net_session_state.h"
#include "chara/state/online_input_state.h"
#include "files/byte_order.h"
#include "files/frame_pacer.h"
#include "input/pad_config.h"
#include "input/pad_state.h"
#include "platform/os/log.h"
#include "rollback/backends/p2p_backend.h"
#include "rollback/backends/spectator_backend.h"
#include "rollback/btl_state.h"
#include "rollback/btl_state_buffers.h"
#include "rollback/network/datagram_tunnel.h"
#include "rollback/rollback_platform.h"
#include "rollback/session_api.h"
#include "rollback/timesync.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "sound/sound_effect_manager.h"
#include "sound/sound_history.h"

namespace {

constexpr int32_t kDisconnectTimeoutMs = 8000;
constexpr int32_t kSyncTimeoutMs = 3000;
constexpr int32_t kPlayerRecords = 2;
constexpr int32_t kInputsBytes = kNetRollbackInputBytes * kPlayerRecords;
constexpr int32_t kStepSourceLive = 1;
constexpr int32_t kStepSourceResim = 2;
constexpr uint16_t kAddressFamily = 2;
constexpr uint32_t kButtonBits = 0xFFF;
// Saves remembered for the confirmed-frame report: more than the session
// keeps, so a frame is still known when it becomes confirmed.
constexpr int32_t kChecksumRing = 64;
// A watcher behind its host runs up to this many frames in one step, while
// more than kCatchUpSlack frames wait; a short lead absorbs the line's
// jitter without running double.
constexpr int32_t kCatchUpFrames = 4;
constexpr int32_t kCatchUpSlack = 2;
// A watcher further behind than this (one who joined a running match, or
// whose machine stalled) catches up quietly: undrawn and silent, with the
// frames the first kQuietCatchUpSeconds of a display frame leave time for
// (kCatchUpFrames at least), until it is back within kCatchUpSlack.
constexpr int32_t kQuietCatchUpLead = 30;
constexpr double kQuietCatchUpSeconds = 0.012;

struct SavedChecksum {
    int32_t frame = -1;
    uint32_t checksum = 0;
};

// What a simulated frame left: the frame whose state asked for the exit
// held then (a rollback that loads this frame's state takes it back), and
// the facts reported once the frame is confirmed.
struct FrameNote {
    int32_t frame = -1;
    int32_t exitFrame = -1;
    uint32_t facts = 0;
};

struct GlueState {
    DatagramTunnel* tunnel = nullptr;
    int32_t localHandle = -1;
    int32_t slotCount = 0;
    NetRollbackSlot slots[kNetRollbackSlotCount];
    bool loadEnabled = true;
    bool halted = false;
    int32_t stepSource = 0;
    bool waiting = false;
    int32_t pad = 0;
    int32_t confirmedFrame = -1;
    int32_t simFrame = -1;
    bool inRollback = false;
    bool stateLost = false;
    bool begun = false;  // the battle was set up for the session's first frame
    bool running = false;  // the session said it runs
    // A watcher runs on after its host went away: said once.
    bool hostGoneTold = false;
    SavedChecksum saved[kChecksumRing];
    // Whether each save is checksummed, or only those of the frames a match
    // between two machines reports.
    bool everyChecksum = true;
    int32_t lastReported = 0;
    FrameNote notes[kChecksumRing];
    int32_t lastFactsReported = 0;
    // The frame whose state asked for the exit the battle holds, or -1.
    int32_t exitFrame = -1;
    // The next frame that must show: the live step waits on it until it is
    // moved on, a watcher's catch-up runs no frame from it on.
    int32_t frameToShow = INT32_MAX;
    // The watcher's quiet catch-up runs.
    bool catchingUp = false;
    NetRollbackConfirmedSink sink = nullptr;
    NetRollbackFactSink factSink = nullptr;
    NetRollbackEventSink eventSink = nullptr;
    NetRollbackBattle battle;
    // The session's snapshot of the battle as it stands: the save of the
    // last frame run, or the state just loaded, until the next frame runs
    // or the session frees its buffer. A load puts it back when it refuses
    // a snapshot, instead of saving the live state first.
    const uint8_t* live = nullptr;
    size_t liveLength = 0;
};
GlueState g_glue;

void ForgetLiveSnapshot() {
    g_glue.live = nullptr;
    g_glue.liveLength = 0;
}

size_t GameSave(uint8_t* out, size_t room) { return BtlState_Save(true, out, room); }
size_t GameLoad(const uint8_t* in, size_t size) {
    return BtlState_LoadOver(true, in, size, g_glue.live, g_glue.liveLength);
}
void GameBegin() {
    if (g_SceneEntered != 0) BtlProc_Create();
}
// A local pass clears the object numbers' frame lists before every frame it
// runs; online the draw pass that clears them comes once a displayed frame,
// so each simulated frame clears them itself, and a re-run frame starts from
// the same lists as its first run. A frame the battle stands still in does
// too: it would otherwise save the lists the frame before it left, cleared
// or not as the machine drew or ran frames again, and the two machines end
// the battle in such a frame.
void ClearFrameMarks() { Hook_Call(BtlProc_Services().clearObjectNumberMarks); }
void GameStep() {
    // The recorded match keeps its state hashes as the battle loop's pass
    // takes them, before a frame that sets no round up; taken here too, a
    // frame run again replaces the hash of the prediction it corrects.
    if (g_SceneEntered == 0) Hook_Call(BtlProc_Services().replaySimulatedFrameStart);
    ClearFrameMarks();
    BtlProc_Step(1, 0, 0);
}

// A new round waits in the scene's entered value (the next update sets it
// up); an exit request that is neither a new round nor the round again
// leaves the battle.
int32_t GameExitHeld() {
    if (BtlExit_LeavesBattle(g_BtlExitRequest)) return kNetRollbackExitLeave;
    return g_SceneEntered != 0 ? kNetRollbackExitRound : kNetRollbackExitNone;
}
void GameServeExit() { BtlExit_Step(g_BtlExitRequest); }
uint32_t GameFacts() {
    uint32_t facts = 0;
    if (g_BtlRoundFlow.phase == kFlowFight) facts |= kNetRollbackFactFight;
    if (g_BtlPlayerPool[0].hp <= 0 || g_BtlPlayerPool[1].hp <= 0) facts |= kNetRollbackFactDown;
    if (g_BtlRoundState.finishState == kFinishOnlineResult) facts |= kNetRollbackFactRankedResult;
    return facts;
}

NetRollbackBattle GameBattle() {
    return {GameBegin,    GameSave,      GameLoad,        GameStep, BtlState_SharedChecksum,
            GameExitHeld, GameServeExit, ClearFrameMarks, GameFacts};
}

int32_t ExitHeld() { return g_glue.battle.exitHeld ? g_glue.battle.exitHeld() : kNetRollbackExitNone; }

// After frame `frame` ran (or stood still): the held exit's frame and the
// frame's facts.
void NoteFrame(int32_t frame) {
    if (ExitHeld() == kNetRollbackExitNone) g_glue.exitFrame = -1;
    else if (g_glue.exitFrame < 0) g_glue.exitFrame = frame;
    FrameNote& note = g_glue.notes[frame % kChecksumRing];
    note.frame = frame;
    note.exitFrame = g_glue.exitFrame;
    note.facts = g_glue.battle.facts ? g_glue.battle.facts() : 0;
}

// One simulated frame of the battle, first run or run again. While an exit
// is held the battle stands still; at its frame the new round runs on, or
// the battle is left and the session halts.
void StepBattle() {
    const int32_t frame = g_glue.simFrame;
    const int32_t held = ExitHeld();
    if (held != kNetRollbackExitNone && g_glue.exitFrame >= 0 && frame < g_glue.exitFrame + kNetRollbackExitDelay) {
        // held still: the inputs of these frames change nothing
        if (g_glue.battle.standStill) g_glue.battle.standStill();
    } else if (held == kNetRollbackExitLeave) {
        Log_Line("rollback: the battle is left in frame %d, asked for in frame %d", frame, g_glue.exitFrame);
        if (g_glue.battle.standStill) g_glue.battle.standStill();
        if (g_glue.battle.serveExit) g_glue.battle.serveExit();
        g_glue.halted = true;
    } else {
        g_glue.battle.step();
    }
    NoteFrame(frame);
}

// The exit the next live frame would serve, while the frame that asked for
// it is not yet confirmed: the live step waits (a spectator's frames are
// all confirmed).
bool ExitWaitsForConfirmation() {
    if (g_glue.exitFrame < 0 || g_glue.confirmedFrame + 1 < g_glue.exitFrame + kNetRollbackExitDelay) return false;
    const auto* p2p = dynamic_cast<Peer2PeerBackend*>(ggpo_session);
    return p2p && p2p->LastConfirmedFrame() + 1 < g_glue.exitFrame;
}

// The live frame is the one that must show, and has not shown yet.
bool ShowWaits() { return g_glue.confirmedFrame == g_glue.frameToShow; }

void ClearSlots() {
    for (NetRollbackSlot& slot : g_glue.slots) slot = NetRollbackSlot();
}

NetRollbackSlot* SlotOfHandle(int32_t handle, int32_t among) {
    for (int32_t i = 0; i < among; ++i) {
        NetRollbackSlot& slot = g_glue.slots[i];
        if (slot.inUse && slot.handle == handle) return &slot;
    }
    return nullptr;
}

void SetStatus(int32_t handle, int32_t status) {
    if (NetRollbackSlot* slot = SlotOfHandle(handle, kNetRollbackSlotCount)) slot->status = status;
}

void SetProgress(int32_t handle, int32_t progress) {
    if (NetRollbackSlot* slot = SlotOfHandle(handle, kNetRollbackSlotCount)) slot->progress = progress;
}

void FillAddress(NetRollbackSlot& slot, uint16_t port) {
    std::memset(slot.address, 0, sizeof slot.address);
    slot.address[0] = uint8_t(kAddressFamily);
    Be_WriteU16(slot.address + 2, port);
}

void ResetForStart(int32_t localHandle) {
    ForgetLiveSnapshot();
    TimeSync_ResetSchedule();
    g_glue.confirmedFrame = g_glue.simFrame = 0;
    SoundHistory_Enable();
    g_glue.loadEnabled = true;
    g_glue.halted = false;
    g_glue.stepSource = 0;
    g_glue.waiting = false;
    g_glue.inRollback = false;
    g_glue.stateLost = false;
    g_glue.begun = false;
    g_glue.running = false;
    g_glue.hostGoneTold = false;
    g_glue.everyChecksum = true;
    g_glue.catchingUp = false;
    g_glue.lastReported = 0;
    for (SavedChecksum& saved : g_glue.saved) saved = SavedChecksum();
    g_glue.lastFactsReported = 0;
    for (FrameNote& note : g_glue.notes) note = FrameNote();
    g_glue.notes[0].frame = 0;
    g_glue.exitFrame = -1;
    ClearSlots();
    g_glue.localHandle = localHandle;
    g_glue.slotCount = kPlayerRecords;
    g_BtlOnlineInputState = BtlOnlineInputState();
    g_BtlOnlineInputState.active = 1;
}

// Both sides' direction and button words go to the battle's network input.
void ApplyInputs(const uint8_t* inputs, int32_t source) {
    BtlOnlineInputState& online = g_BtlOnlineInputState;
    for (int32_t side = 0; side < kPlayerRecords; ++side) {
        const uint8_t* input = inputs + side * kNetRollbackInputBytes;
        const uint32_t direction = Be_ReadU32(input);
        online.dir[side] = direction <= 9 ? uint8_t(direction) : 0;
        online.buttons[side] = uint16_t(Be_ReadU32(input + 8) & kButtonBits);
    }
    if (source <= kStepSourceResim) g_glue.stepSource = source;
    ForgetLiveSnapshot();
    StepBattle();
    if (ggpo_session) ggpo_session->IncrementFrame();
}

// The session is ended as if the peer had left: its players are reported
// disconnected and the battle no longer moves.
void LoseState(const char* why) {
    if (g_glue.stateLost) return;
    Log_Line("rollback: %s; the match ends as a disconnect", why);
    g_glue.stateLost = true;
    g_glue.halted = true;
    for (int32_t i = 0; i < g_glue.slotCount; ++i) {
        NetRollbackSlot& slot = g_glue.slots[i];
        // Watching, the local handle's slot is the watched host.
        if (slot.inUse && (slot.handle != g_glue.localHandle || slot.kind == kSlotSpectator))
            slot.status = kSlotDisconnected;
    }
}

// A watching machine saves its battle after every frame, as the players'
// session does: a snapshot holds some state as the save before it left it
// (the effect list of the last save), so only the same saves give the same
// snapshots. Its frames are all confirmed: every 60th is reported with the
// checksum of the state it ended in.
void SaveWatchedFrame() {
    uint8_t* buffer = BtlStateBuffers_Take();
    if (!buffer) return;
    const size_t written = g_glue.battle.save(buffer, kBtlStateBufferBytes);
    const int32_t frame = g_glue.confirmedFrame;
    if (g_glue.sink && written != 0 && frame > 0 && frame % kNetRollbackChecksumInterval == 0)
        g_glue.sink(frame, g_glue.battle.checksum(buffer, written));
    BtlStateBuffers_Give(buffer);
    if (g_glue.factSink && frame > g_glue.lastFactsReported) {
        g_glue.lastFactsReported = frame;
        g_glue.factSink(frame, g_glue.notes[frame % kChecksumRing].facts);
    }
}

void ReportConfirmedFrames() {
    auto* p2p = dynamic_cast<Peer2PeerBackend*>(ggpo_session);
    if (!p2p || !g_glue.sink) return;
    // Both players' inputs can be in for frames this machine has not run
    // yet (its own are queued its frame delay ahead): only a frame it has
    // run has a checksum to report.
    const int32_t confirmed = std::min(p2p->LastConfirmedFrame(), g_glue.confirmedFrame);
    for (int32_t frame = g_glue.lastReported + kNetRollbackChecksumInterval; frame <= confirmed;
         frame += kNetRollbackChecksumInterval) {
        const SavedChecksum& saved = g_glue.saved[frame % kChecksumRing];
        g_glue.lastReported = frame;
        if (saved.frame == frame) g_glue.sink(frame, saved.checksum);
    }
}

// Each frame's facts once it is confirmed, as the checksums: a frame's note
// is the one its last run left.
void ReportConfirmedFacts() {
    auto* p2p = dynamic_cast<Peer2PeerBackend*>(ggpo_session);
    if (!p2p || !g_glue.factSink) return;
    const int32_t confirmed = std::min(p2p->LastConfirmedFrame(), g_glue.confirmedFrame);
    for (int32_t frame = g_glue.lastFactsReported + 1; frame <= confirmed; ++frame) {
        const FrameNote& note = g_glue.notes[frame % kChecksumRing];
        g_glue.lastFactsReported = frame;
        if (note.frame == frame) g_glue.factSink(frame, note.facts);
    }
}

// Whether this step of a watcher is part of its quiet catch-up: it starts
// when the watcher holds more than kQuietCatchUpLead frames and lasts until
// it holds no more than kCatchUpSlack.
bool QuietCatchUp(const SpectatorBackend& watched) {
    const int32_t held = watched.FramesReady();
    if (!g_glue.catchingUp && held > kQuietCatchUpLead) {
        g_glue.catchingUp = true;
        Log_Line("rollback: the watcher is %d frames behind the match and catches up without drawing or sound", held);
    } else if (g_glue.catchingUp && held <= kCatchUpSlack) {
        g_glue.catchingUp = false;
        Log_Line("rollback: the watcher follows the match live from frame %d", g_glue.confirmedFrame + 1);
    }
    return g_glue.catchingUp;
}

// The sound effects stay silent while a quiet catch-up runs its frames:
// whatever they asked to play is dropped, and the mute the manager had
// comes back after.
class QuietSound {
public:
    explicit QuietSound(bool quiet) : quiet_(quiet) {
        if (!quiet_) return;
        kept_ = SoundEffect_GetManager().muted;
        SoundEffect_GetManager().muted = 1;
    }
    ~QuietSound() {
        if (!quiet_) return;
        SoundEffect_ClearPending();
        SoundEffect_GetManager().muted = kept_;
    }
    QuietSound(const QuietSound&) = delete;
    QuietSound& operator=(const QuietSound&) = delete;

private:
    bool quiet_;
    int32_t kept_ = 0;
};

// A watched frame that came: run and saved as a live one.
bool RunWatchedFrame(SpectatorBackend& watched, uint8_t* inputs, int32_t* disconnectFlags) {
    if (watched.SyncInput(inputs, kInputsBytes, disconnectFlags) != GGPO_OK) return false;
    ++g_glue.confirmedFrame;
    g_glue.simFrame = g_glue.confirmedFrame;
    ApplyInputs(inputs, kStepSourceLive);
    SaveWatchedFrame();
    return true;
}

// The frames a watcher may run after its live one in this step: up to
// kCatchUpFrames of a short lead, and in a quiet catch-up as many more as
// the display frame's time allows; never the frame that must show.
void CatchUp(SpectatorBackend& watched, bool quiet, uint8_t* inputs, int32_t* disconnectFlags) {
    const auto more = [quiet](int32_t extra) {
        return extra < kCatchUpFrames || (quiet && FramePacer_SecondsIntoFrame() < kQuietCatchUpSeconds);
    };
    for (int32_t extra = 0; !g_glue.halted && watched.FramesReady() > kCatchUpSlack &&
                            g_glue.confirmedFrame + 1 < g_glue.frameToShow && more(extra);
         ++extra) {
        if (!RunWatchedFrame(watched, inputs, disconnectFlags)) break;
    }
}

bool OnBegin(void*, const char*) { return true; }
bool OnLog(void*, const char*, const uint8_t*, int32_t) { return true; }

bool OnSave(void*, uint8_t** buffer, int32_t* length, int32_t* checksum, int32_t frame) {
    *buffer = nullptr;
    *length = 0;
    *checksum = 0;
    uint8_t* taken = BtlStateBuffers_Take();
    if (!taken) {
        Log_Line("rollback: no snapshot buffer free for frame %d", frame);
        return false;
    }
    const size_t written = g_glue.battle.save(taken, kBtlStateBufferBytes);
    if (written == 0) {
        BtlStateBuffers_Give(taken);
        Log_Line("rollback: the battle state of frame %d did not fit its buffer", frame);
        return false;
    }
    *buffer = taken;
    *length = int32_t(written);
    // The game's own snapshot of this frame is the state as it stands.
    if (g_glue.battle.save == GameSave) {
        g_glue.live = taken;
        g_glue.liveLength = written;
    }
    // A match between two machines compares the checksums of every
    // kNetRollbackChecksumInterval-th confirmed frame only: the others (each
    // frame a rollback runs again among them) are not hashed, a pass over
    // every byte of the snapshot. The sync test compares every frame's.
    if (g_glue.halted && frame >= 0) {
        // Once the battle is left it no longer moves, and a rollback after
        // that saves the state it ended in under the numbers of the frames
        // it runs again: those keep the checksums their first run left (the
        // state as the other machine has it too), which a confirmation
        // coming in later reports.
        const SavedChecksum& first = g_glue.saved[frame % kChecksumRing];
        *checksum = first.frame == frame ? int32_t(first.checksum) : 0;
    } else if (g_glue.everyChecksum || (frame >= 0 && frame % kNetRollbackChecksumInterval == 0)) {
        const uint32_t sum = g_glue.battle.checksum(taken, written);
        *checksum = int32_t(sum);
        if (frame >= 0) g_glue.saved[frame % kChecksumRing] = {frame, sum};
    }
    return true;
}

void OnFree(void*, uint8_t* buffer) {
    if (buffer == g_glue.live) ForgetLiveSnapshot();
    BtlStateBuffers_Give(buffer);
}

bool OnLoad(void*, const uint8_t* buffer, int32_t length, int32_t framesBack, int32_t) {
    g_glue.simFrame = g_glue.confirmedFrame - framesBack;
    if (!g_glue.loadEnabled || g_glue.halted) return true;
    if (!buffer || length <= 0 || g_glue.battle.load(buffer, size_t(length)) != size_t(length)) {
        LoseState("a saved battle state could not be restored");
        return false;
    }
    if (g_glue.battle.load == GameLoad) {
        g_glue.live = buffer;
        g_glue.liveLength = size_t(length);
    }
    SoundHistory_BeginResim(framesBack);
    g_glue.inRollback = true;
    // The exit held as the loaded frame left it.
    const FrameNote& note = g_glue.notes[g_glue.simFrame % kChecksumRing];
    g_glue.exitFrame = note.frame == g_glue.simFrame ? note.exitFrame : -1;
    return true;
}

bool OnAdvance(void*, int32_t) {
    ++g_glue.simFrame;
    if (!g_glue.loadEnabled || g_glue.halted) {
        if (ggpo_session) ggpo_session->IncrementFrame();
        return true;
    }
    uint8_t inputs[kInputsBytes] = {};
    int32_t disconnectFlags = 0;
    if (ggpo_session) ggpo_session->SyncInput(inputs, kInputsBytes, &disconnectFlags);
    ApplyInputs(inputs, kStepSourceResim);
    return true;
}

void OnRollbackFinished(void*) {
    if (!g_glue.inRollback) return;
    g_glue.inRollback = false;
    SoundHistory_EndResim();
}

bool OnEvent(void*, const GGPOEvent& event) {
    if (g_glue.eventSink) g_glue.eventSink(event, Rollback_NowMs());
    switch (event.code) {
    case GGPO_EVENTCODE_CONNECTED_TO_PEER: SetStatus(event.player, kSlotConnected); break;
    case GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER:
        SetProgress(event.player, event.total > 0 ? event.count * 100 / event.total : 0);
        break;
    case GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER:
        SetProgress(event.player, 100);
        // A watcher who came in while the match runs watches from now on.
        if (g_glue.running) SetStatus(event.player, kSlotRunning);
        break;
    case GGPO_EVENTCODE_RUNNING:
        g_glue.running = true;
        for (NetRollbackSlot& slot : g_glue.slots) {
            if (slot.inUse) slot.status = kSlotRunning;
        }
        break;
    case GGPO_EVENTCODE_DISCONNECTED_FROM_PEER:
        if (NetRollbackSlot* slot = SlotOfHandle(event.player, kNetRollbackSlotCount);
            slot && slot->kind == kSlotSpectator && g_glue.tunnel && g_glue.localHandle != slot->handle) {
            g_glue.tunnel->CloseSlot(slot->peerId);
        }
        SetStatus(event.player, kSlotDisconnected);
        break;
    case GGPO_EVENTCODE_CONNECTION_INTERRUPTED:
        if (NetRollbackSlot* slot = SlotOfHandle(event.player, g_glue.slotCount)) {
            slot->interruptTimeout = event.disconnect_timeout;
            slot->interruptTime = Rollback_NowMs();
            slot->status = kSlotInterrupted;
        }
        break;
    case GGPO_EVENTCODE_CONNECTION_RESUMED: SetStatus(event.player, kSlotRunning); break;
    }
    return true;
}

void FillPlayer(GGPOPlayer& player, GGPOPlayerType type, int32_t number, const NetRollbackPeer& peer) {
    player = GGPOPlayer();
    player.type = type;
    player.player_num = number;
    std::snprintf(player.ip_address, sizeof player.ip_address, "%.*s", int(sizeof player.ip_address) - 1, peer.text);
    player.port = uint16_t(peer.port);
    player.peer_id = peer.peerId;
}

}  // namespace

void NetRollbackPeer_Set(NetRollbackPeer& peer, const char* text, int32_t port, uint32_t idLow, uint32_t idHigh) {
    NetRollbackPeer_Clear(peer);
    std::snprintf(peer.text, sizeof peer.text, "%s", text ? text : "");
    peer.port = port;
    peer.peerId = uint64_t(idHigh) << 32 | idLow;
}

void NetRollbackPeer_Clear(NetRollbackPeer& peer) { peer = NetRollbackPeer(); }

void NetRollbackReq_Clear(NetRollbackReq& request) { request = NetRollbackReq(); }

void NetRollbackReq_Set(NetRollbackReq& request, int32_t syncTest, int32_t localIndex, int32_t frameDelay,
                        int32_t padWord, const NetRollbackPeer& host, const NetRollbackPeer* spectators,
                        int32_t count) {
    NetRollbackReq_Clear(request);
    request.mode = kNetRollbackModeBattle;
    request.port = kNetRollbackDefaultPort;
    request.syncTest = syncTest;
    request.localIndex = localIndex;
    request.frameDelay = frameDelay;
    request.padWord = padWord;
    request.host = host;
    request.spectatorCount = spectators ? std::clamp(count, 0, kNetRollbackMaxSpectators) : 0;
    for (int32_t i = 0; i < request.spectatorCount; ++i) request.spectators[i] = spectators[i];
}

GGPOErrorCode NetRollbackStarter_Run(NetRollbackStarter& starter, const NetRollbackReq* request) {
    for (GGPOPlayer& player : starter.players) player = GGPOPlayer();
    starter.request = request;
    return NetRollbackReq_Start(starter);
}

GGPOErrorCode NetRollbackReq_Start(NetRollbackStarter& starter) {
    const NetRollbackReq* request = starter.request;
    if (!request) return GGPO_ERRORCODE_INVALID_REQUEST;
    if (request->mode != kNetRollbackModeBattle) {
        // The two-ship sample runs on its own (rollback/sample); the game's
        // flow has no screen for it.
        Log_Line("rollback: request mode %d is not a battle; nothing was started", request->mode);
        return GGPO_ERRORCODE_UNSUPPORTED;
    }
    g_glue.pad = request->padWord >= 0 && request->padWord < kPadCount ? request->padWord : 0;
    if (request->syncTest) {
        NetRollbackPeer none;
        FillPlayer(starter.players[0], GGPO_PLAYERTYPE_LOCAL, 1, none);
        FillPlayer(starter.players[1], GGPO_PLAYERTYPE_REMOTE, 2, none);
        return NetRollback_StartSession(0, starter.players, 0, true, 0);
    }
    if (request->localIndex != 0 && request->localIndex != 1) return NetRollback_StartSpectating(*request);
    for (int32_t i = 0; i < kPlayerRecords; ++i) {
        const bool local = i == request->localIndex;
        FillPlayer(starter.players[i], local ? GGPO_PLAYERTYPE_LOCAL : GGPO_PLAYERTYPE_REMOTE, i + 1,
                   local ? NetRollbackPeer() : request->host);
    }
    int32_t spectators = 0;
    if (request->localIndex == 0) {
        spectators = std::clamp(request->spectatorCount, 0, kNetRollbackMaxSpectators);
        for (int32_t i = 0; i < spectators; ++i)
            FillPlayer(starter.players[kPlayerRecords + i], GGPO_PLAYERTYPE_SPECTATOR, 0, request->spectators[i]);
    }
    return NetRollback_StartSession(uint16_t(request->port), starter.players, spectators, false,
                                    request->frameDelay);
}

void NetRollback_SetTunnel(DatagramTunnel* tunnel) { g_glue.tunnel = tunnel; }

GGPOErrorCode NetRollback_StartSession(uint16_t, const GGPOPlayer* players, int32_t spectatorCount, bool syncTest,
                                       int32_t frameDelay) {
    NetRollback_Close();
    if (!syncTest && !g_glue.tunnel) return GGPO_ERRORCODE_INVALID_REQUEST;
    spectatorCount = std::clamp(spectatorCount, 0, kNetRollbackMaxSpectators);
    ResetForStart(-1);
    g_glue.everyChecksum = syncTest;
    const GGPOSessionCallbacks callbacks = NetRollback_Callbacks();
    const GGPOErrorCode created =
        syncTest ? ggpo_start_synctest(&ggpo_session, callbacks, kNetRollbackGameName)
                 : ggpo_start_session(&ggpo_session, callbacks, kNetRollbackGameName, kNetRollbackInputBytes,
                                      g_glue.tunnel);
    if (created != GGPO_OK) {
        NetRollback_Close();
        return created;
    }
    ggpo_session->SetDisconnectTimeout(kDisconnectTimeoutMs);
    ggpo_set_disconnect_notify_start(ggpo_session);
    ggpo_session->SetSyncTimeout(kSyncTimeoutMs);
    for (int32_t i = 0; i < kPlayerRecords + spectatorCount; ++i) {
        const GGPOPlayer& player = players[i];
        // The session numbers spectators itself without handing the number out.
        int32_t handle = player.type == GGPO_PLAYERTYPE_SPECTATOR ? kGGPOSpectatorHandleBase + i - kPlayerRecords : -1;
        if (GGPOErrorCode added = ggpo_session->AddPlayer(player, &handle); added != GGPO_OK) {
            Log_Line("rollback: player record %d was refused (%d)", i, int32_t(added));
            NetRollback_Close();
            return added;
        }
        if (player.peer_id && g_glue.tunnel) g_glue.tunnel->AllowPeer(player.peer_id);
        NetRollbackSlot& slot = g_glue.slots[i];
        slot.inUse = true;
        slot.handle = handle;
        slot.peerId = player.peer_id;
        FillAddress(slot, player.port);
        if (player.type == GGPO_PLAYERTYPE_LOCAL) {
            slot.kind = kSlotLocal;
            slot.progress = 100;
            g_glue.localHandle = handle;
            ggpo_session->SetFrameDelay(handle, frameDelay);
        } else {
            slot.kind = player.type == GGPO_PLAYERTYPE_SPECTATOR ? kSlotSpectator : kSlotRemote;
        }
    }
    return GGPO_OK;
}

GGPOErrorCode NetRollback_StartSpectating(const NetRollbackReq& request) {
    NetRollback_Close();
    if (!g_glue.tunnel) return GGPO_ERRORCODE_INVALID_REQUEST;
    ResetForStart(0);
    NetRollbackSlot& host = g_glue.slots[0];
    host.inUse = true;
    host.kind = kSlotSpectator;
    host.handle = 0;
    host.progress = 100;
    host.peerId = request.host.peerId;
    FillAddress(host, uint16_t(request.host.port));
    const GGPOErrorCode created = ggpo_start_spectating(&ggpo_session, NetRollback_Callbacks(), kNetRollbackGameName,
                                                        kNetRollbackInputBytes, g_glue.tunnel, request.host.peerId);
    if (created != GGPO_OK) {
        NetRollback_Close();
        return created;
    }
    g_glue.tunnel->AllowPeer(request.host.peerId);
    ggpo_session->SetDisconnectTimeout(kDisconnectTimeoutMs);
    ggpo_session->SetSyncTimeout(0);
    return GGPO_OK;
}

GGPOErrorCode NetRollback_AddSpectator(const NetRollbackPeer& peer) {
    // Only the first player's session forwards the match to watchers.
    if (!dynamic_cast<Peer2PeerBackend*>(ggpo_session) || g_glue.localHandle != 1 || !g_glue.tunnel)
        return GGPO_ERRORCODE_INVALID_REQUEST;
    NetRollbackSlot* empty = nullptr;
    int32_t watchers = 0;
    for (int32_t i = kPlayerRecords; i < kPlayerRecords + kNetRollbackMaxSpectators; ++i) {
        NetRollbackSlot& slot = g_glue.slots[i];
        if (slot.inUse) ++watchers;
        else if (!empty) empty = &slot;
    }
    if (!empty || watchers >= kNetRollbackMaxSpectators) return GGPO_ERRORCODE_TOO_MANY_SPECTATORS;
    GGPOPlayer player;
    FillPlayer(player, GGPO_PLAYERTYPE_SPECTATOR, 0, peer);
    int32_t handle = -1;
    if (GGPOErrorCode added = ggpo_session->AddPlayer(player, &handle); added != GGPO_OK) {
        Log_Line("rollback: a late watcher was refused (%d)", int32_t(added));
        return added;
    }
    g_glue.tunnel->AllowPeer(peer.peerId);
    empty->inUse = true;
    empty->kind = kSlotSpectator;
    empty->handle = handle;
    empty->status = kSlotNone;
    empty->progress = 0;
    empty->peerId = peer.peerId;
    FillAddress(*empty, uint16_t(peer.port));
    return GGPO_OK;
}

bool NetRollback_Active() { return ggpo_session != nullptr; }

void NetRollback_Poll(bool loadEnabled) {
    if (!ggpo_session) return;
    g_glue.loadEnabled = loadEnabled;
    ggpo_session->DoPoll(0, GGPO_ROLLBACK_IDLE);
    g_glue.loadEnabled = true;
}

int32_t NetRollback_Step() {
    if (!ggpo_session) return kNetRollbackNoFrame;
    int32_t result = kNetRollbackNoFrame;
    bool advanced = false;
    uint8_t inputs[kInputsBytes] = {};
    int32_t disconnectFlags = 0;
    auto* watched = dynamic_cast<SpectatorBackend*>(ggpo_session);
    const bool mayInput = g_glue.localHandle < 0 || !ggpo_session->IsSynchronizing();
    // Once: setting the round up again would draw the match's next seed,
    // and a watcher may wait several steps for the host's first frame.
    if (mayInput && !g_glue.begun) {
        g_glue.begun = true;
        ForgetLiveSnapshot();
        g_glue.battle.begin();
        // The players' session saves the state it starts from.
        if (watched) SaveWatchedFrame();
    }
    if (mayInput && !g_glue.halted && (ExitWaitsForConfirmation() || ShowWaits())) {
        g_glue.waiting = true;
        ReportConfirmedFrames();
        ReportConfirmedFacts();
        return kNetRollbackNoFrame;
    }
    if (g_glue.localHandle >= 0 && mayInput) {
        uint8_t local[kNetRollbackInputBytes];
        NetRollback_BuildLocalInput(g_glue.pad, local);
        advanced = ggpo_session->AddLocalInput(g_glue.localHandle, local, kNetRollbackInputBytes) == GGPO_OK;
    } else {
        advanced = mayInput;
    }
    const bool quiet = advanced && watched && !g_glue.halted && QuietCatchUp(*watched);
    const QuietSound silence(quiet);
    if (advanced && !g_glue.halted) {
        const GGPOErrorCode synced = ggpo_session->SyncInput(inputs, kInputsBytes, &disconnectFlags);
        advanced = synced == GGPO_OK;
        // A watcher further behind its host than its buffer holds has lost
        // a frame for good: it cannot go on, and must not wait for ever.
        if (watched && synced == GGPO_ERRORCODE_GENERAL_FAILURE) LoseState("a frame of the watched match was lost");
    }
    if (advanced && !g_glue.halted) {
        ++g_glue.confirmedFrame;
        g_glue.simFrame = g_glue.confirmedFrame;
        ApplyInputs(inputs, kStepSourceLive);
        if (watched) SaveWatchedFrame();
        result = 0;
    }
    // A watcher that fell behind (slow frames, a screenshot, a late start)
    // catches up before its host's frames run out of the buffer it keeps.
    if (advanced && watched) CatchUp(*watched, quiet, inputs, &disconnectFlags);
    g_glue.waiting = !advanced;
    ReportConfirmedFrames();
    ReportConfirmedFacts();
    // The frame that must show is drawn, also at the end of a quiet run.
    if (quiet && result == 0 && g_glue.confirmedFrame != g_glue.frameToShow) return kNetRollbackUndrawnFrames;
    return result;
}

void NetRollback_Close() {
    ForgetLiveSnapshot();
    g_glue.stepSource = 0;
    ClearSlots();
    g_glue.slotCount = 0;
    g_glue.localHandle = -1;
    // The tunnel forgets only what a session left: before the first start
    // the peer's early messages wait in it for the new session.
    if (ggpo_session && g_glue.tunnel) {
        ggpo_close_session();
        g_glue.tunnel->ClearAll();
    }
    ggpo_close_session();
    SoundHistory_Disable();
    g_glue.confirmedFrame = g_glue.simFrame = -1;
    g_glue.loadEnabled = true;
    g_glue.halted = false;
    g_glue.inRollback = false;
    g_glue.frameToShow = INT32_MAX;
    g_glue.catchingUp = false;
    g_BtlOnlineInputState = BtlOnlineInputState();
}

int32_t NetRollback_RemoteLost() {
    if (g_SceneState.scene != kSceneBattle || !g_NetSession.onlineBattle) return 0;
    auto lostOther = [](bool spectatorsCount) {
        for (int32_t i = 0; i < kPlayerRecords; ++i) {
            const NetRollbackSlot& slot = g_glue.slots[i];
            if (!slot.inUse || slot.handle == g_glue.localHandle) continue;
            if (!spectatorsCount && slot.kind == kSlotSpectator) continue;
            if (slot.status == kSlotDisconnected) return true;
        }
        return false;
    };
    if (g_NetSession.modeKind == kNetModeRanked) return lostOther(true) ? 1 : 0;
    if (g_NetSession.modeKind != kNetModeRoom) return 0;
    if (lostOther(false)) return 2;
    const NetRollbackSlot* local = SlotOfHandle(g_glue.localHandle, kNetRollbackSlotCount);
    if (!local || local->kind != kSlotSpectator || local->status != kSlotDisconnected) return 0;
    // A watcher whose host went away (its run over once the match ended, or
    // its machine gone) first runs the host's frames it holds: a watcher
    // behind its host may hold the match's end.
    const auto* watched = dynamic_cast<SpectatorBackend*>(ggpo_session);
    const int32_t held = watched && !g_glue.stateLost ? watched->FramesReady() : 0;
    if (held == 0) return 2;
    if (!g_glue.hostGoneTold) {
        g_glue.hostGoneTold = true;
        Log_Line("online: the machine watched is gone; running the %d frames it sent", held);
    }
    return 0;
}

void NetRollback_GiveUp(const char* why) { LoseState(why); }
void NetRollback_Halt() { g_glue.halted = true; }
bool NetRollback_Waiting() { return g_glue.waiting; }
int32_t NetRollback_LocalHandle() { return g_glue.localHandle; }
const NetRollbackSlot& NetRollback_Slot(int32_t index) {
    return g_glue.slots[std::clamp(index, 0, kNetRollbackSlotCount - 1)];
}
int32_t NetRollback_SlotCount() { return g_glue.slotCount; }
int32_t NetRollback_ConfirmedFrame() { return g_glue.confirmedFrame; }
int32_t NetRollback_SimFrame() { return g_glue.simFrame; }
bool NetRollback_StateLost() { return g_glue.stateLost; }

void NetRollback_BuildLocalInput(int32_t pad, uint8_t out[kNetRollbackInputBytes]) {
    std::memset(out, 0, kNetRollbackInputBytes);
    const BtlPadInput read = BtlInput_ReadSidePad(pad);
    uint8_t held[kPadButtonCount] = {};
    for (int32_t i = 0; i < kBtlInputButtons && i < kPadButtonCount; ++i) held[i] = (read.buttons >> i) & 1 ? kPadHeld : 0;
    const PadButtonConfig* config = PadConfig_GetRecord(pad);
    if (!config) config = &PadConfigSys_Get().defaults;
    Be_WriteU32(out, read.direction);
    Be_WriteU32(out + 8, uint32_t(CPadConfigSys::MapKeysToButtons(*config, held)) & kButtonBits);
}

void NetRollback_SetConfirmedSink(NetRollbackConfirmedSink sink) { g_glue.sink = sink; }
void NetRollback_SetFactSink(NetRollbackFactSink sink) { g_glue.factSink = sink; }
int32_t NetRollback_ExitFrame() { return g_glue.exitFrame; }
void NetRollback_SetFrameToShow(int32_t frame) { g_glue.frameToShow = frame; }
bool NetRollback_LiveFrameSettled() {
    const auto* p2p = dynamic_cast<Peer2PeerBackend*>(ggpo_session);
    return !p2p || p2p->LastConfirmedFrame() + 1 >= g_glue.confirmedFrame;
}
void NetRollback_SetEventSink(NetRollbackEventSink sink) { g_glue.eventSink = sink; }

void NetRollback_SetBattle(const NetRollbackBattle& battle) {
    const NetRollbackBattle game = GameBattle();
    g_glue.battle.begin = battle.begin ? battle.begin : game.begin;
    g_glue.battle.save = battle.save ? battle.save : game.save;
    g_glue.battle.load = battle.load ? battle.load : game.load;
    g_glue.battle.step = battle.step ? battle.step : game.step;
    g_glue.battle.checksum = battle.checksum ? battle.checksum : battle.save ? Rollback_Checksum : game.checksum;
    // A stand-in's own frames hold nothing back unless it says so.
    const bool ownStep = battle.step != nullptr;
    g_glue.battle.exitHeld = battle.exitHeld ? battle.exitHeld : ownStep ? nullptr : game.exitHeld;
    g_glue.battle.serveExit = battle.serveExit ? battle.serveExit : ownStep ? nullptr : game.serveExit;
    g_glue.battle.standStill = battle.standStill ? battle.standStill : ownStep ? nullptr : game.standStill;
    g_glue.battle.facts = battle.facts ? battle.facts : ownStep ? nullptr : game.facts;
}

GGPOSessionCallbacks NetRollback_Callbacks() {
    if (!g_glue.battle.step) NetRollback_SetBattle(NetRollbackBattle());
    GGPOSessionCallbacks callbacks;
    callbacks.begin_game = OnBegin;
    callbacks.save_game_state = OnSave;
    callbacks.load_game_state = OnLoad;
    callbacks.rollback_finished = OnRollbackFinished;
    callbacks.log_game_state = OnLog;
    callbacks.free_buffer = OnFree;
    callbacks.advance_frame = OnAdvance;
    callbacks.on_event = OnEvent;
    return callbacks;
}

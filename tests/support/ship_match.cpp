/*
 * Plays a whole match in one process by stepping a shared fake clock one frame at a time and
 * giving each side, on each tick, an idle call and at most one game frame. The two sessions
 * exchange messages through the pipe, while a watcher on each side writes its saves and rollbacks
 * straight into the result. The loop runs until both sides have played and confirmed their frames
 * and then idled a little longer, or until the ticks run out. Only then are the network figures
 * read and the two sides' saved frames compared.
 */
#include "ship_match.h"

#include <algorithm>

#include "fake_clock.h"
#include "platform/os/process_random.h"
#include "rollback/backends/p2p_backend.h"
#include "rollback/sample/ship_session.h"

namespace {

constexpr uint64_t kPeerIds[2] = {0x0110000100000001ull, 0x0110000100000002ull};
constexpr double kFrameMs = 1000.0 / 60.0;
// Ticks both sides idle on once every input of the match has arrived, so
// whatever those inputs set off has run.
constexpr int32_t kDrainTicks = 30;

// The input side plays at frame: a new combination of the five flags every 7
// to 18 frames, different for each side.
uint32_t ScriptedInput(int32_t side, int32_t frame) {
    // Side 0 holds a combination for 7 to 13 frames and side 1 for 12 to 18; the last term steps
    // every 97 frames. At frame 100 side 0 has 7 + 0 + 1 = 8.
    const uint32_t hold = 7 + uint32_t(side) * 5 + uint32_t(frame / 97) % 7;
    // The integer division keeps the value constant through a hold, and the unsigned products wrap
    // by definition. The result depends on side and frame alone, so asking again for the same
    // frame gives the same input.
    uint32_t z = uint32_t(frame) / hold * 2654435761u ^ uint32_t(side + 1) * 40503u;
    z ^= z >> 15;
    z *= 2246822519u;
    z ^= z >> 13;
    return z & 0x1F;
}

class SideWatcher : public ShipSessionWatcher {
public:
    SideWatcher(ShipMatchSide& side, int32_t desync_frame) : side_(side), desync_frame_(desync_frame) {}

    // A rollback saves its frames again, so the map entries are replaced and the latest save of a
    // frame is what gets compared.
    void OnSaved(int32_t frame, const uint8_t* snapshot, size_t size, uint32_t checksum) override {
        if (frame % ShipMatchSide::kChecksumInterval != 0) return;
        side_.checksums[frame] = checksum;
        side_.snapshots[frame].assign(snapshot, snapshot + size);
    }
    void OnLoaded(int32_t frames_back, int32_t) override {
        side_.rollbacks++;
        // The clamp to 0 comes before the cast, as a negative count would turn into a huge size_t
        // and land in the last bucket. A depth of 20 counts in bucket 16.
        side_.depths[std::min<size_t>(size_t(std::max(frames_back, 0)), ShipMatchSide::kMaxDepth)]++;
    }
    void OnAdvanced(ShipGameState& state) override {
        if (state.frame == desync_frame_) state.ships[0].score += 1000;
    }

private:
    ShipMatchSide& side_;
    int32_t desync_frame_;
};

// Player numbers start at 1 and sides at 0: with local_side 0, player 1 is local and player 2
// remote.
GGPOPlayer Player(int32_t number, int32_t local_side) {
    GGPOPlayer player;
    player.player_num = number;
    player.type = number - 1 == local_side ? GGPO_PLAYERTYPE_LOCAL : GGPO_PLAYERTYPE_REMOTE;
    player.peer_id = kPeerIds[number - 1];
    return player;
}

bool EveryInputArrived(ShipSession (&games)[2], int32_t frames) {
    for (ShipSession& game : games) {
        // Frames count from 0, so a match of 3600 frames is complete once frame 3599 is confirmed.
        // The cast is unchecked and needs sessions run by the peer-to-peer backend.
        if (static_cast<Peer2PeerBackend*>(game.Session())->LastConfirmedFrame() < frames - 1) return false;
    }
    return true;
}

}  // namespace

std::string ShipMatchSide::DepthHistogram() const {
    std::string text;
    for (size_t depth = 0; depth < depths.size(); ++depth) {
        if (!depths[depth]) continue;
        if (!text.empty()) text += ' ';
        // 12 rollbacks of one frame and 3 of sixteen or more give "1:12 16+:3".
        text += std::to_string(depth) + (depth == kMaxDepth ? "+:" : ":") + std::to_string(depths[depth]);
    }
    return text.empty() ? "none" : text;
}

ShipMatchResult ShipMatch_Play(const ShipMatchOptions& options) {
    FakeClock clock;
    // The seed is set before the pipe and the sessions are made, so random values drawn during
    // their set-up follow from it too.
    Os_SeedRandom(options.seed);
    MemoryPipe pipe(options.seed);
    pipe.SetFaultsBothWays(kPeerIds[0], kPeerIds[1], options.faults);

    ShipMatchResult result;
    // Both ends exist before either side starts its handshake.
    for (uint64_t id : kPeerIds) pipe.End(id);
    ShipSession games[2];
    FrameStallSchedule schedules[2];
    // The watchers keep references into result, which must stay in place while they are in use.
    // Side 1 gets -1, so a requested desync changes side 0 alone.
    SideWatcher watchers[2] = {SideWatcher(result.sides[0], options.desync_frame), SideWatcher(result.sides[1], -1)};
    for (int32_t side = 0; side < 2; ++side) {
        games[side].SetWatcher(&watchers[side]);
        const GGPOPlayer players[2] = {Player(1, side), Player(2, side)};
        games[side].Start(&pipe.End(kPeerIds[side]), players, 2, schedules[side]);
    }

    // Generous: time sync and the prediction barrier hold a side back now
    // and then, but never for long.
    const int32_t max_ticks = options.frames * 3 + 600;
    int32_t drained = 0;
    for (int32_t tick = 0; tick < max_ticks && drained < kDrainTicks; ++tick) {
        clock.AdvanceMs(kFrameMs);
        for (int32_t side = 0; side < 2; ++side) {
            ShipSession& game = games[side];
            ShipMatchSide& record = result.sides[size_t(side)];
            // Idling comes before each continue below, so a side that has finished, is
            // synchronizing or is stalled still serves its session and the other side can get its
            // inputs.
            game.Idle();
            if (record.frames_run >= options.frames || game.Session()->IsSynchronizing()) continue;
            if (!schedules[side].ShouldRunFrame()) {
                record.stalled_frames++;
                continue;
            }
            std::array<uint32_t, kShipMaxShips> inputs{};
            // Only the side's own slot is filled. The script follows the game's frame and not the
            // tick, so a frame that was held back gets the same input when it is tried again.
            inputs[size_t(side)] = ScriptedInput(side, game.State().frame);
            // A refused frame is not counted; the side tries again on the next tick.
            if (game.RunFrame(inputs) == GGPO_OK) record.frames_run++;
        }
        const bool played = result.sides[0].frames_run >= options.frames && result.sides[1].frames_run >= options.frames;
        if (played && EveryInputArrived(games, options.frames)) drained++;
    }
    result.finished = drained >= kDrainTicks;

    for (int32_t side = 0; side < 2; ++side) {
        auto* session = static_cast<Peer2PeerBackend*>(games[side].Session());
        ShipMatchSide& record = result.sides[size_t(side)];
        record.last_confirmed = session->LastConfirmedFrame();
        record.dropped_messages = session->DroppedMessages();
        GGPONetworkStats stats;
        // 2 - side is the other player's number: 2 for side 0 and 1 for side 1.
        session->GetNetworkStats(&stats, 2 - side);
        record.ping_ms = stats.network.ping;
        record.kbps_sent = stats.network.kbps_sent;
        const ShipPlayerConnection* peer = games[side].Connection(2 - side);
        record.disconnected = !peer || peer->state != ShipConnectState::Running;
    }

    // Frames 0, 60, ... up to the last one both sides have confirmed.
    const int32_t last = std::min(result.sides[0].last_confirmed, result.sides[1].last_confirmed) + 1;
    result.snapshots_identical = true;
    // With 3600 frames and input 3599 confirmed on both sides, last is 3600 and 61 frames are
    // checked, both ends included.
    for (int32_t frame = 0; frame <= std::min(last, options.frames); frame += ShipMatchSide::kChecksumInterval) {
        result.checked_frames++;
        if (result.sides[0].checksums[frame] != result.sides[1].checksums[frame]) {
            result.mismatched_frames.push_back(frame);
        }
        if (result.sides[0].snapshots[frame] != result.sides[1].snapshots[frame]) result.snapshots_identical = false;
    }
    return result;
}

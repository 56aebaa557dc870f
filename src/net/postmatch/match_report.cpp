/*
 * Builds the result record of a finished match from the local online data and drives one
 * NetPostMatch pipeline over the open link. The free functions own a single global report: Begin
 * takes the path with finish notices, Leave the path without them, and Step is called each frame
 * until it returns true. The pipeline is held by shared_ptr because the link's reply handler and
 * the manager's leave hook keep copies. A finished report stays in place until
 * NetMatchReport_Reset, and until then another Begin does nothing.
 */
#include "net/postmatch/match_report.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <mutex>

#include "net/net_manager.h"
#include "net/net_online_data.h"
#include "net/online_link.h"
#include "platform/os/log.h"

namespace {

std::unique_ptr<OnlineMatchReport> g_report;

constexpr uint16_t kMatchKindRank = 1;

// The result is used as an array index below, so a character number outside the playable slots
// falls back to the random slot.
int32_t SlotOf(int32_t chara) { return chara >= 0 && chara < kNetPlayableSlots ? chara : kNetSlotRandom; }

}  // namespace

// Reads the local stats as they stand at the call; the record is a snapshot, and later changes to
// the online data don't reach it.
NetMatchResult NetMatchReport_Result(int32_t ownChara, int32_t opponentChara, const char* name) {
    const NetStatsArea& stats = g_NetOnlineLocal.stats;
    const int32_t own = SlotOf(ownChara);
    NetMatchResult r;
    r.valid = 1;
    r.board0 = own;
    r.score0 = stats.chara[own].points;
    r.score1 = stats.chara[kNetSlotAll].points;
    r.score2 = stats.rankPoints;
    r.score3 = int32_t(stats.chara[kNetSlotAll].wins[kNetSlotAll]);
    r.score4 = int32_t(stats.chara[kNetSlotAll].bestStreak[kNetSlotAll]);
    r.value1 = r.value2 = r.value4 = uint32_t(own);
    r.kindWord = kMatchKindRank;
    r.word108 = uint32_t(stats.rankLevel);
    r.word160 = uint16_t(own);
    r.word162 = uint16_t(SlotOf(opponentChara));
    r.word164 = uint32_t(stats.grade);
    // At most size - 1 bytes are copied, so the last byte of the text is never overwritten. A null
    // name copies nothing.
    const size_t length = name ? std::min(std::strlen(name), r.text.size() - 1) : 0;
    if (length) std::memcpy(r.text.data(), name, length);
    r.param0 = r.param1 = r.param2 = g_NetOnlineLocal.colours[own];
    return r;
}

OnlineMatchReport::OnlineMatchReport(OnlineLink& link, uint64_t localId, const NetMatchResult& result,
                               NetPostMatchLinks cloud)
    : link_(link) {
    // The manager is dereferenced unchecked here; NetMatchReport_Begin and NetMatchReport_Leave
    // return early when the link has none.
    NetManager& manager = *link.Manager();
    // Both callbacks capture by reference, so the link and its manager must outlive every holder
    // of the pipeline, not just this report.
    cloud.send = [&link](const NetPeerAddress& to, const uint8_t* data, size_t size) {
        link.SendDatagram(to, data, size);
    };
    // The locked variant fits because the pipeline closes the channel while it already holds the
    // session mutex.
    cloud.close_channel = [&manager] { manager.CloseChannelLocked(); };
    post_ = std::make_shared<NetPostMatch>(manager, std::move(cloud), localId);
    post_->result = result;
}

void OnlineMatchReport::Begin() {
    std::shared_ptr<NetPostMatch> post = post_;
    // Set before the notice goes out, so that a quick reply already finds its handler. The lambda
    // holds the pipeline rather than this report, which may be destroyed first.
    link_.SetFinishReplyHandler([post](NetRecvDatagram& datagram) { post->HandleFinishReply(datagram); });
    NetManager& manager = *link_.Manager();
    {
        std::lock_guard lock(manager.SessionMutex());
        // The result has been folded into the online data: it is ready.
        manager.result_ready = true;
    }
    post_->Begin();
    Log_Line("online: sent the finish notice to peer %" PRIu64, link_.PeerId());
}

void OnlineMatchReport::Leave() {
    NetManager& manager = *link_.Manager();
    std::shared_ptr<NetPostMatch> post = post_;
    {
        std::lock_guard lock(manager.SessionMutex());
        // Stored before RequestLeave is called below, so the leave can find it. The result is
        // marked ready only while pipeline A is idle, the one state from which NetPostMatch::Leave
        // starts the uploads.
        manager.Hooks().leave_report = [post] { post->Leave(); };
        // The result is the online data as it stands: it is ready.
        if (post_->A() == 0) manager.result_ready = true;
    }
    manager.RequestLeave();
    Log_Line("online: left the session; the match is reported without finish notices");
}

// Advances pipeline A by one step, then logs each milestone once. State 2 or above means the
// notice phase is over, whether it ended by agreement, by giving up or by being skipped.
bool OnlineMatchReport::Step() {
    post_->StepA();
    if (!noticesLogged_ && post_->A() >= 2) {
        noticesLogged_ = true;
        bool peerFinished = false, acknowledged = false;
        {
            std::lock_guard lock(link_.Manager()->SessionMutex());
            peerFinished = link_.Manager()->Relay().peer_finished;
            acknowledged = link_.Manager()->Relay().own_acknowledged;
        }
        Log_Line("online: finish notices: the peer's %s, ours %s, %d resends",
                 peerFinished ? "came" : "did not come", acknowledged ? "accepted" : "not accepted",
                 post_->Resends());
    }
    if (post_->A() != kNetPostMatchDone) return false;
    if (!doneLogged_) {
        doneLogged_ = true;
        Log_Line("online: the match was reported (first failure %d, result %d)", post_->FailureMarker(),
                 post_->FailureResult());
    }
    return true;
}

void NetMatchReport_Begin(OnlineLink& link, uint64_t localId, int32_t ownChara, int32_t opponentChara) {
    if (g_report || !link.Manager()) return;
    g_report = std::make_unique<OnlineMatchReport>(
        link, localId, NetMatchReport_Result(ownChara, opponentChara, g_NetOnlineLocal.profile.name));
    g_report->Begin();
}

void NetMatchReport_Leave(OnlineLink& link, uint64_t localId, int32_t ownChara, int32_t opponentChara) {
    if (!link.Manager()) return;
    // A report already begun is reused with the result it was built with; the characters passed
    // now are then ignored.
    if (!g_report)
        g_report = std::make_unique<OnlineMatchReport>(
            link, localId, NetMatchReport_Result(ownChara, opponentChara, g_NetOnlineLocal.profile.name));
    g_report->Leave();
}

// Having no report counts as finished, so a caller that waits on this doesn't hang.
bool NetMatchReport_Step() { return !g_report || g_report->Step(); }

void NetMatchReport_Reset() { g_report.reset(); }

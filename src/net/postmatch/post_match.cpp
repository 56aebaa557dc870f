#include "net/postmatch/post_match.h"

#include <limits>
#include <mutex>

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "net/net_manager.h"
#include "net/net_online_data.h"

NetPostMatch::NetPostMatch(NetManager& manager, NetPostMatchLinks links, uint64_t localId)
    : manager_(manager), links_(std::move(links)), localId_(localId) {}

void NetPostMatch::Begin() {
    std::lock_guard lock(manager_.SessionMutex());
    if (a_ != 0) return;
    manager_.Relay().peer_finished = false;
    manager_.Relay().own_acknowledged = false;
    SendFinish();
    a_ = 1;
    timer_ = retry_ = 0;
}

void NetPostMatch::SendFinish() {
    uint8_t notice[kNetFinishNoticeBytes];
    ByteWriter writer(notice, sizeof notice);
    writer.U8(kNetFinishQuery);
    writer.BeU64(localId_);
    if (links_.send) links_.send(manager_.Relay().PeerAddress(), notice, sizeof notice);
}

void NetPostMatch::HandleFinish(const NetRecvDatagram& datagram) {
    if (datagram.length != kNetFinishNoticeBytes) return;
    uint8_t answer = 1;
    {
        std::lock_guard lock(manager_.SessionMutex());
        NetRelay& relay = manager_.Relay();
        if (relay.connected && datagram.source.id == relay.PeerId()) {
            // The peer asks too early while this side still plays.
            if (relay.battle_running) answer = 0;
            else if (!relay.own_acknowledged) relay.peer_finished = true;
        }
    }
    uint8_t reply[kNetFinishReplyBytes];
    ByteWriter writer(reply, sizeof reply);
    writer.U8(kNetFinishAnswer);
    writer.BeU64(localId_);
    writer.U8(answer);
    if (links_.send) links_.send(datagram.source, reply, sizeof reply);
}

void NetPostMatch::HandleFinishReply(const NetRecvDatagram& datagram) {
    if (datagram.length != kNetFinishReplyBytes) return;
    ByteReader reader = datagram.Reader();
    reader.U8();
    reader.BeU64();
    const uint8_t answer = reader.U8();
    std::lock_guard lock(manager_.SessionMutex());
    NetRelay& relay = manager_.Relay();
    if (!relay.connected || datagram.source.id != relay.PeerId() || relay.own_acknowledged) return;
    if (answer == 0) {
        timer_ = retry_ = 0;
        return;
    }
    relay.own_acknowledged = true;
    if (relay.peer_finished) ToUploadsLocked();
}

void NetPostMatch::ToUploadsLocked() {
    if (a_ != 1) return;
    if (links_.close_channel) links_.close_channel();
    a_ = 2;
    timer_ = 0;
    ++timesAtTwo_;
}

void NetPostMatch::StepA() {
    std::lock_guard lock(manager_.SessionMutex());
    switch (a_) {
        case 1:
            if (++timer_ < 2 * int32_t(manager_.Relay().delay)) return;
            if (retry_ > kNetPostMatchResends) return ToUploadsLocked();
            timer_ = 0;
            ++retry_;
            SendFinish();
            return;
        case 2: return StartUploads();
        case 3:
        case 5:
            PollAll();
            if (AnyRunning()) return;
            RecordFailures();
            a_ = kNetPostMatchDone;
            return;
        case 4: a_ = result.valid ? 5 : kNetPostMatchDone; return;
        case 6: a_ = 7; return;
        case 7: a_ = kNetPostMatchDone; return;
        default: return;
    }
}

void NetPostMatch::StartUploads() {
    std::lock_guard lock(manager_.SessionMutex());
    if (!manager_.result_ready) {
        a_ = kNetPostMatchDone;
        return;
    }
    manager_.result_ready = false;
    a_ = 3;
    if (g_NetOnlineLocal.matches != std::numeric_limits<uint64_t>::max()) ++g_NetOnlineLocal.matches;
    const std::function<bool()> starts[kNetPostMatchCloudSlots] = {links_.start_match_variables,
                                                                   links_.start_profile_upload};
    for (int32_t slot = 0; slot < kNetPostMatchCloudSlots; ++slot) {
        cloudStatus_[slot] = starts[slot] && starts[slot]() ? 1 : -1;
        cloudResult_[slot] = -1;
    }
    for (int32_t upload = 0; upload < kNetMatchUploads; ++upload) NetScore_ReleaseSlot(upload);
    nextUpload_ = result.valid ? 0 : kNetMatchUploads;
    StartNextUpload();
}

void NetPostMatch::StartNextUpload() {
    for (int32_t upload = 0; upload < kNetMatchUploads; ++upload)
        if (NetScore_Slot(upload).status == 1) return;
    for (; nextUpload_ < kNetMatchUploads; ++nextUpload_) {
        const int32_t upload = nextUpload_;
        if (NetScore_Upload(upload, NetMatchResult_Board(result, upload), NetMatchResult_Score(result, upload),
                            NetMatchResult_Details(result, upload))) {
            ++nextUpload_;
            return;
        }
    }
}

void NetPostMatch::PollAll() {
    for (int32_t slot = 0; slot < kNetPostMatchCloudSlots; ++slot) {
        if (cloudStatus_[slot] != 1) continue;
        int32_t r = -1;
        if (links_.poll_cloud && !links_.poll_cloud(slot, &r)) continue;
        cloudResult_[slot] = r;
        if (links_.release_cloud) links_.release_cloud(slot);
        cloudStatus_[slot] = r < 0 ? -1 : 2;
    }
    for (int32_t upload = 0; upload < kNetMatchUploads; ++upload) NetScore_PollSlot(upload);
    StartNextUpload();
}

bool NetPostMatch::AnyRunning() const {
    if (nextUpload_ < kNetMatchUploads) return true;
    for (int32_t status : cloudStatus_)
        if (status == 1) return true;
    for (int32_t upload = 0; upload < kNetMatchUploads; ++upload)
        if (NetScore_Slot(upload).status == 1) return true;
    return false;
}

void NetPostMatch::RecordFailures() {
    if (failureMarker_ < 1 || failureMarker_ > 5) {
        for (int32_t slot = 0; slot < kNetPostMatchCloudSlots; ++slot) {
            if (cloudStatus_[slot] != -1) continue;
            failureMarker_ = slot + 1;
            failureResult_ = cloudResult_[slot];
            break;
        }
    }
    if (failureMarker_ != 0 && failureMarker_ <= 5) return;
    for (int32_t upload = 0; upload < kNetMatchUploads; ++upload) {
        if (NetScore_Slot(upload).status != -1) continue;
        failureMarker_ = upload + 3;
        failureResult_ = NetScore_GetResult(upload);
        return;
    }
}

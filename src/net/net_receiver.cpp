/*
 * Receives peer datagrams on its own thread and acts on them. Run polls the message layer while
 * either socket is open, loads each message into one reused buffer and passes it to Handle, which
 * checks it, dispatches it by its type byte and then refreshes the sender's room timeout. Built-in
 * types are answered or applied to the shared room state here, and other types go to registered
 * handlers. The send mutex guards handlers and statistics, the room lock guards the room, and the
 * send mutex is taken first.
 */
#include "net/net_receiver.h"

#include <cassert>
#include <vector>

#include "files/byte_writer.h"
#include "net/net_send.h"
#include "platform/os/log.h"

namespace {

// The room's timers after a good join answer.
constexpr int32_t kJoinedTimers[3] = {0, 300, 300};
constexpr int32_t kRoomErrorSetSelf = -995;
constexpr int32_t kRoomErrorRefused = -986;
constexpr int32_t kRoomErrorFull = -985;
constexpr int32_t kIdleWaitMs = 1;

}  // namespace

// The default idle wait captures the layer by reference, so the layer must outlive this object.
NetReceiver::NetReceiver(PeerMessages& layer, NetRoomState& room, DatagramTunnel* tunnel)
    : layer_(layer),
      room_(room),
      tunnel_(tunnel),
      idle_wait_([&layer](int32_t ms) { layer.WaitForMessages(kNetPeerChannel, ms); }) {}

// Join returns only after Run has ended, which needs both sockets closed; destroying the receiver
// while one is open blocks.
NetReceiver::~NetReceiver() { Join(); }

void NetReceiver::SetHandler(uint8_t type, NetDatagramHandler handler) {
    // The same mutex is held while handlers run, so a handler is never replaced by another thread
    // during a call. It is recursive, so code called from Handle can take it again on the same
    // thread.
    std::lock_guard<std::recursive_mutex> hold(send_mutex_);
    handlers_[type] = std::move(handler);
}

void NetReceiver::SetRoomServices(NetRoomServices services) {
    std::lock_guard<std::recursive_mutex> hold(send_mutex_);
    room_services_ = std::move(services);
}

void NetReceiver::SetPingDisabled(std::function<bool()> query) {
    std::lock_guard<std::recursive_mutex> hold(send_mutex_);
    ping_disabled_ = std::move(query);
}

void NetReceiver::SetFinishAnswer(std::function<uint8_t(uint64_t)> answer) {
    std::lock_guard<std::recursive_mutex> hold(send_mutex_);
    finish_answer_ = std::move(answer);
}

void NetReceiver::SetSignOfLife(NetDatagramHandler handler) {
    std::lock_guard<std::recursive_mutex> hold(send_mutex_);
    sign_of_life_ = std::move(handler);
}

NetReceiverStats NetReceiver::Stats() const {
    std::lock_guard<std::recursive_mutex> hold(send_mutex_);
    return stats_;
}

void NetReceiver::Handle(NetRecvDatagram& datagram) {
    // Handling a datagram takes the room lock while holding the send mutex. A thread taking them
    // in the opposite order could deadlock with it.
    assert(!NetRoomLock_HeldHere() && "the send mutex is never taken under the room lock");
    std::lock_guard<std::recursive_mutex> hold(send_mutex_);
    // The check comes before any dispatch, so a rejected datagram reaches no handler and refreshes
    // no timeout; it only raises the counter for its reason.
    switch (NetDatagram_Check(datagram)) {
        case NetDatagramCheck::Ok: break;
        case NetDatagramCheck::UnknownType: stats_.dropped_unknown_type++; return;
        case NetDatagramCheck::BadLength: stats_.dropped_bad_length++; return;
        case NetDatagramCheck::WrongSender: stats_.dropped_wrong_sender++; return;
    }
    stats_.handled++;
    Dispatch(datagram);
    const uint8_t type = datagram.data[0];
    if (type != kNetPingReply && sign_of_life_) sign_of_life_(datagram);
    RefreshMember(datagram, type);
}

void NetReceiver::Dispatch(NetRecvDatagram& datagram) {
    const uint8_t type = datagram.data[0];
    switch (type) {
        case kNetEcho: Reply(datagram, kNetEchoReply); return;
        case kNetEchoReply: return;
        case kNetPing:
            // With no query installed, pings are answered.
            if (!ping_disabled_ || !ping_disabled_()) Reply(datagram, kNetPingReply);
            return;
        case kNetFinishQuery: OnFinishQuery(datagram); return;
        case kNetRoomJoinAnswer: OnRoomJoinAnswer(datagram); return;
        case kNetRoomKeepAlive: OnRoomKeepAlive(datagram); return;
        case kNetRoomNotice: OnRoomNotice(datagram); return;
        case kNetRoomDatagram:
            if (room_services_.on_room_datagram) room_services_.on_room_datagram(datagram);
            return;
        case kNetTunnelData:
            if (tunnel_) tunnel_->OnDataFragment(datagram.source.id, datagram.data, size_t(datagram.length));
            return;
        case kNetTunnelAck:
            if (tunnel_) tunnel_->OnFragmentAck(datagram.source.id, datagram.data, size_t(datagram.length));
            return;
        default:
            // A type without a handler is still counted as handled and still serves as a sign of
            // life.
            if (handlers_[type]) handlers_[type](datagram);
            return;
    }
}

// The answer is the received bytes after the type byte, unchanged, behind
// the answer's own type.
void NetReceiver::Reply(const NetRecvDatagram& datagram, uint8_t type) {
    uint8_t answer[kNetPeerRecvBytes];
    answer[0] = type;
    // The length stays the same: a 5-byte ping gives a 5-byte reply, the new type and the four
    // bytes that followed the old one.
    std::copy(datagram.data + 1, datagram.data + datagram.length, answer + 1);
    NetSend_ToSource(layer_, datagram, answer, datagram.length);
}

void NetReceiver::OnFinishQuery(const NetRecvDatagram& datagram) {
    uint8_t answer[10];
    ByteWriter writer(answer, sizeof answer);
    writer.U8(kNetFinishAnswer);
    writer.BeU64(layer_.LocalId());
    // Without an answer function the last byte is 1. The ten bytes are the type, the 8-byte local
    // id and this byte.
    writer.U8(finish_answer_ ? finish_answer_(datagram.source.id) : 1);
    NetSend_ToSource(layer_, datagram, answer, sizeof answer);
}

void NetReceiver::OnRoomJoinAnswer(const NetRecvDatagram& datagram) {
    // Layout: type at byte 0, result at 1, the sender's id at 2 to 9, two skipped bytes, then the
    // slot index at 12 and 13, big-endian.
    ByteReader reader = datagram.Reader();
    reader.Skip(1);
    const uint8_t result = reader.U8();
    const uint64_t sender = reader.BeU64();
    reader.Skip(2);
    const uint16_t index = reader.BeU16();
    std::lock_guard<std::recursive_mutex> hold(room_.lock);
    // A repeated answer is ignored, because the first acceptance or refusal has already moved the
    // state on.
    if (room_.state != kNetRoomAwaitingJoinAnswer) return;
    // Only the host asked may answer; an acceptance only with a slot the
    // room has (a refusal carries no slot).
    if (sender != room_.host_id || (result == 0 && (index >= kNetRoomMembers || index >= room_.member_count))) {
        stats_.dropped_refused++;
        return;
    }
    switch (result) {
        case 0:
            // The services run with the send mutex and the room lock held. The own index is set
            // before the announcement, and the state becomes joined only after both; a missing or
            // failing set_self ends the join instead.
            if (!room_services_.set_self || !room_services_.set_self(index)) {
                room_.state = kNetRoomFailed;
                room_.error = kRoomErrorSetSelf;
                return;
            }
            if (room_services_.set_own_index) room_services_.set_own_index(index);
            if (room_services_.send_join_announce) room_services_.send_join_announce();
            room_.state = kNetRoomJoined;
            std::copy(std::begin(kJoinedTimers), std::end(kJoinedTimers), room_.timers);
            return;
        case 1:
            room_.state = kNetRoomFailed;
            room_.error = kRoomErrorRefused;
            return;
        case 2:
            room_.state = kNetRoomFailed;
            room_.error = kRoomErrorFull;
            room_.detail = 0;
            return;
        // An unknown result changes nothing, so the room goes on waiting for an answer.
        default: return;
    }
}

void NetReceiver::OnRoomKeepAlive(const NetRecvDatagram& datagram) {
    std::lock_guard<std::recursive_mutex> hold(room_.lock);
    // Goes through the whole table without stopping at the first match. RefreshMember skips this
    // type since its work is done here.
    for (NetRoomMember& member : room_.members)
        if (NetAddr_MatchesWithId(datagram.source, member, datagram.source.id)) member.timeout = kNetRoomMemberTimeout;
}

// Only the room's owner may raise the notice: any other member could
// otherwise make every machine in the room act on a notice nobody sent.
// Refusals are counted; the first is logged, the rest only counted, since
// a member sending them repeatedly would otherwise flood the log.
void NetReceiver::OnRoomNotice(const NetRecvDatagram& datagram) {
    std::lock_guard<std::recursive_mutex> hold(room_.lock);
    const uint64_t sender = datagram.source.id;
    // The test for 0 keeps a sender without an id from matching an owner id of 0. The owner must
    // also still hold a slot whose state is not -1.
    if (sender != 0 && sender == room_.owner_id) {
        for (const NetRoomMember& member : room_.members) {
            if (member.state != -1 && member.id == sender) {
                room_.notice = true;
                return;
            }
        }
    }
    // Shares its counter with refused join answers; Handle already holds the mutex that guards the
    // statistics.
    stats_.dropped_refused++;
    if (notice_refusal_logged_) return;
    notice_refusal_logged_ = true;
    Log_Line("net: a room notice from %llu was dropped: only the room's owner (%llu) may send one",
             static_cast<unsigned long long>(sender), static_cast<unsigned long long>(room_.owner_id));
}

// Any datagram but a ping reply from an active member (other than this
// machine) is a sign of life; the member is found by its id as well as its
// address, since a received address carries nothing but the id.
void NetReceiver::RefreshMember(const NetRecvDatagram& datagram, uint8_t type) {
    // A ping reply only says that the machine runs, not that it is still in
    // the room: a game answers pings wherever it is.
    if (type == kNetRoomKeepAlive || type == kNetPingReply) return;
    std::lock_guard<std::recursive_mutex> hold(room_.lock);
    if (!NetRoom_HasMembers(room_)) return;
    for (int32_t i = 0; i < kNetRoomMembers; ++i) {
        NetRoomMember& member = room_.members[i];
        // Stricter than the notice test: only members in state 0 are refreshed, and the search
        // ends at the first match.
        if (i == room_.own_index || member.state != 0 ||
            !NetAddr_MatchesWithId(datagram.source, member, datagram.source.id))
            continue;
        member.timeout = kNetRoomMemberTimeout;
        return;
    }
}

// Takes no lock, and Run calls the function without one, so set it before Start.
void NetReceiver::SetIdleWait(std::function<void(int32_t)> wait) { idle_wait_ = std::move(wait); }

void NetReceiver::Start(NetPeerSocket& first, NetPeerSocket& second) {
    // Waits for an earlier run to end, since assigning to a thread that is still joinable
    // terminates the program.
    Join();
    // Set before the thread exists; set afterwards, it could overwrite the false written by a run
    // that ended at once.
    running_ = true;
    // Both sockets are captured by reference and must stay alive until the thread has been joined.
    thread_ = std::thread([this, &first, &second] {
        Run(first, second);
        running_ = false;
    });
}

void NetReceiver::Join() {
    if (thread_.joinable()) thread_.join();
}

void NetReceiver::Run(NetPeerSocket& first, NetPeerSocket& second) {
    std::vector<PeerMessage> list;
    while (NetPeerSocket_IsOpen(first) || NetPeerSocket_IsOpen(second)) {
        list.clear();
        if (NetPeer_RecvFrom(layer_, &list) == 0) {
            // Keeps the loop from spinning when nothing has arrived. The wait is short because the
            // sockets are tested again only after it, so it also bounds how quickly closing them
            // is noticed.
            idle_wait_(kIdleWaitMs);
            continue;
        }
        for (const PeerMessage& message : list) {
            // The next message overwrites this buffer, so a handler that needs the bytes later
            // must copy them.
            NetDatagram_Load(in_hand_.get(), message);
            Handle(*in_hand_);
        }
    }
}

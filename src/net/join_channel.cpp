/*
 * Moves one block each way between two peers, paced by the receiver's byte count. Step sends only
 * queries; OnAnswer turns the count in a reply into a repeat of the current chunk or the next one,
 * while OnRequest takes chunks in order through TakeData and answers with the new count. Each
 * direction goes through its prepare, start and, once it has ended, next call, which moves its
 * serial on. The private helpers expect the caller to hold the lock, as the mutex is not
 * recursive.
 */
#include "net/join_channel.h"

#include <algorithm>

#include "files/byte_writer.h"

namespace {

constexpr uint32_t kJoinAllArrived = 0xFFFFFFFF;
// Type, sender, transfer, serial and kind: the whole of a query.
constexpr size_t kJoinHeaderBytes = 15;
// The first chunk makes the longest request: 15 + 4 for the offset + 4 for the total + 2 for the
// length + 1024 = 1049 bytes.
constexpr size_t kJoinMaxRequestBytes = kJoinHeaderBytes + 4 + 4 + 2 + kJoinChunkBytes;

}  // namespace

// The link is kept by reference and must outlive the channel. The interval is 0 until SetInterval,
// which means a query on every running step.
NetJoinChannel::NetJoinChannel(NetDatagramLink& link) : link_(link) {}

void NetJoinChannel::SetInterval(uint16_t frames) {
    std::lock_guard guard(lock_);
    interval_ = frames;
}

void NetJoinChannel::ResetLocked() {
    send_state_ = receive_state_ = kJoinIdle;
    peer_ = NetPeerAddress();
    transfer_ = countdown_ = 0;
    send_serial_ = chunk_ = 0;
    send_position_ = send_total_ = 0;
    receive_serial_ = 0;
    received_ = receive_total_ = receive_capacity_ = 0;
}

void NetJoinChannel::Reset() {
    std::lock_guard guard(lock_);
    ResetLocked();
}

void NetJoinChannel::SetPeer(const NetPeerAddress& peer) {
    std::lock_guard guard(lock_);
    peer_ = peer;
}

// Fill the send area before StartSend: from then on the receive thread may read it in SendChunk. A
// block of 30720 bytes makes 30 chunks, the last at offset 29696.
void NetJoinChannel::PrepareSend() {
    std::lock_guard guard(lock_);
    send_state_ = kJoinIdle;
    chunk_ = kJoinChunkBytes;
    send_position_ = 0;
    send_total_ = kJoinBlockBytes;
}

void NetJoinChannel::PrepareReceive() {
    std::lock_guard guard(lock_);
    receive_state_ = kJoinIdle;
    received_ = receive_total_ = 0;
    // NextReceive leaves the capacity at 0, so a receive started without this call fails on the
    // first chunk that announces any bytes.
    receive_capacity_ = kJoinBlockBytes;
}

void NetJoinChannel::StartSend() {
    std::lock_guard guard(lock_);
    send_state_ = kJoinRunning;
    // Makes the very next Step send a query; no data goes out until the peer has answered one.
    countdown_ = 0;
}

void NetJoinChannel::StartReceive() {
    std::lock_guard guard(lock_);
    receive_state_ = kJoinRunning;
}

// With the serial moved on, late answers to the old transfer no longer pass the check in OnAnswer.
void NetJoinChannel::NextSend() {
    std::lock_guard guard(lock_);
    ++send_serial_;
    send_state_ = kJoinIdle;
    chunk_ = 0;
    send_position_ = send_total_ = 0;
}

// Copy the block with Received first, since the count drops to 0 here. Call this only once the
// block is complete: OnRequest then answers requests with the previous serial as fully arrived.
void NetJoinChannel::NextReceive() {
    std::lock_guard guard(lock_);
    ++receive_serial_;
    receive_state_ = kJoinIdle;
    received_ = receive_total_ = receive_capacity_ = 0;
}

std::vector<uint8_t> NetJoinChannel::Received() const {
    std::lock_guard guard(lock_);
    return std::vector<uint8_t>(receive_area_.begin(), receive_area_.begin() + received_);
}

int32_t NetJoinChannel::SendState() const {
    std::lock_guard guard(lock_);
    return send_state_;
}

int32_t NetJoinChannel::ReceiveState() const {
    std::lock_guard guard(lock_);
    return receive_state_;
}

uint32_t NetJoinChannel::ReceivedCount() const {
    std::lock_guard guard(lock_);
    return received_;
}

void NetJoinChannel::SendQuery() {
    uint8_t query[kJoinHeaderBytes];
    ByteWriter writer(query, sizeof query);
    writer.U8(kNetJoinChannelRequest);
    writer.BeU64(link_.LocalId());
    writer.BeU16(transfer_);
    writer.BeU16(send_serial_);
    writer.BeU16(kJoinQuery);
    link_.Send(peer_, query, sizeof query);
}

// Sends the chunk at send_position_ without moving on, so a repeated call sends the same bytes
// again. Only OnAnswer advances the position.
void NetJoinChannel::SendChunk() {
    if (send_position_ >= send_total_) return;
    const uint32_t length = std::min<uint32_t>(chunk_, send_total_ - send_position_);
    uint8_t request[kJoinMaxRequestBytes];
    ByteWriter writer(request, sizeof request);
    writer.U8(kNetJoinChannelRequest);
    writer.BeU64(link_.LocalId());
    writer.BeU16(transfer_);
    writer.BeU16(send_serial_);
    writer.BeU16(kJoinData);
    writer.BeU32(send_position_);
    if (send_position_ == 0) writer.BeU32(send_total_);
    writer.BeU16(uint16_t(length));
    writer.Bytes(send_area_.data() + send_position_, length);
    link_.Send(peer_, request, writer.Position());
}

// The serial is the request's own, not always receive_serial_, because the sender compares it with
// its send_serial_. Progress takes 21 bytes, the other codes 17.
void NetJoinChannel::Answer(uint16_t serial, uint16_t code, uint32_t value) {
    uint8_t answer[21];
    ByteWriter writer(answer, sizeof answer);
    writer.U8(kNetJoinChannelAnswer);
    writer.BeU64(link_.LocalId());
    writer.BeU16(transfer_);
    writer.BeU16(serial);
    writer.BeU16(0);
    writer.BeU16(code);
    if (code == kJoinProgress) writer.BeU32(value);
    link_.Send(peer_, answer, writer.Position());
}

void NetJoinChannel::Step() {
    std::lock_guard guard(lock_);
    if (send_state_ < 0) {
        // Finished (-1) and failed (-2) stay as they are; a value outside the known states becomes
        // failed, here and below.
        if (send_state_ < kJoinFailed) send_state_ = kJoinFailed;
        return;
    }
    if (send_state_ > kJoinRunning) send_state_ = kJoinFailed;
    if (send_state_ != kJoinRunning) return;
    if (countdown_ > 0) {
        --countdown_;
        return;
    }
    // With an interval of 10, a query in frame 1 is followed by ten frames of counting down and
    // the next query in frame 12.
    countdown_ = interval_;
    SendQuery();
}

// The sender id comes from the datagram's body, so the source's port and extra must match the peer
// too. A peer id of 0 matches nothing.
bool NetJoinChannel::FromPeer(const NetRecvDatagram& datagram, const Header& header) const {
    return peer_.id != 0 && header.sender == peer_.id && datagram.source.extra == peer_.extra &&
           datagram.source.port == peer_.port && header.transfer == transfer_;
}

void NetJoinChannel::OnAnswer(const NetRecvDatagram& datagram) {
    ByteReader reader = datagram.Reader();
    Header header;
    reader.U8();
    header.sender = reader.BeU64();
    header.transfer = reader.BeU16();
    header.serial = reader.BeU16();
    header.kind = reader.BeU16();
    const uint16_t code = reader.BeU16();
    const uint32_t value = code == kJoinProgress ? reader.BeU32() : 0;
    if (reader.Failed()) return;
    std::lock_guard guard(lock_);
    if (!FromPeer(datagram, header) || header.serial != send_serial_ || send_state_ != kJoinRunning) return;
    if (header.kind != 0 || (code != kJoinProgress && code != kJoinBusy)) {
        send_state_ = kJoinFailed;
        return;
    }
    if (code == kJoinBusy) {
        // The receiver is not ready for this serial yet, so the next query waits a full interval
        // again.
        countdown_ = interval_;
        return;
    }
    // The end of the chunk at send_position_. At position 1024, an answer of 1024 repeats that
    // chunk, 2048 moves on to the next, and 3072 is ignored.
    const uint32_t next = send_position_ + std::min<uint32_t>(chunk_, send_total_ - send_position_);
    if (value == kJoinAllArrived) {
        send_position_ = send_total_;
        send_state_ = kJoinFinished;
    } else if (value == 0 || value == send_position_) {
        SendChunk();
    } else if (value == next) {
        send_position_ = value;
        SendChunk();
    }
}

void NetJoinChannel::TakeData(ByteReader& reader, uint16_t serial) {
    const uint32_t offset = reader.BeU32();
    // A repeated or early chunk gets no answer; the reply to the next query brings both sides back
    // in step. With 2048 bytes received, a second copy of the chunk at 1024 ends here.
    if (reader.Failed() || offset != received_) return;
    if (offset == 0) {
        const uint32_t total = reader.BeU32();
        if (reader.Failed()) return;
        if (total > receive_capacity_) {
            receive_state_ = kJoinFailed;
            Answer(serial, kJoinFailedCode);
            return;
        }
        receive_total_ = total;
    }
    const uint16_t length = reader.BeU16();
    const uint8_t* bytes = reader.Bytes(length);
    // A chunk shorter than it claims is dropped unanswered, as a lost one.
    if (!bytes) return;
    // At 29696 of 30720 bytes a length of 1024 just fits; 1025 fails the whole receive instead of
    // dropping one chunk.
    if (uint64_t(received_) + length > receive_total_) {
        receive_state_ = kJoinFailed;
        Answer(serial, kJoinFailedCode);
        return;
    }
    std::copy(bytes, bytes + length, receive_area_.begin() + received_);
    received_ += length;
    if (received_ == receive_total_) {
        receive_state_ = kJoinFinished;
        Answer(serial, kJoinProgress, kJoinAllArrived);
    } else {
        Answer(serial, kJoinProgress, received_);
    }
}

void NetJoinChannel::OnRequest(const NetRecvDatagram& datagram) {
    ByteReader reader = datagram.Reader();
    Header header;
    reader.U8();
    header.sender = reader.BeU64();
    header.transfer = reader.BeU16();
    header.serial = reader.BeU16();
    header.kind = reader.BeU16();
    if (reader.Failed()) return;
    std::lock_guard guard(lock_);
    if (!FromPeer(datagram, header)) return;
    if (header.serial != receive_serial_) {
        // A sender one serial behind missed the final answer and is told again, so that it can
        // finish; one serial ahead, it must wait for NextReceive. Other serials get no answer. The
        // casts keep this right across the wrap from 65535 to 0.
        if (uint16_t(header.serial + 1) == receive_serial_) Answer(header.serial, kJoinProgress, kJoinAllArrived);
        else if (uint16_t(receive_serial_ + 1) == header.serial) Answer(header.serial, kJoinBusy);
        return;
    }
    switch (receive_state_) {
        case kJoinIdle: Answer(header.serial, kJoinBusy); return;
        // The answer that ended the transfer may have been lost, so each further request gets it
        // again.
        case kJoinFinished: Answer(header.serial, kJoinProgress, kJoinAllArrived); return;
        case kJoinFailed: Answer(header.serial, kJoinFailedCode); return;
        case kJoinRunning:
            if (header.kind == kJoinQuery) {
                Answer(header.serial, kJoinProgress, received_);
            } else if (header.kind == kJoinData) {
                TakeData(reader, header.serial);
            } else {
                receive_state_ = kJoinFailed;
                Answer(header.serial, kJoinFailedCode);
            }
            return;
        default:
            receive_state_ = kJoinFailed;
            Answer(header.serial, kJoinFailedCode);
            return;
    }
}

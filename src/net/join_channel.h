// The join channel: when two players set up a match, each sends the other a
// block of 30720 bytes (the member exchange) and receives the other's at the
// same time. The sender sends data requests (type 253) of at most 1024 bytes
// and goes on only when the receiver's answer (type 252) confirms the last
// chunk; a status query every 11th frame keeps the exchange going when a
// datagram is lost. Serials tell one set-up's transfers from the next one's.
//
// Request, type 253, after the type byte: sender u64, transfer u16, serial
// u16, kind u16 (0 query, 1 data); data only: offset u32, total u32 (only at
// offset 0), length u16, the bytes.
// Answer, type 252: sender u64, transfer u16, serial u16, zero u16, code u16
// (0 progress, 1 busy, 2 failed); progress only: received u32 (-1 when the
// whole block has arrived).
//
// A request whose bytes are fewer than it announces, an answer whose value
// is missing, a block larger than the receive area and a chunk past the
// announced total are all refused before anything is copied.
//
// The step and the prepare, start and next calls run on the game thread; the
// datagram handlers on the receive thread. The join lock guards everything.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "net/net_datagram.h"
#include "net/net_send.h"

constexpr uint32_t kJoinBlockBytes = 30720;
constexpr uint16_t kJoinChunkBytes = 1024;
constexpr uint16_t kJoinQueryInterval = 10;

enum JoinDirectionState : int32_t { kJoinIdle = 0, kJoinRunning = 1, kJoinFinished = -1, kJoinFailed = -2 };
enum JoinAnswerCode : uint16_t { kJoinProgress = 0, kJoinBusy = 1, kJoinFailedCode = 2 };
enum JoinRequestKind : uint16_t { kJoinQuery = 0, kJoinData = 1 };

class NetJoinChannel {
public:
    explicit NetJoinChannel(NetDatagramLink& link);
    NetJoinChannel(const NetJoinChannel&) = delete;
    NetJoinChannel& operator=(const NetJoinChannel&) = delete;

    // The query interval (10 frames); a reset keeps it.
    void SetInterval(uint16_t frames = kJoinQueryInterval);
    // Both directions idle, peer cleared, serials and counters 0.
    void Reset();
    void SetPeer(const NetPeerAddress& peer);
    void PrepareSend();
    void PrepareReceive();
    void StartSend();
    void StartReceive();
    // Ends a transfer: the next serial, idle, to be prepared again.
    void NextSend();
    void NextReceive();

    // The send area; the caller writes the block here after PrepareSend.
    uint8_t* SendArea() { return send_area_.data(); }
    // Copies out the received bytes so far.
    std::vector<uint8_t> Received() const;

    // Once a frame: the status query when it is due.
    void Step();
    void OnAnswer(const NetRecvDatagram& datagram);
    void OnRequest(const NetRecvDatagram& datagram);

    int32_t SendState() const;
    int32_t ReceiveState() const;
    uint32_t ReceivedCount() const;

private:
    struct Header {
        uint64_t sender = 0;
        uint16_t transfer = 0;
        uint16_t serial = 0;
        uint16_t kind = 0;  // in an answer: the zero field
    };
    bool FromPeer(const NetRecvDatagram& datagram, const Header& header) const;
    void ResetLocked();
    void SendQuery();
    void SendChunk();
    void Answer(uint16_t serial, uint16_t code, uint32_t value = 0);
    // The answer to a data request of the current transfer.
    void TakeData(ByteReader& reader, uint16_t serial);

    NetDatagramLink& link_;
    mutable std::mutex lock_;
    int32_t send_state_ = kJoinIdle;
    int32_t receive_state_ = kJoinIdle;
    NetPeerAddress peer_;
    uint16_t transfer_ = 0;
    uint16_t countdown_ = 0;
    uint16_t interval_ = 0;
    uint16_t send_serial_ = 0;
    uint16_t chunk_ = 0;
    uint32_t send_position_ = 0;
    uint32_t send_total_ = 0;
    uint16_t receive_serial_ = 0;
    uint32_t received_ = 0;
    uint32_t receive_total_ = 0;
    uint32_t receive_capacity_ = 0;
    std::vector<uint8_t> send_area_ = std::vector<uint8_t>(kJoinBlockBytes);
    std::vector<uint8_t> receive_area_ = std::vector<uint8_t>(kJoinBlockBytes);
};

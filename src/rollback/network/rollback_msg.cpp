/*
 * Converts messages between the in-memory struct and the big-endian wire form, and computes two
 * different lengths for them. Writer and reader go through the same fields in the same order, with
 * the type byte choosing the payload. A layout change therefore has to be made in both, and in the
 * size functions that hold the lengths as plain numbers.
 */
#include "rollback/network/rollback_msg.h"

#include "files/byte_reader.h"
#include "files/byte_writer.h"

namespace {

// Rounds up to whole bytes: 20 bits take 3, and 0 bits take none.
size_t CompressedBytes(uint16_t num_bits) { return (size_t(num_bits) + 7) / 8; }

// The wire length of every type but Input, whose length grows with its bits.
size_t FixedWireSize(UdpMsgType type) {
    switch (type) {
        case UdpMsgType::SyncRequest:
            return 12;
        case UdpMsgType::SyncReply:
        case UdpMsgType::QualityReply:
        case UdpMsgType::InputAck:
            return 9;
        case UdpMsgType::QualityReport:
            return 10;
        default:
            return kUdpMsgHeaderBytes;
    }
}

}  // namespace

int32_t UdpMsg_PacketSize(const UdpMsg& msg) {
    switch (msg.Type()) {
        case UdpMsgType::Input:
            // The 27 is 16 for four status words, 4 for the start frame, 4 for flag and ack
            // together, 2 for the bit count and 1 for the input size. With 20 bits of input this
            // gives 5 + 27 + 3 = 35, against 55 on the wire.
            return int32_t(kUdpMsgHeaderBytes + 27 + CompressedBytes(msg.input.num_bits));
        default:
            return int32_t(FixedWireSize(msg.Type()));
    }
}

size_t UdpMsg_WireSize(const UdpMsg& msg) {
    if (msg.Type() == UdpMsgType::Input) return kUdpMsgInputFixedBytes + CompressedBytes(msg.input.num_bits);
    return FixedWireSize(msg.Type());
}

size_t UdpMsg_Write(const UdpMsg& msg, uint8_t* out, size_t room) {
    ByteWriter w(out, room);
    w.BeU16(msg.hdr.magic);
    w.BeU16(msg.hdr.sequence_number);
    w.U8(msg.hdr.type);
    switch (msg.Type()) {
        case UdpMsgType::SyncRequest:
            w.BeU32(msg.sync_request.random_request);
            w.Zeros(3);
            break;
        case UdpMsgType::SyncReply:
            w.BeU32(msg.sync_reply.random_reply);
            break;
        case UdpMsgType::Input:
            for (const ConnectStatus& status : msg.input.peer_connect_status) {
                w.BeU32(status.disconnected ? 1 : 0);
                w.BeI32(status.last_frame);
            }
            w.BeI32(msg.input.start_frame);
            w.BeI32(msg.input.disconnect_requested ? -1 : 0);
            w.BeI32(msg.input.ack_frame);
            w.BeU16(msg.input.num_bits);
            w.U8(msg.input.input_size);
            // num_bits can hold up to 65535 but the array ends at 32768 bits, so this must come
            // before the copy. The fields above are already in out by then; the 0 tells the caller
            // not to use them.
            if (msg.input.num_bits > kUdpMsgMaxCompressedBits) return 0;
            w.Bytes(msg.input.bits, CompressedBytes(msg.input.num_bits));
            break;
        case UdpMsgType::QualityReport:
            w.U8(uint8_t(msg.quality_report.frame_advantage));
            w.BeU32(msg.quality_report.ping);
            break;
        case UdpMsgType::QualityReply:
            w.BeU32(msg.quality_reply.pong);
            break;
        case UdpMsgType::InputAck:
            w.BeI32(msg.input_ack.ack_frame);
            break;
        default:
            break;
    }
    return w.Failed() ? 0 : w.Size();
}

bool UdpMsg_Read(const uint8_t* data, size_t size, UdpMsg* out) {
    ByteReader r(data, size);
    out->hdr.magic = r.BeU16();
    out->hdr.sequence_number = r.BeU16();
    out->hdr.type = r.U8();
    // A message too short for the header is refused before its type selects a payload.
    if (r.Failed()) return false;
    switch (out->Type()) {
        case UdpMsgType::SyncRequest:
            out->sync_request.random_request = r.BeU32();
            // The reserved bytes must be consumed, or the final length check would refuse every
            // SyncRequest.
            r.Skip(3);
            break;
        case UdpMsgType::SyncReply:
            out->sync_reply.random_reply = r.BeU32();
            break;
        case UdpMsgType::Input: {
            for (ConnectStatus& status : out->input.peer_connect_status) {
                status.disconnected = r.BeU32() & 1;
                status.last_frame = r.BeI32();
            }
            out->input.start_frame = r.BeI32();
            // Only bit 0 counts, so the writer's -1 reads as true, just as a 1 would.
            out->input.disconnect_requested = r.BeU32() & 1;
            out->input.ack_frame = r.BeI32();
            out->input.num_bits = r.BeU16();
            out->input.input_size = r.U8();
            // Has to precede the copy, which takes its length from num_bits and would otherwise
            // run past the array.
            if (out->input.num_bits > kUdpMsgMaxCompressedBits || out->input.input_size > GameInput::kMaxBytes) {
                return false;
            }
            r.Copy(out->input.bits, CompressedBytes(out->input.num_bits));
            break;
        }
        case UdpMsgType::QualityReport:
            // The cast restores the sign: -2 travels as 0xFE and comes back as -2.
            out->quality_report.frame_advantage = int8_t(r.U8());
            out->quality_report.ping = r.BeU32();
            break;
        case UdpMsgType::QualityReply:
            out->quality_reply.pong = r.BeU32();
            break;
        case UdpMsgType::InputAck:
            out->input_ack.ack_frame = r.BeI32();
            break;
        default:
            break;
    }
    // Exactly the type's length: nothing missing, nothing trailing.
    return !r.Failed() && r.Remaining() == 0;
}

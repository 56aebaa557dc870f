/*
 * Packs fragments and acknowledgements into fixed-size datagrams and unpacks them. The readers
 * fill out before judging its fields, so those count only after a true return.
 */
#include "rollback/network/tunnel_fragment.h"

#include "files/byte_reader.h"
#include "files/byte_writer.h"

void TunnelFragment_Write(const TunnelFragment& fragment, uint8_t* out) {
    ByteWriter writer(out, kTunnelDataDatagramBytes);
    writer.U8(kTunnelDataType);
    writer.U8(0);
    writer.BeU32(fragment.sequence);
    writer.BeU32(fragment.index);
    writer.BeU32(fragment.progress);
    writer.BeU32(fragment.length);
    writer.BeU32(fragment.message_length);
    // The clamp keeps the copy inside data and the zero count from wrapping: length 50 gives 50
    // bytes and 150 zeros.
    const size_t length = fragment.length < kTunnelFragmentBytes ? fragment.length : kTunnelFragmentBytes;
    writer.Bytes(fragment.data, length);
    writer.Zeros(kTunnelFragmentBytes - length);
}

bool TunnelFragment_Read(const uint8_t* data, size_t size, TunnelFragment* out) {
    if (size != kTunnelDataDatagramBytes) return false;
    ByteReader reader(data, size);
    const uint8_t type = reader.U8();
    const uint8_t zero = reader.U8();
    out->sequence = reader.BeU32();
    out->index = reader.BeU32();
    out->progress = reader.BeU32();
    out->length = reader.BeU32();
    out->message_length = reader.BeU32();
    reader.Copy(out->data, kTunnelFragmentBytes);
    if (type != kTunnelDataType || zero != 0 || reader.Failed()) return false;
    if (out->sequence >= kTunnelSequenceModulus || out->progress >= kTunnelSequenceModulus) return false;
    // Must precede the fragment count, whose rounding up would wrap for lengths near the u32
    // limit.
    if (out->message_length == 0 || out->message_length > kTunnelMaxMessageBytes) return false;
    if (out->index >= TunnelFragment_Count(out->message_length)) return false;
    // The index check keeps this from wrapping. For 450 bytes, index 2 leaves 50, so only length
    // 50 passes.
    const uint32_t rest = out->message_length - out->index * uint32_t(kTunnelFragmentBytes);
    return out->length == (rest < kTunnelFragmentBytes ? rest : kTunnelFragmentBytes);
}

void TunnelAck_Write(const TunnelAck& ack, uint8_t* out) {
    ByteWriter writer(out, kTunnelAckDatagramBytes);
    writer.U8(kTunnelAckType);
    writer.U8(0);
    writer.BeU32(ack.sequence);
    writer.BeU32(ack.index);
}

bool TunnelAck_Read(const uint8_t* data, size_t size, TunnelAck* out) {
    if (size != kTunnelAckDatagramBytes) return false;
    ByteReader reader(data, size);
    const uint8_t type = reader.U8();
    const uint8_t zero = reader.U8();
    out->sequence = reader.BeU32();
    out->index = reader.BeU32();
    // An acknowledgement carries no message length, so its index is bounded by the longest
    // message: 8192 bytes make 41 fragments, index 0 to 40.
    return type == kTunnelAckType && zero == 0 && out->sequence < kTunnelSequenceModulus &&
           out->index < kTunnelMaxFragments;
}

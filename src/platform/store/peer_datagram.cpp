/*
 * Writes the fixed header of a peer datagram and reads it back with every check a received one
 * must pass.
 */
#include "platform/store/peer_datagram.h"

#include "files/byte_reader.h"
#include "files/byte_writer.h"

namespace {

constexpr uint16_t kPeerDatagramMagic = 0x5456;
constexpr uint8_t kPeerDatagramVersion = 1;

}  // namespace

// The fields total 2+1+1+1+8+4+4 = 21 bytes and must stay in the order PeerDatagram_Read takes
// them.
size_t PeerDatagram_WriteHeader(const PeerDatagramHeader& header, uint8_t* out, size_t room) {
    ByteWriter writer(out, room);
    writer.BeU16(kPeerDatagramMagic);
    writer.U8(kPeerDatagramVersion);
    writer.U8(header.channel);
    writer.U8(uint8_t(header.kind));
    writer.BeU64(header.sender);
    writer.BeU32(header.sequence);
    writer.BeU32(header.progress);
    return writer.Failed() ? 0 : writer.Size();
}

PeerDatagramCheck PeerDatagram_Read(const uint8_t* data, size_t size, PeerDatagramHeader* header) {
    // Checked before any read, so a caller that gets Ok can subtract the header size without going
    // below zero.
    if (size < kPeerDatagramHeaderBytes) return PeerDatagramCheck::Truncated;
    if (size > kPeerDatagramMaxBytes) return PeerDatagramCheck::Oversized;
    ByteReader reader(data, size);
    const uint16_t magic = reader.BeU16();
    const uint8_t version = reader.U8();
    header->channel = reader.U8();
    const uint8_t kind = reader.U8();
    header->sender = reader.BeU64();
    header->sequence = reader.BeU32();
    header->progress = reader.BeU32();
    // The kind is compared as a raw number before the cast, so header->kind is never set to a
    // value the enum does not name.
    if (magic != kPeerDatagramMagic || version != kPeerDatagramVersion || kind > uint8_t(PeerDatagramKind::Ack))
        return PeerDatagramCheck::Malformed;
    header->kind = PeerDatagramKind(kind);
    if (header->kind == PeerDatagramKind::Ack && reader.Remaining() != 0) return PeerDatagramCheck::Malformed;
    return PeerDatagramCheck::Ok;
}

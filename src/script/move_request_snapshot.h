// The battle-state snapshot forms of the move records, big-endian: command
// number, command parameter, the name's length n and its n bytes (no
// terminator), then the words. A request holds 16 words (the move codes,
// priority, finalize state and code, delete flag, change word, the
// spark-disable words and the move action): 76 + n bytes. A change record
// holds 11 (the move codes, the spark-disable words and the move action):
// 56 + n bytes.
//
// Every battle object's block holds three of them, so they are defined here
// for the object block to write and read in place, without a call each.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "files/byte_order.h"
#include "script/move_request.h"

namespace move_snapshot {

// Command number, command parameter and the name's length.
inline constexpr size_t kHeadBytes = 12;

template <typename Record>
inline constexpr bool kIsRequest = std::is_same_v<std::remove_const_t<Record>, MvChangeRequest>;

template <typename Record>
inline constexpr size_t kWordCount = kIsRequest<Record> ? 16 : 11;

// The words after the name, in snapshot order.
template <typename Record, typename Visit>
void VisitWords(Record& record, Visit&& visit) {
    for (auto& code : record.moveCodeEx) visit(code);
    if constexpr (kIsRequest<Record>) {
        visit(record.priority);
        visit(record.finalizeState);
        visit(record.finalizeCode);
        visit(record.deleteFlag);
        visit(record.changeWord);
    }
    visit(record.sparkDisableAttack);
    visit(record.sparkDisableMove);
    visit(record.mvAction);
}

template <typename Record>
size_t Size(const Record& record) {
    return kHeadBytes + record.mvName.size() + 4 * kWordCount<Record>;
}

template <typename Record>
size_t Save(const Record& record, uint8_t* out, size_t room) {
    const size_t size = Size(record);
    if (!out || room < size || record.mvName.size() > UINT32_MAX) return 0;
    Be_WriteU32(out, uint32_t(record.cmdNumber));
    Be_WriteU32(out + 4, uint32_t(record.cmdParam));
    Be_WriteU32(out + 8, uint32_t(record.mvName.size()));
    uint8_t* p = out + kHeadBytes;
    if (!record.mvName.empty()) std::memcpy(p, record.mvName.data(), record.mvName.size());
    p += record.mvName.size();
    VisitWords(record, [&p](int32_t word) {
        Be_WriteU32(p, uint32_t(word));
        p += 4;
    });
    return size;
}

template <typename Record>
size_t Load(Record& record, const uint8_t* in, size_t size) {
    if (!in || size < kHeadBytes) return 0;
    const size_t nameLength = Be_ReadU32(in + 8);
    const size_t wordBytes = 4 * kWordCount<Record>;
    if (nameLength > size - kHeadBytes || wordBytes > size - kHeadBytes - nameLength) return 0;
    record.cmdNumber = int32_t(Be_ReadU32(in));
    record.cmdParam = int32_t(Be_ReadU32(in + 4));
    const uint8_t* p = in + kHeadBytes;
    record.mvName.assign(reinterpret_cast<const char*>(p), nameLength);
    p += nameLength;
    VisitWords(record, [&p](int32_t& word) {
        word = int32_t(Be_ReadU32(p));
        p += 4;
    });
    return size_t(p - in);
}

}  // namespace move_snapshot

inline size_t MvChangeRequest_SnapshotSize(const MvChangeRequest& record) { return move_snapshot::Size(record); }
inline size_t MvChangeRecord_SnapshotSize(const MvChangeRecord& record) { return move_snapshot::Size(record); }
// Writes into `out` (`room` bytes); returns the bytes written, or 0 with
// nothing written when the record does not fit.
inline size_t MvChangeRequest_Save(const MvChangeRequest& record, uint8_t* out, size_t room) {
    return move_snapshot::Save(record, out, room);
}
inline size_t MvChangeRecord_Save(const MvChangeRecord& record, uint8_t* out, size_t room) {
    return move_snapshot::Save(record, out, room);
}
// Reads from `in` (`size` bytes); returns the bytes read, or 0 with the
// record unchanged when the snapshot is cut short.
inline size_t MvChangeRequest_Load(MvChangeRequest& record, const uint8_t* in, size_t size) {
    return move_snapshot::Load(record, in, size);
}
inline size_t MvChangeRecord_Load(MvChangeRecord& record, const uint8_t* in, size_t size) {
    return move_snapshot::Load(record, in, size);
}

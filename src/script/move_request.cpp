#include "script/move_request.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "files/byte_order.h"

namespace {

// Command number, command parameter and the name's length.
constexpr size_t kHeadBytes = 12;

template <typename Record>
constexpr bool kIsRequest = std::is_same_v<std::remove_const_t<Record>, MvChangeRequest>;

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
constexpr size_t kWordCount = kIsRequest<Record> ? 16 : 11;

bool IsMoveCode(int32_t index) { return index >= 0 && index < kMoveCodeCount; }

template <typename Record>
size_t SnapshotSize(const Record& record) {
    return kHeadBytes + record.mvName.size() + 4 * kWordCount<Record>;
}

template <typename Record>
size_t Save(const Record& record, uint8_t* out, size_t room) {
    const size_t size = SnapshotSize(record);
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

}  // namespace

void MvChangeRequest::Clear() {
    MvChangeRequest empty;
    std::swap(*this, empty);
}

int32_t MvChangeRequest::Assign(const MvChangeRequest& request, int32_t force) {
    if (!force && priority > request.priority) return 0;
    priority = request.priority;
    mvName = request.mvName;
    cmdNumber = request.cmdNumber;
    cmdParam = request.cmdParam;
    finalizeState = request.finalizeState;
    deleteFlag = request.deleteFlag;
    changeWord = request.changeWord;
    std::copy(std::begin(request.moveCodeEx), std::end(request.moveCodeEx), moveCodeEx);
    mvAction = request.mvAction;
    if (mvName == kDeleteMoveName) deleteFlag = 1;
    return 1;
}

void MvChangeRecord::TakeFrom(const MvChangeRequest& move) {
    cmdNumber = move.cmdNumber;
    cmdParam = move.cmdParam;
    mvName = move.mvName;
    std::copy(std::begin(move.moveCodeEx), std::end(move.moveCodeEx), moveCodeEx);
    sparkDisableAttack = move.sparkDisableAttack;
    sparkDisableMove = move.sparkDisableMove;
    mvAction = move.mvAction;
}

int32_t MoveCode_Get(const int32_t (&codes)[kMoveCodeCount], int32_t index) {
    return IsMoveCode(index) ? codes[index] : 0;
}

void MoveCode_Set(int32_t (&codes)[kMoveCodeCount], int32_t index, int32_t value) {
    if (IsMoveCode(index)) codes[index] = value;
}

size_t MvChangeRequest_SnapshotSize(const MvChangeRequest& record) {
    return SnapshotSize(record);
}

size_t MvChangeRecord_SnapshotSize(const MvChangeRecord& record) {
    return SnapshotSize(record);
}

size_t MvChangeRequest_Save(const MvChangeRequest& record, uint8_t* out, size_t room) {
    return Save(record, out, room);
}

size_t MvChangeRecord_Save(const MvChangeRecord& record, uint8_t* out, size_t room) {
    return Save(record, out, room);
}

size_t MvChangeRequest_Load(MvChangeRequest& record, const uint8_t* in, size_t size) {
    return Load(record, in, size);
}

size_t MvChangeRecord_Load(MvChangeRecord& record, const uint8_t* in, size_t size) {
    return Load(record, in, size);
}

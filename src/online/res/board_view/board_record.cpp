#include "online/res/board_view/board_record.h"

#include <cstring>

namespace {

constexpr int32_t kValueLimit = 99999999;
constexpr uint32_t kCountLimit = 999999;
constexpr uint32_t kLevelLimit = 999;
constexpr int32_t kProfilePictures = 32;

int32_t ClampValue(int32_t value) { return value < 0 ? 0 : (value > kValueLimit ? kValueLimit : value); }

void LimitUnsigned(int32_t& count, uint32_t limit) {
    if (uint32_t(count) > limit) count = int32_t(limit);
}

template <size_t N>
void EndWithin(char (&text)[N]) {
    text[N - 1] = '\0';
}

}  // namespace

void BoardRecord_ApplyLimits(BoardRecord& record) {
    record.favouriteValue = ClampValue(record.favouriteValue);
    for (int32_t counter : {0, 1, 5}) LimitUnsigned(record.counters[counter], kCountLimit);
    LimitUnsigned(record.counters[2], kLevelLimit);
    for (BoardCharaEntry& entry : record.entries) {
        entry.value = ClampValue(entry.value);
        for (int32_t opponent = 0; opponent < kBoardCharaIds; ++opponent) {
            LimitUnsigned(entry.countA[opponent], kCountLimit);
            LimitUnsigned(entry.countB[opponent], kCountLimit);
            LimitUnsigned(entry.countC[opponent], kLevelLimit);
        }
        LimitUnsigned(entry.countD, kCountLimit);
        LimitUnsigned(entry.countE, kCountLimit);
        EndWithin(entry.nameEntry.text);
    }
    EndWithin(record.name);
    EndWithin(record.comment);
}

std::string BoardRecord_FieldText(const char* field, size_t size) {
    const void* end = std::memchr(field, 0, size);
    return std::string(field, end ? size_t(static_cast<const char*>(end) - field) : size);
}

int32_t BoardRecord_ProfilePicture(const BoardRecord& record) {
    return record.profileChara >= 0 && record.profileChara < kProfilePictures ? record.profileChara : -1;
}

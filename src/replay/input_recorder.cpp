#include "replay/input_recorder.h"

#include <algorithm>
#include <cstring>

#include "files/byte_order.h"

ReplayPlayback g_TrainingRecorder;
ReplayPlayback g_TakeoverRecorder;

namespace {

constexpr size_t kEntryStartField = kRecorderEntryBytes - 8;
constexpr size_t kEntryLengthField = kRecorderEntryBytes - 4;
// The recording stops before its frame data would reach this many bytes.
constexpr int32_t kRecorderFullBytes = 65533;

std::vector<uint8_t> g_trainingStorage;
std::vector<uint8_t> g_takeoverStorage;

uint8_t* EntryAt(uint8_t* storage, int32_t k) { return storage + kRecorderEntryBase + size_t(k) * kRecorderEntryBytes; }

}  // namespace

void ReplayPlayback::Init() { *this = ReplayPlayback{}; }

void ReplayPlayback::Attach(uint8_t* block, size_t size) {
    Init();
    if (block && size >= kRecorderDataBase) {
        storage = block;
        storageSize = size;
    }
}

uint32_t ReplayPlayback::EntryStart(int32_t k) const {
    return storage && k >= 0 && k < kRecorderSlots ? Le_ReadU32(EntryAt(storage, k) + kEntryStartField) : 0;
}

uint32_t ReplayPlayback::EntryLength(int32_t k) const {
    return storage && k >= 0 && k < kRecorderSlots ? Le_ReadU32(EntryAt(storage, k) + kEntryLengthField) : 0;
}

void ReplayPlayback::PlaceFixedEntry(int32_t k) {
    if (!storage || k < 0 || k >= kRecorderSlots) return;
    uint8_t* e = EntryAt(storage, k);
    std::memset(e, 0, kRecorderEntryBytes);
    Le_WriteU32(e + kEntryStartField, uint32_t(k) * kRecorderFixedSlotBytes);
}

void ReplayPlayback::SetEntryLength(int32_t k, uint32_t bytes) {
    if (!storage || k < 0 || k >= kRecorderSlots) return;
    Le_WriteU32(EntryAt(storage, k) + kEntryLengthField, uint32_t(std::min(size_t(bytes), SlotRoom(k))));
}

void ReplayPlayback::ClearEntry(int32_t k) {
    if (storage && k >= 0 && k < kRecorderSlots) std::memset(EntryAt(storage, k), 0, kRecorderEntryBytes);
}

uint8_t* ReplayPlayback::SlotData(int32_t k) const {
    if (!storage || k < 0 || k >= kRecorderSlots) return nullptr;
    const size_t at = kRecorderDataBase + EntryStart(k);
    return at < storageSize ? storage + at : nullptr;
}

size_t ReplayPlayback::SlotRoom(int32_t k) const {
    if (!SlotData(k)) return 0;
    const size_t left = storageSize - (kRecorderDataBase + EntryStart(k));
    return fixedSlots ? std::min(left, size_t(kRecorderFixedSlotBytes)) : left;
}

bool ReplayPlayback::StartSlot(int32_t newSlot) {
    if (newSlot >= 0) slot = newSlot;
    frame = 0;
    length = 0;
    started = 1;
    overflow = 0;
    inputStarted = 0;
    entry = storage && slot >= 0 && slot < kRecorderSlots ? slot : -1;
    if (entry < 0) return false;
    uint8_t* e = EntryAt(storage, entry);
    if (state == kRecorderPlaying) {
        length = maxLength = int32_t(EntryLength(entry) / 4);
    } else if (state == kRecorderRecording) {
        std::memset(e, 0, kRecorderEntryBytes);
        uint32_t start = 0;
        if (fixedSlots) {
            start = uint32_t(entry) * kRecorderFixedSlotBytes;
            maxLength = kRecorderFixedSlotFrames;
        } else {
            if (entry > 0) start = EntryStart(entry - 1) + EntryLength(entry - 1);
            limit = kRecorderFreeSlotLimit - int32_t(start);
            maxLength = limit;
        }
        Le_WriteU32(e + kEntryStartField, start);
    }
    return true;
}

int32_t ReplayPlayback::Step() {
    if (entry < 0) {
        input[0] = input[1] = 0;
        return 0;
    }
    if (state == kRecorderRecording && waitForInput && !inputStarted) {
        if (input[0] == 0 && input[1] == 0) return 1;
        inputStarted = 1;
    }
    if (overflow || (limit > 0 && frame >= limit)) return 1;
    const size_t start = kRecorderDataBase + EntryStart(entry);
    const size_t at = start + 4 * size_t(frame);
    if (4 * size_t(frame) >= kRecorderDataBytes) {
        overflow = 1;
        return 1;
    }
    if (state == kRecorderPlaying) {
        input[0] = input[1] = 0;
        if (frame < length && at + 4 <= storageSize) {
            input[0] = Le_ReadU16(storage + at);
            input[1] = Le_ReadU16(storage + at + 2);
        }
    } else if (state == kRecorderRecording) {
        // A slot keeps to its own frames and the storage's end, so a long
        // recording never writes into the next slot or past the block.
        const size_t region = fixedSlots ? kRecorderFixedSlotBytes : storageSize - start;
        if (frame >= maxLength || 4 * size_t(frame) + 4 > region || at + 4 > storageSize) {
            overflow = 1;
            return 1;
        }
        Le_WriteU16(storage + at, input[0]);
        Le_WriteU16(storage + at + 2, input[1]);
        Le_WriteU32(EntryAt(storage, entry) + kEntryLengthField, uint32_t(4 * frame + 4));
    }
    if (counting) ++frame;
    return 1;
}

bool ReplayPlayback::IsFull() {
    if (overflow || (limit > 0 && frame >= limit)) return true;
    if (state == kRecorderRecording && entry >= 0 && frame >= maxLength) return true;
    if (entry >= 0 && 4 * frame >= kRecorderFullBytes) overflow = 1;
    return overflow != 0;
}

void ReplayPlayback_ResetTakeover() {
    g_takeoverStorage.assign(kRecorderStorageBytes, 0);
    g_TakeoverRecorder.Attach(g_takeoverStorage.data(), g_takeoverStorage.size());
    g_TakeoverRecorder.counting = 1;
}

void ReplayPlayback_SetupTraining() {
    if (g_trainingStorage.size() != kRecorderStorageBytes) g_trainingStorage.assign(kRecorderStorageBytes, 0);
    g_TrainingRecorder.Attach(g_trainingStorage.data(), g_trainingStorage.size());
    g_TrainingRecorder.fixedSlots = 1;
    g_TrainingRecorder.counting = 1;
}

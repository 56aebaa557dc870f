// Achievement unlocks and play-counter changes raised inside an online
// battle, held back so that a re-simulated frame never applies one twice and
// both machines apply them on the same frame. Each becomes an entry of a
// queue that is part of the battle state, counts down 60 simulated frames and
// is then applied once; an applied entry stays another 30 displayed frames,
// longer than any rollback, so that loading a state from just before its
// application does not bring it back to life.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum BtlDeferredKind : int32_t {
    kDeferredUnlock = 0,     // unlock achievement `achievement`
    kDeferredIncrement = 1,  // play counter `counter` += 1
    kDeferredSet = 2,        // play counter `counter` := value
    kDeferredAdd = 3,        // play counter `counter` += value (signed)
};
constexpr int32_t kDeferredDelayFrames = 60;
constexpr int32_t kDeferredKeepFrames = 30;

struct BtlDeferredStat {
    uint8_t active = 0;
    int32_t kind = kDeferredUnlock;
    int32_t achievement = -1;  // -1 for the counter kinds
    int32_t reserved = 0;
    int32_t counter = 0;
    int16_t value = 0;
    int32_t delay = -1;  // simulated frames until applied
    uint8_t applied = 0;
    int32_t age = 0;  // displayed frames since applied
};

// Where applied events go: the store's achievements and the save data's play
// counters. An empty entry drops the event.
struct BtlDeferredSinks {
    void (*unlock)(int32_t achievement) = nullptr;
    void (*counterIncrement)(int32_t counter) = nullptr;
    void (*counterSet)(int32_t counter, int32_t value) = nullptr;
    void (*counterAdd)(int32_t counter, int32_t amount) = nullptr;
};
void BtlDeferredStat_SetSinks(const BtlDeferredSinks& sinks);

// The last freed entry, else a new one at the end.
int32_t BtlDeferredStat_AllocSlot();
// Queues an event of `kind` (an unlock names its achievement, the counter
// kinds their counter and value) due in kDeferredDelayFrames; returns its
// entry.
int32_t BtlDeferredStat_Queue(BtlDeferredKind kind, int32_t achievement, int32_t counter, int16_t value);
// Applies an active entry that is not applied yet, once.
void BtlDeferredStat_Apply(int32_t index);
// Frees an entry (its kind stays as it was) onto the free list.
void BtlDeferredStat_Release(int32_t index);
// Applies and frees every active entry: the battle's end.
void BtlDeferredStat_FlushAll();
// Empties the queue and the free list: before a match.
void BtlDeferredStat_Reset();
// The battle pre-step: a simulated frame counts every active entry down and
// applies those that reach 0; a displayed frame ages the applied ones and
// frees those past kDeferredKeepFrames.
void BtlDeferredStat_Step(bool update, bool draw);

const std::vector<BtlDeferredStat>& BtlDeferredStat_Entries();
const std::vector<int32_t>& BtlDeferredStat_FreeList();

// The battle-state block, big-endian: entry count N, free count F, the F
// free indices in list order, then per entry active (byte), achievement,
// reserved, counter (words), value (16 bits), delay (word) and kind (word).
// Applied and age stay as they are in memory, so an event applied after the
// state was written is not applied again; an entry read with its delay run
// out counts as applied. The reader refuses a count the bytes cannot hold,
// a free index outside the entries or named twice, an active byte other than
// 0 or 1 and an unknown kind, with the queue unchanged.
size_t BtlDeferredEvents_Save(uint8_t* out, size_t room);
size_t BtlDeferredEvents_Load(const uint8_t* in, size_t size);

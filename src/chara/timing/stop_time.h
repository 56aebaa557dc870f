// Stop time and the battle's holds. A super move stops everybody but its
// owner for a while: the stop-time list holds such stops, each owned by a
// stop-time id that the owner and its effects carry (stopTimeId), and a
// freeze-all entry stops every object. An entry added during a frame takes
// effect at the next frame's step. The hold words say whether input is
// locked, whether only talk-demo objects update, whether a cut-in runs and
// whether the battle is free to count gauges and life. Each keeps a
// big-endian snapshot form for the battle state.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The owner id of a freeze-all entry.
constexpr int16_t kStopTimeAll = -2;

struct BtlStopTimeEntry {
    int32_t pending = 1;  // added this frame; the next step makes it live
    int16_t ownerId = 0;
    int32_t ownerSide = 0;  // the owner's playerNo; 255 for a freeze-all entry
    int32_t timer = 0;
    uint8_t cancelOnHit = 0;  // ends when the owner is hit or held
};

struct BtlStopTimeList {
    uint16_t nextId = 1;
    std::vector<BtlStopTimeEntry> entries;
};

extern BtlStopTimeList g_BtlStopTimeList;

// Empty, ids from 1 (battle set-up).
void BtlStopTimeList_Init(BtlStopTimeList& list);

// Whether a stop time that `id` does not own stops it. Key 0 counts live
// entries only (so nothing stops in the frame a stop is added); another key
// counts pending entries too. A live freeze-all entry stops every id, and
// the id kStopTimeAll is stopped by nothing else.
bool BtlStopTime_IsStopped(const BtlStopTimeList& list, int32_t id, int32_t key);
bool BtlStopTime_IsAnyStopAll();
// Adds or replaces the freeze-all entry for `frames` frames.
void BtlStopTime_AddStopAll(int32_t frames);
// Overwrites the entry of the same owner id (live at once) or appends.
void BtlStopTimeList_Put(const BtlStopTimeEntry& entry);
// `id` when an entry owns it, else a fresh id (never 0, the id of objects in
// no group, nor the freeze-all id).
int32_t BtlStopTimeList_GetId(int32_t id);
// Whether the entry's owner is hit or held now (a live fighter with its id
// or player number, whose owner does not skip hit checks).
bool BtlStopTimeList_IsOwnerHit(const BtlStopTimeEntry& entry);
// Whether a live entry is owned by `id` (for kStopTimeAll: a live freeze-all
// entry exists).
bool BtlStopTimeList_IsOwner(int32_t id);
// Once a frame: pending entries go live, timers count down, an owner hit
// ends its cancelable stop, and entries whose timer reached 0 go.
void BtlStopTime_Step();

// The charge display of the battle frame and the current cut-in (negative:
// none).
extern uint8_t g_BtlChargeDisplay;
extern int32_t g_BtlCutInIndex;

// Free: no control lock, no round finishing, no live freeze-all, no cut-in
// and no charge display. NoFlag leaves out the charge display; Basic asks
// only for the lock and the round.
bool BtlStopTime_IsFree();
bool BtlStopTime_IsFreeNoFlag();
bool BtlStopTime_IsFreeBasic();
bool BtlRound_IsNotFinishing();
bool BtlControlLock_IsFree();
bool BtlControlLock_IsNotFull();
bool BtlCutIn_IsRunning();
bool BtlTalkDemoFilter_IsOff();

// The slow-motion list of the battle frame: a current skip flag and entries
// of a side (-1 free), frames left, power, its decrement per frame, an
// accumulator and a skip flag.
struct BtlSlowMotionEntry {
    int32_t side = -1;
    int32_t frames = 0;
    int32_t power = 0;
    int32_t powerDecrement = 0;
    int32_t accumulator = 0;
    int32_t skipFlag = 0;
};

struct BtlSlowMotionList {
    int32_t skipFlag = 0;
    std::vector<BtlSlowMotionEntry> entries;
};

extern BtlSlowMotionList g_BtlSlowMotion;

// Start values of everything above (battle set-up; tests).
void BtlHolds_Reset();

// Snapshot blocks, big-endian. A writer returns the bytes written, or 0 with
// nothing written when the block does not fit; a reader returns the bytes
// read, or 0 with the state unchanged when the block is cut short.
// Stop-time list: nextId (16 bits), entry count (32 bits), 15 bytes an entry.
size_t BtlStopTimeList_SaveRecord(const BtlStopTimeList& list, uint8_t* out, size_t room);
size_t BtlStopTimeList_LoadRecord(BtlStopTimeList& list, const uint8_t* in, size_t size);
// The control lock and the talk-demo filter: one 32-bit word each.
size_t BtlControlLock_Save(uint8_t* out, size_t room);
size_t BtlControlLock_Load(const uint8_t* in, size_t size);
size_t BtlTalkDemoFilter_Save(uint8_t* out, size_t room);
size_t BtlTalkDemoFilter_Load(const uint8_t* in, size_t size);
// Slow motion: skip flag, entry count, six 32-bit words an entry.
size_t BtlSlowMotion_SaveRecord(const BtlSlowMotionList& list, uint8_t* out, size_t room);
size_t BtlSlowMotion_LoadRecord(BtlSlowMotionList& list, const uint8_t* in, size_t size);

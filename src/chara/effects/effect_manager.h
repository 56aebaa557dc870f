// The effect manager: the list of live effect objects in the order they
// were spawned, its copy as of the last battle-state save, the reset of
// every battle object at battle and round start, and the snapshot block of
// both lists.
//
// Every spawned effect is appended to the list; an effect that is reset
// leaves it (its entry is emptied, and the count shrinks only when it was the
// last). The list holds at most one entry per pool object: when it is full a
// spawn first compacts it and is refused when it is still full, so nothing is
// ever written past its end.
#pragma once
#include <cstddef>
#include <cstdint>

#include "chara/objects/object_pools.h"

struct BtlEffectList {
    int32_t count = 0;
    PL_EFFECT* entries[kBtlEffectCount] = {};  // entries may be empty; none past the count is read
};

extern BtlEffectList g_BtlEffectList;       // the live effects, in spawn order
extern BtlEffectList g_BtlEffectListSaved;  // the list as the last snapshot saved it

// Appends a spawned effect; a full list first loses its empty entries and
// those of effects no longer in use. False (and the list unchanged) when it
// is still full.
bool BtlEffectList_Append(PL_EFFECT& effect);
// Empties the effect's entries (the count shrinks when the last entry goes)
// and clears its in-use byte; an unlisted effect only loses its in-use byte.
void BtlEffectList_Remove(PL_EFFECT& effect);
// Copies the list's used entries into `out`, which has room for the whole
// pool, and answers their count: a walk during which resets or spawns change
// the list goes over such a copy.
int32_t BtlEffectList_CopyEntries(const BtlEffectList& list, PL_EFFECT** out);
// Moves later entries into empty ones, keeping their order; the count
// becomes one past the last entry that is left.
void BtlEffectList_Compact(BtlEffectList& list);
// Resets every listed object with 255 and empties the list.
void BtlEffectList_ResetAll(BtlEffectList& list);

// Battle, round and restart set-up: every effect slot is freed and loses its
// unique byte, both lists are emptied, the creation cursor goes back to the
// start of the pool, every fighter's created objects forget it, and the
// effects' object numbers (kind 1) are released.
void BtlObj_ResetAll();

// Battle-state block: the live list (a 32-bit count, count 32-bit pool
// indices, then per non-empty entry its in-use byte, its unique byte and its
// object block), the saved list, the standalone fighter's object block, the
// creation cursor, and the reuse serials of all effect objects in pool order
// (16 bits each; object_refs.h). A save makes the saved list a copy of the
// live list, so the saved list's bytes are the live list's again: the kept
// form writes them (replays hold hashes of snapshots in that form), the live
// form leaves them out (the rollback session's snapshots, which only this
// process reads). The reader resets every object either list holds now,
// refuses indices that name no effect object and, in the kept form, a saved
// list other than the live one; it leaves the saved list a copy of the live
// list.
size_t BtlEffectLists_Save(uint8_t* out, size_t room);
size_t BtlEffectLists_Load(const uint8_t* in, size_t size);
size_t BtlEffectLists_SaveLive(uint8_t* out, size_t room);
size_t BtlEffectLists_LoadLive(const uint8_t* in, size_t size);

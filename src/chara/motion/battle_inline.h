// Small helpers that the per-frame update, the natives, hit resolution and
// the battle flow share: frame boxes, reaction records, the input-history
// look-up, the live-object cursor of the update list and the score total.
// The object queries are members of CHARA_DATA (battle_object.h) and the
// mode predicates members of BtlModeInfo (battle_flow_state.h); their code
// is here too.
#pragma once
#include <cstdint>

#include "chara/objects/battle_object.h"

// Box `index` of a frame's hurt-box list, or none past its slots or for an
// empty slot.
const Kdx6Box* FrameRecord_GetBox(const Kdx6FrameRecord& frame, int32_t index);

// All thirteen words 0.
void ReactionRecord_Clear(ReactionRecord& record);

// The history entry that covers the moment `frames` frames ago: walking back
// from the newest entry and summing durations; the newest for 0 or less. The
// walk stops at the oldest of the 120 entries.
const InputHistoryEntry& InputHistory_EntryAt(const InputHistory& history, int32_t frames);

// Walks the update list: the object of the next entry from `cursor` on that
// is live and not removed, with `cursor` past it; none at the end.
CHARA_DATA* BtlObjIter_NextLive(int32_t& cursor);

// Score plus pending bonus, kept within 0..999,999,999, times 100, plus the
// sub-score when it is 0..99 and 99 otherwise.
int64_t BtlScore_GetTotal(int64_t score, int64_t bonus, int32_t subScore);

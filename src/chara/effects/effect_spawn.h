// Spawning effect objects from a frame event's spawn record: the spawn rule
// places the effect relative to its parent (or the screen, the camera, the
// opponent), links it under the parent, lists it in the effect list and the
// update list and starts its action at frame 0.
#pragma once
#include <cstdint>
#include <string>

#include "sprite/kdx6_pattern.h"

class CHARA_DATA;
class PL_EFFECT;

// A spawn record: the fourteen words of a frame event (w0 the kind, w1 the
// action, w2 and w3 the offset in pixels, w4 and w5 the low and high halves
// of the spawn flags, w9 the layer value, w10 the counter id; the scatter
// spawn reads further words).
struct BtlSpawnRecord {
    int32_t w[14] = {};
    int32_t Kind() const { return w[0]; }
    uint32_t Flags() const { return (uint32_t(w[5]) << 16) | (uint32_t(w[4]) & 0xFFFFu); }
};
BtlSpawnRecord BtlSpawnRecord_FromEvent(const Kdx6EfRecord& event);

// Bits of the spawn flags.
enum BtlSpawnFlag : uint32_t {
    kSpawnOwnX = 0x2,             // x from the parent's own x, facing right
    kSpawnAttached = 0x4,         // placed relative to the parent's position
    kSpawnScreen = 0x10,          // offset from the camera
    kSpawnAbsoluteY = 0x80,       // y is the offset itself
    kSpawnLayerRelative = 0x100,  // layer value added to the parent's
    kSpawnFrontEdge = 0x200,      // x at the screen edge the parent faces
    kSpawnBackEdge = 0x400,       // x at the screen edge behind it
    kSpawnFlip = 0x800,
    kSpawnParentFacing = 0x1000,
    kSpawnAttachedToo = 0x20000,
    kSpawnNoCamera = 0x800000,           // with 0x10: no camera offset
    kSpawnOpponentDistance = 0x1000000,  // x = the distance to the opponent
    kSpawnScreenFixed = 0x2000000,       // fixed on the screen, never updated as an object
    kSpawnLowOrder = 0x4000000,
    kSpawnSideFacing = 0x8000000,
};

// The spawn rule for a taken effect slot: the effect is reset, listed and
// placed; answers the action to start, or -1 when the effect list is full
// (the slot is freed again).
int32_t BtlEffect_InitFromEvent(const BtlSpawnRecord& record, CHARA_DATA& parent, PL_EFFECT& effect);
// Spawns an effect with the parent's data set (object type 254); none when
// the pool or the effect list is full.
CHARA_DATA* BtlEffect_SpawnFromEvent(CHARA_DATA& parent, const BtlSpawnRecord& record);
// The same with the common effect data (object type 253); none without it.
CHARA_DATA* BtlEffect_SpawnSystem(CHARA_DATA& parent, const BtlSpawnRecord& record);
// A spawn asked for by a script or a bound effect: the effect appears at
// (x, y) from its owner (1/128 pixel, cut to whole pixels towards minus
// infinity; pixels with kSpawnRequestPixels), with the owner's data set
// (kind 0, object type 254) or the common effect data (kind 1, type 253,
// slot 0, owner kind 254), and starts action 0. `value` becomes the effect's
// id word (teamId). A named move is then requested for it; when that takes,
// the request carries the owner's current move action (0 when the owner's
// move is not valid). Last the unique rule of BtlEffect_FinishUniqueSiblings
// runs with `unique`.
enum BtlSpawnRequestFlag : int32_t {
    kSpawnRequestPixels = 0x2,
};
struct BtlSpawnRequest {
    CHARA_DATA* owner = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t kind = 0;  // 0 the owner's data set, 1 the common effect data
    int32_t flags = 0;
    std::string moveName;
    int32_t value = 0;
    uint8_t unique = 0;
};
// None without an owner, for another kind, without common effect data (kind
// 1), or when the pool or the effect list is full.
CHARA_DATA* BtlEffect_SpawnFromRequest(const BtlSpawnRequest& request);

// Several effects at random offsets: w7 of them (else w6, 0 counting as 1),
// each with action w1 plus its index (or a draw below w6 when w7 is set),
// offsets drawn below w4 and w5 around (w2, w3), or on a circle of radius
// below w4 when w5 is 30000; layer w10 plus a draw below w11; flags w12.
void BtlEffect_SpawnScatter(CHARA_DATA& parent, const BtlSpawnRecord& record);

// With `unique` 1: every other live listed effect whose unique byte is set
// and whose move name equals the effect's move name (or the name of its
// pending move) is finished. Then the effect's unique byte takes `unique`.
void BtlEffect_FinishUniqueSiblings(PL_EFFECT& effect, uint8_t unique);

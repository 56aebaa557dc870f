// Creation of effect objects and the object-flag rules that creation and the
// scripts share. A new effect object takes the next free slot of the effect
// pool, searching on from the slot taken last; a full pool creates nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class CHARA_DATA;

// Whose data a creation or a pattern look-up uses.
enum EffDataType : int32_t {
    kEffDataMe = 0,      // the creator's own data set
    kEffDataCommon = 1,  // the common effect data of the standalone fighter
};

// objectType of created effects.
enum EffCreatedType : int32_t {
    kEffTypeCommon = 253,
    kEffTypeOwn = 254,
};

// Bits of the creation flags.
enum EffCreateFlag : int32_t {
    kEffCreatePixels = 0x2,  // x and y are pixels, not 1/128 pixel
};

struct BtlEffectCreateRequest {
    CHARA_DATA* owner = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t flags = 0;
    std::string moveName;
    int32_t dataType = kEffDataMe;
    int32_t teamId = 0;
};

// Object-flag bits with rules of their own.
enum EffObjectFlag : uint32_t {
    kEffFlagParentMove = 0x4,
    kEffFlagToParentHitBack = 0x8000,
    kEffFlagsSettable = 0x30BDF069,  // what scripts may set and clear
    kEffFlagsEffectOnly = 0xCF029,   // never set on a fighter
};

// The next free effect object after the one taken last, in cyclic order,
// each slot looked at once; none when every effect object is live.
class PL_EFFECT;
PL_EFFECT* BtlEffect_Alloc();

// Creates an effect object for the request's owner through the spawn
// request (effect_spawn.h): linked to it, on its side, at its visible
// position plus (x, y) (x mirrored when it faces left), listed for this
// frame's update, with the named move requested and `teamId` as its id word.
// None for a missing owner, an unknown data type or a full pool.
CHARA_DATA* BtlEffect_Create(const BtlEffectCreateRequest& request);

// Sets flags on an object: the parent-move bit re-bases an effect onto its
// parent; the effect-only bits never reach a fighter.
void BtlObj_SetFlags(CHARA_DATA& object, uint32_t flags);
void BtlObj_EraseFlags(CHARA_DATA& object, uint32_t flags);

// The slot after which the next creation searches. Battle state: the effect
// lists' snapshot carries it (4 bytes, big-endian; the reader checks the
// size and refuses a slot out of range).
size_t BtlEffectCursor_Save(uint8_t* out, size_t room);
size_t BtlEffectCursor_Load(const uint8_t* in, size_t size);
// Back to the start of the pool (battle set-up; tests).
void BtlEffectCursor_Reset();

// The object-number manager: 10000 numbers (0 to 9999) that battle objects
// hold so that other parts name them by number (frame commands find the
// object behind a code), with the list of keys released during the current
// frame. Every fighter takes a number of kind 0 when it is set up for a
// round and every spawned effect object one of kind 1, keyed by a fresh
// object serial; the round start frees the kind-1 numbers, each battle
// pre-step clears the per-frame lists, and finishing an object releases the
// number it holds. Beside it the object serial counter hands out increasing
// serial numbers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "chara/objects/object_pools.h"

constexpr int32_t kObjNumCount = 10000;

// Kinds of numbered objects.
enum BtlObjNumKind : int32_t {
    kObjNumFighter = 0,
    kObjNumEffect = 1,
};

struct ObjNumElement {
    int32_t number = 0;  // fixed at creation
    int32_t inUse = 0;
    int32_t kind = 0;
    int32_t key = 0;  // identifies the numbered thing
    BtlObjHandle object = kBtlObjHandleNone;
};

class CObjNumManager {
public:
    CObjNumManager();

    // Takes the lowest free number for an object; -1 when all are taken.
    int32_t Assign(int32_t kind, int32_t key, const CHARA_DATA* object);
    // Releases every element in use of the kind (-1: of any kind).
    void Reset(int32_t kind);
    void ResetAll() { Reset(-1); }
    void ResetKind1() { Reset(1); }
    // Releases the first active element with the key; 1, or 0 when no active
    // element has it (nothing changes then).
    int32_t ReleaseByKey(int32_t key);
    // Releases the active element at `index`: the frame records with its key
    // go, the key joins the released keys, the element leaves the active list.
    void ReleaseAt(int32_t index);
    // The first active element that belongs to the object; none without one.
    const ObjNumElement* FindByObject(const CHARA_DATA* object) const;
    // The object an element in use holds by its number; none for a free or
    // unknown number.
    CHARA_DATA* ObjectOf(int32_t number) const;
    // Every number free and both frame lists empty, nothing released.
    void Clear();
    // The battle pre-step: this frame's records and released keys go.
    void ClearFrameLists();

    void AddFrameRecord(int32_t key) { frameKeys_.push_back(key); }
    const std::vector<int32_t>& FrameKeys() const { return frameKeys_; }
    const std::vector<int32_t>& ReleasedKeys() const { return releasedKeys_; }
    // Trades both frame lists with the caller's (for a look at the state
    // without them: only draw passes empty them, so an online battle that
    // simulates several frames between draws holds more than a local one).
    void SwapFrameLists(std::vector<int32_t>& frameKeys, std::vector<int32_t>& releasedKeys) {
        frameKeys_.swap(frameKeys);
        releasedKeys_.swap(releasedKeys);
    }
    int32_t ActiveCount() const { return int32_t(active_.size()); }

private:
    std::vector<int32_t> active_;  // element numbers, in order of assignment
    std::vector<int32_t> frameKeys_;
    std::vector<int32_t> releasedKeys_;
    std::vector<ObjNumElement> elements_;

    // The snapshot block (object_numbers_snapshot.cpp).
    friend size_t BtlObjectNumbers_Save(uint8_t* out, size_t room);
    friend size_t BtlObjectNumbers_Load(const uint8_t* in, size_t size);
};

extern CObjNumManager g_BtlObjNumManager;

// The object serial counter: each hand-out returns the current value and
// advances it, wrapping from the largest positive value to 1.
extern int32_t g_BtlObjSerial;
int32_t BtlObjSerial_Next();

// Releases the number the object holds, if any (finishing an object).
void Chara_ReleaseObjNum(const CHARA_DATA& object);

// The snapshot block of the numbers: the object serial, the numbers in use
// in order of assignment with their kind, key and object, and this frame's
// key lists. Numbers not in use carry nothing a later frame reads.
size_t BtlObjectNumbers_Save(uint8_t* out, size_t room);
size_t BtlObjectNumbers_Load(const uint8_t* in, size_t size);

// Gives the object a number of `kind`, keyed by the next object serial, after
// releasing the one it held; -1 when every number is taken.
int32_t BtlObjNum_Take(const CHARA_DATA& object, int32_t kind);

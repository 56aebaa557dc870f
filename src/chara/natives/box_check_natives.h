// The scripts' own box tests: whether some boxes of the current object touch
// some boxes of another object, found by scanning the battle's update list
// with a target filter. CCheckRect ("CBtlSqCheckRect") makes the same scan
// step by step, so a script can visit every overlapping object in turn.
#pragma once
#include <cstdint>
#include <vector>

#include "chara/natives/effect_native_args.h"

namespace BtlSqEffObject {

class CBtlSqCheckRect {
public:
    // Hit object none, scan from the start.
    void Reset();
    // The current object becomes the checking object, with the frame it
    // shows now.
    void SetPlayer();
    void SetSrc(sqbind::Object selection);
    void SetDst(sqbind::Object selection);
    void SetFlags(int32_t flags) { flags_ = flags; }
    // Goes on with the scan: 1 at the next object whose destination boxes
    // overlap a source box, 0 once the list is exhausted.
    int32_t Check();
    BtlSqCoreFunc::CCharaData GetCharaData() const;

private:
    BtlObjRef player_ = kBtlObjRefNone;
    int32_t playerAction_ = -1;
    int32_t playerFrame_ = -1;
    EffBoxSelection src_;
    EffBoxSelection dst_;
    int32_t nextIndex_ = 0;
    bool srcDirty_ = true;
    std::vector<ContactRect> srcRects_;
    BtlObjRef hit_ = kBtlObjRefNone;
    ContactRect hitRect_;
    int32_t flags_ = 1;  // enemy fighters
};

}  // namespace BtlSqEffObject

// Whether the update list's candidate passes the target filter (the _HC_*
// bits) for the checking object.
bool BoxCheck_Accepts(const CHARA_DATA& checker, const CHARA_DATA& candidate, int32_t flags);

// The stun bars of a side: while the side's active fighter is in a hit or
// guard reaction, the frames the reaction has left over the frames it
// started with, as two thin bars under the life bar (the training screen's
// frame read-out).
#pragma once
#include <cstdint>

class DxDrawList;

enum BtlStunKind : int32_t {
    kStunNone = 0,
    kStunHit = 1,
    kStunGuard = 2,
};

struct BtlStunBar {
    int32_t side = 0;
    int32_t kind = kStunNone;
    // Picks the bars' colours: the reaction's kind (1 a plain step, 2 a named
    // step).
    int32_t colourKind = 0;
    int32_t remaining = 0;
    int32_t total = 0;
};

// Fills the bar from its side's active fighter and answers remaining x 10000
// / total: 10000 for a total of 0 or less, 0 when the fighter is in no
// reaction (kind none).
int32_t BtlStunBar_Get(BtlStunBar& bar);
// Queues the side's bars one layer over `cockpitLayer` (nothing outside a
// reaction).
void BtlStunBar_Draw(BtlStunBar& bar, DxDrawList* list, int32_t cockpitLayer);

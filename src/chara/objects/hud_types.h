// What battle objects hold of the battle HUD. The HUD subsystem owns these
// types and will provide them in full; this header gives the least the
// objects need: the character gauge record every object embeds, and the names
// of the HUD objects a fighter owns.
#pragma once
#include <cstdint>

// The character gauge record (the `gauge` of every battle object). Its
// maximum is 10000 until a reset copies the owner's values in.
struct BtlPcGauge {
    int32_t maximum = 10000;
    int32_t params[6] = {};
    int32_t comboLimit = 0;
    int32_t comboLimitTime = 0;
    int32_t boundLimit = 0;
    int32_t boundLimitTime = 0;
    int32_t boundLimitLatch = 0;
    int32_t comboLatch = 0;
    int32_t comboLatchCount = 0;  // restarts at 0 when a reaction sets the latch
};

// Directions of a gauge change.
enum GaugeChangeDirection : int32_t {
    kGaugeAdd = 0,
    kGaugeSubtract = 1,
};

// The per-character HUD gauge object and the move-name table a fighter owns.
class CBtlPCGauge_StockTimer;
struct MoveNameTable;

// What the life level and the forward-pressure meter need of the battle HUD's
// side gauges, which the battle installs once they exist. The bar meter is
// the side's TUG gauge. An empty entry does nothing, and an empty query gives
// the answer written beside it.
#pragma once
#include <cstdint>

struct BtlSideGaugeServices {
    // The side's meter bars: whole bars, plus 1 when a partial bar is held
    // (none: 0).
    int32_t (*meterBars)(int32_t side) = nullptr;
    // The side's gauge mode: 1 and 3 halve the pressure meter's gains
    // (none: 0).
    int32_t (*gaugeMode)(int32_t side) = nullptr;
    // Whether the side's meter gains are locked; losses still count
    // (none: false).
    bool (*gainLocked)(int32_t side) = nullptr;
    // Adds to the side's bar meter without rate scaling.
    void (*addMeter)(int32_t side, int32_t amount) = nullptr;
    // Sets the fill of the side's life gauge, 0.0 to 1.0.
    void (*setLifeGauge)(int32_t side, float fill) = nullptr;
};

void BtlSideGauge_SetServices(const BtlSideGaugeServices& services);
const BtlSideGaugeServices& BtlSideGauge_Services();

// What the cockpit and its feed ask of later parts: the system words, the
// tutorial's lesson time, the pause, the survival rules and the training
// tools. The battle's start fills the entries of the parts that exist
// (BtlCockpit_InstallServices); the others' owners hand theirs over as they
// come. An empty entry gives the answer written beside it.
#pragma once
#include <cstdint>

struct BtlCockpitServices {
    // The system word n (none: "").
    const char* (*systemWord)(int32_t n) = nullptr;
    // The lesson's time limit and the frames it has run (none: 0, no limit).
    int32_t (*lessonTimeLimit)() = nullptr;
    int32_t (*lessonElapsed)() = nullptr;
    // Whether any pause kind is active (none: false).
    bool (*paused)() = nullptr;
    // Whether survival regeneration is allowed now (none: false), and the
    // player side's regeneration counter (none: 0).
    bool (*survivalRegenerationAllowed)() = nullptr;
    int32_t (*survivalRegenerationCounter)() = nullptr;
    // Training: a side's life setting, 0 to 10 for 100 % down to 0 % of the
    // maximum (none: -1, life is left alone), and whether the side is being
    // hit or comboed now (none: false).
    int32_t (*trainingLifeSetting)(int32_t side) = nullptr;
    bool (*trainingSideHit)(int32_t side) = nullptr;
    // Training: the menu's meter rule (none: 0, the gauge is left alone;
    // BtlTrainingMeterRule) and a side's meter start setting, in twentieths
    // of the maximum (none: 0).
    int32_t (*trainingMeterRule)() = nullptr;
    int32_t (*trainingMeterStart)(int32_t side) = nullptr;
};

void BtlCockpit_SetServices(const BtlCockpitServices& services);
const BtlCockpitServices& BtlCockpit_Services();

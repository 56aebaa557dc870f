// The round information of the cockpit: the round timer at the top centre
// with its low-time warning pulse, and the round label under it.
#pragma once
#include <cstdint>

#include "battle/hud/cockpit.h"

constexpr int32_t kRoundLabelNone = -1;
constexpr int32_t kRoundLabelFinal = 10;
// Below this many seconds the digits pulse.
constexpr int32_t kTimerWarningSeconds = 11;

class CBCockpit_Info final : public IBCockpit_Interface {
public:
    using IBCockpit_Interface::IBCockpit_Interface;
    void Update() override;
    void Draw() override;
    void VisitState(SnapWriter& ar) const override;
    void VisitState(SnapReader& ar) override;
    // The record's fields, listed once for both directions.
    template <class Ar, class Self>
    static void VisitFields(Ar& ar, Self& self);

    // A different label clears the warning and the request state.
    void SetRoundLabel(int32_t label);
    // Seconds left (below 0: no limit); the warning starts below 11 and ends
    // at 11 or more.
    void SetTimer(float seconds);

    int32_t timerMode = 0;
    int32_t roundLabel = kRoundLabelNone;
    float timer = 0.0f;
    int32_t frameWord = 0;
    int32_t warning = 0;
    int32_t warningLevel = 0;
    int32_t warningStep = 0;
    int32_t spare = 0;
    uint8_t request = 0;
    int32_t requestCounter = 0;
    int32_t requestState = 0;
    int32_t unsaved = -1;

private:
    void DrawTimer(int32_t y) const;
    void DrawRoundLabel(int32_t y) const;
};

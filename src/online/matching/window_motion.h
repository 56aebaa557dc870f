// The motion the matching window's pieces share: they slide and fade over 7
// frames, eased with 0.9 or linear, slide in from 720 pixels below, and
// count a mover as finished once it has arrived or run back.
#pragma once
#include <cstdint>

#include "online/ui/pos_movers.h"

constexpr int32_t kNetWindowSteps = 7;
constexpr float kNetWindowEase = 0.9f;
constexpr float kNetWindowLinear = 1.0f;
constexpr int32_t kNetWindowSlideFrom = 720;

inline bool NetMover_AtRest(const CPosMoverBase& mover) {
    return mover.state == kPosMoverArrived || mover.state == kPosMoverDone;
}

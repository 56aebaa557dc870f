/*
 * Turns a published location into a ping estimate in microseconds, asking the lookup afresh at
 * each call.
 */
#include "services/signaling_ping.h"

#include <algorithm>

#include "platform/store/ping_estimates.h"

namespace {

constexpr int32_t kRelayShareMs = 28;

}  // namespace

uint32_t SignalingPing_Microseconds(int32_t estimate_ms) {
    if (estimate_ms <= 0) return 0;
    // 30 ms gives 2000 microseconds; 10 ms gives 1000, as the difference is held at 1.
    return uint32_t(std::max(estimate_ms - kRelayShareMs, 1)) * 1000;
}

SessionPingEstimate SessionPing_FromStore(PingLocationLookup lookup) {
    return [lookup = std::move(lookup)](uint64_t signaling_id, uint32_t* microseconds) {
        const std::optional<std::string> location = lookup ? lookup(signaling_id) : std::nullopt;
        *microseconds = location ? SignalingPing_Microseconds(StorePing_EstimateFromLocalHost(*location)) : 0;
        return true;
    };
}

// The signaling layer's ping estimate to a member: from the ping location the
// member published, through the store's estimate between this machine's
// location and that one. It rates a line that has not been measured yet, and
// on one machine, where the measured round trip is 0 ms, it is the rating.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// A member's estimate in microseconds; false when no estimate can be asked
// (the signaling layer is not running).
using SessionPingEstimate = std::function<bool(uint64_t signaling_id, uint32_t* microseconds)>;

// The store's estimate in ms as the one-way time in microseconds: the relay
// network's own share (28 ms) is taken off, leaving at least 1 ms; an
// estimate of 0 or less is 0.
uint32_t SignalingPing_Microseconds(int32_t estimate_ms);

// The published location of a member, or none while it has published none.
using PingLocationLookup = std::function<std::optional<std::string>(uint64_t signaling_id)>;
// The estimate the store gives for the member's location; 0 for a member
// without a location or one the store cannot read.
SessionPingEstimate SessionPing_FromStore(PingLocationLookup lookup);

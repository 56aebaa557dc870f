/*
 * Averages the recorded advantages into a recommendation, and separately spreads a recommended
 * number of stalls over coming frames. The two halves share no state: a caller has to pass the
 * result of RecommendFrameDelay to a schedule's Recommend, after which ShouldRunFrame counts the
 * round down, one call per frame.
 */
#include "rollback/timesync.h"

#include <algorithm>

namespace {

constexpr uint32_t kStallRoundFrames = 240;
// A round of one or two stalls waits this long before its stall.
constexpr uint32_t kSmallRoundWait = 120;
constexpr int32_t kMinFrameAdvantage = 3;
constexpr int32_t kMaxFrameAdvantage = 9;

int32_t WindowIndex(int32_t frame) {
    // The remainder keeps the sign of the frame in C++: -1 gives -1, which is moved to slot 39.
    const int32_t index = frame % TimeSync::kFrameWindowSize;
    return index < 0 ? index + TimeSync::kFrameWindowSize : index;
}

float WindowAverage(const int32_t (&window)[TimeSync::kFrameWindowSize]) {
    int64_t sum = 0;
    for (int32_t value : window) sum += value;
    // Slots not yet filled count as zero, so early averages are low: ten frames of 8 give 80 / 40
    // = 2.
    return float(sum) / float(TimeSync::kFrameWindowSize);
}

FrameStallSchedule g_schedule;

}  // namespace

void TimeSync::RecordFrame(int32_t frame, int32_t local_advantage, int32_t remote_advantage) {
    local[WindowIndex(frame)] = local_advantage;
    remote[WindowIndex(frame)] = remote_advantage;
}

int32_t TimeSync::RecommendFrameDelay() const {
    const float local_average = WindowAverage(local);
    const float remote_average = WindowAverage(remote);
    if (local_average >= remote_average) return 0;  // this side is not ahead
    // The whole difference, cut to a whole number; a little drift is left to
    // the rollbacks.
    const float difference = remote_average - local_average;
    if (difference < float(kMinFrameAdvantage)) return 0;
    // A difference of 5.7 gives 5, and 12 gives 9.
    return difference >= float(kMaxFrameAdvantage) ? kMaxFrameAdvantage : int32_t(difference);
}

void FrameStallSchedule::Recommend(int32_t frames) {
    uint32_t wanted = uint32_t(std::max(frames, 0));
    // A rise is taken at once, a fall by halves: 4 after 8 becomes 6.
    if (recommended > wanted) wanted = (wanted + recommended) / 2;
    recommended = wanted;
    if (wanted == 1 || wanted == 2) {
        stall_count = 1;
        stall_spacing = 0;
        stall_countdown = kSmallRoundWait;
    } else {
        stall_count = wanted;
        // Six stalls are 40 frames apart, and the first is due at once.
        stall_spacing = wanted ? kStallRoundFrames / wanted : 0;
        stall_countdown = 0;
    }
}

bool FrameStallSchedule::ShouldRunFrame() {
    if (stall_count == 0) return true;
    if (stall_countdown > 0) {
        stall_countdown--;
        return true;
    }
    stall_count--;
    if (stall_count > 0) {
        stall_countdown = stall_spacing;
    } else if (recommended <= 1) {
        recommended = 0;
        stall_countdown = 0;
    } else {
        // After a round of 6 comes (0 + 6) / 2 = 3, then 1, and that single stall ends the chain.
        Recommend(0);  // a follow-up round at half the strength
    }
    return false;
}

void FrameStallSchedule::Reset() { *this = FrameStallSchedule(); }

FrameStallSchedule& TimeSync_DefaultSchedule() { return g_schedule; }
void TimeSync_Recommend(int32_t frames) { g_schedule.Recommend(frames); }
bool TimeSync_ShouldRunFrame() { return g_schedule.ShouldRunFrame(); }
void TimeSync_ResetSchedule() { g_schedule.Reset(); }

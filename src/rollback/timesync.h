// Keeping two machines in step. Each endpoint keeps windows of how far this
// side runs ahead of its peer and how far the peer says it runs ahead, and
// recommends how many frames this side should give up so the peer can catch
// up. The frame-stall schedule turns a recommendation into single skipped
// frames spread over the next 240 frames, which the game's frame step asks
// about once per frame; a skipped frame shows no jump the way a burst of
// sleeping would.
#pragma once
#include <cstdint>

class TimeSync {
public:
    static constexpr int32_t kFrameWindowSize = 40;

    // Records the advantages as they stood when frame's input was sent.
    void RecordFrame(int32_t frame, int32_t local_advantage, int32_t remote_advantage);
    // Frames to give up: 0, or 3 to 9 when this side runs that far ahead.
    int32_t RecommendFrameDelay() const;

private:
    int32_t local[kFrameWindowSize] = {};
    int32_t remote[kFrameWindowSize] = {};
};

// A round of stalls. In the game there is one, process-wide (the free
// functions below); a test that runs two sessions in one process gives each
// its own.
class FrameStallSchedule {
public:
    // Starts a round of stalls for frames frames. A smaller recommendation
    // than the last one only halves the distance to it.
    void Recommend(int32_t frames);
    // false when this frame is to be skipped.
    bool ShouldRunFrame();
    void Reset();

    uint32_t recommended = 0;      // the last recommendation, smoothed
    uint32_t stall_count = 0;      // stalls still to take in this round
    uint32_t stall_spacing = 0;    // frames to run between two stalls
    uint32_t stall_countdown = 0;  // frames to run before the next stall
};

FrameStallSchedule& TimeSync_DefaultSchedule();
void TimeSync_Recommend(int32_t frames);
bool TimeSync_ShouldRunFrame();
void TimeSync_ResetSchedule();

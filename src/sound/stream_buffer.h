// Stream buffers: music and spoken lines play from a ring split into three
// equal segments, refilled by the stream's own thread from an Ogg Vorbis
// decoder or a mapped WAVE file each time the play cursor enters the next
// segment. Ogg sources loop back to a loop-start time; the stream keeps, per
// segment, the track time at which its data starts.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "files/ogg_stream.h"
#include "gfx/wave_data.h"
#include "platform/audio/audio_event.h"
#include "sound/sound_buffer.h"

class CDSoundDevice;

constexpr int kStreamSegments = 3;
constexpr int kStreamEventCount = 5;
// Notification entries: the three segment starts, the stop notification, and
// the optional stop position.
enum StreamNotify : int32_t {
    StreamNotify_Segment0 = 0,
    StreamNotify_Segment1 = 1,
    StreamNotify_Segment2 = 2,
    StreamNotify_Stopped = 3,
    StreamNotify_StopPosition = 4,
};

enum StreamSourceKind : int32_t { StreamSource_None = 0, StreamSource_Wave = 1, StreamSource_Ogg = 2 };

class CDSoundStreamBuffer : public CDSoundBuffer {
public:
    // Wraps a buffer of three segments of segmentBytes each. The buffer
    // always plays as a ring; the source loops unless sourceLoop is cleared.
    CDSoundStreamBuffer(std::unique_ptr<AudioBuffer> wrapped, uint32_t segmentBytes);
    // Stops the buffer, ends the thread, then closes the source.
    ~CDSoundStreamBuffer() override;

    // Seeks the source to startSeconds, fills segment 0, registers the
    // notifications and starts the thread if none runs. Does not play: the
    // owner follows it with Replay. 1.
    int Start(double startSeconds);
    void SetLoopStart(double seconds);
    // Registers the standard notifications plus a stop at offset when it lies
    // inside the ring. 1 when the registration succeeded.
    int SetStopPosition(uint32_t offset);
    // A time seek of an Ogg source; other sources ignore it. 0.
    int SeekSource(double seconds);
    // Ends the stream thread (if one runs) and drops the events.
    void StopThread();

    // Writes segment n from the source; at the end of a source that does not
    // loop, the first empty segment is remembered in endPosition and the
    // next one stops the buffer.
    void RefillSegment(int n);
    // The track time at which the chunk just written starts.
    void AdvanceSegmentTime();

    std::unique_ptr<DxWaveData> waveSource;
    std::unique_ptr<OggStream> oggSource;
    std::atomic<bool> quit{false};
    uint32_t segmentBytes = 0;
    int32_t currentSegment = 1;
    int32_t sourceKind = StreamSource_None;
    int32_t endPosition = -1;
    std::shared_ptr<AudioEvent> events[kStreamEventCount];
    std::atomic<int32_t> notifyCount{0};
    float segmentSeconds = 0.0f;
    float segmentTime[kStreamEventCount] = {};
    int32_t wrapOffset[kStreamEventCount] = {-1, -1, -1, -1, -1};
    std::thread thread;
    int32_t sourceLoop = 1;
    double loopStart = 0.0;
    std::vector<uint8_t> staging;
    // Notifications the thread has finished acting on, so a caller that
    // drives the mix itself can wait for a refill to land.
    std::atomic<uint32_t> handledNotifications{0};

private:
    bool RegisterPositions(bool withStopPosition, uint32_t stopOffset);
    void ThreadMain();
    int32_t ReadWaveSegment(const AudioLockRegions& regions);
};

/*
 * Plays long sounds from a three-segment ring that a thread per stream keeps filled. OpenStream
 * picks the source and sizes the ring, and Start prepares it and launches the thread. Each segment
 * notification then makes the thread write the following segment and work out its track time. The
 * source and the segment bookkeeping have no lock, so Start and the destructor join the thread
 * before they touch them.
 */
#include "sound/stream_buffer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "files/dx_file.h"
#include "sound/sound_device.h"

namespace {
// The play time of a segment; 0 without a buffer to take the rate from.
float SegmentSeconds(const AudioBuffer* buffer, uint32_t segmentBytes) {
    if (!buffer || buffer->Format().avgBytesPerSec == 0) return 0.0f;
    return float(segmentBytes) / float(buffer->Format().avgBytesPerSec);
}

// Ring bytes for segments of the given length: three segments, computed in
// single precision as the game always sized its rings.
uint32_t RingBytes(uint32_t bytesPerSecond, float segmentSeconds) {
    // At 176400 bytes a second, 0.5 s segments give a ring of 264600 bytes, 88200 for each
    // segment.
    return uint32_t(float(bytesPerSecond) * segmentSeconds * 3.0f);
}

std::unique_ptr<CDSoundStreamBuffer> MakeStream(CDSoundDevice& device, uint32_t total,
                                                const AudioWaveFormat& format) {
    std::unique_ptr<AudioBuffer> buffer = device.CreateStreamBuffer(total, format);
    if (!buffer) return nullptr;
    return std::make_unique<CDSoundStreamBuffer>(std::move(buffer), total / kStreamSegments);
}
}  // namespace

CDSoundStreamBuffer::CDSoundStreamBuffer(std::unique_ptr<AudioBuffer> wrapped, uint32_t segmentBytes_)
    : CDSoundBuffer(std::move(wrapped)), segmentBytes(segmentBytes_) {
    loop = 1;
    segmentSeconds = SegmentSeconds(buffer.get(), segmentBytes);
}

CDSoundStreamBuffer::~CDSoundStreamBuffer() {
    if (buffer) buffer->Stop();
    // The thread reads the sources and writes to the buffer, so it has to be joined before either
    // goes away.
    StopThread();
    if (waveSource) DxWaveData_Close(waveSource.get());
    waveSource.reset();
    oggSource.reset();
}

int CDSoundStreamBuffer::Start(double startSeconds) {
    if (buffer) {
        buffer->Stop();
        // Joined before the seek, because the thread may be in the middle of a read from the same
        // source. This also drops the events, which are made anew below.
        StopThread();
        SeekSource(startSeconds);
        buffer->SetCurrentPosition(0);
        currentSegment = 0;
        RefillSegment(0);
    }
    // Segment 1 is the next to be written: the notification at offset 0 refills it while segment 0
    // plays.
    currentSegment = 1;
    if (buffer) {
        for (std::shared_ptr<AudioEvent>& event : events)
            if (!event) event = std::make_shared<AudioEvent>();
        for (int i = 0; i < kStreamEventCount; ++i) {
            wrapOffset[i] = -1;
            segmentTime[i] = float(i) * segmentSeconds;
        }
        // The events must exist before they are registered, and registration sets the count that
        // the thread uses in its first wait.
        RegisterPositions(false, 0);
        if (!thread.joinable()) {
            quit = false;
            thread = std::thread(&CDSoundStreamBuffer::ThreadMain, this);
        }
    }
    // Each refill replaces one entry from here on. After a start at 10 s with 0.5 s segments, the
    // first sets segment 1 to 10.5.
    for (int i = 0; i < kStreamSegments; ++i) segmentTime[i] = float(startSeconds);
    return 1;
}

void CDSoundStreamBuffer::SetLoopStart(double seconds) {
    // Stored twice: the decoder has its own copy for looping, and AdvanceSegmentTime computes with
    // the stream's.
    if (oggSource) oggSource->loopStart = seconds;
    loopStart = seconds;
}

int CDSoundStreamBuffer::SetStopPosition(uint32_t offset) {
    // An offset at or past the ring's end, such as 264600 with 88200-byte segments, registers just
    // the four standard notifications.
    return RegisterPositions(offset < kStreamSegments * segmentBytes, offset) ? 1 : 0;
}

int CDSoundStreamBuffer::SeekSource(double seconds) {
    if (sourceKind == StreamSource_Ogg && oggSource) OggStream_TimeSeek(oggSource.get(), seconds);
    return 0;
}

bool CDSoundStreamBuffer::RegisterPositions(bool withStopPosition, uint32_t stopOffset) {
    if (!buffer || !events[0]) return false;
    // Kept in StreamNotify order, so that the index the thread's wait returns names the
    // notification. The stop position is last because a count of four then leaves it out of both
    // the registration and the wait.
    AudioNotifyPosition positions[kStreamEventCount] = {
        {0, events[StreamNotify_Segment0]},
        {segmentBytes, events[StreamNotify_Segment1]},
        {2 * segmentBytes, events[StreamNotify_Segment2]},
        {kAudioNotifyOnStop, events[StreamNotify_Stopped]},
        {stopOffset, events[StreamNotify_StopPosition]},
    };
    const int count = withStopPosition ? 5 : 4;
    if (Audio_Failed(buffer->SetNotificationPositions({positions, size_t(count)}))) return false;
    notifyCount = count;
    return true;
}

void CDSoundStreamBuffer::StopThread() {
    if (thread.joinable()) {
        // The thread checks quit each time it wakes; one signal wakes it.
        quit = true;
        // Comes after the store to quit: signalled first, the thread could still read false and
        // wait again, leaving the join blocked.
        events[StreamNotify_Segment0]->Set();
        thread.join();
    }
    // Dropped only after the join, since the thread waits on raw pointers to these events.
    for (std::shared_ptr<AudioEvent>& event : events) event.reset();
}

void CDSoundStreamBuffer::ThreadMain() {
    AudioEvent* waits[kStreamEventCount];
    for (int i = 0; i < kStreamEventCount; ++i) waits[i] = events[i].get();
    while (!quit) {
        const size_t fired = AudioEvent::WaitAny({waits, size_t(notifyCount.load())});
        // The wake-up signal from StopThread is segment 0's own event, so without this second test
        // it would be taken for a refill.
        if (quit) break;
        switch (int32_t(fired)) {
        case StreamNotify_Segment0:
        case StreamNotify_Segment1:
        case StreamNotify_Segment2:
            // The cursor has just entered the segment that fired, so the one after it is written:
            // entering segment 2 refills segment 0. The refill goes first because it files the
            // wrap offset under currentSegment, which AdvanceSegmentTime then moves on.
            RefillSegment(int(fired + 1) % kStreamSegments);
            AdvanceSegmentTime();
            break;
        case StreamNotify_Stopped: {
            int32_t finishing = SoundBufferState_Finishing;
            // The exchange succeeds only from the finishing state; a stop in any other state
            // leaves it unchanged.
            state.compare_exchange_strong(finishing, SoundBufferState_Finished);
            break;
        }
        default: buffer->Stop(); break;
        }
        ++handledNotifications;
    }
    buffer->Stop();
}

int32_t CDSoundStreamBuffer::ReadWaveSegment(const AudioLockRegions& regions) {
    int32_t result = int32_t(DxWaveData_Read(waveSource.get(), regions.data1, regions.bytes1, sourceLoop));
    if (regions.data2) result = int32_t(DxWaveData_Read(waveSource.get(), regions.data2, regions.bytes2, sourceLoop));
    return result;
}

void CDSoundStreamBuffer::RefillSegment(int n) {
    int32_t finishing = SoundBufferState_Finishing;
    // Only a playing stream is refilled. One that is finishing becomes finished here too, without
    // waiting for the stop notification.
    if (state != SoundBufferState_Playing) {
        state.compare_exchange_strong(finishing, SoundBufferState_Finished);
        return;
    }
    if (!buffer || segmentBytes == 0) return;
    const uint32_t offset = uint32_t(n) * segmentBytes;
    AudioLockRegions regions;
    int32_t result = 0;
    if (sourceKind == StreamSource_Wave && waveSource) {
        if (Audio_Failed(buffer->Lock(offset, segmentBytes, &regions))) return;
        result = ReadWaveSegment(regions);
        buffer->Unlock(regions);
    } else if (sourceKind == StreamSource_Ogg && oggSource) {
        // Cleared before the read, so a mark of 0 or more afterwards means that the source looped
        // within this segment.
        oggSource->loopMark = -1;
        result = OggStream_Read(oggSource.get(), staging.data(), int32_t(segmentBytes), sourceLoop);
        wrapOffset[currentSegment] = oggSource->loopMark;
        if (Audio_Failed(buffer->Lock(offset, segmentBytes, &regions))) return;
        // The lock may come back in two parts, and the second continues in staging where the first
        // ended.
        std::memcpy(regions.data1, staging.data(), regions.bytes1);
        if (regions.data2) std::memcpy(regions.data2, staging.data() + regions.bytes1, regions.bytes2);
        buffer->Unlock(regions);
    } else {
        return;
    }
    // Zero means the source has ended. The first such segment only records its offset, as earlier
    // data is still playing. If segment 2 is the first, the refill of segment 0 stops the ring,
    // just as the cursor enters segment 2.
    if (result != 0) return;
    if (endPosition < 0)
        endPosition = int32_t(offset);
    else
        buffer->Stop();
}

void CDSoundStreamBuffer::AdvanceSegmentTime() {
    const int32_t c = currentSegment;
    // The segment written before this one: for 0 it is 2.
    const int32_t p = (c + 2) % kStreamSegments;
    if (wrapOffset[p] < 0)
        segmentTime[c] = segmentTime[p] + segmentSeconds;
    else
        segmentTime[c] = float(loopStart) + segmentSeconds -
                         float(wrapOffset[p]) / float(segmentBytes) * segmentSeconds;
    currentSegment = c + 1 > 2 ? 0 : c + 1;
}

std::unique_ptr<CDSoundStreamBuffer> CDSoundDevice::OpenStream(const char* path, int kind, float segmentSeconds) {
    std::string resolved;
    DxFile_ResolvePath(path, resolved);
    if (kind == -1) kind = Sound_DetectFileKind(resolved.c_str());
    std::unique_ptr<CDSoundStreamBuffer> stream;
    if (kind == SoundKind_Wave) {
        auto wave = std::make_unique<DxWaveData>();
        AudioWaveFormat format;
        if (!DxWaveData_OpenMapped(wave.get(), resolved.c_str()) || !DxWaveData_GetFormat(wave.get(), &format))
            return nullptr;
        // A short file gets a ring no larger than its data: 90000 bytes make three segments of
        // 30000.
        const uint32_t total = std::min(wave->dataSize, RingBytes(format.avgBytesPerSec, segmentSeconds));
        stream = MakeStream(*this, total, Sound_BufferFormat(format, true));
        if (!stream) return nullptr;
        stream->waveSource = std::move(wave);
        stream->sourceKind = StreamSource_Wave;
    } else if (kind == SoundKind_Ogg) {
        auto ogg = std::make_unique<OggStream>();
        if (!OggStream_OpenFile(ogg.get(), resolved.c_str())) return nullptr;
        OggWaveFormat format;
        OggStream_GetFormat(ogg.get(), &format);
        const AudioWaveFormat pcm = AudioWaveFormat_Pcm(format.channels, format.samplesPerSec, 16);
        stream = MakeStream(*this, RingBytes(pcm.avgBytesPerSec, segmentSeconds), pcm);
        if (!stream) return nullptr;
        stream->oggSource = std::move(ogg);
        stream->sourceKind = StreamSource_Ogg;
        // RefillSegment decodes one whole segment into this at a time, so it needs exactly that
        // size.
        stream->staging.resize(stream->segmentBytes);
    } else {
        return nullptr;
    }
    // Comes last, since Start seeks and reads the source through the fields set above.
    stream->Start(0.0);
    return stream;
}

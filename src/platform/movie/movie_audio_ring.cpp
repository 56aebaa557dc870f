#include "platform/movie/movie_audio_ring.h"

#include <algorithm>
#include <cstring>

#include "platform/movie/movie_time.h"

namespace {
// A quarter second of ring: deep enough to ride out a slow frame of the
// decoder, short enough that a seek is heard at once.
constexpr uint32_t kRingFrames = MovieAudioRing::kRate / 4;
// While there is nothing to play the ring is kept this far ahead with
// silence, so it never plays what it played a lap before.
constexpr uint32_t kMinQueuedBytes = MovieAudioRing::kRate / 25 * MovieAudioRing::kFrameBytes;
// How far sound may drift from the picture before it is put right.
constexpr int64_t kSyncTolerance = kMovieUnitsPerSecond / 25;

int64_t FramesToTime(int64_t frames) { return frames * kMovieUnitsPerSecond / MovieAudioRing::kRate; }
int64_t TimeToFrames(int64_t time) { return time * MovieAudioRing::kRate / kMovieUnitsPerSecond; }
}  // namespace

std::unique_ptr<MovieAudioRing> MovieAudioRing::Create(AudioDevice& device) {
    const AudioBufferDesc desc{kAudioBufferCtrlVolume | kAudioBufferGlobalFocus, kRingFrames * kFrameBytes,
                               AudioWaveFormat_Pcm(kChannels, kRate, 16)};
    std::unique_ptr<AudioBuffer> buffer;
    if (Audio_Failed(device.CreateBuffer(desc, &buffer))) return nullptr;
    return std::unique_ptr<MovieAudioRing>(new MovieAudioRing(std::move(buffer)));
}

MovieAudioRing::MovieAudioRing(std::unique_ptr<AudioBuffer> buffer)
    : buffer_(std::move(buffer)), size_(buffer_->Size()) {}

void MovieAudioRing::Queue(int64_t time, const int16_t* samples, uint32_t frames) {
    if (backlogHead_ == backlog_.size()) {
        backlog_.clear();
        backlogHead_ = 0;
        backlogTime_ = time;
    } else if (backlogHead_ > backlog_.size() / 2) {
        backlog_.erase(backlog_.begin(), backlog_.begin() + std::ptrdiff_t(backlogHead_));
        backlogHead_ = 0;
    }
    backlog_.insert(backlog_.end(), samples, samples + size_t(frames) * kChannels);
}

int64_t MovieAudioRing::BacklogTime() const { return FramesToTime(int64_t(backlog_.size() - backlogHead_) / kChannels); }

void MovieAudioRing::DropBacklog(uint32_t frames) {
    backlogHead_ += size_t(frames) * kChannels;
    backlogTime_ += FramesToTime(frames);
}

void MovieAudioRing::Write(const int16_t* samples, uint32_t bytes) {
    AudioLockRegions regions;
    if (bytes == 0 || Audio_Failed(buffer_->Lock(writeOffset_, bytes, &regions))) return;
    const auto fill = [](uint8_t* to, const int16_t* from, uint32_t count) {
        if (from)
            std::memcpy(to, from, count);
        else
            std::memset(to, 0, count);
    };
    fill(regions.data1, samples, regions.bytes1);
    if (regions.data2) fill(regions.data2, samples ? samples + regions.bytes1 / 2 : nullptr, regions.bytes2);
    buffer_->Unlock(regions);
    writeOffset_ = (writeOffset_ + bytes) % size_;
    queued_ += bytes;
}

void MovieAudioRing::Pump(int64_t position) {
    uint32_t play = 0, safe = 0;
    buffer_->GetCurrentPosition(&play, &safe);
    queued_ -= (play + size_ - lastPlay_) % size_;
    lastPlay_ = play;
    if (queued_ < int64_t((safe + size_ - play) % size_)) {
        // The mixer caught up with what was written: go on from the first
        // byte it is safe to change.
        writeOffset_ = safe;
        queued_ = (safe + size_ - play) % size_;
    }
    uint32_t room = uint32_t(std::max<int64_t>(0, int64_t(size_) - queued_ - kFrameBytes));
    room -= room % kFrameBytes;
    if (room == 0) return;

    // The movie time at which the next byte written will be heard.
    const int64_t hearTime = position + FramesToTime(queued_ / kFrameBytes);
    uint32_t backlogFrames = uint32_t((backlog_.size() - backlogHead_) / kChannels);
    if (backlogFrames > 0 && backlogTime_ < hearTime - kSyncTolerance) {
        const uint32_t late = uint32_t(std::min<int64_t>(backlogFrames, TimeToFrames(hearTime - backlogTime_)));
        DropBacklog(late);
        backlogFrames -= late;
    }
    if (backlogFrames == 0) {
        if (playing_ && queued_ < kMinQueuedBytes) Write(nullptr, std::min(room, uint32_t(kMinQueuedBytes - queued_)));
        return;
    }
    if (backlogTime_ > hearTime + kSyncTolerance) {
        const uint32_t gap = uint32_t(std::min<int64_t>(room / kFrameBytes, TimeToFrames(backlogTime_ - hearTime)));
        Write(nullptr, gap * kFrameBytes);
        room -= gap * kFrameBytes;
    }
    const uint32_t frames = std::min(room / kFrameBytes, backlogFrames);
    Write(backlog_.data() + backlogHead_, frames * kFrameBytes);
    DropBacklog(frames);
}

void MovieAudioRing::Play() {
    playing_ = true;
    buffer_->Play(kAudioPlayLooping);
}

void MovieAudioRing::Pause() {
    playing_ = false;
    buffer_->Stop();
}

void MovieAudioRing::Reset() {
    buffer_->Stop();
    buffer_->SetCurrentPosition(0);
    writeOffset_ = 0;
    lastPlay_ = 0;
    queued_ = 0;
    Write(nullptr, size_);
    queued_ = 0;
    writeOffset_ = 0;
    backlog_.clear();
    backlogHead_ = 0;
    if (playing_) buffer_->Play(kAudioPlayLooping);
}

void MovieAudioRing::SetVolume(int32_t hundredthsDb) {
    buffer_->SetVolume(std::clamp(hundredthsDb, kAudioVolumeMin, kAudioVolumeMax));
}

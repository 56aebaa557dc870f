/*
 * Converts lesson recordings to and from their file form. TutorialDummy_LoadFile reads the bytes
 * and leaves the decoding to TutorialDummy_Parse, while TutorialDummy_Write produces the same
 * layout. A recording returned by either reader belongs to the caller.
 */
#include "tutorial/lesson_recording_file.h"

#include <algorithm>
#include <memory>

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "files/file_text.h"

namespace {
constexpr size_t kWordBytes = 2;
}  // namespace

TutorialDummyData* TutorialDummy_Parse(const uint8_t* data, size_t size) {
    ByteReader reader(data, size);
    const int32_t version = reader.LeI32();
    const int32_t trackCount = reader.LeI32();
    if (reader.Failed() || version != kTutorialDummyFileVersion || trackCount < 0) return nullptr;
    // Held by a smart pointer so that a refusal halfway through the tracks frees it.
    auto recording = std::make_unique<TutorialDummyData>();
    for (int32_t i = 0; i < trackCount && i < kTutorialDummyTracks; ++i) {
        const int32_t count = reader.LeI32();
        // Checked before the resize, so a false count cannot request a huge buffer; dividing
        // avoids an overflow. With 10 bytes left, at most 5 words are accepted.
        if (reader.Failed() || count < 0 || size_t(count) > reader.Remaining() / kWordBytes) return nullptr;
        TutorialDummyTrack& track = recording->tracks[size_t(i)];
        track.count = count;
        track.words.resize(size_t(count));
        for (uint16_t& word : track.words) word = reader.LeU16();
    }
    return recording.release();
}

int32_t TutorialDummy_LoadFile(const char* path, TutorialDummyData** out) {
    FileText file;
    if (!out || !file.Load(path)) return 0;
    TutorialDummyData* recording = TutorialDummy_Parse(reinterpret_cast<const uint8_t*>(file.Data()), file.Size());
    if (!recording) return 0;
    *out = recording;
    return 1;
}

void TutorialDummy_Write(const TutorialDummyData& data, std::vector<uint8_t>& out) {
    ByteWriter writer(out);
    writer.LeI32(kTutorialDummyFileVersion);
    writer.LeI32(kTutorialDummyTracks);
    for (const TutorialDummyTrack& track : data.tracks) {
        // The written count must match the words that follow: a count of 7 over 5 stored words is
        // written as 5.
        const int32_t count = std::clamp(track.count, 0, int32_t(track.words.size()));
        writer.LeI32(count);
        for (int32_t i = 0; i < count; ++i) writer.LeU16(track.words[size_t(i)]);
    }
}

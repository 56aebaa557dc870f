/*
 * Holds and replays input words, one per frame. The run's recording is filled word by word through
 * TutorialDummy_AppendWord or replaced as a whole by TutorialDummy_Restore. A player must be
 * started with Restart, which fixes the track and its length; after that CurrentWord reads and
 * Step moves on. It only points at its recording, which must outlive it.
 */
#include "tutorial/lesson_recording.h"

#include "sound/sync_rand.h"

TutorialDummyData TutorialDummy_Recording;

void TutorialDummyData_Delete(TutorialDummyData* data) { delete data; }

void TutorialDummyTrack_Clear(TutorialDummyTrack& track) {
    track.count = 0;
    track.words.clear();
    track.words.shrink_to_fit();
}

// The count goes up with each stored word, even at a position already filled, and skipped
// positions hold 0. Writing position 0 twice gives a count of 2 but a single word.
void TutorialDummyTrack_Set(TutorialDummyTrack& track, int32_t position, uint16_t word) {
    if (track.count >= kTutorialDummyTrackMax || position < 0) return;
    if (size_t(position) >= track.words.size()) track.words.resize(size_t(position) + 1);
    track.words[size_t(position)] = word;
    ++track.count;
}

// The track is emptied before the copy, so words must not point into that same track.
void TutorialDummyTrack_CopyFrom(TutorialDummyTrack& track, int32_t count, const uint16_t* words) {
    TutorialDummyTrack_Clear(track);
    if (count <= 0 || !words) return;
    track.words.assign(words, words + count);
    track.count = count;
}

void TutorialDummy_AppendWord(int32_t position, uint16_t word) {
    TutorialDummyData& data = TutorialDummy_Recording;
    TutorialDummyTrack_Set(data.tracks[size_t(data.current)], position, word);
}

void TutorialDummy_ClearTrack(int32_t index) {
    if (index < 0 || index >= kTutorialDummyTracks) return;
    TutorialDummyTrack_Clear(TutorialDummy_Recording.tracks[size_t(index)]);
}

void TutorialDummy_ClearAll() {
    for (int32_t i = 0; i < kTutorialDummyTracks; ++i) TutorialDummy_ClearTrack(i);
}

void TutorialDummy_Restore(const TutorialDummyData& source) {
    TutorialDummy_ClearAll();
    TutorialDummy_Recording.current = source.current;
    for (size_t i = 0; i < source.tracks.size(); ++i) {
        const TutorialDummyTrack& track = source.tracks[i];
        TutorialDummyTrack_CopyFrom(TutorialDummy_Recording.tracks[i], track.count, track.words.data());
    }
}

namespace {
const TutorialDummyTrack* CurrentTrack(const TutorialDummyData* data) {
    if (!data || data->current < 0 || data->current >= kTutorialDummyTracks) return nullptr;
    return &data->tracks[size_t(data->current)];
}
}  // namespace

void TutorialDummyPlayer::Restart(bool pick) {
    if (!data) {
        finished = 0;
        return;
    }
    // With words in tracks 0, 2 and 5, a draw of 1 selects track 2. If all are empty, no draw is
    // made and the current index stays. The choice is written into the recording itself, so others
    // reading it see it too.
    if (pick) {
        int32_t candidates[kTutorialDummyTracks];
        int32_t count = 0;
        for (int32_t i = 0; i < kTutorialDummyTracks; ++i) {
            if (data->tracks[size_t(i)].count > 0) candidates[count++] = i;
        }
        if (count > 0) data->current = candidates[SyncRand_Next(count)];
    }
    const TutorialDummyTrack* track = CurrentTrack(data);
    position = 0;
    length = track ? track->count : 0;
    finished = 0;
}

uint16_t TutorialDummyPlayer::CurrentWord() const {
    const TutorialDummyTrack* track = CurrentTrack(data);
    // Both limits are tested because the count and the number of stored words can differ.
    if (!track || position < 0 || position >= track->count || size_t(position) >= track->words.size()) return 0;
    return track->words[size_t(position)];
}

// The length is the one taken at Restart. With 3 words the third call keeps the cursor on position
// 2 and sets finished; an empty track finishes on the first call.
void TutorialDummyPlayer::Step() {
    ++position;
    if (length <= 0) {
        position = 0;
        finished = 1;
    } else if (position >= length) {
        position = length - 1;
        finished = 1;
    }
}

// Reports the end without moving on, apart from pulling a cursor past the end back to the last
// word.
int32_t TutorialDummyPlayer::CheckEnd() {
    if (length <= 0) {
        finished = 1;
        position = 0;
        return 1;
    }
    if (position >= length) {
        finished = 1;
        position = length - 1;
    }
    return finished;
}

// This also drops the pointer to the recording, without deleting it.
void TutorialDummyPlayer::Clear() { *this = TutorialDummyPlayer{}; }

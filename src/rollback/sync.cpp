/*
 * Keeps the frame counter, the ring of saved states and the input queues in step. In a normal
 * frame the owner adds inputs, the game reads them through SynchronizeInputs, and IncrementFrame
 * counts and saves. CheckSimulation looks for a wrong prediction and AdjustSimulation repairs it
 * by loading an old state and having the game run the same read and increment steps again. Init
 * has to come first, as the callbacks and the queues come from its config.
 */
#include "rollback/sync.h"

#include <algorithm>
#include <cstring>

Sync::~Sync() {
    if (!callbacks().free_buffer) return;  // never initialised: nothing saved
    for (SavedFrame& saved : saved_frames) callbacks().free_buffer(callbacks().context, saved.buf);
}

void Sync::Init(const SyncConfig& sync_config) {
    config = sync_config;
    framecount = 0;
    rollingback = false;
    max_prediction_frames = sync_config.num_prediction_frames;
    // A negative player count becomes 0, as the cast to size_t would otherwise ask for an enormous
    // vector.
    input_queues.assign(size_t(std::max(sync_config.num_players, 0)), InputQueue());
    for (InputQueue& queue : input_queues) queue.Init(sync_config.input_size);
}

void Sync::SetFrameDelay(int32_t queue, int32_t delay) { input_queues[size_t(queue)].SetFrameDelay(delay); }

bool Sync::AddLocalInput(int32_t queue, GameInput& input) {
    const int32_t frames_behind = framecount - last_confirmed_frame;
    // With a limit of 15, frame 20 is refused while frame 5 is the last confirmed (15 behind) and
    // accepted once frame 6 is (14 behind). The first test lets the opening frames through: at
    // frame 14 with nothing confirmed (-1) the gap is already 15, yet the input is taken.
    if (framecount >= max_prediction_frames && frames_behind >= max_prediction_frames) return false;
    // Frame 0's state is saved before its first input goes in, so a rollback
    // can go back to the very start.
    if (framecount == 0) SaveCurrentFrame();
    // The caller's record is stamped here, whatever frame it held. Remote inputs keep the frame
    // they come with.
    input.frame = framecount;
    input_queues[size_t(queue)].AddInput(input);
    return true;
}

void Sync::AddRemoteInput(int32_t queue, GameInput& input) { input_queues[size_t(queue)].AddInput(input); }

int32_t Sync::SynchronizeInputs(uint8_t* values, int32_t size) {
    std::memset(values, 0, size_t(size));
    int32_t disconnect_flags = 0;
    for (int32_t i = 0; i < config.num_players; ++i) {
        GameInput input;
        // A dropped player's real inputs still count up to last_frame. If that is 50, frame 50 is
        // read from the queue and frame 51 sets the flag instead.
        if (local_connect_status[i].disconnected && framecount > local_connect_status[i].last_frame) {
            disconnect_flags |= 1 << i;
            input.Erase();
        } else {
            input_queues[size_t(i)].GetInput(framecount, &input);
        }
        const int32_t offset = i * config.input_size;
        // A player whose bytes do not fit whole is left at zero. With 4 bytes per player and a
        // size of 6, player 0 is copied and player 1, who would end at 8, is not.
        if (offset + config.input_size <= size) std::memcpy(values + offset, input.bits, size_t(config.input_size));
    }
    return disconnect_flags;
}

int32_t Sync::GetConfirmedInputs(uint8_t* values, int32_t size, int32_t frame) {
    std::memset(values, 0, size_t(size));
    int32_t disconnect_flags = 0;
    for (int32_t i = 0; i < config.num_players; ++i) {
        GameInput input;
        // The drop is judged against the frame asked for, not framecount, so older frames keep the
        // inputs the player did send.
        if (local_connect_status[i].disconnected && frame > local_connect_status[i].last_frame) {
            disconnect_flags |= 1 << i;
        } else {
            input_queues[size_t(i)].GetConfirmedInput(frame, &input);
        }
        const int32_t offset = i * config.input_size;
        if (offset + config.input_size <= size) std::memcpy(values + offset, input.bits, size_t(config.input_size));
    }
    return disconnect_flags;
}

void Sync::SetLastConfirmedFrame(int32_t frame) {
    last_confirmed_frame = frame;
    // Frames -1 and 0 are kept out, as frame - 1 would be negative for them.
    if (last_confirmed_frame > 0) {
        for (InputQueue& queue : input_queues) queue.DiscardConfirmedFrames(frame - 1);
    }
}

bool Sync::CheckSimulation(int32_t cause) {
    int32_t seek_to = GameInput::NullFrame;
    for (const InputQueue& queue : input_queues) {
        const int32_t incorrect = queue.GetFirstIncorrectFrame();
        // The earliest wrong frame over the queues wins, because running on from there also covers
        // the later ones. Wrong frames 12 and 10 give a rollback to 10.
        if (incorrect != GameInput::NullFrame && (seek_to == GameInput::NullFrame || incorrect < seek_to)) {
            seek_to = incorrect;
        }
    }
    return seek_to == GameInput::NullFrame || AdjustSimulation(seek_to, cause);
}

bool Sync::AdjustSimulation(int32_t seek_to, int32_t cause) {
    // Taken before the load, which sets framecount back. At frame 20 with seek_to 17, the game
    // runs 3 frames again.
    const int32_t count = framecount - seek_to;
    rollingback = true;
    if (!LoadFrame(seek_to, cause)) {
        rollingback = false;
        return false;
    }
    // Done after the load has succeeded, so a failed rollback leaves the queues untouched.
    for (InputQueue& queue : input_queues) queue.ResetPrediction();
    // The game runs each frame inside advance_frame and ends it with its
    // IncrementFrame, which counts and saves again: framecount climbs back.
    for (int32_t i = 0; i < count; ++i) callbacks().advance_frame(callbacks().context, 0);
    if (callbacks().rollback_finished) callbacks().rollback_finished(callbacks().context);
    rollingback = false;
    return true;
}

void Sync::IncrementFrame() {
    // Counting comes first, so the state stored under frame N is the one before N's inputs are
    // applied, which is what a rollback to N needs.
    framecount++;
    SaveCurrentFrame();
}

int32_t Sync::FindSavedFrameIndex(int32_t frame) const {
    // An entry without a buffer does not count as saved, even when its frame number matches.
    for (int32_t i = 0; i < kMaxSavedFrames; ++i) {
        if (saved_frames[size_t(i)].frame == frame && saved_frames[size_t(i)].buf) return i;
    }
    return -1;
}

bool Sync::LoadFrame(int32_t frame, int32_t cause) {
    if (frame == framecount) return true;
    const int32_t index = FindSavedFrameIndex(frame);
    if (index < 0) return false;
    const SavedFrame& saved = saved_frames[size_t(index)];
    // The distance passed to the game needs the old framecount, so the counter changes after this
    // call.
    callbacks().load_game_state(callbacks().context, saved.buf, saved.cbuf, framecount - frame, cause);
    framecount = frame;
    // The next save overwrites the entry after the loaded one.
    head = (index + 1) % kMaxSavedFrames;
    return true;
}

void Sync::SaveCurrentFrame() {
    SavedFrame& saved = saved_frames[size_t(head)];
    if (saved.buf) {
        callbacks().free_buffer(callbacks().context, saved.buf);
        saved.buf = nullptr;
    }
    // The fields are reset before the callback, so a save that supplies no buffer leaves an entry
    // that FindSavedFrameIndex passes over.
    saved.frame = framecount;
    saved.cbuf = 0;
    saved.checksum = 0;
    callbacks().save_game_state(callbacks().context, &saved.buf, &saved.cbuf, &saved.checksum, saved.frame);
    head = (head + 1) % kMaxSavedFrames;
}

const SavedFrame& Sync::GetLastSavedFrame() const {
    // head is the next entry to be written, so the newest save lies one before it; from 0 that
    // wraps round to entry 16.
    return saved_frames[size_t(head == 0 ? kMaxSavedFrames - 1 : head - 1)];
}

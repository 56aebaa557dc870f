// Fetching the replay a looked-up player keeps in their cloud slot: the
// request goes out through the cloud slots (slot 0 of the cloud request
// table), is polled once a frame, and ends with the uploaded replay read
// into a slot header (online/dialogs/uploaded_replay.h) or with the common
// dialog row that tells the player why it cannot be shown. A download that
// does not fit the 31,744-byte buffer is refused, never read from what the
// buffer held before.
//
// Game thread only; one fetch at a time uses the cloud slot.
#pragma once
#include <cstdint>
#include <vector>

#include "online/dialogs/player_record_fetch.h"
#include "online/dialogs/uploaded_replay.h"

struct NpAccountIdRecord;

enum NetReplayFetchState : int32_t {
    kNetReplayFetchIdle = 0,
    kNetReplayFetchRunning = 1,
    kNetReplayFetchDone = 2,
};

class NetReplayFetch {
public:
    // Asks for the target's replay (null: the local player's) of the menu
    // kind's data slot. A request that cannot be sent, or finds the cloud
    // slot busy with another, ends at once with kNetRowReplayUnusable; false
    // then.
    bool Start(const NpAccountIdRecord* target, int32_t menuKind);
    // One frame; true while the request runs.
    bool Update();
    // Gives the cloud slot back and forgets the replay.
    void Reset();

    int32_t state = kNetReplayFetchIdle;
    // Once done: 0 (show it), kNetRowReplayOtherVersion (ask, then show it)
    // or kNetRowReplayUnusable.
    int32_t row = 0;
    // Valid for rows 0 and kNetRowReplayOtherVersion; its body lies in buffer.
    UploadedReplay replay;
    std::vector<uint8_t> buffer;

private:
    void Finish(int32_t dialogRow);
};

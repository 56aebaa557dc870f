// Fetching the replay a looked-up player keeps: from their cloud slot (slot
// 0 of the cloud request table), or the replay attached to their entry on a
// replay board (a large-data request of the score service on its own
// worker). The request is polled once a frame and ends with the uploaded
// replay read into a slot header (online/dialogs/uploaded_replay.h) or with
// the common dialog row that tells the player why it cannot be shown. A
// download that does not fit the 31,744-byte buffer is refused, never read
// from what the buffer held before.
//
// Game thread only; one fetch at a time uses the cloud slot.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/dialogs/player_record_fetch.h"
#include "online/dialogs/uploaded_replay.h"

struct NpAccountIdRecord;
class LeaderboardGetLargeDataRequest;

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
    // Asks for the replay attached to an entry of a board: the entry's
    // owner and the attached file's id as the board gave it. One that cannot
    // be sent (an id that is no file number) ends at once as above.
    bool StartFromEntry(int32_t board, uint64_t owner, const std::string& fileId);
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

    NetReplayFetch();
    ~NetReplayFetch();
    NetReplayFetch(const NetReplayFetch&) = delete;
    NetReplayFetch& operator=(const NetReplayFetch&) = delete;

private:
    void Finish(int32_t dialogRow);
    void FinishEntry();
    // The board entry's download while it runs.
    std::unique_ptr<LeaderboardGetLargeDataRequest> entryRequest_;
};

// The replay item of a room battle's winner demo: the fighter is asked in a
// timed choice prompt (timed_choice_prompt.h) whether the battle's replay
// goes up to the replay board. The first answer shows dialog row 118 while
// the replay is sent: one score request on the board of every fighter
// (board 210) and one on the uploader's fighter's board (211 + character),
// one after the other, as the score service mixes up record requests that
// overlap. Each entry's details are the replay boards' layout
// (net/postmatch/board_details.h) and its attached data the replay as the
// boards carry it (online/dialogs/uploaded_replay.h); the entry's score and
// second word are the upload time, which the board shows. The second
// answer, cancel or the time running out go on without.
//
// A replay longer than an upload holds, or none recorded, is not offered. A
// request that fails is logged and the flow goes on: the battle's own way
// back is never held by the board.
//
// States: 0 idle, 1 asking, 2 sending, 3 finished. Game thread only; the
// requests run on their own workers and are only polled.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/text_table.h"
#include "online/rooms/postmatch/timed_choice_prompt.h"

class LeaderboardRecordScoreRequest;

enum NetReplayUploadState : int32_t {
    kReplayUploadIdle = 0,
    kReplayUploadAsking = 1,
    kReplayUploadSending = 2,
    kReplayUploadFinished = 3,
};

constexpr int32_t kReplayUploadDialogRow = 118;
constexpr int32_t kReplayUploadLayer = 930;
// The prompt's texts: caption, question, countdown label, the two answers.
constexpr const char* kReplayUploadTextFile = "grpdat/Network/csv/replay_upload.csv";
// The least time row 118 shows, so that it can be read.
constexpr int32_t kReplayUploadDialogFrames = 60;

// Who fought the battle, as the upload names them.
struct NetReplayUploadMatch {
    int32_t localSide = 0;
    uint64_t accounts[2] = {};
    std::string names[2];
    int32_t charas[2] = {};
    int32_t colours[2] = {};
    int32_t winner = -1;  // 0, 1 or -1 for a draw
    int64_t uploadTime = 0;  // seconds since 1970
};

// The replay boards' details of the battle: each side's character, colour,
// name and account, the winner's flag.
std::vector<uint8_t> NetReplayUpload_Details(const NetReplayUploadMatch& match);
// The upload of a recorded replay (a slot header and the replay's bytes):
// the room kind, the uploader (the local side's account) and both sides'
// accounts and names written into the header. Empty when the body does not
// fit an upload.
std::vector<uint8_t> NetReplayUpload_Data(const NetReplayUploadMatch& match, std::vector<uint8_t> slotHeader,
                                          const std::vector<uint8_t>& body);

class NetReplayUpload {
public:
    NetReplayUpload();
    ~NetReplayUpload();
    NetReplayUpload(const NetReplayUpload&) = delete;
    NetReplayUpload& operator=(const NetReplayUpload&) = delete;

    // Offers the upload of the recorded replay (header and bytes made by
    // the caller); finished at once, with nothing asked, when there is no
    // upload to offer.
    void Begin(const NetReplayUploadMatch& match, std::vector<uint8_t> upload);
    // One frame; true while asking or sending.
    bool Update();
    void Draw();
    // Any request still running is given up.
    void Reset();
    bool Running() const { return state == kReplayUploadAsking || state == kReplayUploadSending; }

    int32_t state = kReplayUploadIdle;
    NetTimedChoicePrompt prompt;
    // Requests that ended well.
    int32_t sent = 0;

private:
    bool StartRequest(int32_t board);
    void StepSending();

    NetReplayUploadMatch match_;
    std::vector<uint8_t> upload_;
    std::vector<uint8_t> details_;
    std::unique_ptr<LeaderboardRecordScoreRequest> request_;
    int32_t requestsLeft_ = 0;
    int32_t dialogFrames_ = 0;
    CCsvTextData texts_;
};

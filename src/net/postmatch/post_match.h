// After an online match each machine tells its peer it has finished
// (datagram 6: type, u64 sender id; answered by 7: type, u64 sender id, one
// answer byte, 1 accepted and 0 not yet) and then reports the match: the
// match variables (match in progress 0, the disconnect and match counts) in
// cloud slot 0, the online data in cloud slot 1 and, when the result record
// is valid, its five scores in upload slots 0 to 4, one after another once
// the cloud records are done (the score service mixes up record requests
// that overlap, and the online data's upload is one).
//
// Pipeline A (the finish notices and the report of a lobby match): 0 idle,
// 1 notice sent (resent every 2 x delay frames, a quarter second at least,
// until the peer accepts it; it goes on once the peer has accepted ours and
// sent its own, or without them once the peer has not answered for five
// seconds, or has said "not yet" for fifteen), 2 uploads to start, 3
// uploads running, 4 and 5 leaderboard wait, 6 and 7 pass through, 8
// finished. A line's delay, jitter or loss only makes the notices take
// longer: a round trip counts nothing as lost. A failed request
// never stops it: the first failure is kept as a marker (1-2 the cloud
// slots, 3-7 uploads 0-4) with its result.
//
// Pipeline B (after a room match): 0 idle, 1 start, 2 the profile upload in
// cloud slot 0 runs, 3 finished; once the upload is over the room menus
// apply their room result to the local record.
//
// Pipeline C (asked by the post-match menu): 0 idle, 1 its data upload
// starts in cloud slot 0, 2 it runs (done with result 0: the menu is told
// with its value), 3 the profile upload starts in cloud slot 0, 4 it runs,
// 5 the arguments cleared, 6 finished. A start that fails goes to 5.
//
// The link's receive thread answers the peer's notice (OnlineLink_FinishAnswer)
// and hands its reply to HandleFinishReply; the steps run on the game
// thread; all take the session mutex.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "net/net_datagram.h"
#include "net/postmatch/score_uploads.h"

class NetManager;

constexpr int32_t kNetFinishNoticeBytes = 9;
constexpr int32_t kNetFinishReplyBytes = 10;
constexpr int32_t kNetPostMatchDone = 8;
constexpr int32_t kNetPostMatchCloudSlots = 2;
// Frames between two sends of the notice, at least.
constexpr int32_t kNetFinishResendFrames = 15;
// Frames without any answer of the peer after which it counts as gone.
constexpr int32_t kNetFinishSilenceFrames = 300;
// Frames after the notice during which the peer may still say "not yet"
// (longer than a battle waits for a silent peer).
constexpr int32_t kNetFinishPatienceFrames = 900;
constexpr int32_t kNetRoomReportDone = 3;
constexpr int32_t kNetMenuUploadDone = 6;

struct NetPostMatchLinks {
    // Sends a datagram to a peer (the notice to the relay's peer).
    std::function<void(const NetPeerAddress& to, const uint8_t* data, size_t size)> send;
    // The match channel closed once both machines know the other finished.
    std::function<void()> close_channel;
    // Cloud requests (true when started): the match variables (slot 0), the
    // online data into a slot, a menu's data of a kind (slot 0).
    std::function<bool()> start_match_variables;
    std::function<bool(int32_t slot)> start_profile_upload;
    std::function<bool(int32_t kind, const std::vector<uint8_t>& data)> start_data_upload;
    // false while a cloud slot runs; then true with its result; release
    // deletes the request and frees the slot.
    std::function<bool(int32_t slot, int32_t* result)> poll_cloud;
    std::function<void(int32_t slot)> release_cloud;
    // What the online menus do: copy the session's member values as a room
    // match's report begins; apply their room result to the local record
    // once the profile is uploaded; take the value of a data upload that
    // succeeded.
    std::function<void()> copy_member_values;
    std::function<void()> take_room_result;
    std::function<void(int32_t value)> data_uploaded;
};

// The links to the game's cloud request slots.
NetPostMatchLinks NetPostMatch_CloudLinks();

class NetPostMatch {
public:
    NetPostMatch(NetManager& manager, NetPostMatchLinks links, uint64_t localId);

    // Pipeline A from idle: the finish flags cleared, the notice sent.
    void Begin();
    void SendFinish();
    // A reply to our notice (receive thread); other lengths are dropped.
    void HandleFinishReply(const NetRecvDatagram& datagram);
    // One step of pipeline A (game thread).
    void StepA();
    // The uploads of a finished match; the result is taken when the
    // manager's result is ready, else pipeline A finishes at once.
    void StartUploads();

    // Pipeline B from idle to its start, or skipped (straight to finished).
    void StartB();
    void SkipB();
    void StepB();
    // Pipeline C from idle with the menu's upload (kind, data, value), or
    // skipped.
    void StartC(int32_t kind, std::vector<uint8_t> data, int32_t value);
    void SkipC();
    void StepC();
    // The session is left (NetManager::RequestLeave): the uploads start
    // while pipeline A has not begun; a lobby match skips C, a room match B
    // and C.
    void Leave();
    // All three pipelines idle, C's arguments cleared.
    void Clear();

    int32_t A() const { return a_; }
    int32_t B() const { return b_; }
    int32_t C() const { return c_; }
    int32_t Resends() const { return retry_; }
    int32_t FailureMarker() const { return failureMarker_; }
    int32_t FailureResult() const { return failureResult_; }
    // How often pipeline A reached state 2.
    int32_t TimesAtTwo() const { return timesAtTwo_; }

    NetMatchResult result;

private:
    void ToUploadsLocked();
    void PollAll();
    bool AnyRunning() const;
    void RecordFailures();
    // Starts the next waiting upload once none runs.
    void StartNextUpload();
    // Cloud slot 0 of pipelines B and C: true once its request is over
    // (and released), with its result.
    bool SlotZeroDone(int32_t* result);
    void ClearC();

    NetManager& manager_;
    NetPostMatchLinks links_;
    uint64_t localId_;
    int32_t a_ = 0;
    int32_t b_ = 0;
    int32_t c_ = 0;
    int32_t timer_ = 0;
    int32_t retry_ = 0;
    int32_t waited_ = 0;  // frames since the notice was first sent
    int32_t silent_ = 0;  // frames since the peer's last answer
    int32_t timesAtTwo_ = 0;
    std::array<int32_t, kNetPostMatchCloudSlots> cloudStatus_{};
    std::array<int32_t, kNetPostMatchCloudSlots> cloudResult_{};
    // Uploads not started yet: the score service takes one record request
    // at a time, so they start one after another, after the cloud records.
    int32_t nextUpload_ = kNetMatchUploads;
    int32_t failureMarker_ = 0;
    int32_t failureResult_ = 0;
    // Pipeline C's arguments.
    int32_t cKind_ = -1;
    std::vector<uint8_t> cData_;
    int32_t cValue_ = 0;
};

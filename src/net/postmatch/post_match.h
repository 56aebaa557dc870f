// After an online match each machine tells its peer it has finished
// (datagram 6: type, u64 sender id; answered by 7: type, u64 sender id, one
// answer byte, 1 accepted and 0 not yet) and then reports the match: the
// match variables (match in progress 0, the disconnect and match counts) in
// cloud slot 0, the online data in cloud slot 1 and, when the result record
// is valid, its five scores in upload slots 0 to 4, one after another (the
// score service mixes up record requests that overlap).
//
// Pipeline A: 0 idle, 1 notice sent (resent every 2 x delay frames; after
// two resends it goes on without the answer), 2 uploads to start, 3 uploads
// running, 4 and 5 leaderboard wait, 6 and 7 pass through, 8 finished. A
// failed request never stops it: the first failure is kept as a marker (1-2
// the cloud slots, 3-7 uploads 0-4) with its result.
//
// The handlers run on the receive thread, the steps on the game thread;
// both take the session mutex.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "net/net_datagram.h"
#include "net/postmatch/score_uploads.h"

class NetManager;

constexpr int32_t kNetFinishNoticeBytes = 9;
constexpr int32_t kNetFinishReplyBytes = 10;
constexpr int32_t kNetPostMatchDone = 8;
constexpr int32_t kNetPostMatchCloudSlots = 2;
constexpr int32_t kNetPostMatchResends = 1;

struct NetPostMatchLinks {
    // Sends a datagram to a peer (the notice to the relay's peer, a reply to
    // the notice's sender).
    std::function<void(const NetPeerAddress& to, const uint8_t* data, size_t size)> send;
    // The match channel closed once both machines know the other finished.
    std::function<void()> close_channel;
    // The two cloud records of a finished match (true when started).
    std::function<bool()> start_match_variables;
    std::function<bool()> start_profile_upload;
    // false while a cloud slot runs; then true with its result; release
    // frees the slot.
    std::function<bool(int32_t slot, int32_t* result)> poll_cloud;
    std::function<void(int32_t slot)> release_cloud;
};

class NetPostMatch {
public:
    NetPostMatch(NetManager& manager, NetPostMatchLinks links, uint64_t localId);

    // Pipeline A from idle: the finish flags cleared, the notice sent.
    void Begin();
    void SendFinish();
    // Type 6 and type 7 (receive thread); wrong lengths are dropped.
    void HandleFinish(const NetRecvDatagram& datagram);
    void HandleFinishReply(const NetRecvDatagram& datagram);
    // One step of pipeline A (game thread).
    void StepA();
    // The uploads of a finished match; the result is taken when the
    // manager's result is ready, else pipeline A finishes at once.
    void StartUploads();

    int32_t A() const { return a_; }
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

    NetManager& manager_;
    NetPostMatchLinks links_;
    uint64_t localId_;
    int32_t a_ = 0;
    int32_t timer_ = 0;
    int32_t retry_ = 0;
    int32_t timesAtTwo_ = 0;
    std::array<int32_t, kNetPostMatchCloudSlots> cloudStatus_{};
    std::array<int32_t, kNetPostMatchCloudSlots> cloudResult_{};
    // Uploads not started yet: the score service takes one record request
    // at a time, so they start one after another.
    int32_t nextUpload_ = kNetMatchUploads;
    int32_t failureMarker_ = 0;
    int32_t failureResult_ = 0;
};

/*
 * Runs three small state machines that report a match once it is over. Pipeline A exchanges finish
 * notices with the peer, then starts the cloud records and feeds the scores through one at a time;
 * B and C are shorter chains of requests on cloud slot 0. Each Step call moves its pipeline on
 * without blocking, and replies from the receive thread can move A too, so the state is changed
 * under the session mutex. Methods that take that mutex call each other while holding it, so it
 * has to be recursive.
 */
#include "net/postmatch/post_match.h"

#include <algorithm>
#include <mutex>

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "net/net_cloud_slots.h"
#include "net/net_manager.h"
#include "net/net_online_data.h"

namespace {
constexpr int32_t kMenuCloudSlot = 0;
}  // namespace

// Fills in only the cloud requests. The other callbacks stay empty until the owner sets them,
// which is why each one is tested before it is called.
NetPostMatchLinks NetPostMatch_CloudLinks() {
    NetPostMatchLinks links;
    links.start_match_variables = [] { return NetCloud_WriteOwnVariables(); };
    links.start_profile_upload = [](int32_t slot) { return NetCloud_UploadOnlineData(slot); };
    links.start_data_upload = [](int32_t kind, const std::vector<uint8_t>& data) {
        return NetCloud_UploadData(kind, data.data(), data.size());
    };
    links.poll_cloud = [](int32_t slot, int32_t* result) {
        // The sense is inverted: the slot's poll is true while the request runs, whereas this link
        // returns true once it is over.
        if (NetWebApiSlot_Poll(slot)) return false;
        *result = NetWebApiSlot_GetResult(slot);
        return true;
    };
    links.release_cloud = [](int32_t slot) { NetWebApiSlot_Release(slot); };
    return links;
}

NetPostMatch::NetPostMatch(NetManager& manager, NetPostMatchLinks links, uint64_t localId)
    : manager_(manager), links_(std::move(links)), localId_(localId) {}

void NetPostMatch::Begin() {
    std::lock_guard lock(manager_.SessionMutex());
    // Only an idle pipeline begins, so a second call neither sends another notice nor restarts the
    // counters.
    if (a_ != 0) return;
    // The relay's notice flags are cleared when the battle starts, not here:
    // the peer's notice may already have come between the battle's end and
    // this report's start, and it is this match's.
    SendFinish();
    a_ = 1;
    timer_ = retry_ = waited_ = silent_ = 0;
}

// Takes no lock itself; Begin and StepA call it with the session mutex held, which covers the read
// of the peer's address. The notice is 1 type byte and 8 id bytes.
void NetPostMatch::SendFinish() {
    uint8_t notice[kNetFinishNoticeBytes];
    ByteWriter writer(notice, sizeof notice);
    writer.U8(kNetFinishQuery);
    writer.BeU64(localId_);
    if (links_.send) links_.send(manager_.Relay().PeerAddress(), notice, sizeof notice);
}

void NetPostMatch::HandleFinishReply(const NetRecvDatagram& datagram) {
    // The exact length is checked before any read, so the three reads below stay inside the
    // datagram.
    if (datagram.length != kNetFinishReplyBytes) return;
    ByteReader reader = datagram.Reader();
    reader.U8();
    const uint64_t sender = reader.BeU64();
    const uint8_t answer = reader.U8();
    std::lock_guard lock(manager_.SessionMutex());
    NetRelay& relay = manager_.Relay();
    // Dropped unless it comes from the connected peer. Once our notice has been accepted, later
    // replies are dropped as well and no longer reset the silence count.
    if (!relay.connected || !relay.IsPeer(datagram, sender) || relay.own_acknowledged) return;
    // Any answer shows the peer is there: "not yet" while it still plays
    // keeps the notice going (up to the patience's end).
    silent_ = 0;
    if (answer == 0) return;
    relay.own_acknowledged = true;
    // If the peer's own notice is still to come, the pipeline stays in state 1 and StepA moves it
    // on later.
    if (relay.peer_finished) ToUploadsLocked();
}

// Needs the session mutex held. The receive thread and the game thread can both get here; the
// state check lets only the first one close the channel and count the passage.
void NetPostMatch::ToUploadsLocked() {
    if (a_ != 1) return;
    if (links_.close_channel) links_.close_channel();
    a_ = 2;
    timer_ = 0;
    ++timesAtTwo_;
}

void NetPostMatch::StepA() {
    std::lock_guard lock(manager_.SessionMutex());
    switch (a_) {
        case 1: {
            ++waited_;
            ++silent_;
            const NetRelay& relay = manager_.Relay();
            // Both notices have crossed: the peer accepted ours and we took
            // its own, in whichever order they came.
            if (relay.own_acknowledged && relay.peer_finished) return ToUploadsLocked();
            // A peer that no longer answers, or still plays past the
            // patience, is given up.
            if (silent_ >= kNetFinishSilenceFrames || waited_ >= kNetFinishPatienceFrames) return ToUploadsLocked();
            // The silence count keeps running from the accepting answer, so the peer's notice is
            // awaited for at most 300 more steps, fewer if the 900 in all run out first.
            if (relay.own_acknowledged) return;  // only the peer's notice is still to come
            // The wait follows the measured delay but never falls below 15 frames: a delay of 4
            // gives max(8, 15) = 15, a delay of 20 gives 40.
            if (++timer_ < std::max(2 * int32_t(relay.delay), kNetFinishResendFrames)) return;
            timer_ = 0;
            ++retry_;
            SendFinish();
            return;
        }
        case 2: return StartUploads();
        case 3:
        case 5:
            PollAll();
            // Failures are recorded only after everything has ended, when each status is final.
            if (AnyRunning()) return;
            RecordFailures();
            a_ = kNetPostMatchDone;
            return;
        case 4: a_ = result.valid ? 5 : kNetPostMatchDone; return;
        case 6: a_ = 7; return;
        case 7: a_ = kNetPostMatchDone; return;
        default: return;
    }
}

void NetPostMatch::StartUploads() {
    std::lock_guard lock(manager_.SessionMutex());
    // The ready flag is taken once: clearing it below keeps the same result from being reported
    // again.
    if (!manager_.result_ready) {
        a_ = kNetPostMatchDone;
        return;
    }
    manager_.result_ready = false;
    a_ = 3;
    // Counted before the requests start, so that the records sent include this match.
    NetOnlineData_IncMatches(g_NetOnlineLocal);
    // A cloud status is 1 while running, 2 when done and -1 when failed. A refused start is a
    // failure at once, with the result -1 filled in below.
    cloudStatus_[0] = links_.start_match_variables && links_.start_match_variables() ? 1 : -1;
    cloudStatus_[1] = links_.start_profile_upload && links_.start_profile_upload(1) ? 1 : -1;
    cloudResult_.fill(-1);
    for (int32_t upload = 0; upload < kNetMatchUploads; ++upload) NetScore_ReleaseSlot(upload);
    // An invalid result starts the index at the end, so no score is sent and only the cloud
    // records are awaited.
    nextUpload_ = result.valid ? 0 : kNetMatchUploads;
    // Usually returns at once because a cloud record is running; if neither could start, the first
    // score goes out now.
    StartNextUpload();
}

void NetPostMatch::StartNextUpload() {
    // The online data's upload records on a board of its own too, so the
    // scores wait for the cloud records.
    for (int32_t status : cloudStatus_)
        if (status == 1) return;
    for (int32_t upload = 0; upload < kNetMatchUploads; ++upload)
        if (NetScore_Slot(upload).status == 1) return;
    // An upload that can't be started is passed over and the next one tried in the same call. The
    // index is advanced by hand before the return, since leaving the loop skips its own increment.
    for (; nextUpload_ < kNetMatchUploads; ++nextUpload_) {
        const int32_t upload = nextUpload_;
        if (NetScore_Upload(upload, NetMatchResult_Board(result, upload), NetMatchResult_Score(result, upload),
                            NetMatchResult_Details(result, upload))) {
            ++nextUpload_;
            return;
        }
    }
}

void NetPostMatch::PollAll() {
    for (int32_t slot = 0; slot < kNetPostMatchCloudSlots; ++slot) {
        if (cloudStatus_[slot] != 1) continue;
        // With no poll callback the request ends here with -1 and counts as failed.
        int32_t r = -1;
        if (links_.poll_cloud && !links_.poll_cloud(slot, &r)) continue;
        cloudResult_[slot] = r;
        if (links_.release_cloud) links_.release_cloud(slot);
        cloudStatus_[slot] = r < 0 ? -1 : 2;
    }
    for (int32_t upload = 0; upload < kNetMatchUploads; ++upload) NetScore_PollSlot(upload);
    // Runs after the polls, so a request that has just ended makes room for the next score in the
    // same frame.
    StartNextUpload();
}

bool NetPostMatch::AnyRunning() const {
    // A score still waiting its turn counts as running, so the pipeline can't finish before each
    // has been tried.
    if (nextUpload_ < kNetMatchUploads) return true;
    for (int32_t status : cloudStatus_)
        if (status == 1) return true;
    for (int32_t upload = 0; upload < kNetMatchUploads; ++upload)
        if (NetScore_Slot(upload).status == 1) return true;
    return false;
}

// Cloud slots are looked at first, so they win over scores: with slot 1 and upload 0 both failed,
// the marker is 2. If only upload 4 failed, it is 4 + 3 = 7. A marker already between 1 and 5 is
// kept.
void NetPostMatch::RecordFailures() {
    if (failureMarker_ < 1 || failureMarker_ > 5) {
        for (int32_t slot = 0; slot < kNetPostMatchCloudSlots; ++slot) {
            if (cloudStatus_[slot] != -1) continue;
            failureMarker_ = slot + 1;
            failureResult_ = cloudResult_[slot];
            break;
        }
    }
    if (failureMarker_ != 0 && failureMarker_ <= 5) return;
    for (int32_t upload = 0; upload < kNetMatchUploads; ++upload) {
        if (NetScore_Slot(upload).status != -1) continue;
        failureMarker_ = upload + 3;
        failureResult_ = NetScore_GetResult(upload);
        return;
    }
}

void NetPostMatch::StartB() {
    std::lock_guard lock(manager_.SessionMutex());
    if (b_ == 0) b_ = 1;
}

void NetPostMatch::Leave() {
    std::lock_guard lock(manager_.SessionMutex());
    // From idle this goes straight to the uploads without any notice. A pipeline already in state
    // 1 or later is left to continue through StepA.
    if (a_ == 0) StartUploads();
    if (manager_.match_kind == kNetRoomMatch) SkipB();
    if (manager_.match_kind == kNetLobbyMatch || manager_.match_kind == kNetRoomMatch) SkipC();
}

void NetPostMatch::SkipB() {
    std::lock_guard lock(manager_.SessionMutex());
    if (b_ == 0) b_ = kNetRoomReportDone;
}

void NetPostMatch::StepB() {
    std::lock_guard lock(manager_.SessionMutex());
    int32_t result = 0;
    switch (b_) {
        case 1:
            if (links_.copy_member_values) links_.copy_member_values();
            if (links_.start_profile_upload && links_.start_profile_upload(kMenuCloudSlot)) {
                b_ = 2;
                return;
            }
            // A start that fails frees the slot and finishes the pipeline without applying the
            // room result.
            if (links_.release_cloud) links_.release_cloud(kMenuCloudSlot);
            b_ = kNetRoomReportDone;
            return;
        case 2:
            if (!SlotZeroDone(&result)) return;
            // Called once the request is over, whatever its result was.
            if (links_.take_room_result) links_.take_room_result();
            b_ = kNetRoomReportDone;
            return;
        default: return;
    }
}

void NetPostMatch::StartC(int32_t kind, std::vector<uint8_t> data, int32_t value) {
    std::lock_guard lock(manager_.SessionMutex());
    // While a request is in progress or the pipeline is finished or skipped, the new arguments are
    // ignored; Clear makes it idle again.
    if (c_ != 0) return;
    cKind_ = kind;
    cData_ = std::move(data);
    cValue_ = value;
    c_ = 1;
}

void NetPostMatch::SkipC() {
    std::lock_guard lock(manager_.SessionMutex());
    if (c_ == 0) c_ = kNetMenuUploadDone;
}

void NetPostMatch::StepC() {
    std::lock_guard lock(manager_.SessionMutex());
    int32_t result = 0;
    switch (c_) {
        case 1:
        case 3: {
            // States 1 and 3 differ only in which upload they start. Success moves to the waiting
            // state after each, 1 to 2 or 3 to 4; failure goes to the cleanup in 5, so a data
            // upload that can't start also skips the profile upload.
            const bool started = c_ == 1 ? links_.start_data_upload && links_.start_data_upload(cKind_, cData_)
                                         : links_.start_profile_upload && links_.start_profile_upload(kMenuCloudSlot);
            if (started) {
                ++c_;
                return;
            }
            if (links_.release_cloud) links_.release_cloud(kMenuCloudSlot);
            c_ = 5;
            return;
        }
        case 2:
            if (!SlotZeroDone(&result)) return;
            // Only result 0 is passed on to the menu, but the profile upload follows either way.
            if (result == 0 && links_.data_uploaded) links_.data_uploaded(cValue_);
            c_ = 3;
            return;
        case 4:
            if (SlotZeroDone(&result)) c_ = 5;
            return;
        case 5:
            ClearC();
            c_ = kNetMenuUploadDone;
            return;
        default: return;
    }
}

// Without a poll callback the request counts as over and the result keeps the caller's value,
// which StepB and StepC set to 0.
bool NetPostMatch::SlotZeroDone(int32_t* result) {
    if (links_.poll_cloud && !links_.poll_cloud(kMenuCloudSlot, result)) return false;
    if (links_.release_cloud) links_.release_cloud(kMenuCloudSlot);
    return true;
}

void NetPostMatch::ClearC() {
    cKind_ = -1;
    cData_.clear();
    cValue_ = 0;
}

void NetPostMatch::Clear() {
    std::lock_guard lock(manager_.SessionMutex());
    a_ = b_ = c_ = 0;
    timer_ = retry_ = waited_ = 0;
    cloudStatus_.fill(0);
    cloudResult_.fill(-1);
    // Set to the end, meaning that no score is waiting; StartUploads sets it again for the next
    // match.
    nextUpload_ = kNetMatchUploads;
    result = NetMatchResult();
    ClearC();
}

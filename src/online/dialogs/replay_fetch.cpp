#include "online/dialogs/replay_fetch.h"

#include "net/net_cloud_slots.h"
#include "net/stats/leaderboard_requests.h"

namespace {
constexpr int32_t kFetchSlot = 0;
constexpr int32_t kFetchSucceeded = 0;
// The owner the board entry's download runs for (the boards' own).
constexpr uintptr_t kEntryRequestOwner = 4;
static_assert(kUploadedReplayMaxBytes == kNetCloudSmallDataBytes, "a replay fills at most the small data slot");
}  // namespace

NetReplayFetch::NetReplayFetch() = default;

NetReplayFetch::~NetReplayFetch() { Reset(); }

void NetReplayFetch::Reset() {
    if (state == kNetReplayFetchRunning && !entryRequest_) NetWebApiSlot_Release(kFetchSlot);
    // Finishing a request whose worker still runs cancels it; the worker is
    // reaped later and keeps its own copy of what it fills.
    if (entryRequest_) entryRequest_->Finish();
    entryRequest_.reset();
    state = kNetReplayFetchIdle;
    row = 0;
    replay = UploadedReplay();
    buffer.clear();
}

void NetReplayFetch::Finish(int32_t dialogRow) {
    row = dialogRow;
    state = kNetReplayFetchDone;
}

bool NetReplayFetch::Start(const NpAccountIdRecord* target, int32_t menuKind) {
    Reset();
    // Another request holds the slot: it is not taken from it.
    if (g_NetWebApiSlotStatus[kFetchSlot].busy) {
        Finish(kNetRowReplayUnusable);
        return false;
    }
    // A request that could not be sent still marks the slot: it is given back.
    if (!NetCloud_DownloadUserSmallData(target, menuKind)) {
        NetWebApiSlot_Release(kFetchSlot);
        Finish(kNetRowReplayUnusable);
        return false;
    }
    state = kNetReplayFetchRunning;
    return true;
}

bool NetReplayFetch::StartFromEntry(int32_t board, uint64_t owner, const std::string& fileId) {
    Reset();
    entryRequest_ = std::make_unique<LeaderboardGetLargeDataRequest>();
    entryRequest_->boardId = board;
    entryRequest_->userId = owner;
    entryRequest_->objectId = fileId;
    entryRequest_->SetBuffer(kUploadedReplayMaxBytes);
    if (!entryRequest_->Start(kEntryRequestOwner)) {
        entryRequest_.reset();
        Finish(kNetRowReplayUnusable);
        return false;
    }
    state = kNetReplayFetchRunning;
    return true;
}

void NetReplayFetch::FinishEntry() {
    const bool ended = entryRequest_->State() == kWebApiSuccess;
    const int32_t received = ended ? entryRequest_->Received() : 0;
    // Received counts the whole file: one past the buffer was cut short.
    if (received > 0 && size_t(received) <= kUploadedReplayMaxBytes) {
        const std::vector<uint8_t>& data = entryRequest_->Data();
        buffer.assign(data.begin(), data.begin() + received);
    }
    entryRequest_->Finish();
    entryRequest_.reset();
    Finish(NetReplayFetch_Check(buffer.data(), buffer.size(), kUploadedReplayMaxBytes, replay));
}

bool NetReplayFetch::Update() {
    if (state != kNetReplayFetchRunning) return false;
    if (entryRequest_) {
        if (entryRequest_->IsRunning()) return true;
        FinishEntry();
        return false;
    }
    if (NetWebApiSlot_Poll(kFetchSlot)) return true;
    const bool ended = NetWebApiSlot_GetResult(kFetchSlot) == kFetchSucceeded && NetCloud_DownloadStatus() == 1;
    const int32_t received = ended ? NetCloud_DownloadSize() : 0;
    // More than the buffer holds was sent: nothing of it is taken.
    if (received > 0 && size_t(received) <= kUploadedReplayMaxBytes) {
        buffer.assign(size_t(received), 0);
        NetCloud_CopyDownload(buffer.data(), buffer.size());
    }
    NetWebApiSlot_Release(kFetchSlot);
    Finish(NetReplayFetch_Check(buffer.data(), buffer.size(), kUploadedReplayMaxBytes, replay));
    return false;
}

#include "online/dialogs/replay_fetch.h"

#include "net/net_cloud_slots.h"

namespace {
constexpr int32_t kFetchSlot = 0;
constexpr int32_t kFetchSucceeded = 0;
static_assert(kUploadedReplayMaxBytes == kNetCloudSmallDataBytes, "a replay fills at most the small data slot");
}  // namespace

void NetReplayFetch::Reset() {
    if (state == kNetReplayFetchRunning) NetWebApiSlot_Release(kFetchSlot);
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

bool NetReplayFetch::Update() {
    if (state != kNetReplayFetchRunning) return false;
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

/*
 * Starts title-cloud requests and turns their replies into counts and saved data for the local
 * online record. A starter goes through StartIn, which empties a slot, creates a request of the
 * wanted kind, fills it and starts it; the caller then polls. The readers look straight into the
 * request still held in slot 0, so its results must be read before that slot is released or the
 * next slot 0 operation replaces it.
 */
#include "net/net_cloud_slots.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "net/net_online_data.h"
#include "net/net_online_save.h"
#include "net/net_profile.h"
#include "net/net_record_codec.h"
#include "net/stats/title_cloud.h"
#include "net/stats/title_cloud_requests.h"
#include "services/webapi_request.h"

NetWebApiSlotStatus g_NetWebApiSlotStatus[kNetCloudSlots];

namespace {

constexpr uintptr_t kCloudTableOwner = 1;
constexpr int32_t kOnlineDataSlot = 1;

// The table's kinds: the four title-cloud requests.
struct CloudRequestTable : WebApiRequestTable {
    // The type each factory makes must match the type that StartIn and SlotZero are used with for
    // that kind, because both downcast with static_cast, which checks nothing.
    CloudRequestTable()
        : WebApiRequestTable({
              {kNetCloudKindDownload, false, [] { return std::make_unique<TitleCloudDownloadRequest>(); }},
              {kNetCloudKindReadVariables, false, [] { return std::make_unique<TitleCloudGetVariablesRequest>(); }},
              {kNetCloudKindUpload, false, [] { return std::make_unique<TitleCloudUploadRequest>(); }},
              {kNetCloudKindWriteVariables, false, [] { return std::make_unique<TitleCloudSetVariablesRequest>(); }},
          }) {
        Reset(kCloudTableOwner);
    }
};

WebApiRequestTable& CloudTable() {
    static CloudRequestTable table;
    return table;
}

TitleCloudTarget TargetOf(const NpAccountIdRecord* user) {
    return user ? TitleCloudTarget{false, user->account_id} : TitleCloudTarget{};
}

// Places a request of kind in slot, fills it and starts it.
template <typename Request>
bool StartIn(int32_t slot, int32_t kind, const NpAccountIdRecord* user, const std::function<void(Request&)>& fill) {
    WebApiRequestTable& table = CloudTable();
    table.ReleaseSlot(slot);
    // Set before anything can fail, so a start that returned false still needs
    // NetWebApiSlot_Release to clear it.
    g_NetWebApiSlotStatus[slot].busy = 1;
    table.Create(kind, slot);
    auto* request = static_cast<Request*>(table.SlotRequest(slot));
    if (!request) {
        g_NetWebApiSlotStatus[slot].result = -1;
        return false;
    }
    // Target and payload must be in place before StartSlot, as the request runs on its own worker
    // from then on. fill is called before StartIn returns, so the callers' lambdas can capture by
    // reference.
    request->target = TargetOf(user);
    fill(*request);
    if (table.StartSlot(slot)) return true;
    g_NetWebApiSlotStatus[slot].result = request->State();
    return false;
}

bool ReadVariables(const NpAccountIdRecord* user, const int32_t (&ids)[3]) {
    return StartIn<TitleCloudGetVariablesRequest>(0, kNetCloudKindReadVariables, user, [&](auto& request) {
        for (size_t i = 0; i < 3; ++i) request.Entries()[i] = TitleCloudVariable{ids[i], false, 0};
    });
}

bool WriteVariables(std::vector<TitleCloudVariable> entries) {
    return StartIn<TitleCloudSetVariablesRequest>(0, kNetCloudKindWriteVariables, nullptr,
                                                  [&](auto& request) { request.entries = std::move(entries); });
}

bool Download(const NpAccountIdRecord* user, int32_t dataSlot, size_t size) {
    return StartIn<TitleCloudDownloadRequest>(0, kNetCloudKindDownload, user,
                                              [&](auto& request) { request.SetData(dataSlot, size); });
}

bool Upload(int32_t slot, int32_t dataSlot, const uint8_t* bytes, size_t length) {
    return StartIn<TitleCloudUploadRequest>(slot, kNetCloudKindUpload, nullptr, [&](auto& request) {
        request.id = dataSlot;
        request.data.assign(bytes, bytes + length);
        request.info = {0};
    });
}

template <typename Request>
Request* SlotZero(int32_t kind) {
    WebApiRequestTable& table = CloudTable();
    // Comparing the kind first is what makes the cast valid: asking for a download while slot 0
    // holds a variable read gives null.
    return table.SlotKind(0) == kind ? static_cast<Request*>(table.SlotRequest(0)) : nullptr;
}

// Title variable entry of the read in slot 0, when it has a value.
const TitleCloudVariable* VariableEntry(int32_t index) {
    // index is a position in the request, not a variable id: after a read of {1, 2, 3}, index 1 is
    // variable 2.
    auto* request = SlotZero<TitleCloudGetVariablesRequest>(kNetCloudKindReadVariables);
    if (!request || index < 0 || size_t(index) >= request->Entries().size()) return nullptr;
    const TitleCloudVariable& entry = request->Entries()[size_t(index)];
    return entry.hasValue ? &entry : nullptr;
}

// A count as the cloud holds it: 0 when missing or negative.
int64_t Count(int32_t index) {
    const TitleCloudVariable* entry = VariableEntry(index);
    return entry && entry->value >= 0 ? entry->value : 0;
}

const TitleCloudDataEntry* DownloadEntry() {
    auto* request = SlotZero<TitleCloudDownloadRequest>(kNetCloudKindDownload);
    return request && request->Entry().hasData ? &request->Entry() : nullptr;
}

// Stops at the largest int64_t, because the counts are written as signed values: 41 becomes 42,
// but the maximum stays put instead of turning negative in the cast.
uint64_t Plus1(uint64_t count) {
    return count >= uint64_t(std::numeric_limits<int64_t>::max()) ? count : count + 1;
}

}  // namespace

// Returns true only while the request is running. The first poll after its end stores its state,
// or -1 when the slot holds no request. An idle or out-of-range slot also gives false, so false
// alone does not mean success.
bool NetWebApiSlot_Poll(int32_t slot) {
    if (slot < 0 || slot >= kNetCloudSlots || !g_NetWebApiSlotStatus[slot].busy) return false;
    WebApiRequestTable& table = CloudTable();
    if (table.SlotRequest(slot) && table.IsSlotRunning(slot)) return true;
    g_NetWebApiSlotStatus[slot].result = table.SlotRequest(slot) ? table.SlotState(slot) : -1;
    g_NetWebApiSlotStatus[slot].busy = 1;
    return false;
}

int32_t NetWebApiSlot_GetResult(int32_t slot) {
    return slot >= 0 && slot < kNetCloudSlots ? g_NetWebApiSlotStatus[slot].result : -1;
}

void NetWebApiSlot_Release(int32_t slot) {
    if (slot < 0 || slot >= kNetCloudSlots) return;
    CloudTable().ReleaseSlot(slot);
    g_NetWebApiSlotStatus[slot].busy = 0;
}

void NetWebApiSlot_ReleaseAll() {
    for (int32_t slot = 0; slot < kNetCloudSlots; ++slot) NetWebApiSlot_Release(slot);
}

void NetWebApiSlot_AbortAll() {
    NetWebApiSlot_ReleaseAll();
    NpTitleCloud_Init();
}

bool NetCloud_ReadOwnVariables() { return ReadVariables(nullptr, {1, 2, 3}); }

// Kind 3 has variables of its own, while 0, 1, 2 and 4 share one set. Any other value is itself
// used as the variable id, so kind 7 reads {7, 7, 7} and indexes 0 to 2 all name that variable.
bool NetCloud_ReadUserVariables(const NpAccountIdRecord* user, int32_t menuKind) {
    if (menuKind == 3) return ReadVariables(user, {21, 22, 23});
    if (menuKind >= 0 && menuKind <= 4) return ReadVariables(user, {1, 2, 3});
    return ReadVariables(user, {menuKind, menuKind, menuKind});
}

// Setting variable 1 back to 0 undoes NetCloud_MarkMatchStarted. The counts go out as totals, not
// increments, so a later write also carries what a failed one did not deliver.
bool NetCloud_WriteOwnVariables() {
    return WriteVariables({{1, false, 0},
                           {2, false, int64_t(g_NetOnlineLocal.disconnects)},
                           {3, false, int64_t(g_NetOnlineLocal.matches)}});
}

bool NetCloud_MarkMatchStarted() { return WriteVariables({{1, false, 1}}); }

bool NetCloud_CountFinishedMatch() {
    g_NetOnlineLocal.matches = Plus1(g_NetOnlineLocal.matches);
    return NetCloud_WriteOwnVariables();
}

// An interrupted match raises both counts: 3 disconnects in 40 matches become 4 in 41. The local
// record stays raised even if the write cannot start.
bool NetCloud_CountInterruptedMatch() {
    g_NetOnlineLocal.disconnects = Plus1(g_NetOnlineLocal.disconnects);
    g_NetOnlineLocal.matches = Plus1(g_NetOnlineLocal.matches);
    return NetCloud_WriteOwnVariables();
}

bool NetCloud_DownloadOwnData() { return Download(nullptr, kOnlineDataSlot, kNetCloudDataBytes); }

bool NetCloud_DownloadUserData(const NpAccountIdRecord* user, int32_t dataSlot) {
    return Download(user, dataSlot, kNetCloudDataBytes);
}

int32_t NetCloud_SmallDataSlot(int32_t menuKind) { return menuKind >= 0 && menuKind <= 4 ? 2 : -1; }

bool NetCloud_DownloadUserSmallData(const NpAccountIdRecord* user, int32_t menuKind) {
    return Download(user, NetCloud_SmallDataSlot(menuKind), kNetCloudSmallDataBytes + 1);
}

bool NetCloud_UploadOnlineData(int32_t slot) {
    if (slot < 0 || slot >= kNetCloudSlots) return false;
    // Must run before the image is written, so that any change it makes to the local record is
    // part of the upload.
    NetProfile_EvalDisplaySlots(g_NetOnlineLocal, true, 0, -1);
    std::vector<uint8_t> image(kNetSaveImageBytes);
    NetOnlineData_SaveWrite(g_NetOnlineLocal, image.data());
    return Upload(slot, kOnlineDataSlot, image.data(), image.size());
}

bool NetCloud_UploadData(int32_t menuKind, const void* bytes, size_t length) {
    return Upload(0, NetCloud_SmallDataSlot(menuKind), static_cast<const uint8_t*>(bytes), bytes ? length : 0);
}

// Overwrites both local counts, with 0 for one the read did not deliver. Returns false only when
// variable 1 was read as 1, so a missing mark counts as no match in progress.
bool NetCloud_TakeOwnVariables() {
    g_NetOnlineLocal.disconnects = uint64_t(Count(1));
    g_NetOnlineLocal.matches = uint64_t(Count(2));
    const TitleCloudVariable* inMatch = VariableEntry(0);
    return !(inMatch && inMatch->value == 1);
}

bool NetCloud_GetCounters(int64_t* disconnects, int64_t* matches) {
    *disconnects = Count(1);
    *matches = Count(2);
    return true;
}

// -1 means slot 0 holds no variable read or its state is not 0. Otherwise 1 means both counts have
// values and 0 that one is missing; the match mark is not considered.
int32_t NetCloud_VariablesStatus() {
    if (!SlotZero<TitleCloudGetVariablesRequest>(kNetCloudKindReadVariables) || CloudTable().SlotState(0) != 0)
        return -1;
    return VariableEntry(1) && VariableEntry(2) ? 1 : 0;
}

int64_t NetCloud_GetVariable(int32_t index) {
    const TitleCloudVariable* entry = VariableEntry(index);
    return entry ? entry->value : 0;
}

int32_t NetCloud_DownloadStatus() {
    if (!SlotZero<TitleCloudDownloadRequest>(kNetCloudKindDownload) || CloudTable().SlotState(0) != 0) return -1;
    return DownloadEntry() ? 1 : 0;
}

int32_t NetCloud_DownloadSize() {
    const TitleCloudDataEntry* entry = DownloadEntry();
    return entry ? entry->received : 0;
}

bool NetCloud_CopyDownload(void* destination, size_t length) {
    const TitleCloudDataEntry* entry = DownloadEntry();
    if (!entry) return false;
    // The smallest of the three limits wins: with length 100, 40 bytes received and a 102400-byte
    // buffer, 40 are copied. A negative received becomes 0 before the cast, which would otherwise
    // make it huge.
    const size_t n = std::min({length, size_t(std::max(entry->received, 0)), entry->buffer.size()});
    if (n) std::memcpy(destination, entry->buffer.data(), n);
    return true;
}

bool NetCloud_ApplyDownload() {
    const TitleCloudDataEntry* entry = DownloadEntry();
    if (!entry) {
        NetOnlineData_LoadLocal(nullptr, 0, 0);
        return false;
    }
    const size_t size = std::min(size_t(std::max(entry->received, 0)), entry->buffer.size());
    NetOnlineData_LoadLocal(entry->buffer.data(), size, uint64_t(std::max<int64_t>(entry->updated.GetTick(), 0)));
    auto* request = SlotZero<TitleCloudDownloadRequest>(kNetCloudKindDownload);
    g_NetOnlineLocal.stats.loadFlag = request->SharedCopyFound() ? 1 : 0;
    return true;
}

bool NetCloud_ApplyDownloadTo(NetOnlineData& record) {
    const TitleCloudDataEntry* entry = DownloadEntry();
    if (!entry) return false;
    const int64_t stamp = std::max<int64_t>(entry->updated.GetTick(), 0);
    std::string problem;
    const size_t size = std::min(size_t(std::max(entry->received, 0)), entry->buffer.size());
    NetOnlineData_SaveRead(record, entry->buffer.data(), size, &problem);
    // Must follow the read, since the fallback takes lastSaveTime from the record just filled. A
    // cloud tick of 500 gives sourceId 500; a tick of 0 or less gives lastSaveTime.
    record.sourceId = stamp != 0 ? uint64_t(stamp) : record.stats.lastSaveTime;
    return true;
}

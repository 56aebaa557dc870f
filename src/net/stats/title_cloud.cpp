/*
 * Performs cloud requests against the local store's cloud files in two steps: a setter copies its
 * arguments into the slot's record, and the poll carries out the first pending record in a fixed
 * order. Creating a request takes the lowest free slot, and deleting it makes the slot free again.
 * Data blocks and variables differ in their file name prefix and in how results reach the caller's
 * byte records. The slots and the last write time are shared by all callers and have no lock here.
 */
#include "net/stats/title_cloud.h"

#include <algorithm>
#include <cstring>

#include "files/byte_order.h"
#include "net/stats/local_store.h"
#include "net/stats/record_bytes.h"
#include "services/store_sdk.h"

namespace {

// Fixed for good: the names of the player's cloud files.
constexpr const char* kDataPrefix = "talvorinblock";
constexpr const char* kDebugDataPrefix = "dbgtalvorinbk";
constexpr const char* kVariablePrefix = "talvorinvr";
constexpr const char* kDebugVariablePrefix = "dbgtalvovr";

// The setters fill these request records by position, with pending first, so the order of the
// fields must match the brace lists there.
struct DeleteDataReq {
    bool pending = false;
    int32_t dataId = 0;
};
struct GetDataReq {
    bool pending = false;
    int32_t dataId = 0;
    uint8_t* status = nullptr;
    uint8_t* buffer = nullptr;
    int32_t bufferSize = 0;
};
struct SetDataReq {
    bool pending = false;
    int32_t dataId = 0;
    const void* data = nullptr;
    int32_t size = 0;
};
// One shape serves three requests: all use ids and count, only get uses records and only set uses
// values. The setters pass null for the pointer that does not apply.
struct VariablesReq {
    bool pending = false;
    const int32_t* ids = nullptr;
    uint8_t* records = nullptr;    // get
    const int64_t* values = nullptr;  // set
    int32_t count = 0;
};

// An id of -1 marks a free slot; a taken one holds its own index.
struct Slot {
    int32_t id = -1;
    DeleteDataReq deleteData;
    GetDataReq getData;
    SetDataReq setData;
    VariablesReq deleteVariables, getVariables, setVariables;
};

Slot g_slots[kTitleCloudSlots];
int64_t g_lastWriteTime = 0;

bool ValidCloudSlot(int32_t slot) { return slot >= 0 && slot < kTitleCloudSlots; }

// Drops the request records but puts the id back, so the slot stays taken by its owner.
void ClearRecords(Slot& slot) {
    const int32_t id = slot.id;
    slot = Slot{};
    slot.id = id;
}

int32_t SetVariables(const VariablesReq& r) {
    if (LocalStore* store = LocalStore_Cloud())
        for (int32_t i = 0; i < r.count; ++i) {
            uint8_t bytes[8];
            // The file holds the value in a fixed byte order: 258 is stored as 2, 1 and six zero
            // bytes.
            Record_WriteU64(bytes, uint64_t(r.values[i]));
            store->FileWrite(TitleCloud_VariableName(r.ids[i]), bytes, sizeof bytes);
        }
    return 0;
}

int32_t GetVariables(const VariablesReq& r, int32_t* out) {
    LocalStore* store = LocalStore_Cloud();
    if (!store) {
        LocalStore* any = LocalStore_Current();
        *out = !any || !any->CloudEnabledForAccount() ? 1 : 2;
        return -1;
    }
    for (int32_t i = 0; i < r.count; ++i) {
        uint8_t* record = r.records + size_t(i) * kTitleCloudVariableBytes;
        uint8_t* value = record + kTitleCloudVariableValueAt;
        const std::string name = TitleCloud_VariableName(r.ids[i]);
        // Cleared first, so a missing variable reads as zero whatever the caller's record held.
        std::memset(value, 0, 8);
        if (store->FileExists(name)) {
            store->FileRead(name, value, 8);
            // This word is only ever set, not cleared, so the caller must hand in records where it
            // is zero; otherwise a missing variable would seem to exist.
            Le_WriteU32(record + kTitleCloudVariableExistsAt, 1);
        }
    }
    return 0;
}

int32_t DeleteVariables(const VariablesReq& r) {
    LocalStore* store = LocalStore_Cloud();
    if (!store) return -1;
    for (int32_t i = 0; i < r.count; ++i) store->FileDelete(TitleCloud_VariableName(r.ids[i]));
    return 0;
}

int32_t SetData(const SetDataReq& r) {
    LocalStore* store = LocalStore_Cloud();
    if (!store) return -1;
    const std::string name = TitleCloud_DataName(r.dataId);
    // A block that could not be written is a failure the caller must hear of.
    if (r.size < 0 || (r.size > 0 && !r.data) || !store->FileWrite(name, r.data, size_t(r.size))) return -1;
    // Reached only after a successful write, so a failed one leaves the earlier stamp in place.
    g_lastWriteTime = store->FileTimestamp(name);
    return 0;
}

int32_t GetData(const GetDataReq& r, int32_t* out) {
    LocalStore* store = LocalStore_Cloud();
    // A null buffer is accepted when bufferSize is 0; the status record is needed in every case.
    if (!store || !r.status || (r.bufferSize > 0 && !r.buffer)) return -1;
    const std::string name = TitleCloud_DataName(r.dataId);
    int32_t n = 0;
    if (store->FileExists(name)) {
        // Both limits keep negatives out: a negative bufferSize asks for 0 bytes, and a negative
        // read result counts as 0 bytes read.
        n = std::max(0, store->FileRead(name, r.buffer, size_t(std::max(0, r.bufferSize))));
        Record_WriteU64(r.status + kTitleCloudStatusStampAt, uint64_t(store->FileTimestamp(name)));
    }
    // A missing file is no failure: the size is 0, the result is 0 and the stamp bytes are left as
    // the caller had them.
    Le_WriteU32(r.status + kTitleCloudStatusSizeAt, uint32_t(n));
    *out = n;
    return 0;
}

int32_t DeleteData(const DeleteDataReq& r) {
    LocalStore* store = LocalStore_Cloud();
    if (!store) return -1;
    store->FileDelete(TitleCloud_DataName(r.dataId));
    return 0;
}

}  // namespace

std::string TitleCloud_DataName(int32_t dataId) {
    // The debug mode is read on every call, so a block written in one mode is looked for under
    // another name after the mode changes.
    return (NetDevSetting_Get().debugMode == 1 ? kDebugDataPrefix : kDataPrefix) + std::to_string(dataId);
}

std::string TitleCloud_VariableName(int32_t variableId) {
    return (NetDevSetting_Get().debugMode == 1 ? kDebugVariablePrefix : kVariablePrefix) + std::to_string(variableId);
}

int64_t TitleCloud_LastWriteTime() { return g_lastWriteTime; }

void NpTitleCloud_Init() {
    // Frees every slot, including those in use, but leaves g_lastWriteTime alone.
    for (Slot& slot : g_slots) slot = Slot{};
}

int32_t NpTitleCloud_CreateRequest() {
    const int32_t slot = NpTitleCloud_FirstFreeSlot();
    if (slot < 0) return -1;
    // Starts from empty records, so nothing pending from an earlier use can run.
    g_slots[slot] = Slot{};
    g_slots[slot].id = slot;
    return slot;
}

int32_t NpTitleCloud_DeleteRequest(int32_t slot) {
    if (!ValidCloudSlot(slot)) return -1;
    g_slots[slot] = Slot{};
    return 0;
}

void NpTitleCloud_ClearSlot(int32_t slot) {
    if (ValidCloudSlot(slot)) ClearRecords(g_slots[slot]);
}

int32_t NpTitleCloud_FirstFreeSlot() {
    for (int32_t i = 0; i < kTitleCloudSlots; ++i)
        if (g_slots[i].id == -1) return i;
    return -1;
}

int32_t NpTitleCloud_DeleteData(int32_t slot, int32_t dataId) {
    if (!ValidCloudSlot(slot)) return kTitleCloudBadSlot;
    // Replaces an earlier record of the same kind in this slot. Only the slot's range is checked,
    // not whether it was taken, and that holds for the other setters too.
    g_slots[slot].deleteData = {true, dataId};
    return 0;
}

int32_t NpTitleCloud_GetData(int32_t slot, int32_t dataId, uint8_t* status, uint8_t* buffer, int32_t bufferSize) {
    if (!ValidCloudSlot(slot)) return kTitleCloudBadSlot;
    // Only the pointers are stored; status and buffer are written during the poll, so they must
    // live until then.
    g_slots[slot].getData = {true, dataId, status, buffer, bufferSize};
    return 0;
}

int32_t NpTitleCloud_SetData(int32_t slot, int32_t dataId, const void* data, int32_t size) {
    if (!ValidCloudSlot(slot)) return kTitleCloudBadSlot;
    g_slots[slot].setData = {true, dataId, data, size};
    return 0;
}

int32_t NpTitleCloud_DeleteVariables(int32_t slot, const int32_t* variableIds, int32_t count) {
    if (!ValidCloudSlot(slot)) return kTitleCloudBadSlot;
    g_slots[slot].deleteVariables = {true, variableIds, nullptr, nullptr, count};
    return 0;
}

int32_t NpTitleCloud_GetVariables(int32_t slot, const int32_t* variableIds, uint8_t* variables, int32_t count) {
    if (!ValidCloudSlot(slot)) return kTitleCloudBadSlot;
    g_slots[slot].getVariables = {true, variableIds, variables, nullptr, count};
    return 0;
}

int32_t NpTitleCloud_SetVariables(int32_t slot, const int32_t* variableIds, const int64_t* values, int32_t count) {
    if (!ValidCloudSlot(slot)) return kTitleCloudBadSlot;
    g_slots[slot].setVariables = {true, variableIds, nullptr, values, count};
    return 0;
}

int32_t NpTitleCloud_Poll(int32_t slot, int32_t* out) {
    if (!ValidCloudSlot(slot)) return kTitleCloudBadSlot;
    *out = 0;
    // The array check below covers all three variable records before anything runs, so one bad
    // record fails the poll even if another would have gone first. A count of 0 passes with null
    // arrays.
    const Slot& s = g_slots[slot];
    // A variables request without its arrays does nothing.
    for (const VariablesReq* r : {&s.setVariables, &s.getVariables, &s.deleteVariables})
        if (r->pending && r->count > 0 && (!r->ids || (r == &s.setVariables ? !r->values : r == &s.getVariables && !r->records)))
            return -1;
    // Performing a record does not clear its pending flag. A second poll would repeat the same
    // request and never reach a later one, so the slot must be cleared or deleted between
    // requests.
    if (s.setVariables.pending) return SetVariables(s.setVariables);
    if (s.getVariables.pending) return GetVariables(s.getVariables, out);
    if (s.deleteVariables.pending) return DeleteVariables(s.deleteVariables);
    if (s.setData.pending) return SetData(s.setData);
    if (s.getData.pending) return GetData(s.getData, out);
    if (s.deleteData.pending) return DeleteData(s.deleteData);
    return 0;
}

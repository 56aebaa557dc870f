// The title cloud: the user's numbered data blocks and 64-bit variables, each
// one cloud file of the local store named by a fixed prefix and the number
// (normal and debug names apart, so the two never mix). Requests take one of
// 16 slots, fill one record, poll the slot and give it back; every store call
// here answers at once, so a request completes in one poll.
//
// The records a caller hands over are byte layouts:
//   data status, 520 bytes: i64 LE at 48 the file's time stamp (seconds
//     since 1970), i32 LE at 108 the bytes read;
//   variable, 136 bytes: i32 LE at 44 1 when the variable exists, the 8
//     bytes at 104 the value as its file holds it (zero when missing).
// Slots are not locked: callers keep one request at a time per slot.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t kTitleCloudSlots = 16;
constexpr int32_t kTitleCloudBadSlot = int32_t(0x8055070e);
constexpr size_t kTitleCloudStatusBytes = 520;
constexpr size_t kTitleCloudVariableBytes = 136;
constexpr size_t kTitleCloudStatusStampAt = 48;
constexpr size_t kTitleCloudStatusSizeAt = 108;
constexpr size_t kTitleCloudVariableExistsAt = 44;
constexpr size_t kTitleCloudVariableValueAt = 104;

// The file names of data block n and variable n under the current debugMode.
std::string TitleCloud_DataName(int32_t dataId);
std::string TitleCloud_VariableName(int32_t variableId);
// The time stamp of the data block written last.
int64_t TitleCloud_LastWriteTime();

void NpTitleCloud_Init();
int32_t NpTitleCloud_CreateRequest();
int32_t NpTitleCloud_DeleteRequest(int32_t slot);
void NpTitleCloud_ClearSlot(int32_t slot);
int32_t NpTitleCloud_FirstFreeSlot();

// The setters keep the caller's pointers until the request is performed.
int32_t NpTitleCloud_DeleteData(int32_t slot, int32_t dataId);
int32_t NpTitleCloud_GetData(int32_t slot, int32_t dataId, uint8_t* status, uint8_t* buffer, int32_t bufferSize);
int32_t NpTitleCloud_SetData(int32_t slot, int32_t dataId, const void* data, int32_t size);
int32_t NpTitleCloud_DeleteVariables(int32_t slot, const int32_t* variableIds, int32_t count);
int32_t NpTitleCloud_GetVariables(int32_t slot, const int32_t* variableIds, uint8_t* variables, int32_t count);
int32_t NpTitleCloud_SetVariables(int32_t slot, const int32_t* variableIds, const int64_t* values, int32_t count);

// Performs the slot's first pending request (set variables, get variables,
// delete variables, set data, get data, delete data); 0 done, -1 failed.
// out is 0 first; get data sets it to the bytes read; get variables with the
// cloud off sets it to 1 (off for the account) or 2 (off for the game).
int32_t NpTitleCloud_Poll(int32_t slot, int32_t* out);

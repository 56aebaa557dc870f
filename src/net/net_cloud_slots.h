// The online layer's title-cloud operations in the cloud request table: the
// player's three title variables (match in progress, disconnect count,
// match count), downloads of the player's or another player's saved data,
// and uploads of the player's online data. Each operation fills one slot of
// the table (slot 0 for all but the online-data upload) and starts its
// request; the caller polls the slot once a frame, reads the result and
// releases the slot.
//
// All of it runs on the game thread; each request works on its own worker.
#pragma once
#include <cstddef>
#include <cstdint>

#include "services/service_helpers.h"

struct NetOnlineData;

constexpr int32_t kNetCloudSlots = 8;
constexpr int32_t kNetCloudKindDownload = 3;
constexpr int32_t kNetCloudKindReadVariables = 4;
constexpr int32_t kNetCloudKindUpload = 5;
constexpr int32_t kNetCloudKindWriteVariables = 6;
constexpr size_t kNetCloudDataBytes = 102400;
constexpr size_t kNetCloudSmallDataBytes = 31744;

struct NetWebApiSlotStatus {
    uint8_t busy = 0;
    int32_t result = -1;
};
extern NetWebApiSlotStatus g_NetWebApiSlotStatus[kNetCloudSlots];

// false while nothing waits on the slot or its request still runs; once it
// has ended the result is stored (busy stays 1) and false returned.
bool NetWebApiSlot_Poll(int32_t slot);
int32_t NetWebApiSlot_GetResult(int32_t slot);
void NetWebApiSlot_Release(int32_t slot);
void NetWebApiSlot_ReleaseAll();
// Releases every slot and frees every slot of the title cloud.
void NetWebApiSlot_AbortAll();

// Starting operations: true when the request runs. user null means the
// local user.
bool NetCloud_ReadOwnVariables();
bool NetCloud_ReadUserVariables(const NpAccountIdRecord* user, int32_t menuKind);
bool NetCloud_WriteOwnVariables();
bool NetCloud_MarkMatchStarted();
bool NetCloud_CountFinishedMatch();
bool NetCloud_CountInterruptedMatch();
bool NetCloud_DownloadOwnData();
bool NetCloud_DownloadUserData(const NpAccountIdRecord* user, int32_t dataSlot);
// The small data (a replay) takes at most kNetCloudSmallDataBytes; its
// download buffer holds one byte more, so a longer file shows as longer
// instead of arriving cut to fit.
bool NetCloud_DownloadUserSmallData(const NpAccountIdRecord* user, int32_t menuKind);
bool NetCloud_UploadOnlineData(int32_t slot);
bool NetCloud_UploadData(int32_t menuKind, const void* bytes, size_t length);

// Readers of the request in slot 0.
bool NetCloud_TakeOwnVariables();
bool NetCloud_GetCounters(int64_t* disconnects, int64_t* matches);
int32_t NetCloud_VariablesStatus();
int64_t NetCloud_GetVariable(int32_t index);
int32_t NetCloud_DownloadStatus();
int32_t NetCloud_DownloadSize();
bool NetCloud_CopyDownload(void* destination, size_t length);
bool NetCloud_ApplyDownload();
bool NetCloud_ApplyDownloadTo(NetOnlineData& record);

// The data slot a menu kind's small data lives in: 2 for kinds 0-4, else -1.
int32_t NetCloud_SmallDataSlot(int32_t menuKind);

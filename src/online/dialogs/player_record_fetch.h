// What the look-up of another player's record makes of the answers it
// fetches: the time stamp of their online data as calendar seconds and as
// the record's text, the warning flag of their disconnect and match counts,
// and whether a downloaded replay can be shown (the common dialog row that
// tells the player otherwise).
//
// The stamp is local time, as the service hands it on: it becomes seconds
// through mktime with daylight saving left to the C library (tm_isdst -1),
// in the time zone the process runs in; nothing here sets TZ.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "online/dialogs/uploaded_replay.h"

struct NetRecordStamp {
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Calendar seconds of a stamp; 0 for a stamp no clock gives (a field out of
// its range, a year before 1970 or after 9999) or one mktime refuses.
int64_t NetRecordStamp_ToSeconds(const NetRecordStamp& stamp);
// "YYYY/MM/DD hh:mm:ss" of calendar seconds in local time; empty for 0.
std::string NetRecordStamp_Text(int64_t seconds);

// The record's warning: set when the first count (disconnects) is at least
// a fifth of the second (matches) once there are 100 matches, or at least
// 20 before; never for a first count of 0.
bool NetRecordView_Warning(uint64_t first, uint64_t second);

// The common dialog rows of a fetched replay.
constexpr int32_t kNetRowReplayUnusable = 113;
constexpr int32_t kNetRowReplayOtherVersion = 114;

// What a downloaded replay of size bytes, into a buffer of capacity bytes,
// gives: 0 and out filled when it can be shown; kNetRowReplayOtherVersion
// and out filled when it is of another format (the player may still look
// at it); kNetRowReplayUnusable when it is empty, larger than its buffer
// (it was not copied whole), refused by the uploaded replay's reader, or its
// body refused by the replay file's reader.
int32_t NetReplayFetch_Check(const uint8_t* data, size_t size, size_t capacity, UploadedReplay& out);

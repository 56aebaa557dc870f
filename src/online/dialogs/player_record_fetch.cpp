/*
 * Turns fetched record data into what a screen can show: a local time stamp into seconds and back
 * into text, two counts into a flag, and downloaded bytes into a replay with a dialog row. Nothing
 * is kept between calls. In both stamp functions 0 seconds means that there is no time.
 */
#include "online/dialogs/player_record_fetch.h"

#include <cstdio>
#include <ctime>

#include "replay/replay_file.h"

namespace {
bool Within(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }
}  // namespace

int64_t NetRecordStamp_ToSeconds(const NetRecordStamp& s) {
    // mktime rolls fields over instead of refusing them: without this check month 13 would quietly
    // become January of the next year.
    if (!Within(s.year, 1970, 9999) || !Within(s.month, 1, 12) || !Within(s.day, 1, 31) || !Within(s.hour, 0, 23) ||
        !Within(s.minute, 0, 59) || !Within(s.second, 0, 60))
        return 0;
    std::tm tm{};
    tm.tm_year = s.year - 1900;
    tm.tm_mon = s.month - 1;
    tm.tm_mday = s.day;
    tm.tm_hour = s.hour;
    tm.tm_min = s.minute;
    tm.tm_sec = s.second;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    return t == std::time_t(-1) || t < 0 ? 0 : int64_t(t);
}

std::string NetRecordStamp_Text(int64_t seconds) {
    if (seconds == 0) return {};
    const std::time_t t = std::time_t(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return {};
    char text[40];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

bool NetRecordView_Warning(uint64_t first, uint64_t second) {
    if (first == 0) return false;
    // The division drops the units before doubling, so 109 still gives a threshold of 20 and 110
    // gives 22.
    if (second >= 100) return first >= 2 * (second / 10);
    return first >= 20;
}

int32_t NetReplayFetch_Check(const uint8_t* data, size_t size, size_t capacity, UploadedReplay& out) {
    out = UploadedReplay();
    if (!data || size == 0 || size > capacity) return kNetRowReplayUnusable;
    if (UploadedReplay_Read(data, size, out) != UploadedReplayError::kNone) return kNetRowReplayUnusable;
    // The body is played as it came: the replay reader must take it whole.
    CReplayFile body;
    if (!body.ReadAll(out.body, out.bodyLength)) {
        out = UploadedReplay();
        return kNetRowReplayUnusable;
    }
    // The version is compared last, so a replay of another format has also passed both readers and
    // out stays filled for it.
    return out.Version() == kUploadedReplayVersion ? 0 : kNetRowReplayOtherVersion;
}

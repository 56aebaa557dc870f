/*
 * Builds timestamped lines as strings and appends them to one optional file. Once a caller has
 * opened the log, a line is put together from the time, a bracketed place in the code and the
 * message, then written in a single call. While no file is open, writes return without doing
 * anything.
 */
#include "shell/framework_log.h"

#include <chrono>
#include <ctime>

namespace qox {

LogTime LogTime_Now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    LogTime time;
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    time.millisecond =
        int32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return time;
}

std::string FrameworkLog_FormatTime(const LogTime& time) {
    char text[64];
    std::snprintf(text, sizeof text, "[%04d/%02d/%02d %02d:%02d:%02d.%03d]", time.year, time.month, time.day,
                  time.hour, time.minute, time.second, time.millisecond);
    return text;
}

const char* FrameworkLog_Banner() { return "+--------------------------------+\n"; }

std::string FrameworkLog_Format(const char* format, int32_t number, const char* text) {
    char formatted[256];
    // The text is passed before the number, the reverse of the parameter order, so a format with
    // %d ahead of %s would read the wrong arguments. Results over 255 characters are cut.
    std::snprintf(formatted, sizeof formatted, format, text ? text : "", number);
    return formatted;
}

bool FrameworkLog::Open(const std::string& diskPath) {
    Close();
    // Binary mode keeps the CR LF that callers write exactly as it stands.
    file = std::fopen(diskPath.c_str(), "wb");
    if (file) path = diskPath;
    return file != nullptr;
}

void FrameworkLog::Close() {
    if (file) std::fclose(file);
    file = nullptr;
    path.clear();
}

void FrameworkLog::Write(const std::string& text) {
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    // Flushing on each write hands the line to the system at once, so it outlives a crash of the
    // process.
    std::fflush(file);
}

FrameworkLog& FrameworkLog_Get() {
    static FrameworkLog log;
    return log;
}

void FrameworkLog_AchievementUnlock(FrameworkLog& log, int32_t line, const char* achievementId, const LogTime& time) {
    if (!log.IsOpen()) return;
    // The id is data: it is appended, never used as a format.
    log.Write(FrameworkLog_FormatTime(time) + FrameworkLog_Format("[%s:%d]", line, "qox::SteamAchievements::Unlock") +
              "UnlockAhievement id:" + (achievementId ? achievementId : "") +
              "\r\n");
}

}  // namespace qox

// The framework log: an optional text file of timestamped lines that the
// framework's helpers write (achievement unlocks among them). Nothing is
// written while no file is open.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace qox {

struct LogTime {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;
};
// The local wall-clock time now.
LogTime LogTime_Now();

// "[YYYY/MM/DD hh:mm:ss.mmm]".
std::string FrameworkLog_FormatTime(const LogTime& time);
// "+--------------------------------+\n".
const char* FrameworkLog_Banner();
// A place in the code as a log line names it: `format` (one of the code's
// own, with a %s then a %d) filled with `text` and `number`, as "[%s:%d]"
// gives "[name:31]".
std::string FrameworkLog_Format(const char* format, int32_t number, const char* text);

class FrameworkLog {
public:
    FrameworkLog() = default;
    ~FrameworkLog() { Close(); }
    FrameworkLog(const FrameworkLog&) = delete;
    FrameworkLog& operator=(const FrameworkLog&) = delete;

    // Opens (creating or emptying) the log at a disk path; false when it
    // cannot be written.
    bool Open(const std::string& diskPath);
    void Close();
    bool IsOpen() const { return file != nullptr; }
    const std::string& Path() const { return path; }
    // Writes the text as it stands and flushes; nothing without a file.
    void Write(const std::string& text);

private:
    std::FILE* file = nullptr;
    std::string path;
};

// The process's log; closed at exit.
FrameworkLog& FrameworkLog_Get();

// The line of an achievement unlock, written and flushed when the log is open:
// the time, "[qox::SteamAchievements::Unlock:<line>]UnlockAhievement", the
// achievement's id as " id:<id>", then CR LF.
void FrameworkLog_AchievementUnlock(FrameworkLog& log, int32_t line, const char* achievementId,
                                    const LogTime& time = LogTime_Now());

}  // namespace qox

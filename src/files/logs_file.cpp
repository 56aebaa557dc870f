/*
 * Writes text logs through the inherited ofstream, with m_open deciding whether a write goes
 * ahead. The stamped calls put the time out first and leave the text, line feed and flush to
 * Write.
 */
#include "files/logs_file.h"

#include <cstdio>

CDxlLogsFile::~CDxlLogsFile() { Close(); }

void CDxlLogsFile::Open(const char* fileName) {
    Close();
    if (!fileName) return;
    clear();
    open(fileName, std::ios::out | std::ios::trunc);
    m_open = good() ? 1 : 0;
}

void CDxlLogsFile::Write(const char* text, int newline) {
    if (!m_open || !text) return;
    *this << text;
    if (newline) put('\n');
    flush();
}

void CDxlLogsFile::WriteStamped(const char* text, int newline) { WriteStampedAt(std::time(nullptr), text, newline); }

void CDxlLogsFile::WriteStampedAt(std::time_t when, const char* text, int newline) {
    if (!m_open) return;
    std::tm utc{};
    gmtime_r(&when, &utc);
    char stamp[48];
    // tm_year counts from 1900, so 124 gives 24; the remainder keeps later centuries to two
    // digits, 205 giving 05.
    std::snprintf(stamp, sizeof stamp, "[%02d.%02d.%02d %02d:%02d:%02d]", (utc.tm_year - 100) % 100, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    *this << stamp;
    Write(text, newline);
}

void CDxlLogsFile::Close() {
    if (!m_open) return;
    // std::ofstream::close sets the fail state itself when the close fails.
    close();
    m_open = 0;
}

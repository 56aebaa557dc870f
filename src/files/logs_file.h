// Text log files and the guarded entry buffer behind the network log.
#pragma once
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// A text log: lines are written and flushed at once, so a crash keeps
// everything logged before it. Every write is skipped while no file is open.
class CDxlLogsFile : public std::ofstream {
public:
    CDxlLogsFile() = default;
    virtual ~CDxlLogsFile();

    // Closes, then opens the file for writing (emptying it); the open flag
    // follows whether the stream is good afterwards.
    void Open(const char* fileName);
    // The text, then a line feed when newline is nonzero, then a flush.
    void Write(const char* text, int newline);
    // The UTC time now as "[yy.mm.dd hh:mm:ss]", then the text as Write.
    void WriteStamped(const char* text, int newline);
    // The same with the time given (seconds since 1970, UTC).
    void WriteStampedAt(std::time_t when, const char* text, int newline);
    // Closes an open file; a failing close leaves the stream failed.
    void Close();

    bool IsOpen() const { return m_open != 0; }

private:
    int m_open = 0;
};

// Log entries that several threads add to (the network threads and the
// game thread): every operation holds the lock for its whole run. A log made
// unguarded skips the lock.
template <typename Entry>
class CStackLog {
public:
    explicit CStackLog(bool guarded = true) : m_lock(guarded ? std::make_unique<std::mutex>() : nullptr) {}
    virtual ~CStackLog() { Clear(); }
    CStackLog(const CStackLog&) = delete;
    CStackLog& operator=(const CStackLog&) = delete;

    void Push(Entry entry) {
        Guard guard(m_lock.get());
        m_entries.push_back(std::move(entry));
    }
    // Drops every entry and gives the storage back.
    void Clear() {
        Guard guard(m_lock.get());
        std::vector<Entry>().swap(m_entries);
    }
    // Drops every entry and keeps the storage for the next ones.
    void Reset() {
        Guard guard(m_lock.get());
        m_entries.clear();
    }
    // A copy, taken under the lock.
    std::vector<Entry> Entries() const {
        Guard guard(m_lock.get());
        return m_entries;
    }
    size_t Capacity() const {
        Guard guard(m_lock.get());
        return m_entries.capacity();
    }

private:
    class Guard {
    public:
        explicit Guard(std::mutex* lock) : m_lock(lock) {
            if (m_lock) m_lock->lock();
        }
        ~Guard() {
            if (m_lock) m_lock->unlock();
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        std::mutex* m_lock;
    };

    std::vector<Entry> m_entries;
    std::unique_ptr<std::mutex> m_lock;
};

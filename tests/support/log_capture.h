// The game's log lines written while the object lives (and only those), for a
// test to read: the log file goes to a folder of its own and is read back on
// request.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/os/log.h"
#include "support/temp_folder.h"

class LogCapture {
public:
    LogCapture() {
        // Lines kept from before any file was started go into the first file;
        // they belong to no capture, so that file is started afresh.
        Log_StartFile(File());
        Log_StopFile();
        Log_StartFile(File());
    }
    ~LogCapture() { Log_StopFile(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line since the capture began.
    std::string Text() {
        Log_StopFile();
        std::ifstream in(File(), std::ios::binary);
        lines_.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        Log_StartFile(File());
        return lines_;
    }
    bool Holds(const std::string& text) { return Text().find(text) != std::string::npos; }

private:
    std::string File() const { return (folder_.Path() / "log.txt").string(); }

    TempFolder folder_{"talvorin-log"};
    std::string lines_;
};

// Game processes of an online battle on this machine (or of the two-ship
// sample), started headless by a test: each in a user folder of its own with its output in out.txt there,
// each on a UDP port nobody held a moment before, and each a child the test
// can wait for or kill. What they log is read back into the confirmed-frame
// checksums, the knock-out and the state the battle ended in.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "support/loopback_peers.h"

namespace netplay {

constexpr const char* kMatch = "chara=0/1,color=0/1,control=cpu/cpu,stage=0,rounds=1,seed=20261215";

inline uint16_t FreePort() { return RawUdpSocket().Endpoint().port; }

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A log cut for a failure message: its start (how the run began) and its end
// (where it stopped, with any sanitizer report), the middle left out.
inline std::string LogExcerpt(const std::string& log, size_t head = 2000, size_t tail = 4000) {
    if (log.size() <= head + tail) return log;
    return log.substr(0, head) + "\n[...]\n" + log.substr(log.size() - tail);
}

// The side's pad: right held for a while, then a button mashed, in a rhythm
// of its own, so each side's input changes where the other cannot predict.
// A shorter period changes it more often (more to roll back).
inline std::string PadScript(int side, int period = 97) {
    std::string script = "1 pad1\n";
    const int step = period + side * (period * 13 / 97 + 1);
    for (int frame = 300 + side * 17; frame < 6000; frame += step) {
        script += std::to_string(frame) + " pad1 right\n";
        script += std::to_string(frame + period * 31 / 97) + " pad1 a\n";
        script += std::to_string(frame + period * 40 / 97) + " pad1\n";
    }
    return script;
}

class GameProcess {
public:
    GameProcess() = default;
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;
    ~GameProcess() {
        if (pid_ > 0) {
            Kill();
            Wait();
        }
    }

    // The game in user (created), with env(1) assignments and options after
    // the headless ones.
    void Start(const std::filesystem::path& user, const std::string& environment, const std::string& options) {
        StartProgram(TALVORIN_GAME_BINARY, user, environment,
                     "--headless --game-dir '" + std::string(TALVORIN_GAME_DIR) + "' --user-dir '" + user.string() +
                         "' " + options);
    }
    // Any program, its output in user (created).
    void StartProgram(const std::string& binary, const std::filesystem::path& user, const std::string& environment,
                      const std::string& arguments) {
        user_ = user;
        std::filesystem::create_directories(user);
        const std::string command = "exec env " + environment + " '" + binary + "' " + arguments + " > '" +
                                    (user / "out.txt").string() + "' 2>&1";
        pid_ = fork();
        if (pid_ == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    // The exit status, or -1 when the process was killed or never ran.
    int Wait() {
        if (pid_ <= 0) return status_;
        int raw = 0;
        if (waitpid(pid_, &raw, 0) == pid_) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        pid_ = -1;
        return status_;
    }
    void Kill() {
        if (pid_ > 0) kill(pid_, SIGKILL);
    }
    std::string Log() const { return ReadFile(user_ / "out.txt"); }
    // Waits until the log holds text; false when the process ended first or
    // the limit passed.
    bool WaitForLog(const std::string& text, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (Log().find(text) != std::string::npos) return true;
            if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return Log().find(text) != std::string::npos;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    const std::filesystem::path& User() const { return user_; }

private:
    pid_t pid_ = -1;
    int status_ = -1;
    std::filesystem::path user_;
};

struct SideRun {
    std::string log;
    int status = -1;
    std::map<int, std::string> confirmed;  // frame -> checksum
    std::string ending;  // "the battle ended after frame F"
    std::string endChecksum;  // the state the battle ended in
    int downFrame = -1;
    int rollbacks = -1;
    int lifeLeft[2] = {-1, -1};
    int lifeMax[2] = {-1, -1};
    // What the match counted: "winner W; session wins A/B".
    std::string counted;
    // How the finish notices went: "the peer's came, ours accepted".
    std::string finish;
};

inline void ReadLog(SideRun& run) {
    static const std::regex confirmed("online: confirmed frame (\\d+) checksum ([0-9a-f]{8})");
    static const std::regex ending(
        "online: (the battle ended after frame \\d+), state checksum ([0-9a-f]{8}), life (\\d+)/(\\d+) and "
        "(\\d+)/(\\d+), (\\d+) rollbacks");
    static const std::regex counted("online: the result counts (winner -?\\d+; session wins \\d+/\\d+)");
    static const std::regex finish("online: finish notices: (the peer's [a-z ]+, ours [a-z ]+),");
    for (auto it = std::sregex_iterator(run.log.begin(), run.log.end(), confirmed); it != std::sregex_iterator(); ++it)
        run.confirmed[std::stoi((*it)[1])] = (*it)[2];
    std::smatch match;
    static const std::regex down("online: a fighter is down by battle frame (\\d+)");
    if (std::regex_search(run.log, match, down)) run.downFrame = std::stoi(match[1]);
    if (std::regex_search(run.log, match, counted)) run.counted = match[1];
    if (std::regex_search(run.log, match, finish)) run.finish = match[1];
    if (!std::regex_search(run.log, match, ending)) return;
    run.ending = match[1];
    run.endChecksum = match[2];
    run.lifeLeft[0] = std::stoi(match[3]);
    run.lifeMax[0] = std::stoi(match[4]);
    run.lifeLeft[1] = std::stoi(match[5]);
    run.lifeMax[1] = std::stoi(match[6]);
    run.rollbacks = std::stoi(match[7]);
}

}  // namespace netplay

// Game processes of an online battle on this machine (or of the two-ship
// sample), started headless by a test: each in a user folder of its own with its output in out.txt there,
// each on a UDP port nobody held a moment before, and each a child the test
// can wait for or kill. What they log is read back into the confirmed-frame
// checksums, the knock-out and the state the battle ended in, and two
// sides' ends are held against each other.
#pragma once
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_peers.h"

namespace netplay {

// Both fighters played by the CPU: the match plays itself.
constexpr const char* kMatch = "chara=0/1,color=0/1,control=cpu/cpu,stage=0,rounds=1,seed=20261215";
// Both fighters played by people at the pads (PadScript): what one presses
// changes the battle on both machines, so a mispredicted press is a frame
// the session takes back and runs again otherwise.
constexpr const char* kPeopleMatch = "chara=0/1,color=0/1,control=human/human,stage=0,rounds=1,seed=20261215";
// Their ranked match: the standard rule, two won rounds, the ranked result.
constexpr const char* kRankedPeopleMatch =
    "chara=0/1,color=0/1,control=human/human,stage=0,rounds=1,seed=20261215,wins=0/0,ranked=yes";

// A UDP port that nothing held a moment before, below the kernel's
// ephemeral range (32768 and up): a port the kernel hands to a bind of port
// 0 (a lobby client, another test's game) could otherwise be taken between
// this check and the game's own bind, which then fails.
inline uint16_t FreePort() {
    static std::mt19937 pick(std::random_device{}());
    std::uniform_int_distribution<int> ports(20000, 32000);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const uint16_t port = uint16_t(ports(pick));
        const int fd = socket(AF_INET, SOCK_DGRAM, 0);
        if (fd < 0) break;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        const bool free = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        if (free) return port;
    }
    return RawUdpSocket().Endpoint().port;
}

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

// A person at the side's pad, fighting: in bursts of a move or two it walks
// at the other fighter (now and then the other way, as a person turns to one
// who jumped over), jabs, kicks, strikes, does the special move or a throw,
// and every dozen bursts it stands still for a moment. Each side draws its
// rhythm from a generator of its own, so the presses the other machine
// predicts are wrong again and again. Frames count from the run's start.
inline std::string PadScript(int side) {
    struct Hold {
        const char* keys;  // '>' stands for the direction walked
        int frames;
    };
    static const std::vector<std::vector<Hold>> kBursts = {
        {{">", 12}},
        {{"> x", 5}, {"", 3}},
        {{"> y", 6}, {"", 4}},
        {{"> b", 8}, {"", 6}},
        {{"down x", 6}, {"", 4}},
        {{"down", 3}, {"down >", 3}, {"> b", 6}, {"", 8}},
        {{"down", 3}, {"down >", 3}, {"> y", 6}, {"", 8}},
        {{">", 3}, {"", 2}, {">", 10}},
        {{"x", 4}, {"", 3}, {"x", 4}, {"", 3}, {"b", 6}, {"", 6}},
    };
    uint32_t state = 12345u + uint32_t(side) * 7919u;
    auto draw = [&state](uint32_t count) {
        state = (state * 1103515245u + 12345u) & 0x7FFFFFFFu;
        return (state >> 8) % count;
    };
    std::string script = "1 pad1\n";
    int frame = 300 + side * 17;
    for (int burst = 1; frame < 20000; ++burst) {
        // Side 0 starts on the left.
        const bool towardRight = (side == 0) == (draw(10) < 7);
        for (const Hold& hold : kBursts[draw(uint32_t(kBursts.size()))]) {
            std::string keys = hold.keys;
            if (const size_t at = keys.find('>'); at != std::string::npos)
                keys.replace(at, 1, towardRight ? "right" : "left");
            script += std::to_string(frame) + " pad1" + (keys.empty() ? "" : " " + keys) + "\n";
            frame += hold.frames;
        }
        if (burst % 12 == 0) {
            script += std::to_string(frame) + " pad1\n";
            frame += 40 + int(draw(30));
        }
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

// Every 60th frame both runs confirmed has the same checksum in both: how
// many frames were compared, and how many of them came after the first
// run's knock-out.
struct ConfirmedCompared {
    int frames = 0;
    int afterDown = 0;
};
inline ConfirmedCompared ExpectSameConfirmedFrames(const SideRun& a, const SideRun& b) {
    ConfirmedCompared compared;
    for (const auto& [frame, checksum] : a.confirmed) {
        const auto other = b.confirmed.find(frame);
        if (other == b.confirmed.end()) continue;
        EXPECT_EQ(checksum, other->second) << "confirmed frame " << frame;
        ++compared.frames;
        if (a.downFrame > 0 && frame > a.downFrame) ++compared.afterDown;
    }
    return compared;
}

// Two sides of one match ended it alike: the same checksum for every 60th
// frame both confirmed (enough of them, and some after the knock-out), the
// same knock-out frame, the same frame and state the battle ended in, the
// same lives, winner and session wins.
inline void ExpectSameEnd(const SideRun (&runs)[2]) {
    ASSERT_GT(runs[0].downFrame, 0) << "no knock-out";
    EXPECT_EQ(runs[0].downFrame, runs[1].downFrame) << "the knock-out";
    const ConfirmedCompared compared = ExpectSameConfirmedFrames(runs[0], runs[1]);
    // A fight between the scripted people is over in a thousand frames or
    // so: some fifteen 60th frames.
    EXPECT_GT(compared.frames, 10) << "too few confirmed frames on both sides";
    EXPECT_GT(compared.afterDown, 0) << "no frame after the knock-out compared";
    EXPECT_FALSE(runs[0].ending.empty());
    EXPECT_EQ(runs[0].ending, runs[1].ending);
    EXPECT_EQ(runs[0].endChecksum, runs[1].endChecksum) << "the state the battle ended in";
    for (int fighter = 0; fighter < 2; ++fighter) EXPECT_EQ(runs[0].lifeLeft[fighter], runs[1].lifeLeft[fighter]);
    EXPECT_FALSE(runs[0].counted.empty());
    EXPECT_EQ(runs[0].counted, runs[1].counted) << "the winner and the session's wins";
}

}  // namespace netplay

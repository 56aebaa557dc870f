// Memory and open files over many matches: the game runs headless without
// drawing (--no-draw) with a pinned seed, playing CPU-versus-CPU match after
// match as its demo does; its log says when each match is decided. After the
// second and after the tenth decided match the game's resident set (VmRSS)
// and its open descriptors (/proc/<pid>/fd) are read. The counters are the
// growth between the two: rss_growth_MiB (goal: within 8 MiB, allocator
// slack) and fd_growth (goal: 0). A battle that kept each match's characters,
// CPU scripts, sounds or files would grow by a match's worth each time.
// TALVORIN_BENCH_GAME names another game binary to measure instead.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kFirstSample = 2;
constexpr int kLastSample = 10;
constexpr const char* kDecided = "demo: the battle is decided";
// Far more frames than ten matches take; the run is ended once measured.
constexpr const char* kFrames = "400000";
constexpr auto kGiveUpAfter = std::chrono::minutes(40);

struct Sample {
    long rssKiB = -1;
    long descriptors = -1;
};

int CountLines(const std::filesystem::path& log, const char* text) {
    std::ifstream in(log);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) ++count;
    return count;
}

Sample Measure(pid_t pid) {
    Sample sample;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) sample.rssKiB = std::strtol(line.c_str() + 6, nullptr, 10);
    std::error_code error;
    long count = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++count;
    if (!error) sample.descriptors = count;
    return sample;
}

// Runs the game until its tenth decided match, sampling after the second
// and the tenth; false when it ended or stalled before.
bool Soak(const std::string& game, const std::filesystem::path& userDir, Sample& first, Sample& last) {
    const std::string user = userDir.string();
    std::vector<const char*> argv = {game.c_str(), "--headless", "--no-draw", "--seed", "1", "--frames", kFrames,
                                     "--game-dir", TALVORIN_GAME_DIR, "--user-dir", user.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, game.c_str(), &actions, nullptr, const_cast<char**>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    const std::filesystem::path log = userDir / "talvorin.log";
    const auto start = std::chrono::steady_clock::now();
    bool done = false;
    while (std::chrono::steady_clock::now() - start < kGiveUpAfter) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        const int decided = CountLines(log, kDecided);
        if (decided >= kFirstSample && first.rssKiB < 0) first = Measure(pid);
        if (decided >= kLastSample) {
            last = Measure(pid);
            done = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return done && first.rssKiB >= 0 && last.rssKiB >= 0;
}

void BM_TenMatchesHoldMemoryAndFiles(benchmark::State& state) {
    const char* named = std::getenv("TALVORIN_BENCH_GAME");
    const std::string game = named && *named ? named : TALVORIN_GAME;
    const std::filesystem::path userDir =
        std::filesystem::temp_directory_path() / ("talvorin-soak-bench-" + std::to_string(getpid()));
    Sample first, last;
    bool ran = false;
    for (auto _ : state) {
        std::filesystem::remove_all(userDir);
        ran = Soak(game, userDir, first, last);
    }
    std::filesystem::remove_all(userDir);
    if (!ran) return state.SkipWithError(("the game did not play ten matches: " + game).c_str());
    state.counters["rss_match2_MiB"] = double(first.rssKiB) / 1024.0;
    state.counters["rss_match10_MiB"] = double(last.rssKiB) / 1024.0;
    state.counters["rss_growth_MiB"] = double(last.rssKiB - first.rssKiB) / 1024.0;
    state.counters["fd_growth"] = double(last.descriptors - first.descriptors);
}
BENCHMARK(BM_TenMatchesHoldMemoryAndFiles)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

// The game's peak resident memory through a battle on the software renderer:
// the game runs headless (SDL's offscreen video, Mesa's software rasteriser)
// with a pinned seed from start-up through character select into the CPU
// battle of the sample game, and the kernel's high-water mark of its resident
// set (VmHWM, as wait4 reports it) is the figure: peak_MiB, goal at most 192.
// One iteration is one whole run. TALVORIN_BENCH_GAME names another game
// binary to measure instead; TALVORIN_BENCH_BEFORE names an older build to
// measure in the same run, as a second case, for a side-by-side figure.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Past the battle's opening: every picture of the battle is loaded and drawn.
constexpr const char* kFrames = "1800";
constexpr const char* kSeed = "1";

// Runs the game to its end with stdout and stderr dropped; the peak in KiB,
// or -1 when it could not run or did not end well.
long RunGame(const std::string& game, const std::filesystem::path& userDir) {
    const std::string user = userDir.string();
    std::vector<const char*> argv = {game.c_str(), "--headless", "--seed", kSeed, "--frames", kFrames,
                                     "--game-dir", TALVORIN_GAME_DIR, "--user-dir", user.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, game.c_str(), &actions, nullptr, const_cast<char**>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

// The game binary the environment variable names, or fallback when unset.
std::string GameNamed(const char* variable, const char* fallback) {
    const char* named = std::getenv(variable);
    return named && *named ? named : fallback;
}

void MeasurePeak(benchmark::State& state, const std::string& game) {
    const std::filesystem::path userDir =
        std::filesystem::temp_directory_path() / ("talvorin-memory-bench-" + std::to_string(getpid()));
    long peak = -1;
    for (auto _ : state) {
        std::filesystem::remove_all(userDir);
        peak = RunGame(game, userDir);
    }
    std::filesystem::remove_all(userDir);
    if (peak < 0) return state.SkipWithError(("the game did not run to its end: " + game).c_str());
    state.counters["peak_MiB"] = double(peak) / 1024.0;
}
void BM_BattlePeakMemory(benchmark::State& state) { MeasurePeak(state, GameNamed("TALVORIN_BENCH_GAME", TALVORIN_GAME)); }
BENCHMARK(BM_BattlePeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

void BM_BattlePeakMemoryBefore(benchmark::State& state) {
    const std::string game = GameNamed("TALVORIN_BENCH_BEFORE", "");
    if (game.empty()) return state.SkipWithError("TALVORIN_BENCH_BEFORE names no older build to compare with");
    MeasurePeak(state, game);
}
BENCHMARK(BM_BattlePeakMemoryBefore)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

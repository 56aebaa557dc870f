// Pack look-ups as loaders make them: 10,000 game paths looked up in 30 tables
// holding 2,000 directories and 50,000 files between them. The whole batch
// should stay well under 50 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "files/pack_index.h"
#include "files/pack_index_format.h"

namespace {

constexpr int kTables = 30;
constexpr int kDirectories = 2000;
constexpr int kFiles = 50000;
constexpr int kLookups = 10000;

std::string DirectoryName(int d) { return "grpdat\\Chara" + std::to_string(d / 20) + "\\Motion" + std::to_string(d % 20); }
std::string FileName(int f) { return "pattern_" + std::to_string(f) + ".pat"; }

// Directories spread round-robin over the tables, files evenly over the directories.
void RegisterTables() {
    PackIndex_Clear();
    std::vector<std::vector<PackTableDir>> tables(kTables);
    for (int d = 0; d < kDirectories; ++d) {
        PackTableDir dir{DirectoryName(d), {}};
        for (int f = d; f < kFiles; f += kDirectories) dir.files.push_back({FileName(f), 100, uint32_t(f) * 100});
        tables[size_t(d % kTables)].push_back(std::move(dir));
    }
    for (int t = 0; t < kTables; ++t) {
        std::vector<uint8_t> block;
        PackIndex_WriteTable("tv" + std::to_string(t) + ".dat", 0, tables[size_t(t)], block);
        PackIndex_AddTable(std::move(block));
    }
}

// Game-style paths with '/' and mixed case; every tenth one misses.
std::vector<std::string> LookupPaths() {
    std::vector<std::string> paths;
    uint32_t seed = 12345;
    for (int i = 0; i < kLookups; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int f = int((seed >> 8) % kFiles);
        std::string path = DirectoryName(f % kDirectories) + "\\" + (i % 10 == 9 ? "missing.pat" : FileName(f));
        for (char& c : path) {
            if (c == '\\') c = '/';
        }
        path[0] = 'G';
        paths.push_back(path);
    }
    return paths;
}

void BM_PackLookup10000(benchmark::State& state) {
    RegisterTables();
    const std::vector<std::string> paths = LookupPaths();
    int found = 0;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            PackFileLocation location;
            found += PackIndex_LookupFile(path.c_str(), &location) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits per batch"] = double(found) / double(state.iterations());
    PackIndex_Clear();
}
BENCHMARK(BM_PackLookup10000)->Unit(benchmark::kMillisecond);

}  // namespace

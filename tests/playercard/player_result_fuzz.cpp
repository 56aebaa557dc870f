// Feeds the player-result readers whatever a damaged or forged file could
// hold: the first byte picks the reader (the start-up block file, a named
// user's block, a named user's ini beside a good block, the two snapshot
// sides). Whatever the reader takes, the record it leaves must be valid and
// its texts terminated.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/folders.h"
#include "playercard/record/player_result.h"
#include "playercard/record/player_result_snapshot.h"

namespace {
std::filesystem::path g_folder;
std::vector<uint8_t> g_goodBlock;

void Check(bool ok) {
    if (!ok) std::abort();
}

void WriteFile(const std::filesystem::path& path, const uint8_t* bytes, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
}

void CheckRecord(const PlayerResultRecord& record) {
    Check(PlayerResult_IsValidBlock(record.block.data()));
    Check(std::memchr(record.displayName, 0, sizeof record.displayName) != nullptr);
    Check(PlayerResult_GetTitle(record).size() < prb::kTitleBytes);
    Check(PlayerResult_GetComment(record).size() < prb::kCommentBytes);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string folder = (std::filesystem::temp_directory_path() / "talvorin-player-result-fuzz-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    g_folder = folder;
    Os_SetUserFolder(folder);
    std::filesystem::create_directories(g_folder / "winsave" / "userdata");
    PlayerResult_InitAll();
    PlayerResultRecord good;
    PlayerResult_Reset(good);
    g_goodBlock.assign(good.block.begin(), good.block.end());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t pick = data[0];
    const uint8_t* body = data + 1;
    const size_t bodySize = size - 1;
    const std::filesystem::path users = g_folder / "winsave" / "userdata";
    switch (pick % 4) {
    case 0: {
        WriteFile(g_folder / "winsave" / "PlayerResult.dat", body, bodySize);
        PlayerResultRecord& local = PlayerResult_GetLocalRecord();
        PlayerResult_Load(local);
        CheckRecord(local);
        break;
    }
    case 1: {
        WriteFile(users / "fuzz.dat", body, bodySize);
        std::filesystem::remove(users / "fuzz.ini");
        PlayerResultRecord record;
        record.isMainFile = 0;
        record.userName = "fuzz";
        PlayerResult_Load(record);
        CheckRecord(record);
        break;
    }
    case 2: {
        WriteFile(users / "fuzz.dat", g_goodBlock.data(), g_goodBlock.size());
        WriteFile(users / "fuzz.ini", body, bodySize);
        PlayerResultRecord record;
        record.isMainFile = 0;
        record.userName = "fuzz";
        PlayerResult_Load(record);
        CheckRecord(record);
        char name[64];
        PlayerResult_ReadIniName("fuzz", name, sizeof name);
        Check(std::strlen(name) <= size_t(kPlayerResultNameMax));
        break;
    }
    default: {
        // A copy of exactly the input's length, so a read past it is seen.
        const std::vector<uint8_t> input(body, body + bodySize);
        PlayerResultSides_Load(input.data(), input.size());
        break;
    }
    }
    return 0;
}

// Shared fixture of the file-layer tests: fresh game and user folders in a
// temporary folder, an empty pack index and empty search paths.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/disk_path.h"
#include "files/dx_file.h"
#include "files/pack_folder.h"
#include "files/pack_index.h"
#include "platform/os/folders.h"
#include "support/temp_folder.h"

// Tests prepare and check files directly on disk, while the code under test reaches the same
// folders through the Os_ settings made in SetUp. A derived fixture that overrides SetUp or
// TearDown has to call the one here, or the folders stay unset and state leaks into the next test.
class FileLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = temp.Path();
        gameFolder = root / "game";
        userFolder = root / "user";
        std::filesystem::create_directories(gameFolder);
        std::filesystem::create_directories(userFolder);
        Os_SetGameFolder(gameFolder.string());
        Os_SetUserFolder(userFolder.string());
        ResetFileLayer();
    }

    void TearDown() override {
        ResetFileLayer();
    }

    // This state belongs to the process and not to the fixture, so it is cleared before and after
    // a test. Folder listings kept from an earlier test would describe a temporary folder that is
    // no longer the current one.
    static void ResetFileLayer() {
        PackIndex_Clear();
        for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
        DxFile_SetLogHook(nullptr, 0);
        DiskPath_ForgetListings();
    }

    static std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

    void WriteDiskFile(const std::filesystem::path& path, const std::string& text) const {
        // TempFolder takes names relative to its own folder, so path must lie under root. Tests
        // count on missing parent folders being made.
        temp.Write(path.lexically_relative(root), text);
    }

    static std::string ReadDiskFile(const std::filesystem::path& path) {
        std::string text;
        // Binary mode keeps line ends as they are, which the INI tests compare byte for byte.
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) return "<missing>";
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, got);
        std::fclose(file);
        return text;
    }

    // Builds the game's pack folder "d" from (game path, content) pairs.
    void BuildPack(const std::vector<std::pair<std::string, std::string>>& files) {
        std::vector<PackSourceFile> sources;
        for (const auto& [path, text] : files) sources.push_back({path, Bytes(text)});
        std::string error;
        ASSERT_TRUE(PackFolder_Build(sources, (gameFolder / "d").string(), error)) << error;
    }

    void BuildAndRegisterPack(const std::vector<std::pair<std::string, std::string>>& files) {
        BuildPack(files);
        // An ASSERT leaves only the function it stands in, so this line still runs after a failed
        // build.
        ASSERT_TRUE(PackFolder_Register("d"));
    }

    // The data file holding a packed game path.
    std::filesystem::path DataFileOf(const char* gamePath) {
        PackFileLocation location;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(PackIndex_LookupFile(gamePath, &location));
        return gameFolder / "d" / location.dataFileName;
    }

    TempFolder temp{"talvorin-files"};
    std::filesystem::path root;
    std::filesystem::path gameFolder;
    std::filesystem::path userFolder;
};

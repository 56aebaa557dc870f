// A fresh folder of its own under the system's temporary folder, removed with
// everything in it when the object goes. Each one has a unique name, so tests
// that run at the same time (ctest -j, other checkouts) never share files.
#pragma once
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TempFolder {
public:
    // The folder is named "<prefix>-XXXXXX" with a random tail.
    explicit TempFolder(std::string_view prefix = "talvorin") {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder " + pattern);
        root_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return root_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return root_ / relative; }

    // Writes a whole file below the folder, making the folders on its path;
    // returns its full path.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const {
        const std::filesystem::path full = root_ / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream file(full, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), std::streamsize(bytes.size()));
        if (!file.flush()) throw std::runtime_error("cannot write " + full.string());
        return full;
    }
    std::filesystem::path Write(const std::filesystem::path& relative, const std::vector<uint8_t>& bytes) const {
        return Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

private:
    std::filesystem::path root_;
};

// The screenshots a game run took (ScreenShot under its user folder), in
// the order taken, kept under the given names in the test's screenshot
// folder and decoded. Empty when their number is not the names' or one
// does not decode.
#pragma once
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/image_file.h"
#include "gfx/image_pixels.h"
#include "support/file_bytes.h"

inline std::vector<ImagePixels> KeepScreenshots(const std::filesystem::path& user,
                                                const std::vector<std::string>& names) {
    namespace fs = std::filesystem;
    std::vector<fs::path> taken;
    for (const auto& entry : fs::directory_iterator(user / "ScreenShot")) taken.push_back(entry.path());
    std::sort(taken.begin(), taken.end());
    if (taken.size() != names.size()) return {};
    const fs::path to = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(to);
    std::vector<ImagePixels> pictures(taken.size());
    for (size_t i = 0; i < taken.size(); ++i) {
        fs::copy_file(taken[i], to / names[i], fs::copy_options::overwrite_existing);
        const std::vector<uint8_t> png = ReadFileBytes<std::vector<uint8_t>>(taken[i]);
        if (!Png_Decode(png.data(), uint32_t(png.size()), &pictures[i])) return {};
    }
    return pictures;
}

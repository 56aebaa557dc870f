// Runs the game binary headless in a fresh user folder, as a player's
// command does, and reads back what it leaves there: the screenshots in
// ScreenShot, its log and the files it writes. Runs without scripted input
// go without drawing (--no-draw): only the frames of their screenshots are
// drawn, and no frame waits for its time, which keeps a run of thousands of
// frames to seconds under the sanitizers. Runs of scripted keys (--input) are
// drawn at the game's pace: their keys name frames, and some screens move on
// only in frames that are drawn and after times that pass in the background.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/image_pixels.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) { return ReadFileBytes(path); }

class GameRunTest : public ::testing::Test {
protected:
    int RunGame(const std::string& options, const std::string& environment = "") {
        const char* drawing = options.find("--input") == std::string::npos ? "--no-draw" : "--headless";
        const std::string command = environment + "'" + TALVORIN_GAME_BINARY + "' " + drawing + " --game-dir '" +
                                    TALVORIN_GAME_DIR + "' --user-dir '" + (root / "user").string() + "' " +
                                    options + " > '" + (root / "log.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        // A run that fails (a crash, a sanitizer report, a kill under memory
        // pressure) says why in the test's own output, which is all a CI log keeps.
        if (status != 0) {
            const std::string output = ReadBytes(root / "log.txt");
            std::cerr << "game run \"" << options << "\" ended with status " << status << "; its last output:\n"
                      << output.substr(output.size() > 6000 ? output.size() - 6000 : 0) << "\n";
        }
        return status;
    }

    std::vector<std::string> Screenshots() {
        std::vector<std::string> names;
        const fs::path folder = root / "user" / "ScreenShot";
        if (!fs::is_directory(folder)) return names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ImagePixels ReadShot(const std::string& name) {
        const auto bytes = ReadFileBytes<std::vector<uint8_t>>(root / "user" / "ScreenShot" / name);
        ImagePixels image;
        EXPECT_TRUE(Png_Decode(bytes.data(), uint32_t(bytes.size()), &image)) << name;
        return image;
    }

    // Pixels of the rectangle [x0, x1) x [y0, y1) that differ between two
    // shots, alpha not counted.
    static int Differing(const ImagePixels& a, const ImagePixels& b, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const size_t at = size_t(y) * 1280 + size_t(x);
                count += (a.argb[at] & 0xFFFFFF) != (b.argb[at] & 0xFFFFFF);
            }
        return count;
    }

    std::string Log() { return ReadFileBytes(root / "user" / "talvorin.log"); }

    TempFolder temp{"talvorin-game-run"};
    fs::path root = temp.Path();
};

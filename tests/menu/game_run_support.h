// Runs the game binary headless in a fresh user folder, as a player's
// command does, and reads back what it leaves there: the screenshots in
// ScreenShot, its log and the files it writes. The runs go without drawing
// (--no-draw): only the frames of their screenshots are drawn, and no frame
// waits for its time, which keeps a run of thousands of frames to seconds
// under the sanitizers. A pinned seed makes every frame the same whether it
// is drawn or not, all but the opening movie's, which plays on the wall
// clock: a run of scripted keys skips it (kSkipOpeningMovie) as a person
// does, so that its keys meet the title at the frame they name.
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
    // Decide at frame 540 of a run of the game from its start: the logos
    // count frames and have handed over to the opening movie by then, and
    // decide skips it, so the title is up from a frame that no clock moves.
    // The first line of a key script whose own keys start after it.
    static constexpr const char* kSkipOpeningMovie = "540 key J\n544 key\n";

    int RunGame(const std::string& options, const std::string& environment = "") {
        return RunGameIn(root / "user", root / "log.txt", options, environment);
    }
    // A run in a user folder of its own, its output in `log`: runs in
    // different folders may go at the same time.
    static int RunGameIn(const fs::path& user, const fs::path& log, const std::string& options,
                         const std::string& environment = "") {
        const std::string command = environment + "'" + TALVORIN_GAME_BINARY + "' --no-draw --game-dir '" +
                                    TALVORIN_GAME_DIR + "' --user-dir '" + user.string() + "' " + options + " > '" +
                                    log.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        // A run that fails (a crash, a sanitizer report, a kill under memory
        // pressure) says why in the test's own output, which is all a CI log keeps.
        if (status != 0) {
            const std::string output = ReadBytes(log);
            std::cerr << "game run \"" << options << "\" ended with status " << status << "; its last output:\n"
                      << output.substr(output.size() > 6000 ? output.size() - 6000 : 0) << "\n";
        }
        return status;
    }

    std::vector<std::string> Screenshots() { return ScreenshotsIn(root / "user"); }
    static std::vector<std::string> ScreenshotsIn(const fs::path& user) {
        std::vector<std::string> names;
        const fs::path folder = user / "ScreenShot";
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

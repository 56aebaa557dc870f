// The waiting screen of an online battle whose other machine has stopped:
// over the dimmed battle it shows the game's loading spinner beside the
// waiting line and its bar.
#include <gtest/gtest.h>

#include <string>

#include "gfx/image_pixels.h"
#include "netplay_processes.h"
#include "support/temp_folder.h"

namespace {

using namespace netplay;

// Where the spinner stands, right of the waiting line (which ends left of
// x 770) and its bar: a ring about 90 pixels across round (820, 319).
constexpr int kSpinnerLeft = 770, kSpinnerTop = 270, kSpinnerRight = 870, kSpinnerBottom = 370;

// The first screenshot in the folder once it is written whole, also kept as
// `kept` for a person to look at.
bool ReadShot(const std::filesystem::path& folder, const std::filesystem::path& kept, ImagePixels* picture) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (std::filesystem::exists(folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                // The writer's temporary file, renamed to its .png name once
                // whole, may vanish between the read and the copy.
                if (entry.path().extension() != ".png") continue;
                const std::string png = ReadFile(entry.path());
                if (Png_Decode(reinterpret_cast<const uint8_t*>(png.data()), uint32_t(png.size()), picture)) {
                    std::filesystem::create_directories(kept.parent_path());
                    std::filesystem::copy_file(entry.path(), kept, std::filesystem::copy_options::overwrite_existing);
                    return true;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(NetplayWaitScreen, AStoppedPeerShowsTheLoadingSpinnerOverTheDimmedBattle) {
    TempFolder folder("talvorin-netplay-wait");
    const int ports[2] = {FreePort(), FreePort()};
    GameProcess machines[2];
    for (int side = 0; side < 2; ++side) {
        const std::string options = "--online-side " + std::to_string(side) + " --local-port " +
                                    std::to_string(ports[side]) + " --peer " + std::to_string(2 - side) +
                                    "@127.0.0.1:" + std::to_string(ports[1 - side]) + " --match " + kMatch +
                                    " --no-draw" + (side == 0 ? " --waiting-screenshot" : "");
        machines[side].Start(folder.Path() / ("side" + std::to_string(side)), "", options);
    }
    ASSERT_TRUE(machines[1].WaitForLog("online: the fight begins", std::chrono::seconds(120)))
        << LogExcerpt(machines[1].Log());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    machines[1].Kill();
    machines[1].Wait();
    ASSERT_TRUE(machines[0].WaitForLog("online: screenshot of the wait", std::chrono::seconds(60)))
        << LogExcerpt(machines[0].Log());

    ImagePixels picture;
    ASSERT_TRUE(ReadShot(folder.Path() / "side0" / "ScreenShot",
                         std::filesystem::path(TALVORIN_SCREENSHOT_DIR) / "netplay_wait.png", &picture)) << "side 0 kept no picture of the wait";
    machines[0].Kill();
    machines[0].Wait();
    ASSERT_EQ(picture.width, 1280);
    // The dimmed battle has nothing this bright; the spinner's dots are.
    int lit = 0;
    for (int y = kSpinnerTop; y < kSpinnerBottom; ++y)
        for (int x = kSpinnerLeft; x < kSpinnerRight; ++x) {
            const uint32_t argb = picture.argb[size_t(y) * size_t(picture.width) + size_t(x)];
            lit += (argb >> 16 & 0xFF) > 120 && (argb >> 8 & 0xFF) > 120 && (argb & 0xFF) > 120;
        }
    EXPECT_GT(lit, 80) << "no loading spinner beside the waiting line";
}

}  // namespace

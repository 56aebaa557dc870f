// Two processes of the two-ship sample play it against each other over UDP
// on this machine, 3600 frames each, once plain and once with the rollback
// endpoint's 90 ms delay and 10 % out-of-order messages: both print the
// checksum of every 60th confirmed frame, and the two prints are the same;
// each screen shows "Local Player" for its own ship and took the peer's
// handshake to progress 100. With their windows, both draw the same field:
// each ship in its colour, the texts in white.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "gfx/image_pixels.h"
#include "netplay_processes.h"
#include "support/temp_folder.h"

namespace {

using namespace netplay;

constexpr int kFrames = 3600;

struct Row {
    const char* name;
    const char* environment;
    bool rollbacksExpected;
};

const Row kRows[] = {
    {"Plain", "", false},
    {"EndpointDelay90msOutOfOrder10Percent", "ggpo.network.delay=90 ggpo.oop.percent=10", true},
};

// The checksum lines, in order.
std::string ConfirmedLines(const std::string& log) {
    static const std::regex line("sample: confirmed frame \\d+ checksum [0-9a-f]{8}\n");
    std::string lines;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        lines += it->str();
    return lines;
}

int Rollbacks(const std::string& log) {
    static const std::regex ran("sample: ran (\\d+) frames, the last confirmed (\\d+), (\\d+) rollbacks");
    std::smatch match;
    return std::regex_search(log, match, ran) ? std::stoi(match[3]) : -1;
}

// The two sides started against each other on this machine, each with the
// extra options of its own.
void StartSides(GameProcess (&sides)[2], const TempFolder& folder, const std::string& environment, int frames,
                const std::string (&extra)[2] = {}) {
    const int ports[2] = {FreePort(), FreePort()};
    for (int side = 0; side < 2; ++side) {
        sides[side].StartProgram(TALVORIN_SHIP_SAMPLE, folder.Path() / ("side" + std::to_string(side)), environment,
                                 "--side " + std::to_string(side) + " --local-port " + std::to_string(ports[side]) +
                                     " --peer " + std::to_string(2 - side) + "@127.0.0.1:" +
                                     std::to_string(ports[1 - side]) + " --frames " + std::to_string(frames) + " " +
                                     extra[side]);
    }
}

class NetplaySample : public testing::TestWithParam<Row> {};

TEST_P(NetplaySample, BothSidesPrintTheSameChecksumEverySixtyFrames) {
    const Row& row = GetParam();
    TempFolder folder("talvorin-netplay-sample");
    GameProcess sides[2];
    StartSides(sides, folder, row.environment, kFrames);
    std::string logs[2];
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        EXPECT_EQ(sides[side].Wait(), 0);
        logs[side] = sides[side].Log();
        const std::string own = std::to_string(side + 1);
        const std::string peer = std::to_string(2 - side);
        EXPECT_NE(logs[side].find("sample: player " + own + " shows \"Local Player\""), std::string::npos);
        // The handshake's progress between its start and its end; which steps
        // a screen shows depends on how many replies reach one frame.
        const std::regex synchronizing("sample: player " + peer +
                                       " shows \"Synchronizing\\.\\.\\. ([1-9][0-9]?)%\", progress \\1\n");
        EXPECT_TRUE(std::regex_search(logs[side], synchronizing)) << LogExcerpt(logs[side]);
        EXPECT_NE(logs[side].find("sample: player " + peer + " shows \"Running\", progress 100"), std::string::npos)
            << LogExcerpt(logs[side]);
        EXPECT_NE(logs[side].find("sample: confirmed frame " + std::to_string(kFrames) + " checksum"),
                  std::string::npos);
    }
    const std::string lines = ConfirmedLines(logs[0]);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), kFrames / 60);
    EXPECT_EQ(lines, ConfirmedLines(logs[1]));
    if (row.rollbacksExpected) {
        EXPECT_GT(Rollbacks(logs[0]) + Rollbacks(logs[1]), 0);
    }
}

bool ReadPicture(const std::filesystem::path& path, ImagePixels* picture) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return !bytes.empty() && Png_Decode(bytes.data(), uint32_t(bytes.size()), picture);
}

// Pixels of the colour (RGB, alpha ignored) within the box.
int CountColour(const ImagePixels& picture, uint32_t rgb, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, picture.width); ++x)
            if ((picture.argb[size_t(y) * size_t(picture.width) + size_t(x)] & 0xFFFFFFu) == rgb) ++count;
    return count;
}

TEST(NetplaySampleWindow, BothWindowsDrawTheShipsInTheirColoursAndTheTextsInWhite) {
    TempFolder folder("talvorin-netplay-sample-window");
    GameProcess sides[2];
    std::string extra[2];
    for (int side = 0; side < 2; ++side)
        extra[side] = "--window '" + std::string(TALVORIN_GAME_DIR) + "' --picture '" +
                      (folder.Path() / ("side" + std::to_string(side) + ".png")).string() + "'";
    StartSides(sides, folder, "", 120, extra);
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        ASSERT_EQ(sides[side].Wait(), 0) << LogExcerpt(sides[side].Log());
        ImagePixels picture;
        ASSERT_TRUE(ReadPicture(folder.Path() / ("side" + std::to_string(side) + ".png"), &picture));
        ASSERT_EQ(picture.width, 1280);
        ASSERT_EQ(picture.height, 720);
        EXPECT_GT(CountColour(picture, 0xFF0000, 0, 0, 1280, 720), 10) << "player 1's red ship";
        EXPECT_GT(CountColour(picture, 0x00FF00, 0, 0, 1280, 720), 10) << "player 2's green ship";
        EXPECT_GT(CountColour(picture, 0xFFFFFF, 340, 30, 940, 95), 50) << "the frame and checksum lines";
        EXPECT_GT(CountColour(picture, 0xFFFFFF, 20, 670, 300, 720), 20) << "the key that ends the game";
        EXPECT_GT(CountColour(picture, 0x000000, 0, 0, 1280, 720), 1280 * 600) << "the field is black";
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, NetplaySample, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace

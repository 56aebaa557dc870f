// Two game processes play one online match over UDP to the winner demo;
// each keeps the match as a replay. The game binary then plays each side's
// file as a player would play it later, alone and offline, and every state
// hash the recording kept must match to the end, the knock-out included (a
// hit rule of online play differs there). Once on a plain line, both
// fighters played by the CPU with inputs that never change, so the session
// has next to nothing to roll back; and once a ranked match (its rounds
// close with the ranked result, which the playback runs too) between two
// people at the pads over a line whose every datagram is delayed and
// jittered, so both sides record frames they simulate again, and the
// presses that skipped the fighters' entrance and the end of each round
// are in the recording; both sides end that match alike, and the ranked
// result shows both players' plates with their names and score lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "gfx/image_pixels.h"
#include "netplay_replays.h"
#include "support/temp_folder.h"

namespace {

using namespace netplay;

struct Row {
    const char* name;
    // Environment of both processes (env(1) assignments).
    const char* environment;
    // A person plays each side's pad (PadScript), which the session
    // mispredicts.
    bool pads;
    const char* match = kMatch;
    bool ranked = false;
};

const Row kRows[] = {
    {"SteadyInputs", "", false},
    {"RankedJitterWithRollbacks", "TALVORIN_PEER_FAULTS=delay=20,jitter=40,seed=5", true, kRankedPeopleMatch, true},
};

class NetplayReplay : public testing::TestWithParam<Row> {};

// Side 0 of a ranked match takes a screenshot every 180th battle frame: any
// 180 frames in a row hold one of them, so one falls in the 180 frames of
// the ranked result whose scores count up. Each shot is a drawn frame the
// match waits on, so there are no more of them than that.
constexpr int kRankedShotEvery = 180;
constexpr int kRankedShotLast = 16000;
// The ranked result's stages from its start: the fade in and the hold
// before the count, then the count and the hold after it.
constexpr int kRankedCountFrom = 76, kRankedCountTo = 256;

std::string RankedShots() {
    std::string frames;
    for (int frame = kRankedShotEvery; frame <= kRankedShotLast; frame += kRankedShotEvery)
        frames += (frames.empty() ? "" : ",") + std::to_string(frame);
    return frames;
}

// White pixels of a row band in one half of the picture (side 0 the left).
int WhiteIn(const ImagePixels& picture, int side, int top, int bottom) {
    int white = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = side * 640; x < side * 640 + 640; ++x) {
            const uint32_t argb = picture.argb[size_t(y) * size_t(picture.width) + size_t(x)];
            white += (argb >> 16 & 0xFF) > 200 && (argb >> 8 & 0xFF) > 200 && (argb & 0xFF) > 200;
        }
    return white;
}

// The screenshot side 0 took of a battle frame in the ranked result's count:
// both players' plates stand over the fight with the name and the score
// line, white on the plates' panel, below the battle's own name band.
void ExpectRankedResultPlates(const std::filesystem::path& user, const std::string& log) {
    std::smatch match;
    ASSERT_TRUE(std::regex_search(log, match, std::regex("online: the ranked result shows at battle frame (\\d+)")));
    const int start = std::stoi(match[1]);
    static const std::regex shot("online: screenshot of battle frame (\\d+)\n");
    int index = 0, chosen = -1;
    for (std::sregex_iterator it(log.begin(), log.end(), shot), end; it != end && chosen < 0; ++it, ++index) {
        const int frame = std::stoi((*it)[1]);
        if (frame >= start + kRankedCountFrom && frame < start + kRankedCountTo) chosen = index;
    }
    ASSERT_GE(chosen, 0) << "no screenshot of the ranked result's count";
    char name[16];
    std::snprintf(name, sizeof name, "%08d.png", chosen);
    const std::string bytes = ReadFile(user / "ScreenShot" / name);
    ImagePixels picture;
    ASSERT_TRUE(Png_Decode(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), &picture)) << name;
    ASSERT_EQ(picture.width, 1280);
    for (int side = 0; side < 2; ++side) {
        EXPECT_GT(WhiteIn(picture, side, 108, 126), 40) << "no name on plate " << side;
        EXPECT_GT(WhiteIn(picture, side, 146, 162), 100) << "no score line on plate " << side;
    }
}

TEST_P(NetplayReplay, EachSidesReplayPlaysBackWithEveryHashEqual) {
    const Row& row = GetParam();
    TempFolder folder("talvorin-netplay-replay");
    const int ports[2] = {FreePort(), FreePort()};
    GameProcess sides[2];
    for (int side = 0; side < 2; ++side) {
        const std::filesystem::path user = folder.Path() / ("side" + std::to_string(side));
        std::filesystem::create_directories(user);
        // Side 0 of a ranked match draws the frames it takes pictures of.
        const bool shots = row.ranked && side == 0;
        std::string options = "--no-draw " + (shots ? "--battle-screenshots " + RankedShots() + " " : std::string());
        std::ofstream(user / "store_user.txt") << "name=" << (side == 0 ? "Alice" : "Bob") << "\n";
        if (row.pads) {
            std::ofstream(user / "pad.txt") << PadScript(side);
            options += "--input '" + (user / "pad.txt").string() + "' ";
        }
        sides[side].Start(user, row.environment,
                          options + "--online-side " + std::to_string(side) + " --local-port " +
                              std::to_string(ports[side]) + " --peer " + std::to_string(2 - side) + "@127.0.0.1:" +
                              std::to_string(ports[1 - side]) + " --match " + row.match);
    }
    SideRun runs[2];
    for (int side = 0; side < 2; ++side) {
        runs[side].status = sides[side].Wait();
        runs[side].log = sides[side].Log();
        ReadLog(runs[side]);
    }
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        ASSERT_EQ(runs[side].status, 0) << LogExcerpt(runs[side].log);
        EXPECT_GT(runs[side].downFrame, 0) << "the match ended without a knock-out";
        if (row.ranked) {
            EXPECT_NE(runs[side].log.find("online: the ranked result shows at battle frame"), std::string::npos);
        }
        if (row.pads) {
            EXPECT_GT(runs[side].rollbacks, 0);
        }
    }
    if (row.ranked) {
        // Both machines move both side records' ratings of the characters
        // played, alike.
        static const std::regex moved("profile: side \\d's rating of character \\d+ moved -?\\d+ -> -?\\d+");
        std::vector<std::string> lines[2];
        for (int side = 0; side < 2; ++side)
            for (std::sregex_iterator it(runs[side].log.begin(), runs[side].log.end(), moved), end; it != end; ++it)
                lines[side].push_back(it->str());
        EXPECT_EQ(lines[0].size(), 2u) << LogExcerpt(runs[0].log);
        EXPECT_EQ(lines[0], lines[1]);
    }
    if (row.pads) ExpectSameEnd(runs);
    if (row.ranked) ExpectRankedResultPlates(folder.Path() / "side0", runs[0].log);

    ExpectReplaysPlayBack({&sides[0], &sides[1]}, row.ranked, {folder.Path() / "play0", folder.Path() / "play1"});
}

INSTANTIATE_TEST_SUITE_P(Networks, NetplayReplay, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace

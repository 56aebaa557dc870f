// Machines that vanish in the middle of an online battle. Side 1 is killed
// in the fight: side 0 hears nothing more, says after a second that the
// connection is interrupted with seven seconds left, drops the player after
// eight, tells its player the connection was lost and leaves the battle; it
// shows the waiting screen meanwhile. Then side 0 is killed, and the machine
// that watched it notices after eight seconds and leaves too.
//
// Times: each machine logs its events with the system's monotonic
// millisecond clock, which this test reads as well, so each event is held
// against the moment of the kill. A time-out runs from the last datagram
// heard, a frame or so before the kill, so an event may come up to 300 ms
// before its time counted from the kill and never earlier; a loaded machine
// (a sanitizer build beside other tests, on two cores) may run its frames
// late, so it may come up to four seconds after: still well before the drop
// that a notice would be mistaken for. What the test holds is the order of the
// events and that each comes at its time-out, not early and not far late.
// A machine stalled by load may also stop sending a while before it is
// killed: then the interruption that leads to the drop comes before its time
// counted from the kill, and the time-outs count from the last datagram it
// sent, a notice time before that interruption.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "gfx/image_pixels.h"
#include "netplay_processes.h"
#include "support/temp_folder.h"

namespace {

using namespace netplay;

constexpr int64_t kNoticeMs = 1000;
constexpr int64_t kGoneMs = 8000;
constexpr int64_t kEarlyMs = 300;
constexpr int64_t kLateMs = 4000;

uint32_t NowMs() {
    return uint32_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

struct Event {
    int code = 0;
    int player = 0;
    uint32_t ms = 0;
    int left = -1;  // an interruption's ms before the party counts as gone
    size_t at = 0;  // offset in the log
};

std::vector<Event> EventsOf(const std::string& log) {
    static const std::regex line("online: event (\\d+) for player (\\d+) at (\\d+) ms(, (\\d+) ms before)?");
    std::vector<Event> events;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
        Event event;
        event.code = std::stoi((*it)[1]);
        event.player = std::stoi((*it)[2]);
        event.ms = uint32_t(std::stoul((*it)[3]));
        if ((*it)[5].matched) event.left = std::stoi((*it)[5]);
        event.at = size_t(it->position());
        events.push_back(event);
    }
    return events;
}

// Milliseconds from since to event, as a signed number (the clock wraps).
int64_t Since(uint32_t since, const Event& event) { return int32_t(event.ms - since); }

// The first event of the code for the player, or nullptr.
const Event* Find(const std::vector<Event>& events, int code, int player) {
    for (const Event& event : events)
        if (event.code == code && event.player == player) return &event;
    return nullptr;
}

// The interruption a drop follows: the last one for the player before it.
const Event* InterruptionBefore(const std::vector<Event>& events, const Event& gone) {
    const Event* interrupted = nullptr;
    for (const Event& event : events)
        if (event.code == 1006 && event.player == gone.player && event.at < gone.at) interrupted = &event;
    return interrupted;
}

// When the other machine last sent: at its kill, or, when the interruption
// came before its time counted from the kill, a notice time before it (the
// machine stalled before it was killed).
uint32_t LastHeard(uint32_t killed, const Event* interrupted) {
    if (interrupted && Since(killed, *interrupted) < kNoticeMs - kEarlyMs) return interrupted->ms - uint32_t(kNoticeMs);
    return killed;
}

std::string TimesOf(const std::vector<Event>& events, uint32_t killed) {
    std::string times = "events, ms from the kill:";
    for (const Event& event : events)
        times += " " + std::to_string(event.code) + "/" + std::to_string(event.player) + "@" +
                 std::to_string(Since(killed, event));
    return times;
}

// An event at its time-out counted from the last datagram heard: not early,
// not far late.
void ExpectAtTimeOut(uint32_t heard, const Event& event, int64_t timeOutMs) {
    EXPECT_GE(Since(heard, event), timeOutMs - kEarlyMs);
    EXPECT_LE(Since(heard, event), timeOutMs + kLateMs);
}

TEST(NetplayDisconnect, APeerThatVanishesIsDroppedOnTimeAndTheBattleIsLeft) {
    TempFolder folder("talvorin-netplay-gone");
    const int ports[3] = {FreePort(), FreePort(), FreePort()};
    auto at = [&](int i) { return "@127.0.0.1:" + std::to_string(ports[i]); };
    GameProcess machines[3];
    for (int side = 0; side < 2; ++side) {
        const std::filesystem::path user = folder.Path() / ("side" + std::to_string(side));
        std::filesystem::create_directories(user);
        std::ofstream(user / "pad.txt") << PadScript(side);
        std::string options = "--input '" + (user / "pad.txt").string() + "' --online-side " + std::to_string(side) +
                              " --local-port " + std::to_string(ports[side]) + " --peer " + std::to_string(2 - side) +
                              at(1 - side) + " --match " + kMatch;
        // Only side 0's picture of the wait is looked at.
        options += side == 0 ? " --no-draw --spectators 3" + at(2) + " --waiting-screenshot" : " --no-draw";
        machines[side].Start(user, "", options);
    }
    machines[2].Start(folder.Path() / "watcher", "",
                      "--no-draw --spectate 1" + at(0) + " --online-id 3 --local-port " + std::to_string(ports[2]) +
                          " --match " + kMatch);

    ASSERT_TRUE(machines[1].WaitForLog("online: the fight begins", std::chrono::seconds(120)))
        << LogExcerpt(machines[1].Log());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const uint32_t sideOneKilled = NowMs();
    machines[1].Kill();
    machines[1].Wait();

    ASSERT_TRUE(machines[0].WaitForLog("online: the other player was lost", std::chrono::seconds(60)))
        << LogExcerpt(machines[0].Log());
    const uint32_t sideZeroKilled = NowMs();
    machines[0].Kill();
    machines[0].Wait();
    EXPECT_EQ(machines[2].Wait(), 0);

    const std::string hostLog = machines[0].Log();
    const std::vector<Event> host = EventsOf(hostLog);
    const Event* gone = Find(host, 1004, 2);
    ASSERT_NE(gone, nullptr) << LogExcerpt(hostLog);
    const Event* interrupted = InterruptionBefore(host, *gone);
    ASSERT_NE(interrupted, nullptr) << LogExcerpt(hostLog);
    {
        SCOPED_TRACE(TimesOf(host, sideOneKilled));
        EXPECT_EQ(interrupted->left, kGoneMs - kNoticeMs);
        const uint32_t heard = LastHeard(sideOneKilled, interrupted);
        ExpectAtTimeOut(heard, *interrupted, kNoticeMs);
        ExpectAtTimeOut(heard, *gone, kGoneMs);
    }
    const size_t lost = hostLog.find("online: the other player was lost (1)");
    ASSERT_NE(lost, std::string::npos);
    EXPECT_LT(gone->at, lost);
    EXPECT_EQ(Find(host, 1004, 1000), nullptr) << "the watcher was dropped";

    const std::string watcherLog = machines[2].Log();
    const std::vector<Event> watcher = EventsOf(watcherLog);
    const Event* hostGone = Find(watcher, 1004, 0);
    ASSERT_NE(hostGone, nullptr) << LogExcerpt(watcherLog);
    {
        SCOPED_TRACE(TimesOf(watcher, sideZeroKilled));
        ExpectAtTimeOut(LastHeard(sideZeroKilled, InterruptionBefore(watcher, *hostGone)), *hostGone, kGoneMs);
    }
    const size_t watchLost = watcherLog.find("online: the machine watched was lost (2)");
    ASSERT_NE(watchLost, std::string::npos);
    EXPECT_LT(hostGone->at, watchLost);
    EXPECT_NE(watcherLog.find("online: left the battle"), std::string::npos);

    // The waiting screen dimmed the standing battle, which shows behind it,
    // and said whom it waits for with the seconds and the bar of the time
    // it had left.
    EXPECT_TRUE(std::regex_search(hostLog, std::regex("online: screenshot of the wait at battle frame \\d+")));
    const std::filesystem::path shots = folder.Path() / "side0" / "ScreenShot";
    ASSERT_TRUE(std::filesystem::exists(shots)) << "side 0 took no screenshot of the wait";
    std::string png;
    for (const auto& entry : std::filesystem::directory_iterator(shots)) png = ReadFile(entry.path());
    ImagePixels picture;
    ASSERT_TRUE(Png_Decode(reinterpret_cast<const uint8_t*>(png.data()), uint32_t(png.size()), &picture));
    ASSERT_EQ(picture.width, 1280);
    int64_t above = 0, battle = 0, bright = 0;
    int text = 0, bar = 0;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint32_t argb = picture.argb[size_t(y) * size_t(picture.width) + size_t(x)];
            const uint32_t red = argb >> 16 & 0xFF, green = argb >> 8 & 0xFF, blue = argb & 0xFF;
            if (y < 280) {
                ++above;
                if (red + green + blue >= 60) ++battle;
                if (std::max({red, green, blue}) > 110) ++bright;
            }
            if (y >= 290 && y < 330 && red > 200 && green > 200 && blue > 200) ++text;
            if (y >= 330 && y < 338 && green > 150 && red < 100) ++bar;
        }
    }
    EXPECT_GT(battle, above / 4) << "the battle does not show behind the cover";
    EXPECT_LT(bright, above / 100) << "the battle was not dimmed";
    EXPECT_GT(text, 50) << "no \"Waiting for player 2...\" line";
    EXPECT_GT(bar, 100) << "no bar of the time left";
}

}  // namespace

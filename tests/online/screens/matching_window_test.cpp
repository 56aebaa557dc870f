// The matching message windows frame by frame: how long each kind stays,
// the opening and closing mover, the slide of the drawing, long titles, and
// the text window's slide in and out.
#include "online_screens_fixture.h"

#include <algorithm>
#include <string>

#include "online/screens/matching_window.h"

namespace {

// Updates until the window is in the state; the update count, -1 past most.
int32_t WindowUpdatesUntil(NetMatchingWindow& window, int32_t state, int32_t most = 400) {
    for (int32_t n = 1; n <= most; ++n) {
        window.Update();
        if (window.state == state) return n;
    }
    return -1;
}

TEST_F(OnlineScreensTest, MatchingWindowKindsDecideHowLongItStays) {
    NetMatchingWindow window;
    window.Open(0, "Waiting for an opponent", nullptr, 600);
    EXPECT_EQ(window.state, kNetMatchWinOpening);
    EXPECT_EQ(window.visible, 1);
    EXPECT_EQ(window.body, "");
    // The mover: 1280 to 848 in 5 frames, the step -86 with the remainder 2
    // handed out over the first frames.
    EXPECT_EQ(window.mover.stepSize, -86);
    EXPECT_EQ(window.mover.extra, 2);
    std::vector<int32_t> values;
    for (int32_t n = 0; n < 5; ++n) {
        window.Update();
        values.push_back(window.mover.value);
    }
    EXPECT_EQ(values, (std::vector<int32_t>{1193, 1106, 1020, 934, 848}));
    EXPECT_EQ(window.state, kNetMatchWinShown);
    EXPECT_EQ(window.shown, 1);
    // Kind 0 closes by itself exactly 180 frames after it is shown.
    EXPECT_EQ(WindowUpdatesUntil(window, kNetMatchWinClosing), 180);
    EXPECT_EQ(WindowUpdatesUntil(window, kNetMatchWinClosed), 5);
    EXPECT_EQ(window.visible, 0);
    EXPECT_TRUE(window.Update());

    // Kind 1 waits for the close request, kind 2 for Clear.
    window.Open(1, "Joining", "Please wait", 600);
    EXPECT_EQ(WindowUpdatesUntil(window, kNetMatchWinShown), 5);
    EXPECT_EQ(WindowUpdatesUntil(window, kNetMatchWinClosing, 300), -1);
    window.RequestClose();
    EXPECT_EQ(WindowUpdatesUntil(window, kNetMatchWinClosing), 1);
    window.Open(2, "Joining", nullptr, 600);
    EXPECT_EQ(WindowUpdatesUntil(window, kNetMatchWinShown), 5);
    window.RequestClose();
    EXPECT_EQ(WindowUpdatesUntil(window, kNetMatchWinClosing, 300), -1);
    window.Clear();
    EXPECT_EQ(window.state, kNetMatchWinIdle);
    EXPECT_FALSE(window.Update());
}

TEST_F(OnlineScreensTest, MatchingWindowDrawingSlidesInOverEightFrames) {
    std::vector<int32_t> xs;
    for (int32_t reveal = 1; reveal <= 9; ++reveal) xs.push_back(NetMatchingWindow_X(std::min(reveal, 8), 10));
    EXPECT_EQ(xs, (std::vector<int32_t>{1227, 1175, 1122, 1070, 1017, 965, 912, 860, 860}));
    // A title of 45 characters stands 30 pixels left of one of 40.
    EXPECT_EQ(NetMatchingWindow_X(8, 40) - NetMatchingWindow_X(8, 45), 30);
    EXPECT_EQ(NetMatchingWindow_X(8, 40), 860);

    NetMatchingWindow window;
    window.Step();
    EXPECT_EQ(window.revealCount, 0) << "no title: nothing drawn, no reveal";
    window.Open(2, "Searching", nullptr, 600);
    for (int32_t n = 0; n < 12; ++n) window.DrawIfVisible();
    EXPECT_EQ(window.revealCount, 8);
    window.Open(2, "Searching again", nullptr, 600);
    EXPECT_EQ(window.revealCount, 0) << "a new Open starts the slide again";
    EXPECT_EQ(NetMatchingWindow_TitleChars(std::string(45, 'a').c_str()), 45);
    EXPECT_EQ(NetMatchingWindow_TitleChars(""), 0);
}

TEST_F(OnlineScreensTest, TextWindowSlidesInStaysAndSlidesOut) {
    NetMatchTextWindow window;
    window.OpenText("Title", "Line A", nullptr, 0);
    EXPECT_EQ(window.slide, 8);
    std::vector<int32_t> slides;
    int32_t outAt = -1, goneAt = -1;
    for (int32_t n = 1; n <= 12; ++n) {
        window.Step();
        slides.push_back(window.slide);
        if (window.state == 2 && outAt < 0) outAt = n;
        if (window.state == 0 && goneAt < 0) goneAt = n;
    }
    EXPECT_EQ(outAt, 4) << "duration 0: out after the 4 frames of sliding in";
    EXPECT_EQ(goneAt - outAt, 3);
    EXPECT_EQ(std::vector<int32_t>(slides.begin(), slides.begin() + 4), (std::vector<int32_t>{6, 4, 2, 0}));

    window.OpenText("Title", nullptr, nullptr, -1);
    for (int32_t n = 0; n < 600; ++n) window.Step();
    EXPECT_EQ(window.state, 1) << "no time limit: stays until asked to close";
    window.RequestClose();
    EXPECT_EQ(window.state, 2);
    window.Step();
    window.RequestClose();
    EXPECT_EQ(window.state, 2) << "a close request while sliding out changes nothing";
    window.Step();
    window.Step();
    EXPECT_EQ(window.state, 0);
    window.Draw(0);
}

TEST_F(OnlineScreensTest, TextWindowTakesTheTrainingWaitTexts) {
    NetMatchTextWindow window;
    // Without the online tables a missing text is shown as an empty text.
    window.OpenWaiting();
    ASSERT_NE(window.title, nullptr);
    EXPECT_STREQ(window.title, "");
    EXPECT_EQ(window.timer, -1);
    window.OpenByKind(19);
    EXPECT_EQ(window.timer, 304);
    EXPECT_EQ(window.lineA, nullptr);
}

}  // namespace

// Frame-counted fades and the full-screen fade drawn from one.
#include "../gfx_fixture.h"

#include "gfx/frame_fade.h"
#include "gfx/screen_fade.h"

namespace {
TEST(FrameFadeTest, ValuesMoveFrameByFrameToTheirEnd) {
    struct Case {
        const char* what;
        void (*start)(FrameFade*);
        // Each pair gives the steps taken since the pair before it, then the value expected there.
        // At speed 3, {1, 4} and {59, 255} add up to 60 frames, and 255 / 60 is cut to 4 after the
        // first.
        std::vector<std::pair<int32_t, int32_t>> stepsAndValues;
        bool doneAtLastStep;
    };
    const Case cases[] = {
        {"fade-in at speed 3", [](FrameFade* f) { FrameFade_FadeIn(f, 3); }, {{0, 0}, {1, 4}, {59, 255}, {5, 255}},
         true},
        {"fade-out at speed 6 ends at once", [](FrameFade* f) { FrameFade_FadeOut(f, 6); }, {{0, 0}}, true},
        {"fade-out at speed 0", [](FrameFade* f) { FrameFade_FadeOut(f, 0); }, {{90, 128}, {90, 0}}, true},
        {"no frames: the end value at once", [](FrameFade* f) { FrameFade_Init(f, 10, 70, 0); }, {{0, 70}}, true},
        {"an unknown speed keeps the length", [](FrameFade* f) { FrameFade_Init(f, 0, 100, 4); FrameFade_SetSpeed(f, 9); },
         {{2, 50}}, false},
        {"an inactive record stands still",
         [](FrameFade* f) {
             // Setting a range and a length does not start a cleared record, so 13 steps leave it
             // at 0 and it never counts as done.
             FrameFade_Clear(f);
             FrameFade_SetRange(f, 0, 100);
             FrameFade_SetFrames(f, 10);
         },
         {{3, 0}, {10, 0}}, false},
    };
    for (const Case& c : cases) {
        FrameFade fade;
        c.start(&fade);
        for (const auto& [steps, value] : c.stepsAndValues) {
            for (int32_t i = 0; i < steps; ++i) FrameFade_Step(&fade);
            EXPECT_EQ(FrameFade_Value(&fade), value) << c.what << " after " << steps << " more steps";
        }
        EXPECT_EQ(FrameFade_IsDone(&fade), c.doneAtLastStep) << c.what;
    }
}

class ScreenFadeTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        DrawList_InitDefault();
    }
    void TearDown() override {
        // The list is freed before the base fixture goes down, the reverse of SetUp.
        DrawList_FreeDefault();
        RecordingDeviceTest::TearDown();
    }
};

TEST_F(ScreenFadeTest, StepsWhileRunningAndClearsItselfWhenAsked) {
    for (const int32_t autoClear : {0, 1}) {
        CDrawScreenFade screen;
        screen.autoClear = autoClear;
        FrameFade_Init(&screen.fade, 0, 255, 30);
        // A fade of 30 frames answers 1 thirty times, and the call that ends the loop is the first
        // to answer 0. Without autoClear the finished fade stays active and keeps its end value
        // available for drawing.
        int32_t running = 0;
        while (screen.Step() == 1) ++running;
        EXPECT_EQ(running, 30);
        EXPECT_EQ(screen.Step(), 0);
        EXPECT_EQ(FrameFade_IsActive(&screen.fade), autoClear ? 0 : 1);
    }
}

TEST_F(ScreenFadeTest, DrawsTheFadeColourOverTheScreenWhileActive) {
    CDrawScreenFade screen;
    screen.Init(7);
    screen.Draw();
    // Init alone leaves the fade inactive, and an inactive fade queues nothing.
    EXPECT_EQ(DrawList_Default()->nextFree, 0);
    FrameFade_Init(&screen.fade, 0, 200, 2);
    FrameFade_SetWords(&screen.fade, 0x10, 0x20, 0x30);
    FrameFade_Step(&screen.fade);
    screen.Draw();
    ASSERT_EQ(DrawList_Default()->nextFree, 1);
    const DxDrawCommand& quad = *DrawList_Default()->pool[0];
    // One of two steps towards 200 gives alpha 100, which is 0x64, and the three words fill red,
    // green and blue in that order.
    for (const DxScreenVertex& v : quad.quad.v) EXPECT_EQ(v.diffuse, 0x64102030u);
    // Vertices 0 and 3 are opposite corners, so their distance is the size of the whole screen.
    EXPECT_FLOAT_EQ(quad.quad.v[3].x - quad.quad.v[0].x, 1280.0f);
    EXPECT_FLOAT_EQ(quad.quad.v[3].y - quad.quad.v[0].y, 720.0f);
}
}  // namespace

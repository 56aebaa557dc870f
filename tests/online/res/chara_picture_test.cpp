// The fighter's large picture: its state table driven by the request bytes
// (each state's transitions, requests that wait, the leave that skips its
// animation), the animation each state draws, a missing pattern file that
// leaves a ready slot drawing nothing, the first free load that always ends
// in slot 0, and the two halves of a load (the file read on a loader
// thread, the install on the game thread).
#include "online/res/chara_picture.h"

#include <gtest/gtest.h>

#include <thread>

#include "online_chara_fixture.h"
#include "sprite/sprite_fixture.h"

namespace {

constexpr int32_t kFrames[] = {0, 1, 2, 100, 111, 112, 400, 411, 412, 301, 302};

// A picture file whose frame face_net<n> is one 1 x 1 quad.
std::string PictureFile() {
    std::vector<std::string> names;
    for (const int32_t number : kFrames) {
        char name[16];
        std::snprintf(name, sizeof name, "face_net%03d", number);
        names.push_back(name);
    }
    return OneQuadPatterns(names);
}

class CharaPictureTest : public OnlineResTest {
protected:
    void SetUp() override {
        OnlineResTest::SetUp();
        DrawList_InitDefault();
        std::map<std::string, std::string> files = OnlineResFixtureFiles();
        files["grpdat/Network/new/net_chr/net_chr000.pat"] = PictureFile();
        BuildFixture(files);
        NetCharaPicture_LoadFirstFree(0);
    }
    void TearDown() override {
        NetCharaPicture_ReleaseAll();
        DrawList_FreeDefault();
        OnlineResTest::TearDown();
    }

    static NetCharaPictureSlot& Slot(int32_t n = 0) { return *NetCharaPicture_Get(n); }
    static int32_t State() { return Slot().state; }
    // Frames stepped until the state changes; -1 when it stays past `limit`.
    static int32_t FramesUntilChange(int32_t limit = 100) {
        const int32_t from = State();
        for (int32_t frame = 1; frame <= limit; ++frame) {
            NetCharaPicture_StepAll();
            if (State() != from) return frame;
        }
        return -1;
    }
    // The quads the pictures queue on their layer in one draw.
    static size_t DrawnQuads() {
        DrawList_Reset(DrawList_Default());
        NetCharaPicture_DrawAll(NetPlayerRef{});
        return QuadsInLayer(*DrawList_Default(), kNetCharaPictureLayer).size();
    }
};

TEST_F(CharaPictureTest, TheFirstFreeLoadEndsInSlotZeroReadyAndShown) {
    EXPECT_EQ(Slot().loadState.load(), kNetPictureReady);
    EXPECT_TRUE(Slot().visible);
    EXPECT_EQ(Slot().charaId, 0);
    EXPECT_EQ(Slot().layer, kNetCharaPictureLayer);
    EXPECT_EQ(State(), kNetPictureHidden);
    EXPECT_EQ(NetCharaPicture_FirstFree(), 1);
    // Loading again lets slot 0 go first: the load lands there once more.
    NetCharaPicture_LoadFirstFree(0);
    EXPECT_EQ(NetCharaPicture_FirstReady(), 0);
    EXPECT_EQ(NetCharaPicture_FirstFree(), 1);
    NetCharaPicture_ReleaseAll();
    EXPECT_EQ(Slot().charaId, -1);
    EXPECT_EQ(Slot().layer, 0);
    EXPECT_EQ(NetCharaPicture_FirstReady(), -1);
}

TEST_F(CharaPictureTest, EnteringPlaysItsThreeFramesThenIdles) {
    EXPECT_EQ(DrawnQuads(), 0u) << "hidden draws nothing";
    NetCharaPicture_RequestEnter(0);
    NetCharaPicture_StepAll();
    EXPECT_EQ(State(), kNetPictureEntering);
    EXPECT_FALSE(Slot().requestEnter);
    EXPECT_EQ(DrawnQuads(), 1u);
    // Three frames of 8: the entry plays its first two whole and ends once
    // its last one is shown (the end tag stops it there).
    const int32_t frames = FramesUntilChange();
    EXPECT_GE(frames, 16);
    EXPECT_LE(frames, 25);
    EXPECT_EQ(State(), kNetPictureIdle);
    EXPECT_EQ(DrawnQuads(), 1u);
}

TEST_F(CharaPictureTest, EachStateTakesTheRequestsItHandles) {
    // A hold from hidden skips the entry.
    NetCharaPicture_RequestHold(0);
    NetCharaPicture_StepAll();
    EXPECT_EQ(State(), kNetPictureHeld);
    // A turn asked while held waits for the idle pose.
    NetCharaPicture_RequestTurn(0);
    NetCharaPicture_StepAll();
    EXPECT_EQ(State(), kNetPictureHeld);
    EXPECT_TRUE(Slot().requestTurn);
    // A leave from the held pose hides at once, without the leaving frames.
    NetCharaPicture_RequestLeave(0);
    NetCharaPicture_StepAll();
    EXPECT_EQ(State(), kNetPictureHidden);
    // While hidden a leave is not stored.
    NetCharaPicture_RequestLeave(0);
    EXPECT_FALSE(Slot().requestLeave);
    // Once idle the waiting turn is taken; the turn ends in the held pose.
    NetCharaPicture_StartIdle(0);
    NetCharaPicture_StepAll();
    EXPECT_EQ(State(), kNetPictureTurning);
    EXPECT_FALSE(Slot().requestTurn);
    EXPECT_GT(FramesUntilChange(), 0);
    EXPECT_EQ(State(), kNetPictureHeld);
    // Back from the held pose to idle.
    NetCharaPicture_RequestReturn(0);
    NetCharaPicture_StepAll();
    EXPECT_EQ(State(), kNetPictureTurningBack);
    EXPECT_GT(FramesUntilChange(), 0);
    EXPECT_EQ(State(), kNetPictureIdle);
    // Leave and turn together while idle: only the leave is taken.
    NetCharaPicture_RequestLeave(0);
    NetCharaPicture_RequestTurn(0);
    NetCharaPicture_StepAll();
    EXPECT_EQ(State(), kNetPictureLeaving);
    EXPECT_TRUE(Slot().requestTurn);
    EXPECT_GT(FramesUntilChange(), 0);
    EXPECT_EQ(State(), kNetPictureHidden);
}

TEST_F(CharaPictureTest, ShowIdleLeavesIdleEnteringAndAWaitingReturnAlone) {
    const struct {
        const char* what;
        int32_t state;
        bool returnWaits;
        int32_t after;
    } cases[] = {
        {"idle", kNetPictureIdle, false, kNetPictureIdle},
        {"entering", kNetPictureEntering, false, kNetPictureEntering},
        {"a return waiting", kNetPictureHeld, true, kNetPictureHeld},
        {"held", kNetPictureHeld, false, kNetPictureIdle},
        {"hidden", kNetPictureHidden, false, kNetPictureIdle},
    };
    for (const auto& c : cases) {
        Slot().state = c.state;
        Slot().requestReturn = c.returnWaits;
        NetCharaPicture_ShowIdle(0);
        EXPECT_EQ(State(), c.after) << c.what;
    }
}

TEST_F(CharaPictureTest, RequestsOnASlotNotReadyWaitForItsLoad) {
    NetCharaPicture_RequestEnter(1);
    NetCharaPicture_StepAll();
    EXPECT_TRUE(Slot(1).requestEnter) << "the step passes a free slot by";
    // Loading clears what was asked before.
    NetCharaPicture_Load(1, 0);
    EXPECT_FALSE(Slot(1).requestEnter);
    EXPECT_EQ(Slot(1).loadState.load(), kNetPictureReady);
}

TEST_F(CharaPictureTest, AMissingPatternGivesAReadySlotThatDrawsNothing) {
    NetCharaPicture_LoadFirstFree(7);
    EXPECT_EQ(Slot().loadState.load(), kNetPictureReady);
    NetCharaPicture_StartIdle(0);
    EXPECT_EQ(DrawnQuads(), 0u);
    NetCharaPicture_StepAll();
    EXPECT_EQ(State(), kNetPictureIdle);
}

TEST_F(CharaPictureTest, AFileReadOnALoaderIsInstalledByTheGameThread) {
    NetCharaPicture_ReleaseAll();
    std::thread loader([] { NetCharaPicture_Read(1, 0); });
    loader.join();
    EXPECT_EQ(Slot(1).loadState.load(), kNetPictureLoading);
    EXPECT_EQ(NetCharaPicture_FirstReady(), -1) << "a loading slot is neither stepped nor drawn";
    NetCharaPicture_Install(1);
    EXPECT_EQ(NetCharaPicture_FirstReady(), 1);
    Slot(1).visible = true;
    NetCharaPicture_StartIdle(1);
    EXPECT_EQ(DrawnQuads(), 1u);
}

}  // namespace

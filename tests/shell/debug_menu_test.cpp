/*
 * Runs the debug menu frame by frame against fake services and checks paging, the cursor, the
 * results of decided items, pad assignment and the states in which the menu waits. Press stores
 * one input in g_fake, the next DebugMenu_Proc fetches it through readInput, and the texts,
 * counters and pads that the services write back are what the tests compare. The fake, the item
 * table and the scene state are global, so SetUp clears them before each test and enters the
 * menu's scene last.
 */
#include "shell/debug_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/scene_state.h"
#include "shell/scene_switcher.h"

namespace {

// The starting 9s and the side of -1 are values that no assignment in these tests produces, so a
// service that was not called shows up in the comparison.
struct Fake {
    DebugMenuInput input;
    std::vector<std::string> texts;
    int32_t bgmStops = 0;
    int32_t pads[2] = {9, 9};
    int32_t seconds[2] = {9, 9};
    int32_t side = -1;
    bool finished = false;
    int32_t finishes = 0;
    std::vector<int32_t> handled;
    int32_t tutorials = 0;
};
Fake g_fake;

// Directions follow a number pad: 6 and 4 change the page, 2 and 8 move the cursor down and up, 0
// is no direction. The input lasts for one read.
void Press(int32_t dir, bool decide = false, int32_t pad = 0) { g_fake.input = {dir, decide, pad}; }

class DebugMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_fake = Fake{};
        SceneState_Reset();
        SceneProc_Reset();
        for (auto& page : g_DebugMenuItems)
            for (DebugMenuItem& item : page) item = DebugMenuItem{};
        DebugMenuServices services;
        // Hands the input over and then clears it. Without the clearing, one press would act again
        // on each later frame.
        services.readInput = [](DebugMenuInput* input) {
            *input = g_fake.input;
            g_fake.input = DebugMenuInput{};
        };
        services.stopBgm = [] { ++g_fake.bgmStops; };
        services.drawText = [](int32_t, int32_t, const char* text, uint32_t, int32_t) {
            g_fake.texts.emplace_back(text);
        };
        services.requestFinished = [] { return g_fake.finished; };
        services.finishRequest = [] { ++g_fake.finishes; };
        services.assignPads = [](const int32_t pads[2], const int32_t seconds[2], int32_t side) {
            for (int i = 0; i < 2; ++i) {
                g_fake.pads[i] = pads[i];
                g_fake.seconds[i] = seconds[i];
            }
            g_fake.side = side;
        };
        DebugMenu_SetServices(services);
        g_SceneSwitcherHooks = SceneSwitcherHooks{};
        // Lets the switcher ask the menu for its mode, which it needs when a decided item starts a
        // tutorial.
        g_SceneSwitcherHooks.debugMenuKind = DebugMenu_GetMode;
        g_SceneSwitcherHooks.prepareDebugPlay = [](int32_t) { ++g_fake.tutorials; };
        // Marks the scene as just entered. The first DebugMenu_Proc after this stops the music and
        // clears g_SceneEntered, so tests run one frame before they press anything.
        Scene_Change(kSceneDebugMenu, kEnteredJust);
    }
    void TearDown() override {
        DebugMenu_SetServices({});
        g_SceneSwitcherHooks = SceneSwitcherHooks{};
        for (auto& page : g_DebugMenuItems)
            for (DebugMenuItem& item : page) item = DebugMenuItem{};
    }
};

TEST_F(DebugMenuTest, EmptyPagesSwitchAndDecideNothing) {
    EXPECT_EQ(DebugMenu_Proc(), 0);
    EXPECT_EQ(g_fake.bgmStops, 1);
    EXPECT_EQ(g_SceneEntered, 0);
    EXPECT_EQ(g_fake.texts.back(), "DEBUG MENU < PAGE 1/2 >");
    Press(6);
    DebugMenu_Proc();
    EXPECT_EQ(g_fake.texts.back(), "DEBUG MENU < PAGE 2/2 >");
    Press(6);
    DebugMenu_Proc();
    EXPECT_EQ(g_fake.texts.back(), "DEBUG MENU < PAGE 1/2 >");
    // Paging wraps both ways: from page 1, direction 4 leads to page 2, which DebugMenu_GetPage
    // counts from 0 and returns as 1.
    Press(4);
    DebugMenu_Proc();
    EXPECT_EQ(DebugMenu_GetPage(), 1);
    Press(8);
    DebugMenu_Proc();
    EXPECT_EQ(DebugMenu_GetCursor(), 0);
    Press(0, true, 2);
    EXPECT_EQ(DebugMenu_Proc(), 0);
    // Still the starting value: a decision on an empty page assigns no pad.
    EXPECT_EQ(g_fake.side, -1);
    EXPECT_EQ(SceneProc_Dispatch(1), 1);
    EXPECT_EQ(g_SceneState.scene, kSceneDebugMenu);
}

TEST_F(DebugMenuTest, PadAssignmentGoesToTheSideOfThePad) {
    const struct {
        // In these rows even pads go to side 0 and odd pads to side 1. The other side gets -1.
        int32_t pad, side;
    } cases[] = {{3, 1}, {0, 0}, {2, 0}, {1, 1}};
    for (const auto& c : cases) {
        DebugMenu_AssignPad(c.pad);
        EXPECT_EQ(g_fake.side, c.side);
        EXPECT_EQ(g_fake.pads[c.side], c.pad);
        EXPECT_EQ(g_fake.pads[1 - c.side], -1);
        EXPECT_EQ(g_fake.seconds[0], 0);
        EXPECT_EQ(g_fake.seconds[1], 0);
    }
}

TEST_F(DebugMenuTest, FixedCommandsGiveTheirResults) {
    const struct {
        // The first four ids give fixed negative results and leave the mode at 0. Ids 53 and 57
        // come back unchanged and set the mode to 1 and 5, the id less 52.
        int32_t id, result, mode;
    } cases[] = {
        {kDebugCmdTitle, -1, 0}, {1, -2, 0}, {47, -6, 0}, {52, -11, 0}, {53, 53, 1}, {57, 57, 5},
    };
    for (const auto& c : cases) {
        g_DebugMenuItems[0][0] = {0, 0, c.id, "item", nullptr};
        // Enters the scene anew for each row, so the following Proc is the entry frame and the one
        // after it takes the press.
        Scene_Change(kSceneDebugMenu, kEnteredJust);
        DebugMenu_Proc();
        Press(0, true, 3);
        EXPECT_EQ(DebugMenu_Proc(), c.result) << c.id;
        EXPECT_EQ(DebugMenu_GetMode(), c.mode) << c.id;
    }
    EXPECT_EQ(g_fake.side, 1);
}

TEST_F(DebugMenuTest, ATutorialItemStartsTheTutorialThroughTheSwitcher) {
    SceneProc_Register(kSceneDebugMenu, SceneProc_DebugMenu);
    g_DebugMenuItems[0][0] = {0, 0, 53, "tutorial", nullptr};
    // The first dispatch is the entry frame. The second takes the decision, and its result 53
    // makes the switcher prepare the play and change the scene.
    SceneProc_Dispatch(1);
    Press(0, true, 1);
    SceneProc_Dispatch(1);
    EXPECT_EQ(g_fake.tutorials, 1);
    EXPECT_EQ(g_SceneState.scene, kSceneTutorialStart);
    EXPECT_EQ(g_fake.side, 1);
}

TEST_F(DebugMenuTest, OtherIdsRunTheirHandlerOnTheNextFrames) {
    g_DebugMenuItems[0][0] = {0, 0, 200, "first", nullptr};
    // The handler gets the item's index, 1 here, not its id 300. It has to clear the pending
    // command itself to give the input back to the menu.
    g_DebugMenuItems[0][1] = {0, 10, 300, "second", [](int32_t index) {
                                  g_fake.handled.push_back(index);
                                  DebugMenu_ClearPending();
                              }};
    DebugMenu_Proc();
    Press(2);
    DebugMenu_Proc();
    Press(2);
    DebugMenu_Proc();
    EXPECT_EQ(DebugMenu_GetCursor(), 0) << "the cursor wraps past the last item";
    Press(8);
    DebugMenu_Proc();
    EXPECT_EQ(DebugMenu_GetCursor(), 1) << "and before the first";
    Press(0, true);
    // The deciding frame only returns the id. The handler runs in the next call, which returns 0.
    EXPECT_EQ(DebugMenu_Proc(), 300);
    EXPECT_TRUE(g_fake.handled.empty());
    EXPECT_EQ(DebugMenu_Proc(), 0);
    EXPECT_EQ(g_fake.handled, std::vector<int32_t>{1});
    // Cleared by the handler: the menu takes input again.
    Press(8);
    DebugMenu_Proc();
    EXPECT_EQ(DebugMenu_GetCursor(), 0);
    // An id no item has any more is dropped.
    Press(0, true);
    EXPECT_EQ(DebugMenu_Proc(), 200);
    // The pending command is kept as an id and looked up again on the next frame. With 200 renamed
    // to 201 nothing matches, so that frame returns 0 and the menu is free for the next press.
    g_DebugMenuItems[0][0].id = 201;
    EXPECT_EQ(DebugMenu_Proc(), 0);
    Press(0, true);
    EXPECT_EQ(DebugMenu_Proc(), 201);
}

TEST_F(DebugMenuTest, DeletionWaitsHoldTheMenuUntilTheRequestFinishes) {
    g_DebugMenuItems[0][0] = {0, 0, kDebugCmdWaitMultiSlotDelete, "delete", nullptr};
    DebugMenu_Proc();
    Press(0, true);
    // A wait command returns 0 even on the frame that decides it, so the caller sees no result.
    // The wait text is checked after the frame that follows.
    EXPECT_EQ(DebugMenu_Proc(), 0);
    EXPECT_EQ(DebugMenu_Proc(), 0);
    EXPECT_EQ(g_fake.texts.back(), "WAIT... MultiSlotVariableData Deleting...");
    EXPECT_EQ(g_fake.finishes, 0);
    g_fake.finished = true;
    DebugMenu_Proc();
    // finishRequest runs once, and only after requestFinished has reported true.
    EXPECT_EQ(g_fake.finishes, 1);
    // The menu is drawn again: its header, then its item.
    g_fake.texts.clear();
    DebugMenu_Proc();
    EXPECT_EQ(g_fake.texts, (std::vector<std::string>{"DEBUG MENU < PAGE 1/2 >", "delete"}));
}

}  // namespace

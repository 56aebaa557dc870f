// The replay list's input on a list of sample slots: the cursor at the ends
// of the view, filters, locks, deletion and which slots may be played.
#include <gtest/gtest.h>

#include "battle/records/chara_table.h"
#include "files/byte_order.h"
#include "replay/list/replay_list_scene.h"
#include "replay/replay_slots.h"
#include "replay_slot_samples.h"
#include "support/menu_pads.h"

namespace {

class ReplayListTest : public testing::Test {
protected:
    void SetUp() override { ReplayList_Reset(); }
    void TearDown() override { ReplayList_Reset(); }

    // A scene in its list state over `used` sample slots, `locked` of them
    // locked, the cursor at `cursor`.
    ReplayListScene& ListOf(int32_t used, int32_t locked = 0, int32_t cursor = 0) {
        ReplaySlotSampleOptions options;
        options.used = used;
        options.locked = locked;
        options.framesPerRound = 60;
        ReplaySlotSample_Fill(ReplayList_Slots(), options);
        g_ReplayListPlace = ReplayListPlace{0, cursor, 0};
        ReplayList_ClampPlace(g_ReplayListPlace, used);
        scene.state = kRepListInput;
        scene.viewCount = ReplayList_BuildView(0, scene.view);
        return scene;
    }
    // One frame of the list with a direction pressed (fresh or held).
    void Press(uint8_t direction, bool held) {
        ReplayListKeys keys;
        keys.up = direction == 8;
        keys.down = direction == 2;
        keys.left = direction == 4;
        keys.right = direction == 6;
        keys.held = held ? direction : 0;
        scene.ListInput(keys);
    }

    ReplayListScene scene;
};

TEST_F(ReplayListTest, TheCursorWrapsOnAFreshPressAndStopsWhenHeld) {
    struct Step {
        uint8_t direction;
        bool held;  // still held on the frame after (a press that is held)
        int32_t cursor;
        int32_t firstRow;
    };
    struct Case {
        const char* what;
        int32_t used;
        int32_t cursor;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"up from the top wraps to the last", 20, 0, {{8, false, 19, 12}}},
        {"holding up stops at the top", 20, 1, {{8, true, 0, 0}, {8, true, 0, 0}}},
        {"down from the last wraps to the top", 20, 19, {{2, false, 0, 0}}},
        {"down keeps the cursor on screen", 20, 7, {{2, false, 8, 1}}},
        {"right clamps on the way to the end", 5, 3, {{6, false, 4, 0}}},
        {"a fresh right on the last wraps", 5, 4, {{6, false, 0, 0}}},
        {"left from the top wraps", 20, 0, {{4, false, 19, 12}}},
        {"left clamps on the way to the top", 20, 3, {{4, false, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListOf(c.used, 0, c.cursor);
        if (g_ReplayListPlace.cursor >= 8) g_ReplayListPlace.firstRow = g_ReplayListPlace.cursor - 7;
        for (const Step& step : c.steps) {
            Press(step.direction, step.held);
            EXPECT_EQ(g_ReplayListPlace.cursor, step.cursor);
            EXPECT_EQ(g_ReplayListPlace.firstRow, step.firstRow);
        }
        Press(0, false);
    }
}

TEST_F(ReplayListTest, LockingStopsAtTheLimitAndLockedSlotsCannotBeDeleted) {
    ListOf(400, 398, 398);
    ReplayListKeys lock;
    lock.lock = true;
    scene.ListInput(lock);
    EXPECT_EQ(scene.state, kRepListInput);
    EXPECT_EQ(ReplaySlots_LockedCount(ReplayList_Slots()), 399);
    EXPECT_TRUE(scene.dirty);
    g_ReplayListPlace.cursor = 399;
    scene.ListInput(lock);
    EXPECT_EQ(scene.state, kRepListLockNotice);
    EXPECT_EQ(ReplaySlots_LockedCount(ReplayList_Slots()), 399);
    // Unlocking always works.
    scene.state = kRepListInput;
    g_ReplayListPlace.cursor = 0;
    scene.ListInput(lock);
    EXPECT_EQ(ReplaySlots_LockedCount(ReplayList_Slots()), 398);
    // A locked slot answers a delete with the notice.
    g_ReplayListPlace.cursor = 1;
    ReplayListKeys remove;
    remove.remove = true;
    scene.ListInput(remove);
    EXPECT_EQ(scene.state, kRepListLockedNotice);
}

TEST_F(ReplayListTest, DeletingTheLastSlotOfTheViewMovesTheCursorUp) {
    ListOf(10, 0, 9);
    g_ReplayListPlace.firstRow = 2;
    ReplayListKeys remove;
    remove.remove = true;
    scene.ListInput(remove);
    ASSERT_EQ(scene.state, kRepListAskDelete);
    scene.dialog.result = kDlgResultAccepted;
    scene.Update();
    EXPECT_EQ(scene.state, kRepListInput);
    EXPECT_EQ(scene.viewCount, 9);
    EXPECT_EQ(g_ReplayListPlace.cursor, 8);
    EXPECT_EQ(g_ReplayListPlace.firstRow, 1);
    EXPECT_TRUE(scene.dirty);
    EXPECT_TRUE(ReplaySlot_IsEmpty(ReplayList_Slots().Slot(9)));
}

TEST_F(ReplayListTest, AnEmptyListOnlyCyclesItsFilters) {
    g_BtlCharaTable.order = {0, 1};
    ListOf(0);
    ReplayListKeys keys;
    keys.nextFilter = keys.lock = keys.remove = keys.decide = true;
    scene.ListInput(keys);
    EXPECT_EQ(scene.state, kRepListInput);
    EXPECT_EQ(g_ReplayListPlace.filter, 0);
    EXPECT_FALSE(scene.dirty);
    g_BtlCharaTable.order.clear();
}

// Decide on an offline slot opens the replay's information window with the
// two pictures of the cursor's row; cancel closes it back to the list, and
// decide in it plays the slot (a slot of an older format asks first).
TEST_F(ReplayListTest, DecideOpensTheInformationWindowWhichPlaysOrGoesBack) {
    MenuPads pads;
    ListOf(5, 0, 2);
    const auto open = [&] {
        ReplayListKeys decide;
        decide.decide = true;
        scene.ListInput(decide);
        ASSERT_EQ(scene.state, kRepListInfo);
        EXPECT_TRUE(scene.info.open);
        EXPECT_EQ(scene.info.extra.pictures[0], &scene.pictures[4]);
        EXPECT_EQ(scene.info.extra.pictures[1], &scene.pictures[5]);
        EXPECT_EQ(scene.info.mode, kReplayInfoOffline);
    };
    // Frames with the button pressed until the window answers, then until
    // the scene has left it.
    const auto answer = [&](int32_t button) {
        for (int32_t frame = 0; frame < 60 && scene.info.state != kReplayInfoClosing && scene.state == kRepListInfo;
             ++frame) {
            pads.Set({frame % 2 == 0 ? button : -1});
            scene.Update();
        }
        pads.Set({});
        for (int32_t frame = 0; frame < 60 && scene.state == kRepListInfo; ++frame) scene.Update();
    };

    open();
    answer(pads.Cancel());
    EXPECT_EQ(scene.state, kRepListInput);
    EXPECT_FALSE(scene.info.open);
    EXPECT_FALSE(scene.playRequested);

    Le_WriteU32(ReplayList_Slots().Slot(2), kReplaySlotOldVersion);
    open();
    answer(pads.Decide());
    EXPECT_EQ(scene.state, kRepListAskOld) << "an older format asks before it plays";
    scene.dialog.result = kDlgResultDeclined;
    scene.Update();
    EXPECT_EQ(scene.state, kRepListInput);

    Le_WriteU32(ReplayList_Slots().Slot(2), kReplaySlotVersion);
    open();
    answer(pads.Decide());
    EXPECT_EQ(scene.state, kRepListFadeOut);
    EXPECT_TRUE(scene.playRequested);
}

TEST_F(ReplayListTest, ASlotWhoseLengthIsNoSlotLengthIsNotPlayed) {
    ListOf(2);
    for (uint32_t length : {0u, 30721u, 40000u}) {
        SCOPED_TRACE(length);
        Le_WriteU32(ReplayList_Slots().Slot(1) + kSlotLengthAt, length);
        EXPECT_FALSE(ReplayList_StartPlayback(0, 1));
        EXPECT_EQ(ReplayList_GetPlaybackSource(), -1);
    }
    // Cut inside its rounds, the replay is refused by the reader.
    Le_WriteU32(ReplayList_Slots().Slot(1) + kSlotLengthAt, 600);
    EXPECT_FALSE(ReplayList_StartPlayback(0, 1));
}

// Inside the online menus: back leaves at once without the question and
// clears the mode flags; a replay chosen through the information window is
// handed to the menus (the slot under the cursor), which play it themselves,
// and the slot and the slots stay for them once the list is closed.
TEST(ReplayListEmbeddedTest, BackLeavesAtOnceAndAChosenSlotIsLeftToTheMenus) {
    ReplayList_Reset();
    MenuPads pads;
    const auto open = [](int32_t cursor) -> ReplayListScene& {
        ReplayListScene& scene = ReplayList_OpenEmbedded();
        ReplaySlotSampleOptions options;
        options.used = 5;
        options.framesPerRound = 60;
        ReplaySlotSample_Fill(ReplayList_Slots(), options);
        g_ReplayListPlace = ReplayListPlace{0, cursor, 0};
        scene.state = kRepListInput;
        scene.viewCount = ReplayList_BuildView(0, scene.view);
        return scene;
    };
    const auto run = [](ReplayListScene&) {
        int32_t result = 0;
        for (int32_t frame = 0; frame < 60 && result == 0; ++frame) result = ReplayList_Update();
        return result;
    };
    // No list: nothing runs and nothing is drawn.
    EXPECT_EQ(ReplayList_Update(), 0);
    ReplayList_Draw();
    ReplayList_Close();
    EXPECT_EQ(ReplayList_Current(), nullptr);

    ReplayListScene& leaving = open(1);
    EXPECT_TRUE(ReplayList_NetworkList());
    EXPECT_TRUE(ReplayList_ModeFlags().embedded);
    EXPECT_FALSE(ReplayList_ModeFlags().networkLost);
    EXPECT_TRUE(leaving.embedded);
    ReplayListKeys back;
    back.cancel = true;
    leaving.ListInput(back);
    EXPECT_EQ(leaving.state, kRepListFadeOut) << "no question before leaving";
    EXPECT_EQ(run(leaving), kRepListBack);
    ReplayList_Release();
    EXPECT_FALSE(ReplayList_NetworkList());
    EXPECT_FALSE(ReplayList_ModeFlags().embedded);
    EXPECT_EQ(ReplayList_Current(), nullptr);
    EXPECT_EQ(ReplayList_GetSelected(), -1) << "no list, no slot";

    ReplayListScene& choosing = open(3);
    ReplayListKeys decide;
    decide.decide = true;
    choosing.ListInput(decide);
    ASSERT_EQ(choosing.state, kRepListInfo);
    for (int32_t frame = 0; frame < 60 && choosing.state == kRepListInfo; ++frame) {
        pads.Set({frame % 2 == 0 ? pads.Decide() : -1});
        choosing.Update();
    }
    pads.Set({});
    EXPECT_EQ(run(choosing), kRepListPlaying);
    EXPECT_EQ(ReplayList_GetSelected(), choosing.view[3]);
    EXPECT_EQ(ReplayList_GetPlaybackSource(), -1) << "the board plays the slot, not the list";
    EXPECT_TRUE(ReplayList_HasSlots());
    EXPECT_TRUE(ReplayList_NetworkList());
    const int32_t chosen = choosing.view[3];
    ReplayList_Close();
    EXPECT_EQ(ReplayList_Current(), nullptr);
    EXPECT_EQ(ReplayList_GetSelected(), chosen) << "the chosen slot outlives the list";
    EXPECT_TRUE(ReplayList_HasSlots());
    ReplayList_Reset();
}

// Signed in inside the online menus, a replay of an online match opens its
// information window at once; outside them it asks to sign in first.
TEST(ReplayListEmbeddedTest, OnlineMatchesOpenTheirWindowInsideTheOnlineMenus) {
    for (const bool embedded : {true, false}) {
        SCOPED_TRACE(embedded ? "embedded" : "scene");
        ReplayList_Reset();
        std::unique_ptr<ReplayListScene> own;
        ReplayListScene* scene = nullptr;
        if (embedded) scene = &ReplayList_OpenEmbedded();
        else scene = (own = std::make_unique<ReplayListScene>()).get();
        ReplaySlotSampleOptions options;
        options.used = 5;
        options.onlineKinds = true;
        ReplaySlotSample_Fill(ReplayList_Slots(), options);
        // Slot 1 is of kind 100, a rank match.
        g_ReplayListPlace = ReplayListPlace{0, 1, 0};
        scene->state = kRepListInput;
        scene->viewCount = ReplayList_BuildView(0, scene->view);
        ReplayListKeys decide;
        decide.decide = true;
        scene->ListInput(decide);
        EXPECT_EQ(scene->state, embedded ? kRepListInfo : kRepListAskSignIn);
        own.reset();
        ReplayList_Reset();
    }
}

}  // namespace

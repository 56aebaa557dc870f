// The full online load's component steps over the record: the dot faces,
// the avatars' draw priorities and the fighter's large picture loaded with
// the record's own steps and handed to the game thread at the load's end;
// the picture follows the fighter the illustration switcher wants; the
// release of the steps and the releases at levels 0-2 let them go, and
// step 29's release reads the priorities again.
#include "online/res/component_steps.h"

#include <gtest/gtest.h>

#include "online/res/avatar_draw_priority.h"
#include "online/res/board_loader.h"
#include "online/res/chara_picture.h"
#include "online/res/menu_bg_slot.h"
#include "net/rooms/versus_tally.h"
#include "online/ui/net_illust_switcher.h"
#include "online_chara_fixture.h"

namespace {

CNetworkMenuResourceData* g_stepsRecord = nullptr;

class ComponentStepsTest : public OnlineCharaTest {
protected:
    void SetUp() override {
        OnlineCharaTest::SetUp();
        std::map<std::string, std::string> files = OnlineResFixtureFiles();
        files["grpdat/Network/dot_face/face_chr000_1p.bmp"] = OnlineChara_Text(OnlineChara_Bmp(32, 32));
        files["grpdat/Network/new/avater/AvaterDrawPriorityOffset.csv"] = "3\r\n";
        files["grpdat/Network/new/net_chr/net_chr001.pat"] = OneFramePattern("face_net000");
        files["grpdat/MenuCommon/menu_bg03.pat"] = OneFramePattern("menu_bg100");
        BuildFixture(files);
        g_stepsRecord = &record;
        NetMenuResServices services = OnlineResFakeServices();
        services.loadComponentStep = [](int32_t code) { NetMenuRes_LoadComponentStep(*g_stepsRecord, code); };
        services.releaseComponentStep = [](int32_t code) { NetMenuRes_ReleaseComponentStep(*g_stepsRecord, code); };
        services.releaseComponents = [](int32_t level, bool) { NetMenuRes_ReleaseComponents(*g_stepsRecord, level); };
        NetMenuRes_SetServices(services);
        NetMenuIllust_SetNow(1);
    }
    void TearDown() override {
        NetCharaPicture_ReleaseAll();
        NetMenuBgSlot_ReleaseAll();
        g_NetMenuBgRequest = NetMenuBgRequest{};
        NetAvatarDrawPriority_Release();
        NetMenuIllust_ClearIds();
        OnlineCharaTest::TearDown();
    }

    static const NetCharaPictureSlot& Picture() { return *NetCharaPicture_Get(0); }
};

TEST_F(ComponentStepsTest, TheStepsFillTheirComponentsAtTheLoadsEnd) {
    record.loadSteps = {26, 29, 31};
    record.LoadNow(false, true);
    EXPECT_EQ(NetCharaPicture_FirstReady(), -1) << "the picture waits for the game thread";
    record.PollLoaded();
    EXPECT_TRUE(record.dotFaces[0].prepared);
    EXPECT_EQ(NetAvatarDrawPriority_Get(0), 3);
    ASSERT_EQ(NetCharaPicture_FirstReady(), 0);
    EXPECT_EQ(Picture().charaId, 1);
    EXPECT_TRUE(Picture().visible);
    EXPECT_EQ(Picture().state, kNetPictureHidden) << "shown once a screen asks it in";

    // The steps' own release: faces and picture go, the priorities are read
    // again.
    NetAvatarDrawPriority_Release();
    record.Release(kNetReleaseSteps);
    EXPECT_FALSE(record.dotFaces[0].prepared);
    EXPECT_EQ(NetCharaPicture_FirstReady(), -1);
    EXPECT_TRUE(NetAvatarDrawPriority_Loaded());
}

// Step 19 prepares the store's listed cards and slots again on the game
// thread at the load's end; its release, and the release of everything,
// let them go. A store never opened lists nothing to prepare.
TEST_F(ComponentStepsTest, TheListedItemCardsAreReloadedAtTheLoadsEndAndGoWithTheStepsRelease) {
    ASSERT_EQ(g_NetItemBoards.Phase(), 0);
    record.loadSteps = {19};
    record.LoadNow(false, false);
    record.PollLoaded();
    EXPECT_FALSE(g_NetItemBoards.IsReady(0)) << "an unset entry of the list is no card";
    NetBoardSlot slot;
    g_NetItemBoards.BeginReset(g_NetBoardLoader);
    g_NetItemBoards.AddId(130);
    g_NetItemBoards.AddSlot(&slot);
    record.loadSteps = {19};
    record.LoadNow(false, false);
    EXPECT_FALSE(g_NetItemBoards.IsReady(130)) << "the cards wait for the game thread";
    EXPECT_FALSE(slot.IsReady());
    record.PollLoaded();
    EXPECT_TRUE(g_NetItemBoards.IsReady(130));
    EXPECT_TRUE(slot.IsReady());
    EXPECT_FALSE(g_NetItemBoards.IsReady(131)) << "only the listed ids";
    record.Release(kNetReleaseSteps);
    record.PollLoaded();
    EXPECT_FALSE(g_NetItemBoards.IsReady(130));
    EXPECT_FALSE(slot.IsReady());
    record.LoadNow(false, false);
    record.PollLoaded();
    ASSERT_TRUE(g_NetItemBoards.IsReady(130));
    record.Release(kNetReleaseLarge);
    EXPECT_TRUE(g_NetItemBoards.IsReady(130)) << "kept for the menus' return";
    record.Release(kNetReleaseAll);
    EXPECT_FALSE(g_NetItemBoards.IsReady(130));
    g_NetItemBoards.ResetLists();
    g_NetItemBoards.ReleaseAll();
}

TEST_F(ComponentStepsTest, TheStageShownIsReadWithTheLoadAndStaysUntilALargeRelease) {
    g_NetMenuBgRequest.shownStage = 3;
    record.loadSteps = {22};
    record.LoadNow(false, false);
    EXPECT_EQ(NetMenuBgSlot_FirstReady(), -1) << "shown at the load's end";
    record.PollLoaded();
    ASSERT_EQ(NetMenuBgSlot_FirstReady(), 0);
    EXPECT_EQ(NetMenuBgSlot_Get(0)->number, 3);
    // The other entry's step lets go of nothing at level 3.
    record.loadSteps = {23};
    record.Release(kNetReleaseSteps);
    EXPECT_EQ(NetMenuBgSlot_FirstReady(), 0);
    record.Release(kNetReleaseLarge2);
    EXPECT_EQ(NetMenuBgSlot_FirstReady(), -1);
}

TEST_F(ComponentStepsTest, NoFighterWantedLeavesBothPicturesFree) {
    NetMenuIllust_ClearIds();
    NetCharaPicture_LoadFirstFree(1);
    record.loadSteps = {31};
    record.LoadNow(false, false);
    record.PollLoaded();
    EXPECT_EQ(NetCharaPicture_FirstReady(), -1);
}

TEST_F(ComponentStepsTest, EveryLargeReleaseLetsTheComponentsGo) {
    for (const int32_t level : {kNetReleaseAll, kNetReleaseLarge, kNetReleaseLarge2}) {
        record.loadSteps = {26, 28, 31};
        record.LoadNow(false, false);
        record.PollLoaded();
        ASSERT_EQ(NetCharaPicture_FirstReady(), 0) << level;
        record.Release(level);
        EXPECT_FALSE(record.dotFaces[0].prepared) << level;
        EXPECT_EQ(NetCharaPicture_FirstReady(), -1) << level;
    }
}

}  // namespace

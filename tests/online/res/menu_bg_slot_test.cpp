// The menu background slots: the first free load always lands in slot 0
// and shows; only ready, shown slots update and draw; a missing pattern
// still gives a ready slot that draws nothing; a load inside the record's
// load is installed when the game thread sees the load's end.
#include "online/res/menu_bg_slot.h"

#include <gtest/gtest.h>

#include "online_chara_fixture.h"
#include "sprite/sprite_fixture.h"

namespace {

class MenuBgSlotTest : public OnlineResTest {
protected:
    void SetUp() override {
        OnlineResTest::SetUp();
        DrawList_InitDefault();
        std::map<std::string, std::string> files = OnlineResFixtureFiles();
        files["grpdat/MenuCommon/menu_bg01.pat"] = OneFramePattern("menu_bg100");
        files["grpdat/MenuCommon/menu_bg03.pat"] = OneFramePattern("menu_bg100");
        BuildFixture(files);
    }
    void TearDown() override {
        NetMenuBgSlot_ReleaseAll();
        DrawList_FreeDefault();
        OnlineResTest::TearDown();
    }

    // The quads the slots queue on the background's layer in one draw.
    static size_t DrawnQuads() {
        DrawList_Reset(DrawList_Default());
        NetMenuBgSlot_DrawAll();
        return QuadsInLayer(*DrawList_Default(), kNetMenuBgLayer).size();
    }
};

TEST_F(MenuBgSlotTest, TheFirstFreeLoadLandsInSlotZeroShown) {
    NetMenuBgSlot_Load(record, 1, 3);
    EXPECT_EQ(NetMenuBgSlot_FirstReady(), 1);
    EXPECT_EQ(NetMenuBgSlot_FirstFree(), 0);
    EXPECT_EQ(DrawnQuads(), 0u) << "ready but not shown";

    NetMenuBgSlot_LoadFirstFree(record, 1);
    const NetMenuBgSlot& shown = *NetMenuBgSlot_Get(0);
    EXPECT_EQ(shown.loadState.load(), kNetMenuBgReady);
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.number, 1);
    EXPECT_EQ(NetMenuBgSlot_Get(1)->loadState.load(), kNetMenuBgFree) << "both slots were reset";
    EXPECT_EQ(NetMenuBgSlot_Get(1)->number, -1);
    ASSERT_EQ(DrawnQuads(), 1u);
    const DxDrawCommand& quad = *QuadsInLayer(*DrawList_Default(), kNetMenuBgLayer).front();
    float left = quad.quad.v[0].x, right = quad.quad.v[0].x;
    for (const auto& v : quad.quad.v) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
    }
    EXPECT_NEAR((left + right) / 2, 640.0f, 1.0f) << "at the screen's centre";

    // A background without its file: ready, shown, and nothing to draw.
    NetMenuBgSlot_LoadFirstFree(record, 2);
    EXPECT_EQ(shown.loadState.load(), kNetMenuBgReady);
    EXPECT_EQ(shown.number, 2);
    EXPECT_EQ(DrawnQuads(), 0u);

    // Loading a ready slot again lets its pattern go first.
    const int32_t textures = LiveTextures();
    NetMenuBgSlot_Load(record, 1, 1);
    NetMenuBgSlot_Load(record, 1, 1);
    EXPECT_EQ(LiveTextures(), textures + 1);
    NetMenuBgSlot_Reset(1);
    EXPECT_EQ(LiveTextures(), textures);
    NetMenuBgSlot_Load(record, 2, 1);
    EXPECT_EQ(NetMenuBgSlot_Get(2), nullptr);
}

TEST_F(MenuBgSlotTest, ALoadInsideTheRecordsLoadIsInstalledAtItsEnd) {
    NetMenuResServices services = OnlineResFakeServices();
    services.loadComponentStep = [](int32_t code) {
        if (code == 22) NetMenuBgSlot_LoadFirstFree(g_NetMenuRes, 3);
    };
    NetMenuRes_SetServices(services);
    g_NetMenuRes.loadSteps = {22};
    g_NetMenuRes.LoadNow(false, false);
    EXPECT_EQ(NetMenuBgSlot_FirstReady(), -1) << "nothing for the game thread before the end is seen";
    g_NetMenuRes.PollLoaded();
    EXPECT_EQ(NetMenuBgSlot_FirstReady(), 0);
    EXPECT_EQ(NetMenuBgSlot_Get(0)->number, 3);
    EXPECT_EQ(DrawnQuads(), 1u);
    g_NetMenuRes.loadSteps.clear();
    g_NetMenuRes.Release(kNetReleaseSteps);
}

}  // namespace

// The online menus' music on entering a screen: the loader chooses from the
// saved setting and opens the piece on its thread, the game thread takes
// over what it decided and starts playback after the join. Heard through a
// pull-mode sound output with a small BGM table.
#include <gtest/gtest.h>

#include <string>

#include "online/flow/menu_bgm_loader.h"
#include "online/res/online_music_fixture.h"

namespace {

class MenuBgmLoaderTest : public OnlineMusicTest {
protected:
    void SetUp() override {
        OnlineMusicTest::SetUp();
        BuildTwoPieces();
        loader.state = kNetBgmLoaderIdle;
    }
    void TearDown() override {
        loader.Release();
        OnlineMusicTest::TearDown();
    }

    // A screen's entry: the visit's start, then the loader until it ends.
    void Enter() {
        NetMusic_BeginSelection();
        loader.Start(nullptr, nullptr);
        for (int frame = 0; frame < 1000 && loader.state == kNetBgmLoaderLoading; ++frame) loader.Update();
        ASSERT_EQ(loader.state, kNetBgmLoaderFinished);
    }

    NetMenuBgmLoader loader;
};

TEST_F(MenuBgmLoaderTest, TheFirstEntryPlaysTheThemeWhateverTheSettingSays) {
    g_NetSaveData.onlineMenuBgm = 5;
    Enter();
    EXPECT_EQ(Bgm_GetPlayingNo(), 41);
    EXPECT_EQ(g_NetSaveData.onlineMenuBgmSet, 1);
    EXPECT_EQ(g_NetSaveData.onlineMenuBgm, 41);
    EXPECT_EQ(g_NetMenuBgm.choice, 41);
}

TEST_F(MenuBgmLoaderTest, TheSavedSettingChoosesTheMusic) {
    struct Case {
        const char* what;
        int32_t setting;
        int32_t playing, choice;
    };
    for (const Case& c : {Case{"a piece", 5, 5, 5}, Case{"past the table", 200, 41, 41}, Case{"no entry", 7, 41, 41},
                          Case{"no music", -1, -1, kNetBgmSilence}}) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Bgm_Load(1), 1);
        Bgm_Play();
        g_NetSaveData.onlineMenuBgmSet = 1;
        g_NetSaveData.onlineMenuBgm = c.setting;
        Enter();
        EXPECT_EQ(Bgm_GetPlayingNo(), c.playing);
        EXPECT_EQ(g_NetMenuBgm.choice, c.choice);
        EXPECT_EQ(g_NetSaveData.onlineMenuBgm, NetMusic_SwapForm(c.choice));
    }
    EXPECT_EQ(Bgm_GetCurrentNo(), -1) << "no music loads nothing";
    EXPECT_EQ(Bgm_GetStream(), nullptr);
}

TEST_F(MenuBgmLoaderTest, RandomTwiceInARowKeepsTheFirstDrawsPiece) {
    g_NetSaveData.onlineMenuBgmSet = 1;
    g_NetSaveData.onlineMenuBgm = -2;
    Enter();
    const int32_t first = Bgm_GetPlayingNo();
    EXPECT_TRUE(first == 41 || first == 5 || first == 1) << first;
    EXPECT_TRUE(g_NetMenuBgm.randomChosen);
    EXPECT_EQ(g_NetMenuBgm.choice, kNetBgmRandom);
    EXPECT_EQ(g_NetSaveData.onlineMenuBgm, -2);
    const CDSoundStreamBuffer* stream = Bgm_GetStream();
    // A second screen of the same visit starts the loader again.
    loader.Start(nullptr, nullptr);
    while (loader.Update()) {
        if (loader.state == kNetBgmLoaderFinished) break;
    }
    EXPECT_EQ(Bgm_GetPlayingNo(), first);
    EXPECT_EQ(Bgm_GetStream(), stream) << "the piece goes on";
}

TEST_F(MenuBgmLoaderTest, ThePieceThatPlaysAlreadyGoesOnUntouched) {
    g_NetSaveData.onlineMenuBgmSet = 1;
    g_NetSaveData.onlineMenuBgm = 5;
    ASSERT_EQ(Bgm_Load(5), 1);
    Bgm_Play();
    PullLeft(1024);
    const CDSoundStreamBuffer* stream = Bgm_GetStream();
    Enter();
    EXPECT_EQ(Bgm_GetStream(), stream);
    EXPECT_EQ(Bgm_GetPlayingNo(), 5);
}

// The thread decides into its own record; the shared choice and the saved
// setting change only when the game thread has seen its end.
TEST_F(MenuBgmLoaderTest, TheSharedChoiceChangesOnlyAfterTheJoin) {
    g_NetSaveData.onlineMenuBgm = 5;
    g_NetMenuBgm.choice = 1;
    loader.Start(nullptr, nullptr);
    SceneResourceThread_Join(&loader.thread);
    EXPECT_EQ(g_NetSaveData.onlineMenuBgmSet, 0);
    EXPECT_EQ(g_NetSaveData.onlineMenuBgm, 5);
    EXPECT_EQ(g_NetMenuBgm.choice, 1);
    EXPECT_EQ(Bgm_GetPlayingNo(), -1) << "the thread opens the piece; it does not play it";
    EXPECT_TRUE(loader.Update()) << "true in the frame the load ends";
    EXPECT_EQ(loader.state, kNetBgmLoaderFinished);
    EXPECT_EQ(g_NetSaveData.onlineMenuBgmSet, 1);
    EXPECT_EQ(g_NetMenuBgm.choice, 41);
    EXPECT_EQ(Bgm_GetPlayingNo(), 41);
    EXPECT_FALSE(loader.Update());
}

}  // namespace

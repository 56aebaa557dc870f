// The avatars, dot faces and draw priorities loaded by the record's own
// loader thread while the game thread keeps running scripts in its own VM
// (the colour-edit info runs in a VM of the loader's): nothing the load made
// for the graphics device exists until the game thread has seen the end,
// and a second load lets the first one's textures and holders go there.
// Built with ThreadSanitizer this shows every touch the hand-over does not
// order; in any build, that both loads end with the same textures.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "online/res/avatar_draw_priority.h"
#include "online/res/avatar_set.h"
#include "chara/colours/color_edit_info.h"
#include "online/res/dot_face.h"
#include "online_chara_fixture.h"
#include "script/squirrel_host.h"

namespace {

CNetworkMenuResourceData* g_threadedRecord = nullptr;

int32_t RunOnGameVm(CSquirrel& vm, const std::string& text, const char* name) {
    return vm.LoadScriptBuffer(text.data(), int32_t(text.size()), name);
}

class OnlineCharaThreads : public OnlineCharaTest {
protected:
    void SetUp() override {
        OnlineCharaTest::SetUp();
        std::map<std::string, std::string> files = OnlineResFixtureFiles();
        OnlineChara_AddAvatar(files, 0, "kesra");
        OnlineChara_AddAvatar(files, 1, "ombrel");
        files["grpdat/Network/dot_face/face_chr000_1p.bmp"] = OnlineChara_Text(OnlineChara_Bmp(32, 32));
        files["grpdat/Network/dot_face/face_chr000_2p.bmp"] = OnlineChara_Text(OnlineChara_Bmp(32, 32));
        files["grpdat/Network/new/avater/AvaterDrawPriorityOffset.csv"] = "1\r\n2\r\n";
        files["grpdat/coloredit/coloreditinfo.txt"] = "coloreditinfo <- { chara00 = [ {ViewNo = 0, List = [1, 2]} ] };";
        BuildFixture(files);
        g_threadedRecord = &record;
        NetMenuResServices services = OnlineResFakeServices();
        services.loadComponentStep = [](int32_t code) {
            if (code == 26) NetDotFace_LoadAll(*g_threadedRecord);
            if (code == 29) NetAvatarDrawPriority_Load();
        };
        NetMenuRes_SetServices(services);
        record.loadSteps = {25, 26, 29};
        ASSERT_EQ(RunOnGameVm(vm, "function Spin(n) { local s = 0; for (local i = 0; i < n; i++) s += i; return s; }", "spin"),
                  1);
    }
    void TearDown() override {
        SceneResourceThread_Join(&record.loadThread);
        NetAvatarDrawPriority_Release();
        NetColorEditInfo_Reset(NetColorEditInfo_Get());
        OnlineCharaTest::TearDown();
    }

    // The game thread's frames while the loader runs: a script run in its
    // own VM each frame, until the loader has ended; then the poll.
    void RunFramesUntilLoaded() {
        while (SceneResourceThread_IsRunning(&record.loadThread)) {
            ASSERT_EQ(RunOnGameVm(vm, "Spin(200);", "frame"), 1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_FALSE(record.dotFaces[0].faces[0].texture) << "no texture before the game thread saw the end";
        EXPECT_FALSE(record.dotFaces[0].faces[0].pixels.empty());
        record.PollLoaded();
        ASSERT_TRUE(record.loadFinished);
    }

    CSquirrel vm;
};

TEST_F(OnlineCharaThreads, TheLoaderFillsTheSetWhileTheGameThreadRunsItsScripts) {
    const int32_t baseline = LiveTextures();
    ASSERT_EQ(record.StartLoad(false), 1);
    RunFramesUntilLoaded();
    EXPECT_TRUE(record.dotFaces[0].faces[0].texture && record.dotFaces[0].faces[1].texture);
    EXPECT_EQ(LiveTextures(), baseline + 2);
    const NetAvatarSet& set = NetAvatarSet_Get();
    EXPECT_TRUE(set.entries[0].loaded && set.entries[3].loaded);
    EXPECT_EQ(NetAvatarDrawPriority_Get(1), 2);
    EXPECT_EQ(NetColorEditInfo_GetValue(NetColorEditInfo_Get(), 0, 0, 1), 2);

    // The game thread draws an avatar: its palette rows get a texture.
    CCharaDataSet& kesra = set.entries[0].holder->set;
    kesra.palette.Select(1, 0);
    ASSERT_EQ(kesra.CreateTextures(false), 1);
    ASSERT_TRUE(kesra.paletteTexture.Texture());
    EXPECT_EQ(LiveTextures(), baseline + 3);

    // The next load lets the drawn holder (its palette texture with it) and
    // the faces' textures of the first go on this thread, at its end; the
    // faces are made again.
    ASSERT_EQ(record.StartLoad(false), 1);
    RunFramesUntilLoaded();
    EXPECT_EQ(LiveTextures(), baseline + 2);
    EXPECT_TRUE(set.entries[0].loaded);
}

}  // namespace

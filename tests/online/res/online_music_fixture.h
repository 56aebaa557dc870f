// Shared fixture of the online music tests: the sound system on a pull-mode
// output (sound/sound_test_support.h), a BGM table whose pieces 1, 5 and 41
// are short looping chirps, and the online music list built from a
// bgmselect.txt of two pieces, so the list reads 41, -1, -2, 5, 1. The
// music choice and the saved setting start cleared, and each loader poll
// waits for its thread, as in a pinned-seed run.
#pragma once
#include <string>

#include "online/res/music_choice.h"
#include "online/res/music_list.h"
#include "replay/save/net_save_block.h"
#include "scene/scene_resource_thread.h"
#include "sound/bgm_table.h"
#include "sound/sound_test_support.h"

class OnlineMusicTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        std::string table;
        for (int n : {1, 5, 41}) {
            const std::string file = "piece" + std::to_string(n);
            table += "[BGM_" + std::string(n < 10 ? "00" : "0") + std::to_string(n) + "]\r\nFile = " + file +
                     "\r\nIsLoop = 1\r\n";
            WriteGameFile("Bgm/" + file + ".ogg", MonoOgg(Chirp(22050)));
        }
        WriteGameFile("Bgm/bgm.txt", Bytes(table));
        WriteGameFile("BattleRes/talk/st_bgm/bgm.txt", Bytes("// none\r\n"));
        ASSERT_EQ(Bgm_LoadTable(), 1);
        g_NetBgmList = NetBgmList{};
        g_NetMenuBgm = NetMenuBgmState{};
        NetSaveData_Reset();
        SceneResourceThread_SetWaitOnPoll(true);
    }
    void TearDown() override {
        SceneResourceThread_Join(&g_BgmLoadThread);
        SceneResourceThread_SetWaitOnPoll(false);
        g_NetBgmList = NetBgmList{};
        SoundTest::TearDown();
    }

    void WriteList(const std::string& text) { WriteGameFile("grpdat/CSel/bgmselect.txt", Bytes(text)); }
    void BuildTwoPieces() {
        WriteList("[00]\r\nname = Five\r\nnum = 5\r\n[01]\r\nname = One\r\nnum = 1\r\n");
        NetBgmList_Build();
    }
};

// The board view's lists in real pixels over the staged sample game, in a
// headless window, kept as screenshots: the fighters played sorted by the
// count of battles (board-fighters.png) and the first fighter's results
// against each opponent under the fighter chooser (board-opponents.png),
// both built from one player's downloaded record.
#include <gtest/gtest.h>

#include <filesystem>

#include "chara/colours/color_edit_info.h"
#include "files/file_text.h"
#include "online/res/board_view/board_lists.h"
#include "online/res/dot_face.h"
#include "online/res/resource_record.h"
#include "online/screens/profile/chara_list_panel.h"
#include "online/ui/net_network_bg.h"
#include "shell/scene_state.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/online_pictures.h"
#include "support/staged_screens.h"

namespace {

constexpr int32_t kScreenW = 1280, kScreenH = 720;
constexpr int32_t kLayer = 30;
constexpr int32_t kListX = 270, kListY = 260;

// Kesra played 31 battles (19 won), Ombrel 58 (40 won); Kesra met Kesra 9
// times and Ombrel 22 times.
BoardRecord SampleRecord() {
    BoardRecord record;
    BoardCharaEntry& kesra = record.entries[0];
    kesra.value = 1520;
    kesra.countA[kBoardTotalsId] = 31;
    kesra.countB[kBoardTotalsId] = 2;
    kesra.nameEntry = NetStatName{"", 31, 19};
    kesra.countA[0] = 9;
    kesra.countB[0] = 4;
    kesra.countA[1] = 22;
    kesra.countB[1] = 15;
    BoardCharaEntry& ombrel = record.entries[1];
    ombrel.value = 1380;
    ombrel.countA[kBoardTotalsId] = 58;
    ombrel.countB[kBoardTotalsId] = 5;
    ombrel.nameEntry = NetStatName{"", 58, 40};
    record.status = kBoardRecordReady;
    return record;
}

class BoardViewPictures : public GlPictureTest<kScreenW, kScreenH> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        g_SceneState.scene = kSceneOnlineMenu;
        OnlinePictures_StageFighters();
        g_NetMenuRes.loadSteps = {kNetStepNetworkIcon,    kNetStepIconSheet0,     kNetStepIconSheet0 + 1,
                                  kNetStepIconSheet0 + 2, kNetStepIconSheet0 + 3, kNetStepSystemFont,
                                  kNetStepMenuPattern,    kNetStepCsvTables};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        ASSERT_TRUE(NetNetworkBg_Build(&g_NetMenuRes.patMenu.data));
        NetDotFace_LoadAll(g_NetMenuRes);
        ASSERT_TRUE(NetColorEditInfo_LoadFile(colourInfo));
        NetColorEditInfo_Parse(colourInfo);
        NetCharaImage_SetComposer(OnlinePictures_PresetComposer);
        lists.charaSort = 1;  // by the count of battles
        lists.Build(SampleRecord(), 0);
    }
    void TearDown() override {
        list.Clear();
        chooser.Release();
        NetCharaImage_SetComposer(nullptr);
        NetColorEditInfo_Reset(NetColorEditInfo_Get());
        NetDotFace_ReleaseAll(g_NetMenuRes);
        NetNetworkBg_Release();
        g_NetMenuRes.Release(kNetReleaseAll);
        g_SceneState.scene = 0;
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    int32_t Bright(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        return OnlinePictures_Bright(picture, x0, y0, x1, y1);
    }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    ImagePixels picture;
    FileText colourInfo;
    BoardViewLists lists;
    NetPlayerList32 list;
    NetPlayerRow chooser;
};

TEST_F(BoardViewPictures, FightersPlayedSortedByBattles) {
    ASSERT_EQ(lists.charas.count, 2);
    EXPECT_EQ(lists.charas.entries[0].index1, 1) << "Ombrel's 58 battles first";
    list.SetUpRecordList(&lists.charas);
    Shoot([&] {
        NetNetworkBg_Draw(NetBgView_Instance());
        list.Draw(kListX, kListY, kLayer);
    });
    picture = Picture();
    KeptScreenshots_Keep(shots, "board-fighters.png");
    EXPECT_GT(Bright(kListX, kListY + 5, kListX + 740, kListY + 53), 30) << "the first row";
    EXPECT_GT(Bright(kListX, kListY + 58, kListX + 740, kListY + 106), 30) << "the second row";
    EXPECT_LT(Bright(kListX, kListY + 115, kListX + 740, kListY + 160), 5) << "no third row";
}

TEST_F(BoardViewPictures, ResultsOfTheFirstFighterAgainstEachOpponent) {
    ASSERT_EQ(lists.opponents.count, 2);
    EXPECT_EQ(lists.opponents.entries[0].index1, 1) << "22 battles against Ombrel first";
    chooser.SetList(&lists.selector);
    list.SetUpCountList(&lists.opponents);
    Shoot([&] {
        NetNetworkBg_Draw(NetBgView_Instance());
        NetPlayerRow_DrawIcons(chooser, 640, 180, 0, kLayer);
        list.DrawCentred(640, kListY, kLayer);
    });
    picture = Picture();
    KeptScreenshots_Keep(shots, "board-opponents.png");
    EXPECT_GT(Bright(440, 180, 840, 228), 30) << "the chooser";
    EXPECT_GT(Bright(270, kListY + 5, 1010, kListY + 53), 30) << "the first opponent";
    EXPECT_GT(Bright(270, kListY + 58, 1010, kListY + 106), 30) << "the second opponent";
}

}  // namespace

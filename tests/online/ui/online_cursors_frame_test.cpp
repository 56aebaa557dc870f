// The online cursors and the room background drawn from the game's own
// pattern data in the running game. The online lists that will carry the
// cursors are not in the game yet, so over the replay list (which loads the
// cursor and menu patterns; opened from the main menu with key presses) a
// test frame stands in for them: the eight-row menu with its third row
// chosen, greyed for its second sub-row, the bars slid out and the pointer
// on it, three match rows with the second lit, the member
// cursor, the replay cursor with its marks over the filled rows, and the
// room background in place of the network background, which the view
// record hides; then, without the stand-in, the random menu background
// behind the list. Kept as the screenshots online-cursors-frame.png and
// online-menu-bg-frame.png.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "kept_screenshots.h"
#include "online/res/resource_record.h"
#include "online/ui/net_float_cursors.h"
#include "online/ui/net_menu_bg.h"
#include "online/ui/net_network_bg.h"
#include "online/ui/net_row_cursors.h"
#include "online/ui/net_row_set8.h"
#include "replay/list/replay_list_scene.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/replay_list_walk.h"
#include "support/temp_folder.h"

namespace {


// What stands in for the online lists: built once the list's load is over.
struct CursorFrame {
    NetRowSet8 menu;
    NetRowSet8::SelectedFlags chosen{};
    std::array<NetOnOffCursor, 3> matches;
    NetMemberCursor member;
    NetReplayCursor replay;
    NetMenuBg room;

    void Build() {
        CPaniData* cursors = &g_NetMenuRes.patCursorEffect.data;
        menu.Build(cursors);
        menu.Setup(40, 150, 0, &chosen);
        menu.SelectSubRow(-1);
        for (NetOnOffCursor& match : matches) match.Build(kNetOnOffMatch, cursors);
        NetMemberCursor::ActivateSet(cursors);
        member.Open(760, 560);
        replay.Open(0, 147 + 60 * 3);
        replay.SetCount(4);
        member.layer = 202;
        room.EnterRoom();
        NetBgView_Instance().hidden = 1;
    }
    void Frame() {
        NetMenuBg_Update(room);
        NetMenuBg_Draw(room);
        menu.Select(2, 1);
        menu.Draw(g_NetMenuRes.texListSheet);
        for (size_t i = 0; i < matches.size(); ++i) {
            matches[i].Update();
            matches[i].DrawRow(int32_t(i) + 11, i == 1, 202);
        }
        member.Update();
        member.Draw(0);
        replay.Update();
        replay.Draw(30);
    }
};

TEST(OnlineCursorsFrame, TheCursorsAndTheRoomBackgroundDrawFromTheGamesPatterns) {
    TempFolder temp{"talvorin-online-cursors-frame"};
    const auto frame = std::make_unique<CursorFrame>();
    bool shot = false;
    const int status = GameRun::Play({{}, temp.Path() / "user", {}}, [&](GameRun& game) {
        ASSERT_TRUE(game.WalkToMainMenu("key J"));
        WalkToReplayList(game);
        ASSERT_TRUE(game.StepUntil(ReplayListTakesInput, 900)) << "scene " << g_SceneState.scene;
        ASSERT_TRUE(NetMenuBg_Loaded());
        frame->Build();
        game.EachFrame([&] { frame->Frame(); });
        // The selected row comes into its loop, the floating cursors in.
        for (int32_t i = 0; i < 40; ++i) game.Step();
        EXPECT_EQ(frame->menu.rows[2].phase, kNetPhaseGrey) << "a sub-row is chosen";
        EXPECT_EQ(frame->menu.rows[0].phase, kNetPhaseIdle);
        EXPECT_EQ(frame->menu.bars[1].state, kNetBarShown);
        EXPECT_EQ(frame->member.state, kNetFloatShown);
        EXPECT_EQ(frame->replay.state, kNetFloatShown);
        game.Screenshot();
        game.Step();
        // Without the stand-in and with the network background still
        // hidden, the random menu background shows behind the list.
        game.EachFrame({});
        EXPECT_TRUE(NetRandomMenuBg_Active());
        game.Screenshot();
        game.Step();
        NetBgView_Instance().Show();
        shot = true;
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(shot);

    const std::vector<ImagePixels> pictures =
        KeepScreenshots(temp.Path() / "user", {"online-cursors-frame.png", "online-menu-bg-frame.png"});
    ASSERT_EQ(pictures.size(), 2u);
    for (const ImagePixels& picture : pictures) ASSERT_EQ(picture.width, 1280);
    // The screen's foot, below the list: the room picture, then the menu
    // background.
    const uint32_t room = pictures[0].argb[size_t(700) * 1280 + 40], menu = pictures[1].argb[size_t(700) * 1280 + 40];
    EXPECT_NE(room & 0xFFFFFF, menu & 0xFFFFFF);
}

}  // namespace

// The player-match room in real pixels over the staged sample game, in a
// headless window, kept as screenshots: three members walking in with their
// reflections at their feet (room-members-walk.png), the next match's two
// players in their panels with the VS between them (room-panels-vs.png),
// members whose records name no fighter (room-fresh-members.png), and
// the whole room screen run by its process over a faked room flow, the
// member list opened with button 5: floor, table, title, plates, member
// list and chat, the line to the other fighter over its plate
// (room_screen.png), then with the room's view faded away
// beneath the list (room_view_away.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "files/code_page.h"
#include "flow/scene_fade.h"
#include "online/res/message_table.h"
#include "online/res/avatar_set.h"
#include "online/res/resource_record.h"
#include "online/res/room_member/floor_reflection.h"
#include "online/res/room_member/room_member_screen.h"
#include "online/rooms/chat_log.h"
#include "online/screens/room/process/room_screen_process.h"
#include "online/ui/net_float_cursors.h"
#include "online/ui/net_menu_bg.h"
#include "shell/scene_state.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/menu_pads.h"
#include "support/staged_screens.h"
#include "../../rows/board_players_fixture.h"

namespace {
constexpr int32_t kScreenW = 1280, kScreenH = 720;

class RoomMemberPictures : public GlPictureTest<kScreenW, kScreenH> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        SampleFighters_UseTable();
        g_SceneState.scene = kSceneOnlineMenu;
        g_NetMenuRes.loadSteps = {kNetStepNetworkIcon,    kNetStepIconSheet0,     kNetStepIconSheet0 + 1,
                                  kNetStepIconSheet0 + 2, kNetStepIconSheet0 + 3, kNetStepListSheet,
                                  kNetStepRoomChips,      kNetStepTable,          kNetStepSystemFont,
                                  kNetStepMenuPattern,    kNetStepCursorPattern,  kNetStepCsvTables,
                                  kNetStepFpsLevel};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        ASSERT_TRUE(g_NetMenuRes.patMenu.loaded);
        ASSERT_TRUE(BoardPlayers_Start(colourInfo));
        NetAvatarSet_Load(g_NetMenuRes);
        NetMemberCursor::ActivateSet(&g_NetMenuRes.patCursorEffect.data);
        g_NetMessageTable.Load(kNetMessageFile, CodePage_English);
        ASSERT_TRUE(NetMenuBg_Load(&g_NetMenuRes.patMenu.data));
        SceneFade_Reset();
        NetMenuBg_Reset();
        DrawList_InitDefault();
    }
    void TearDown() override {
        NetFloorReflection_Release();
        NetMenuBg_Release();
        g_NetMessageTable.Reset();
        NetChatLog_Clear();
        NetMemberCursor::ReleaseSet();
        BoardPlayers_Stop();
        g_NetMenuRes.Release(kNetReleaseAll);
        g_SceneState.scene = 0;
        SceneFade_Reset();
        NetMenuBg_Reset();
        DrawList_FreeDefault();
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    // Pixels of the rectangle that are not near black.
    int32_t Lit(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        return PictureTest_Lit(picture, x0, y0, x1, y1);
    }
    // Opened under a cover and faded in, the room's floor and table behind.
    void OpenShown(NetRoomMemberScreen& screen) {
        screen.Open(0, NetEntryState(), 0, 1, 1);
        for (int32_t frame = 0; frame < 12; ++frame) screen.Update(room, "Evening Sparring", occupied);
        ASSERT_EQ(screen.state, kRoomScreenShown);
    }
    void Frames(NetRoomMemberScreen& screen, int32_t n) {
        for (int32_t frame = 0; frame < n; ++frame) {
            screen.Update(room, "Evening Sparring", occupied);
            screen.Draw(room);
            DrawList_Reset(nullptr);
        }
    }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    FileText colourInfo;
    ImagePixels picture;
    NetRoomInfoRecord room;
    std::array<bool, kNetRoomMemberRows> occupied{};
    NetRoomTiles tiles;
};

TEST_F(RoomMemberPictures, ThreeMembersWalkInWithTheirReflections) {
    NetRoomMemberScreen screen;
    OpenShown(screen);
    // Two members already there stand; three arrive and walk to their places.
    screen.PlaceMember(0, BoardPlayers_Preset(0), 0, -1, 0, false, 0);
    screen.PlaceMember(1, BoardPlayers_Preset(1), 1, -1, 1, false, 1);
    screen.PlaceMember(1, BoardPlayers_Preset(2), 2, -1, 2, true, 2);
    screen.PlaceMember(0, BoardPlayers_Preset(3), 3, -1, 1, true, 4);
    screen.PlaceMember(1, BoardPlayers_Preset(4), 4, -1, 0, true, 6);
    ASSERT_EQ(screen.rows[2].walk, NetRoomMemberFigure::kWalking);
    Frames(screen, 5);
    ASSERT_EQ(screen.rows[3].walk, NetRoomMemberFigure::kWalking) << "mid-walk";
    ASSERT_TRUE(g_NetFloorReflection.texture);

    Shoot([&] {
        NetMenuBg_Draw(NetMenuBg_Get());
        tiles.Draw();
        screen.Draw(room);
    });
    picture = Picture();
    KeptScreenshots_Keep(shots, "room-members-walk.png");
    for (int32_t row : {0, 2, 3}) {
        const int32_t x = int32_t(screen.rows[size_t(row)].x);
        const int32_t y = int32_t(screen.rows[size_t(row)].y);
        EXPECT_GT(Lit(x - 30, y - 90, x + 30, y), 200) << "the avatar of row " << row;
    }
    screen.Reset();
}

TEST_F(RoomMemberPictures, BothPlayersInTheirPanelsWithTheVs) {
    NetRoomMemberScreen screen;
    OpenShown(screen);
    screen.PlaceMember(0, BoardPlayers_Preset(0), 0, 0, 0, false, 0);
    screen.PlaceMember(1, BoardPlayers_Preset(1), 1, 1, 1, false, 1);
    screen.PlaceMember(1, BoardPlayers_Preset(2), 2, -1, 2, false, 2);
    for (int32_t frame = 0; frame < 50; ++frame) {
        screen.Update(room, "Evening Sparring", occupied);
        screen.ShowVsEffect(true);
        screen.Draw(room);
        DrawList_Reset(nullptr);
    }
    Shoot([&] {
        NetMenuBg_Draw(NetMenuBg_Get());
        tiles.Draw();
        screen.Draw(room);
    });
    picture = Picture();
    KeptScreenshots_Keep(shots, "room-panels-vs.png");
    EXPECT_GT(Lit(900, 500, 1020, 580), 300) << "the VS between the panels";
    EXPECT_GT(Lit(744, 480, 824, 575), 200) << "player 0 at home";
    EXPECT_GT(Lit(1096, 480, 1176, 575), 200) << "player 1 at home";
    screen.Reset();
}

// Members whose records name no fighter this game has (a fresh player's
// "none", here id 2 of two, and an unset -1) still stand in the room, in a
// panel and in the line, as the first fighter (room-fresh-members.png).
TEST_F(RoomMemberPictures, MembersWithoutAFighterShowTheFirstOne) {
    NetRoomMemberScreen screen;
    OpenShown(screen);
    screen.PlaceMember(2, BoardPlayers_Preset(0), 0, 0, 0, false, 0);
    screen.PlaceMember(1, BoardPlayers_Preset(1), 1, 1, 1, false, 1);
    screen.PlaceMember(2, BoardPlayers_Preset(2), 2, -1, 2, false, 2);
    screen.PlaceMember(-1, NetMemberSlotParam(), 3, -1, 3, false, 4);
    Frames(screen, 30);
    Shoot([&] {
        NetMenuBg_Draw(NetMenuBg_Get());
        tiles.Draw();
        screen.Draw(room);
    });
    picture = Picture();
    KeptScreenshots_Keep(shots, "room-fresh-members.png");
    EXPECT_EQ(screen.panels[0].chara, 0);
    EXPECT_GT(Lit(744, 480, 824, 575), 200) << "the fresh player in its panel";
    EXPECT_GT(Lit(1096, 480, 1176, 575), 200) << "its opponent";
    for (int32_t row : {2, 3}) {
        const int32_t x = int32_t(screen.rows[size_t(row)].x);
        const int32_t y = int32_t(screen.rows[size_t(row)].y);
        EXPECT_GT(Lit(x - 30, y - 90, x + 30, y), 200) << "the member of row " << row;
    }
    screen.Reset();
}

// The next pair's VS with its burst of light halfway, player 1 ready with
// its glow at its feet (room_vs_effect.png); then, after the battle, the
// win word over player 0 and the lose word over player 1, held once risen
// (room_win_lose.png).
TEST_F(RoomMemberPictures, TheVsBurstAReadyGlowAndTheWinAndLoseWords) {
    NetRoomMemberScreen screen;
    OpenShown(screen);
    screen.PlaceMember(0, BoardPlayers_Preset(0), 0, 0, 0, false, 0);
    screen.PlaceMember(1, BoardPlayers_Preset(1), 1, 1, 1, false, 1);
    for (int32_t frame = 0; frame < 50; ++frame) {
        if (frame == 40) screen.PlayRoomEffect();
        screen.Update(room, "Evening Sparring", occupied);
        screen.ShowVsEffect(true);
        screen.SetReadyGlow(1, 220);
        screen.Draw(room);
        DrawList_Reset(nullptr);
    }
    ASSERT_TRUE(screen.roomEffect.shown) << "the burst runs";
    const auto shoot = [&] {
        Shoot([&] {
            NetMenuBg_Draw(NetMenuBg_Get());
            tiles.Draw();
            screen.Draw(room);
        });
        picture = Picture();
    };
    shoot();
    KeptScreenshots_Keep(shots, "room_vs_effect.png");
    // Gold on the floor beside each player's feet: only the ready one's.
    const auto goldBesideFeet = [&](int32_t player) {
        const int32_t x = NetRoomMemberScreen::kPanelHomes[size_t(player)].x;
        int32_t n = 0;
        for (int32_t y = 568; y < 588; ++y)
            for (int32_t dx = 28; dx < 60; ++dx)
                for (const int32_t at : {x - dx, x + dx})
                    n += (picture.argb[size_t(y) * size_t(picture.width) + size_t(at)] >> 8 & 0xFF) > 110;
        return n;
    };
    EXPECT_GT(goldBesideFeet(1), 200) << "the ready player stands in its glow";
    EXPECT_LT(goldBesideFeet(0), 20);

    screen.SetReadyGlow(1, 0);
    screen.ShowResult(0, kPopupWin);
    screen.ShowResult(1, kPopupLose);
    int32_t frames = 0;
    while (screen.ResultRunning() && frames < 200) {
        screen.Update(room, "Evening Sparring", occupied);
        screen.Draw(room);
        DrawList_Reset(nullptr);
        ++frames;
    }
    EXPECT_EQ(frames, kPopupFrames) << "the words rise for 80 frames";
    shoot();
    KeptScreenshots_Keep(shots, "room_win_lose.png");
    const NetRoomPlace left = NetRoomMemberScreen::kPanelHomes[0], right = NetRoomMemberScreen::kPanelHomes[1];
    EXPECT_GT(Lit(left.x - 90, kPopupY - 40, left.x + 90, kPopupY + 40), 1500) << "WIN over player 0";
    EXPECT_GT(Lit(right.x - 90, kPopupY - 40, right.x + 90, kPopupY + 40), 1500) << "LOSE over player 1";
    screen.Reset();
}

TEST_F(RoomMemberPictures, RoomScreenWithPlatesListAndChat) {
    NetRoomView view;
    view.roomKind = 2;
    std::snprintf(view.title.name, sizeof view.title.name, "%s", "Evening Sparring");
    const int32_t charas[] = {0, 1, 1, 0};
    for (int32_t i = 0; i < 4; ++i) {
        NetRoomLine& line = view.lines[size_t(i)];
        line.kind = kRoomLineMember;
        line.slot = i;
        line.chara = charas[i];
        line.colours = BoardPlayers_Preset(i);
        line.position = i;
        line.order = i;
        line.status = i % 3;
        line.statusLevel = 4 - i;
        line.player = BoardPlayers_Player(uint64_t(i + 1));
    }
    view.fighters[0] = {1, 0, true};
    view.fighters[1] = {1, 1, false};
    NetChatLog_Clear();

    MenuPads pads;
    NetRoomScreenProcess process;
    NetRoomScreenServices services;
    services.view = [&view]() -> const NetRoomView& { return view; };
    process.SetServices(std::move(services));
    process.Open(1, 1);
    NetChatStamp stamp{1, 2026, 12, 20, 21, 4, 0};
    NetChatSender sender;
    const int32_t messages[][3] = {{1, 0, 0}, {2, 0, 1}, {1, 1, 2}, {3, 0, 3}};
    for (const auto& m : messages) {
        sender.accountId = uint64_t(m[0]);
        process.visual.chatWindow.AppendMessage(stamp, sender, m[0] - 1, 0, m[1], m[2]);
        ++stamp.minute;
    }
    for (int32_t frame = 0; frame < 40; ++frame) {
        pads.Set({});
        process.Update();
        process.Draw();
        DrawList_Reset(nullptr);
    }
    ASSERT_EQ(process.state, kRoomProcInRoom);
    // The player opens the member list.
    pads.Set({NetRoomScreenProcess::kMemberListButton});
    process.Update();
    for (int32_t frame = 0; frame < 40 && process.visual.memberList.state != kMemberListBrowsing; ++frame) {
        pads.Set({});
        process.Update();
        process.Draw();
        DrawList_Reset(nullptr);
    }
    ASSERT_EQ(process.visual.memberList.state, kMemberListBrowsing);
    for (int32_t frame = 0; frame < 30; ++frame) {
        pads.Set({});
        process.Update();
        process.Draw();
        DrawList_Reset(nullptr);
    }
    Shoot([&] {
        NetMenuBg_Draw(NetMenuBg_Get());
        process.Draw();
    });
    const ImagePixels withoutLine = Picture();
    // This machine is fighter 0: the line to fighter 1 stands over its plate.
    process.visual.peerLine = {true, 1, 4, 34};
    Shoot([&] {
        NetMenuBg_Draw(NetMenuBg_Get());
        process.Draw();
    });
    picture = Picture();
    KeptScreenshots_Keep(shots, "room_screen.png");
    EXPECT_GT(Lit(92, 30, 400, 70), 100) << "the room's title";
    EXPECT_GT(Lit(540, 407, 740, 450), 30) << "the plates at the centre line";
    EXPECT_GT(Lit(159, 121, 300, 141), 30) << "the first member's id in the list";
    const auto changed = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const size_t at = size_t(y) * size_t(picture.width) + size_t(x);
                n += picture.argb[at] != withoutLine.argb[at];
            }
        return n;
    };
    EXPECT_GT(changed(1066, 385, 1170, 415), 100) << "the line to fighter 1 over its plate";
    EXPECT_EQ(changed(740, 385, 854, 415), 0) << "nothing over this machine's own plate";
    // The room right of the list (its floor, the second fighter, the VS)
    // and the list itself, by their summed brightness.
    const auto brightness = [this](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        int64_t sum = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t c = picture.argb[size_t(y) * size_t(picture.width) + size_t(x)];
                sum += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
            }
        return sum;
    };
    const int64_t roomShown = brightness(440, 300, 1280, 640);
    const int64_t listShown = brightness(20, 110, 410, 340);

    // The room's frame faded its view away (the list is one of the room's
    // overlays): the room beneath dims, the list over it does not.
    g_NetRoomViewFade = 0;
    Shoot([&] {
        NetMenuBg_Draw(NetMenuBg_Get());
        process.Draw();
    });
    picture = Picture();
    KeptScreenshots_Keep(shots, "room_view_away.png");
    const int64_t roomAway = brightness(440, 300, 1280, 640);
    EXPECT_LT(roomAway * 10, roomShown * 6) << "the room under the veil";
    EXPECT_GT(roomAway * 10, roomShown * 2) << "dimmed, not gone";
    // Its cursor moves on between the shots.
    EXPECT_GT(brightness(20, 110, 410, 340) * 100, listShown * 95) << "the list over the veil";
    process.Reset();
    EXPECT_EQ(g_NetRoomViewFade, kRoomViewUnfaded) << "a closed room screen leaves no fade behind";
}
}  // namespace

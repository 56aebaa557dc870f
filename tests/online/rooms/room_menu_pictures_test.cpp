// The room menu over a player-match room in real pixels over the staged
// sample game and its online background, with the shipped tables: the menu
// with its rows (room_menu.png), the member window (room_member_window.png),
// the rules window (room_rules.png), the owner's setting list
// (room_rules_change.png) and the removal question (room_remove_ask.png).
#include <gtest/gtest.h>

#include <string>

#include "chara/state/battle_flow_state.h"
#include "charaselect/chara_select_scene.h"
#include "charaselect/select_online_setup.h"
#include "charaselect/select_records.h"
#include "gfx/draw_list.h"
#include "online/flow/network_tables.h"
#include "online/res/music_list.h"
#include "online/rooms/room_menu/room_extra_menu.h"
#include "online/ui/net_player_text.h"
#include "scene/scene_menu_cursor.h"
#include "shell/scene_state.h"
#include "sprite/pani_anime.h"
#include "stage/stage_list.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/menu_pads.h"
#include "support/online_pictures.h"
#include "support/player_match_pictures.h"
#include "support/staged_screens.h"

namespace {

// Draws the room menu and its windows into a 1280 by 720 picture, keeps each as a screenshot and
// checks that chosen areas are bright enough. PictureRoom supplies a fixed room through callbacks,
// and the fixture loads the resources and tables the menu draws with. A test opens the menu on a
// row, presses decide through the scripted pads, steps enough frames for the window to open,
// checks the menu's state and then calls Keep. The brightness checks are coarse, so the state
// checks before them tell which window is in the picture.
constexpr int32_t kMembers = 3;

// Used both for the room's members and as the menu's persona lookup, so an account has the same
// name whichever way the menu asks. Other accounts get an empty name.
std::string MemberName(uint64_t account) {
    switch (account) {
    case 1000: return "Dusk Owner";
    case 1001: return "Searcher";
    case 1002: return "Third Member";
    default: return "";
    }
}

// The callbacks capture nothing and build their answer anew on each call, so the menu can keep
// them after this function returns and a test cannot change the room through them.
NetRoomMenuRoom PictureRoom() {
    NetRoomMenuRoom room;
    room.order = [] {
        NetRoomMenuOrder order;
        order.count = kMembers;
        for (int32_t i = 0; i < kMembers; ++i) order.ids[size_t(i)] = uint16_t(i);
        return order;
    };
    room.member = [](uint16_t slot) {
        NetRoomMenuMember m;
        // A slot past the three members returns the default record, before readable is set.
        if (slot >= kMembers) return m;
        m.readable = true;
        // Slot 0 is this machine, and isOwner answers true, so the tests can open the owner's rows
        // for changing rules and removing a member.
        m.local = slot == 0;
        m.serial = uint16_t(slot + 1);
        m.account = 1000 + slot;
        m.memberState = kRoomMenuProfileComplete;
        m.joinTime = 1797700000;
        m.name = MemberName(m.account);
        return m;
    };
    room.isOwner = [] { return true; };
    room.phase = [] { return 0; };
    room.modeKind = [] { return 2; };
    room.setting = [] {
        NetRoomSetting s;
        s.SetName("Dusk Owner", "");
        s.rule0 = 2;
        s.rule1 = 1;
        s.rule3 = 3;
        // One more than kMembers, which leaves one empty place for the member window to show.
        s.memberLimit = 4;
        s.rule7 = 1;
        s.rule8 = 2;
        s.rule11 = 1;
        s.rule15 = 2;
        return s;
    };
    return room;
}

class RoomMenuPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        ASSERT_TRUE(PlayerMatchPictures_Start());
        // The rules' icons too: the stage's load again with the icon sheet,
        // and the background over the reloaded pattern.
        g_NetMenuRes.loadSteps.push_back(kNetStepIconSheet0);
        g_NetMenuRes.LoadNow(false, true);
        g_NetMenuRes.PollLoaded();
        // The background was built from the pattern before the reload, so it is released and built
        // again from the new data.
        NetNetworkBg_Release();
        ASSERT_TRUE(NetNetworkBg_Build(&g_NetMenuRes.patMenu.data));
        NetworkTables_Load();
        ASSERT_TRUE(cursorPattern.Load("./grpdat/System/cursor_ef00.pat"));
        SceneMenuCursor_SetPattern(&cursorPattern);
        NetMenu_SetPersonaLookup(MemberName);
        menu = std::make_unique<PlayerMatchExtraMenu>(PictureRoom());
        menu->SetPanels(kExtraMenuLayer, kExtraWindowLayer);
    }
    void TearDown() override {
        // The menu goes first, while the lookup, cursor pattern and tables it was set up with are
        // still there. After a failed SetUp it may be null, which reset accepts.
        menu.reset();
        NetMenu_SetPersonaLookup(nullptr);
        // The cursor's pointer is cleared before Free, so it is not left on released pattern data.
        SceneMenuCursor_SetPattern(nullptr);
        cursorPattern.Free();
        NetworkTables_Release();
        PlayerMatchPictures_Stop();
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    void Frames(int32_t count, std::initializer_list<int32_t> pressed = {}) {
        for (int32_t i = 0; i < count; ++i) {
            // The buttons are down in the first frame and released in the rest, so Frames(20,
            // {pads.Decide()}) is one press followed by 19 frames for the window to open.
            pads.Set(i == 0 ? pressed : std::initializer_list<int32_t>{});
            menu->Update();
        }
    }
    void Keep(const char* name) {
        // The background is drawn first so that the menu lies over it.
        Shoot([&] {
            NetNetworkBg_Draw(NetBgView_Instance());
            menu->Draw();
        });
        picture = Picture();
        KeptScreenshots_Keep(shots, name);
    }
    void OpenOnRow(int32_t row) {
        menu->Open();
        Frames(15);
        // A failed assertion here leaves this helper but not the calling test, which then goes on
        // without the row being set.
        ASSERT_TRUE(menu->frame.IsOpen());
        // Sets the row directly, so the tests do not depend on the order of the rows or on cursor
        // movement.
        menu->cursor.SetRow(row);
    }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    ImagePixels picture;
    MenuPads pads;
    CPaniData cursorPattern;
    std::unique_ptr<PlayerMatchExtraMenu> menu;
};

TEST_F(RoomMenuPicture, TheMenuWithItsRowsOverTheRoom) {
    OpenOnRow(kRowRules);
    Frames(10);
    Keep("room_menu.png");
    // All twelve rows stand centred on y 360; text lies inside the window.
    EXPECT_EQ(menu->frame.height, kRoomMenuRows * kRoomMenuRowPitch);
    // The area is 200 wide and 340 high around the picture's centre, 640 by 360.
    EXPECT_GT(OnlinePictures_Bright(picture, 540, 190, 740, 530), 10);
}

TEST_F(RoomMenuPicture, TheMemberWindowListsTheMembersAndTheEmptyPlaces) {
    OpenOnRow(kRowMembers);
    Frames(20, {pads.Decide()});
    ASSERT_TRUE(menu->memberWindow.frame.IsOpen());
    Keep("room_member_window.png");
    EXPECT_GT(OnlinePictures_Bright(picture, 540, 207, 740, 300), 10);
}

TEST_F(RoomMenuPicture, TheRulesWindowShowsTheRoomsRules) {
    OpenOnRow(kRowRules);
    Frames(20, {pads.Decide()});
    ASSERT_TRUE(menu->settingWindow.frame.IsOpen());
    Keep("room_rules.png");
    EXPECT_GT(OnlinePictures_Bright(picture, 365, 96, 915, 600), 10);
    // The rank range's ends carry their rank's number beside its mark, as
    // the create menu shows them: the lowest and the open end.
    NetRoomSetting setting;
    setting.rule3 = 0;
    setting.memberLimit = 9;
    // The number is one above the icon's index: row 4 has sprite 0 and "1", row 5 has sprite 9 and
    // "10".
    for (const auto& [row, number] : {std::pair{4, "1"}, std::pair{5, "10"}}) {
        const NetRoomRulesRow rule = CPlayerMatchRoomSetingWindow::Row(row, setting, 0);
        EXPECT_EQ(rule.iconSprite, row == 4 ? 0 : 9) << row;
        ASSERT_NE(rule.value, nullptr) << row;
        EXPECT_STREQ(rule.value, number) << row;
    }
}

TEST_F(RoomMenuPicture, TheOwnersSettingListForTheNewRules) {
    OpenOnRow(kRowChangeRules);
    Frames(40, {pads.Decide()});
    // The open list is recognised by this flag, as the new rules are still waiting to be settled.
    ASSERT_TRUE(menu->settingPending);
    Keep("room_rules_change.png");
    EXPECT_GT(OnlinePictures_Bright(picture, 440, 100, 1200, 600), 10);
}

TEST_F(RoomMenuPicture, TheSelectRowShowsTheMusicWindowAlone) {
    // The online menus' music list, as their load builds it.
    NetBgmList_Build();
    // An empty list would leave the music window nothing to choose from, so the test stops here.
    ASSERT_FALSE(g_NetBgmList.entries.empty());
    OpenOnRow(kRowSelect);
    Frames(20, {pads.Decide()});
    ASSERT_EQ(menu->selectWindow.state, kNetMusicWindowChoosing);
    Keep("room_select_window.png");
    // The window's title and row in the middle; the menu's rows are gone.
    EXPECT_GT(OnlinePictures_Bright(picture, 440, 280, 840, 440), 10);
    // This area holds the menu's upper rows when they are drawn and lies above the music window's
    // area, so it must stay dark.
    EXPECT_LT(OnlinePictures_Bright(picture, 540, 170, 740, 260), 10);
}

// A room battle's character select with the room's menu over it, stepped
// and drawn through the select's own frame hook.
TEST_F(RoomMenuPicture, TheMenuStandsOverARoomBattlesCharacterSelect) {
    ASSERT_EQ(BtlBg_LoadStageList(), 1);
    CharaSel_ResetRecords();
    g_BtlModeInfo = BtlModeInfo{};
    g_BtlModeInfo.playKind = kPlayKindVersusPlayers;
    g_CharaSelOnlineSetup = CharaSelOnlineSetup();
    g_CharaSelOnlineSetup.active = true;
    g_CharaSelOnlineSetup.localSide = 1;
    // Both sides start without a pick.
    for (CharaSelOnlineChoice& side : g_CharaSelOnlineSetup.side) side.value1 = kCharaSelOnlineNoPick;
    CharaSelOnlineFrame frame;
    frame.overlay = NetOverlayMenu_SelectStep;
    frame.padTaken = NetOverlayMenu_Shown;
    CharaSelOnline_SetFrame(frame);
    // The overlay gets a bare pointer while the fixture keeps ownership, so it has to be cleared
    // before TearDown destroys the menu.
    NetOverlayMenu_SetMenu(menu.get());
    CCharaSelectScene& select = CharaSelect_Scene();
    select.Start(kEnteredJust);
    // Opened without OpenOnRow, whose Frames would update the menu directly; here the overlay hook
    // has to step it.
    menu->Open();
    for (int32_t i = 0; i < 30; ++i) {
        pads.Set({});
        select.Update();
        CharaSelOnline_StepOverlay();
        // Each frame's drawing goes with the frame.
        DrawList_Reset(DrawList_Default());
    }
    ASSERT_TRUE(menu->frame.IsOpen());
    EXPECT_TRUE(CharaSelOnline_PadTaken());
    Shoot([&] {
        select.Draw();
        // The hook both steps and draws the menu, so it runs after the select's drawing to put the
        // menu on top.
        CharaSelOnline_StepOverlay();
    });
    picture = Picture();
    KeptScreenshots_Keep(shots, "room_menu_over_select.png");
    EXPECT_GT(OnlinePictures_Bright(picture, 540, 170, 740, 550), 10) << "the menu's rows";
    CharaSel_ReleaseResources();
    BtlBg_FreeStageList();
    // The globals are put back here because the fixture's TearDown does not know of them.
    NetOverlayMenu_SetMenu(nullptr);
    CharaSelOnline_SetFrame(CharaSelOnlineFrame());
    g_CharaSelOnlineSetup = CharaSelOnlineSetup();
}

TEST_F(RoomMenuPicture, TheRemovalQuestionNamesTheMember) {
    OpenOnRow(kRowRemove);
    Frames(20, {pads.Decide()});
    ASSERT_TRUE(menu->memberWindow.frame.IsOpen());
    // Row 0 is the owner's own entry, so the second member is chosen. Slot 1 has account 1000 + 1,
    // the 1001 expected below.
    menu->memberWindow.row = 1;
    Frames(20, {pads.Decide()});
    // The first decide opened the member window; the second only raises the question, and no
    // answer is given here.
    ASSERT_EQ(menu->memberWindow.kick.state, kKickAsking);
    EXPECT_EQ(menu->memberWindow.kick.memberAccount, 1001u);
    Keep("room_remove_ask.png");
    EXPECT_GT(OnlinePictures_Bright(picture, 440, 300, 840, 420), 10);
}

}  // namespace

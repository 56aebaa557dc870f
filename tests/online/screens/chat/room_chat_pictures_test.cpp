// The room chat in real pixels over the staged sample game, with the room
// background, the shipped message table, texts and art: the chat window
// with a full page of lines, the newest one still flashing
// (room_chat_log.png), and the message picker open on its first tab with
// the cursor on the third message (room_chat_picker.png).
#include <gtest/gtest.h>

#include <algorithm>

#include "files/code_page.h"
#include "online/res/caption.h"
#include "online/res/message_table.h"
#include "online/res/resource_record.h"
#include "online/screens/chat/chat_message_picker.h"
#include "online/screens/chat/room_chat_window.h"
#include "online/ui/net_font.h"
#include "online/ui/net_menu_bg.h"
#include "online/ui/net_player_text.h"
#include "scene/scene_menu_cursor.h"
#include "shell/scene_state.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/menu_pads.h"
#include "support/staged_screens.h"

namespace {

// Stands in for the persona service: the ids are the account numbers of the test's chat lines, and
// any other id gets an empty name.
std::string PersonaName(uint64_t id) {
    switch (id) {
        case 101: return "Kestrel";
        case 102: return "Marlow";
        case 103: return "Juniper";
        default: return std::string();
    }
}

// A test brings its screen to the wanted frame, calls Keep once to render and store it, then
// counts pixels in the copy. The counts read that copy and not the live screen, so Keep has to
// come first.
class RoomChatPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        NetFont_ResetState();
        g_SceneState.scene = kSceneOnlineMenu;
        // The steps are chosen before LoadNow, and the pattern is checked after PollLoaded,
        // because the background below is given a pointer into g_NetMenuRes.
        g_NetMenuRes.loadSteps = {kNetStepIconSheet0, kNetStepMenuPattern, kNetStepCsvTables};
        g_NetMenuRes.LoadNow(false, true);
        g_NetMenuRes.PollLoaded();
        ASSERT_TRUE(g_NetMenuRes.patMenu.loaded);
        ASSERT_TRUE(NetMenuBg_Load(&g_NetMenuRes.patMenu.data));
        NetMenuBg_Reset().EnterRoom();
        g_NetMessageTable.Load(kNetMessageFile, CodePage_English);
        // The chat lines below use categories 0 and 1, so a table with fewer than two could not
        // supply their texts.
        ASSERT_GE(g_NetMessageTable.CategoryCount(), 2);
        ASSERT_TRUE(cursorPattern.Load("./grpdat/System/cursor_ef00.pat"));
        SceneMenuCursor_SetPattern(&cursorPattern);
        NetMenu_SetPersonaLookup(PersonaName);
        NetChatLog_Clear();
    }
    // Users go before what they point to: the cursor drops its pattern pointer before the pattern
    // is freed, and the background is released before the menu resources that hold its pattern
    // data.
    void TearDown() override {
        NetChatLog_Clear();
        NetMenu_SetPersonaLookup(nullptr);
        SceneMenuCursor_SetPattern(nullptr);
        cursorPattern.Free();
        g_NetMessageTable.Reset();
        NetMenuBg_Release();
        NetMenuBg_Reset();
        g_NetMenuRes.Release(kNetReleaseAll);
        g_SceneState.scene = 0;
        NetFont_ResetState();
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    template <typename Draw>
    void Keep(const char* name, Draw draw) {
        // The background is drawn first so that the screen under test lies over it.
        Shoot([&] {
            NetMenuBg_Update(NetMenuBg_Get());
            NetMenuBg_Draw(NetMenuBg_Get());
            draw();
        });
        picture = Picture();
        KeptScreenshots_Keep(shots, name);
    }
    // Pixels of the rectangle whose red, green and blue pass the test.
    template <typename Test>
    int32_t Count(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Test test) const {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                // Rows are 1280 pixels wide, so (60, 109) is index 109 * 1280 + 60 = 139580. The
                // right and bottom edges are excluded and nothing is clipped; callers must stay
                // inside 1280 by 720.
                const uint32_t c = picture.argb[size_t(y) * 1280 + size_t(x)];
                n += test(int32_t(c >> 16 & 0xFF), int32_t(c >> 8 & 0xFF), int32_t(c & 0xFF)) ? 1 : 0;
            }
        return n;
    }
    // Text: one channel above 180.
    int32_t Bright(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        // The cyan of the flash passes too, so a flashing line still counts as text.
        return Count(x0, y0, x1, y1, [](int32_t r, int32_t g, int32_t b) { return std::max({r, g, b}) > 180; });
    }
    // The flash: green and blue well above red.
    int32_t Cyan(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        // White fails because 255 + 80 is not below 255. The flash has red 255 - h, so
        // full-strength text passes only while h is above 80.
        return Count(x0, y0, x1, y1,
                     [](int32_t r, int32_t g, int32_t b) { return g > 180 && b > 180 && r + 80 < g; });
    }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    ImagePixels picture;
    CPaniData cursorPattern;
    MenuPads pads;
};

TEST_F(RoomChatPicture, TheChatWindowShowsAPageOfLinesWithTheNewestFlashing) {
    NetRoomChatWindow window;
    window.Open();
    NetChatStamp stamp{1, 2026, 12, 20, 21, 4, 0};
    NetChatSender sender;
    const struct {
        uint64_t account;
        int32_t category, message;
    } lines[] = {{101, 0, 0}, {102, 0, 1}, {101, 1, 2}, {103, 0, 3}, {102, 1, 0},
                 {103, 40, 0}, {101, 1, 5}, {102, 0, 2}, {103, 1, 4}};
    for (const auto& line : lines) {
        sender.accountId = line.account;
        // Accounts 101 to 103 become member rows 1 to 3, within the places that have a sound slot.
        window.AppendMessage(stamp, sender, int32_t(line.account - 100), 0, line.category, line.message);
        ++stamp.minute;
    }
    // Six updates are well short of the 34 frames after which the highlight is white again.
    for (int32_t frame = 0; frame < 6; ++frame) window.Update();
    Keep("room_chat_log.png", [&] { window.Draw(); });
    EXPECT_EQ(NetChatLog_Get().topRow, 1) << "nine lines: the view follows the last eight";
    // Rows are 20 pixels apart and 18 are sampled: row 7 covers y 249 to 267, the band the flash
    // check uses, and row 6 covers 229 to 247.
    for (int32_t row = 0; row < 8; ++row)
        EXPECT_GT(Bright(60, 109 + 20 * row, 700, 127 + 20 * row), 40) << "the line of row " << row;
    EXPECT_GT(Cyan(60, 249, 700, 267), 40) << "the newest line flashes";
    EXPECT_EQ(Cyan(60, 229, 700, 247), 0) << "the one before does not";
    window.Reset();
}

TEST_F(RoomChatPicture, ThePickerShowsTheFirstTabWithSoundMarksAndTheCursor) {
    NetChatMessagePicker picker;
    NetCaption caption;
    NetRoomStampMenu menu;
    menu.picker = &picker;
    menu.caption = &caption;
    // The guide caption stands just above the picker.
    menu.captionVariant = kNetChatPickerLayer;
    NetStampMenuInput open;
    open.pressed = true;
    pads.Set({});
    NetRoomStampMenu_Update(menu, open);
    // The limit makes a menu that never opens fail the assertion below instead of looping forever.
    for (int32_t frame = 0; frame < 20 && menu.state != kStampRunning; ++frame) {
        pads.Set({});
        NetRoomStampMenu_Update(menu, NetStampMenuInput());
    }
    ASSERT_EQ(menu.state, kStampRunning);
    // The neutral frame after each press lets the next one count as new, taking the cursor from
    // row 0 to 2.
    for (int32_t press = 0; press < 2; ++press) {
        pads.Set({}, 2);
        NetRoomStampMenu_Update(menu, NetStampMenuInput());
        pads.Set({});
        NetRoomStampMenu_Update(menu, NetStampMenuInput());
    }
    ASSERT_EQ(picker.cursor.row, 2);
    for (int32_t frame = 0; frame < 12; ++frame) {
        pads.Set({});
        NetRoomStampMenu_Update(menu, NetStampMenuInput());
    }
    Keep("room_chat_picker.png", [&] { picker.Draw(menu); });
    EXPECT_GT(Bright(540, 128, 740, 150), 40) << "the category's name";
    EXPECT_GT(Bright(560, 190, 720, 210), 40) << "the first message";
    // Two rows of 36 pixels below the first message: 190 + 72 = 262.
    EXPECT_GT(Bright(560, 262, 720, 282), 40) << "the third message";
    EXPECT_GT(Bright(0, 676, 1280, 712), 200) << "the guide caption";
}

}  // namespace

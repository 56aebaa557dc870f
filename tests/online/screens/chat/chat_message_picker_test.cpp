// The chat message picker inside the room's stamp menu, frame by frame on
// the recording device: the tabs under the held shoulder buttons, the list
// and its scroll bar, the choice that goes to every member as message 101,
// a busy room, an empty category and a missing message table.
#include <gtest/gtest.h>

#include "chat_fixture.h"

#include <utility>

#include "gfx/image_file.h"
#include "net/dialog/net_common_dialog.h"
#include "net/rooms/room_message.h"
#include "online/rooms/member_chat_queue.h"
#include "online/screens/chat/chat_message_picker.h"
#include "scene/sys_window.h"
#include "support/menu_cues.h"
#include "support/menu_pads.h"

namespace {

constexpr int32_t kNextTab = 4, kPreviousTab = 5, kDown = 2;
constexpr int32_t kGreetings = 0, kEmpty = 1, kMany = 2;

class ChatMessagePickerTest : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        // The window sheets (tab marks, separators) and the icon sheet (sound
        // marks), white.
        for (const char* name : {"grpdat/System/sys_win00.png", "grpdat/System/sys_win01.png",
                                 "grpdat/System/sys_win_title01.png"})
            folder.WritePng(name, 1024, 1024);
        ASSERT_GE(SysWinSkin_Load(), 3);
        ImagePixels pixels;
        pixels.width = pixels.height = 256;
        pixels.argb.assign(256 * 256, kWhite);
        g_NetMenuRes.texIconSheet[0] = DxTex_CreateFromPixels(pixels);
        menu.picker = &picker;
        menu.send = [this](int32_t category, int32_t message) { sent.push_back({category, message}); };
    }

    void TearDown() override {
        DxTex_Release(std::exchange(g_NetMenuRes.texIconSheet[0], nullptr));
        SysWinSkin_Release();
        ChatTest::TearDown();
    }

    // One frame of the room's stamp menu with pad 0 as given.
    void Frame(std::initializer_list<int32_t> pressed = {}, int32_t direction = 0,
               std::initializer_list<int32_t> held = {}, bool open = false) {
        pads.Set(pressed, direction, held);
        NetStampMenuInput input;
        input.pressed = open;
        NetRoomStampMenu_Update(menu, input);
    }
    void OpenPicker() {
        Frame({}, 0, {}, true);
        for (int32_t n = 0; n < 20 && menu.state != kStampRunning; ++n) Frame();
        ASSERT_EQ(menu.state, kStampRunning);
        cues.Take();
    }
    void DrawPicker() {
        ForgetDefault();
        Forget();
        picker.Draw(menu);
    }
    std::vector<QueuedPiece> ScrollBar() const {
        std::vector<QueuedPiece> bar;
        for (const QueuedPiece& piece : TakeLayer(kNetChatPickerLayer + 2))
            if (!piece.texture) bar.push_back(piece);
        return bar;
    }

    MenuPads pads;
    MenuCueRecorder cues;
    NetChatMessagePicker picker;
    NetRoomStampMenu menu;
    std::vector<std::pair<int32_t, int32_t>> sent;
};

// Held, the next-tab button moves on its first frame, then on frames 24,
// 28, 32 ... of the hold, and a repeat stops at the last tab; a fresh press
// there wraps to the first.
TEST_F(ChatMessagePickerTest, AHeldTabButtonMovesAtOnceThenEveryFourFramesAndStopsAtTheLast) {
    OpenPicker();
    std::vector<int32_t> movedOn;
    for (int32_t frame = 1; frame <= 40; ++frame) {
        const int32_t before = picker.category;
        Frame(frame == 1 ? std::initializer_list<int32_t>{kNextTab} : std::initializer_list<int32_t>{}, 0,
              {kNextTab});
        if (picker.category != before) movedOn.push_back(frame);
    }
    EXPECT_EQ(movedOn, (std::vector<int32_t>{1, 24}));
    EXPECT_EQ(picker.category, kMany) << "the repeat stops at the last tab";
    EXPECT_EQ(cues.Take(), (std::vector<int32_t>{150, 150})) << "a sound only where the tab changed";
    Frame();
    Frame({kNextTab}, 0, {kNextTab});
    EXPECT_EQ(picker.category, kGreetings) << "a fresh press past the last wraps";
    Frame();
    Frame({kPreviousTab}, 0, {kPreviousTab});
    EXPECT_EQ(picker.category, kMany) << "and below the first";
}

TEST_F(ChatMessagePickerTest, SwitchingTabsPutsTheCursorOnTheFirstMessage) {
    OpenPicker();
    picker.category = kMany;
    for (int32_t n = 0; n < 12; ++n) {
        Frame({}, kDown);
        Frame();
    }
    EXPECT_EQ(picker.cursor.top + picker.cursor.row, 12);
    EXPECT_EQ(picker.cursor.top, 1);
    Frame({kPreviousTab}, 0, {kPreviousTab});
    EXPECT_EQ(picker.category, kEmpty);
    EXPECT_EQ(picker.cursor.row, 0);
    EXPECT_EQ(picker.cursor.top, 0);
}

TEST_F(ChatMessagePickerTest, ThirteenMessagesDrawTheScrollBarAndTwelveOrFewerNone) {
    OpenPicker();
    picker.category = kMany;
    DrawPicker();
    const std::vector<QueuedPiece> bar = ScrollBar();
    ASSERT_EQ(bar.size(), 3u);
    EXPECT_EQ(bar[2].Where().x, 1228) << "the outline, 2 pixels round the track at x 1230";
    EXPECT_EQ(bar[2].Where().y, 186);
    EXPECT_EQ(bar[2].Where().h, 436);
    EXPECT_EQ(bar[0].Where().h, 432 * 12 / 13) << "12 of 13 visible";
    picker.category = kGreetings;
    DrawPicker();
    EXPECT_TRUE(ScrollBar().empty());
}

// The rows: the texts centred, a sound mark before each message that has a
// sound, the tab marks (the current one lit) and the category's name.
TEST_F(ChatMessagePickerTest, TheListShowsTheCategorysMessagesWithSoundMarks) {
    OpenPicker();
    DrawPicker();
    const std::string text = QueuedText();
    EXPECT_NE(text.find("Greetings"), std::string::npos);
    EXPECT_NE(text.find("HiByeYo"), std::string::npos);
    int32_t marks = 0, tabs = 0, lit = 0;
    for (const QueuedPiece& piece : TakeLayer(kNetChatPickerLayer + 3))
        if (piece.Where().sx == 192 && piece.Where().sy == 96) ++marks;
    for (const QueuedPiece& piece : TakeLayer(kNetChatPickerLayer + 2)) {
        if (piece.Where().sy != 496) continue;
        ++tabs;
        if (piece.Where().sx == 496) {
            ++lit;
            EXPECT_EQ(piece.Where().x, 640 - (28 * 2 + 16) / 2) << "the first of three marks is lit";
        }
    }
    EXPECT_EQ(marks, 2) << "Bye has no sound";
    EXPECT_EQ(tabs, 3);
    EXPECT_EQ(lit, 1);
}

// Category 0, message 2 goes to every member as message 101: the kind and
// the two numbers, big-endian.
TEST_F(ChatMessagePickerTest, DecideSendsTheChosenMessageAndCloses) {
    OpenPicker();
    Frame({}, kDown);
    Frame();
    Frame({}, kDown);
    Frame({pads.Decide()});
    EXPECT_EQ(cues.Take(), (std::vector<int32_t>{150, 150, 156}));
    ASSERT_EQ(sent, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}}));
    EXPECT_EQ(menu.state, kStampClosing);
    std::vector<uint8_t> wire;
    ASSERT_TRUE(RoomMessage_Build(RoomMessage(kMsgStamp, {uint32_t(sent[0].first), uint32_t(sent[0].second)}), &wire));
    EXPECT_EQ(wire, (std::vector<uint8_t>{0x00, 0x65, 0, 0, 0, 0, 0, 0, 0, 0x02}));
    for (int32_t n = 0; n < 20; ++n) Frame();
    EXPECT_EQ(menu.state, kStampClosed);
    EXPECT_EQ(sent.size(), 1u) << "taken once";
}

TEST_F(ChatMessagePickerTest, CancelOrTheFirstButtonCloseWithoutAChoice) {
    for (int32_t button : {pads.Cancel(), 0}) {
        OpenPicker();
        Frame({button});
        EXPECT_EQ(menu.state, kStampClosing) << button;
        EXPECT_EQ(cues.Take(), (std::vector<int32_t>{143})) << button;
        for (int32_t n = 0; n < 20; ++n) Frame();
        EXPECT_EQ(menu.state, kStampClosed);
    }
    EXPECT_TRUE(sent.empty());
}

// While another member is busy a decide says so in dialog 80 and keeps the
// picker open; nothing is sent.
TEST_F(ChatMessagePickerTest, ADecideWhileAnotherMemberIsBusyShowsTheDialogAndStays) {
    bool busy = true;
    picker.othersBusy = [&busy] { return busy; };
    OpenPicker();
    Frame({pads.Decide()});
    EXPECT_EQ(menu.state, kStampRunning);
    EXPECT_TRUE(picker.dialogOpen);
    EXPECT_EQ(NetCommonDlg_Instance().currentRow, 80);
    EXPECT_TRUE(sent.empty());
    for (int32_t n = 0; n < 600 && picker.dialogOpen; ++n) Frame({pads.Decide()});
    EXPECT_FALSE(picker.dialogOpen);
    busy = false;
    Frame();
    Frame({pads.Decide()});
    EXPECT_EQ(sent, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
    NetCommonDlg_CloseAndReset();
}

TEST_F(ChatMessagePickerTest, AnEmptyCategoryShowsNoRowsAndDecideChoosesMessageZero) {
    OpenPicker();
    picker.category = kEmpty;
    Frame({}, kDown);
    EXPECT_EQ(picker.cursor.row, 0);
    DrawPicker();
    EXPECT_TRUE(TakeLayer(kNetChatPickerLayer + 3).empty());
    Frame({pads.Decide()});
    EXPECT_EQ(sent, (std::vector<std::pair<int32_t, int32_t>>{{kEmpty, 0}}));
}

// Without a message table (a missing message.csv) the tabs never move to
// -1, nothing is drawn but the frame, and decide does nothing.
TEST_F(ChatMessagePickerTest, WithoutCategoriesTheTabsStayAndDecideDoesNothing) {
    g_NetMessageTable.Reset();
    OpenPicker();
    for (int32_t button : {kNextTab, kPreviousTab}) {
        Frame();
        Frame({button}, 0, {button});
        EXPECT_EQ(picker.category, 0);
    }
    Frame({pads.Decide()});
    EXPECT_EQ(menu.state, kStampRunning);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(cues.Take().empty());
    DrawPicker();
    EXPECT_TRUE(QueuedText().empty());
    EXPECT_TRUE(TakeLayer(kNetChatPickerLayer + 2).empty());
}

}  // namespace

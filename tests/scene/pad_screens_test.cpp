// The controller screens: the connection check with its message, and the
// controller select screen's choosing, confirming and ending.
#include <gtest/gtest.h>

#include "input/pad_config.h"
#include "input/pad_test_fixture.h"
#include "platform/os/folders.h"
#include "scene/pad_join_check.h"
#include "scene/pad_select.h"
#include "scene/sys_string.h"
#include "support/temp_folder.h"

namespace {

// With the swap flag the fixture sets, decide is button 3 and cancel button 2.
constexpr int32_t kDecide = 3;
constexpr int32_t kCancel = 2;

// The first %d or %i becomes the number with its width dropped, so "%2d: %d" gives "2: %d" and the
// second stays as text. "%%" becomes a single percent sign, while other conversions such as %s and
// %n, and a lone % at the end, come through unchanged.
TEST(SysWordFormatTest, OnlyTheFirstIntegerConversionIsReplaced) {
    struct Case {
        const char* word;
        const char* text;
    } cases[] = {
        {"Player %d lost the connection.", "Player 2 lost the connection."},
        {"%2d: %d", "2: %d"},
        {"%s%n %x %i", "%s%n %x 2"},
        {"100%% %d", "100% 2"},
        {"no number", "no number"},
        {"trailing %", "trailing %"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SysWord_FormatNumber(c.word, 2), c.text) << c.word;
    // A null word gives an empty string.
    EXPECT_EQ(SysWord_FormatNumber(nullptr, 2), "");
}

class PadScreensTest : public PadViewTest {
protected:
    // Services are global, so one installed by a test, such as the switch that turns the message
    // off, is emptied before the next.
    void TearDown() override {
        PadJoinCheck_SetServices({});
        PadViewTest::TearDown();
    }

    // One frame of the select screen with the given pads' inputs, cleared
    // again afterwards.
    void Frame(std::initializer_list<std::pair<int32_t, int32_t>> buttons = {},
               std::initializer_list<std::pair<int32_t, uint8_t>> dirs = {}) {
        // Buttons and directions are given as pairs of pad and value, so several pads can act in
        // the same frame. All pads are cleared after the update, which makes every input a
        // one-frame press.
        for (auto [pad, button] : buttons) menu.pads[pad].buttons[button] = kPressedNow;
        for (auto [pad, dir] : dirs) menu.pads[pad].dir = Dir(dir, dir, 0);
        select.Update();
        for (PadRecord& record : menu.pads) {
            std::fill(std::begin(record.buttons), std::end(record.buttons), 0);
            record.dir = PadDirWord{};
        }
    }
    void Frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) Frame();
    }
    // Puts the screen straight into choosing, with no picture load. Reset comes first, because it
    // prepares the fields for the mode and the state is then set over it.
    void Choose(int32_t mode) {
        select.Reset(mode);
        select.state = kPadSelectChoosing;
    }

    CPadSelect select;
};

// A choice of -1 means the pad is in the column, 0 means side 1 and 1 means side 2. The first
// decide takes a side and a second one confirms it. In this mode side 1 alone is enough to end the
// screen.
TEST_F(PadScreensTest, PlayerOneOnlyIgnoresRightAndDecideTakesSideOne) {
    // Pads 0 and 1 remain, one to take the side and one to be refused it.
    menu.absent[2] = menu.absent[3] = true;
    Choose(kPadSelectPlayer1Only);
    EXPECT_EQ(g_PlayerPadTable.pad[0], kNoPad);
    Frame({}, {{0, 6}});
    EXPECT_EQ(select.choice[0], -1) << "pushing right does nothing";
    Frame({{1, kDecide}});
    EXPECT_EQ(select.choice[1], 0) << "decide picks side 1";
    Frame({{0, kDecide}});
    EXPECT_EQ(select.choice[0], -1) << "side 1 is taken and side 2 is closed";
    Frame({{1, kDecide}});
    EXPECT_EQ(select.state, kPadSelectDecided);
    // The decided state lasts 30 frames and the fade 8, so the result is ready after 38.
    Frames(30 + 8);
    EXPECT_EQ(select.result, kPadSelectDone);
    EXPECT_EQ(select.state, kPadSelectInactive);
    // The player table is written here and not while choosing. Pad 1 took side 1, so player 1 gets
    // pad 1.
    select.Commit();
    EXPECT_EQ(g_PlayerPadTable.pad[0], 1);
}

TEST_F(PadScreensTest, BothSidesDecideOnlyOnceBothAreConfirmed) {
    Choose(kPadSelectBothSides);
    // Both ways of taking a side in one frame: pad 0 by decide, which gives side 1, and pad 1 by
    // pushing right, which gives side 2.
    Frame({{0, kDecide}}, {{1, 6}});
    EXPECT_EQ(select.choice[0], 0);
    EXPECT_EQ(select.choice[1], 1);
    Frame({{0, kDecide}});
    EXPECT_EQ(select.confirmed[0], 1);
    // The confirming frame set the count to 1, and five more frames bring it to 6.
    Frames(5);
    EXPECT_EQ(select.state, kPadSelectChoosing) << "side 1 alone keeps the screen open";
    EXPECT_EQ(select.confirmed[0], 6) << "a confirmed side counts its frames";
    Frame({{1, kDecide}});
    EXPECT_EQ(select.state, kPadSelectDecided);
    // One frame short of the 38, the screen must still be running.
    Frames(30 + 7);
    EXPECT_EQ(select.result, kPadSelectRunning);
    Frame();
    EXPECT_EQ(select.result, kPadSelectDone) << "30 frames decided, then 8 fading";
    select.Commit();
    EXPECT_EQ(g_PlayerPadTable.pad[0], 0);
    EXPECT_EQ(g_PlayerPadTable.pad[1], 1);
}

TEST_F(PadScreensTest, PadsGoBackToTheColumnAndTheirSideBecomesFree) {
    Choose(kPadSelectBothSides);
    // Remembered before any input, as the place in the column to which pad 0 must return.
    const PadSelectPoint column = select.target[0];
    Frame({{0, kDecide}});
    Frame({{0, kDecide}});
    ASSERT_EQ(select.confirmed[0], 1);
    // One cancel undoes both steps, the confirmation and the choice, and doesn't end the screen as
    // cancel from the column would.
    Frame({{0, kCancel}});
    EXPECT_EQ(select.choice[0], -1) << "a confirmed pad pressing cancel returns to the column";
    EXPECT_EQ(select.confirmed[0], 0);
    EXPECT_TRUE(select.IsSideFree(0));
    EXPECT_EQ(select.target[0].x, column.x);
    EXPECT_EQ(select.target[0].y, column.y);

    Frame({}, {{1, 6}});
    ASSERT_EQ(select.choice[1], 1);
    // From side 2 a push left leads to the column, not across to side 1.
    Frame({}, {{1, 4}});
    EXPECT_EQ(select.choice[1], -1) << "pushing a chosen pad to the middle returns it";

    Frame({{2, kDecide}});
    ASSERT_EQ(select.choice[2], 0);
    // No button is pressed here: the next update alone notices the missing pad. The other pads are
    // still connected, so the screen goes on choosing.
    menu.absent[2] = true;
    Frame();
    EXPECT_EQ(select.choice[2], -1) << "an unplugged pad leaves its side";
    EXPECT_EQ(select.state, kPadSelectChoosing);
}

TEST_F(PadScreensTest, CancelOrNoPadsOrNoPicturesEndTheScreenCancelled) {
    struct Case {
        const char* name;
        bool unplug;
        bool cancel;
        bool load;
    } cases[] = {
        {"every pad removed", true, false, false},
        {"cancel on a pad in the column", false, true, false},
        {"the pictures cannot be loaded", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case removes every pad, and that would end the later ones for the wrong
        // reason.
        std::fill(std::begin(menu.absent), std::end(menu.absent), false);
        if (c.load) {
            select.Reset(kPadSelectBothSides);
            // This case takes the real loading path, which Choose skips, and finds no pictures.
            select.StartLoad();
        } else {
            Choose(kPadSelectBothSides);
        }
        if (c.unplug) std::fill(std::begin(menu.absent), std::end(menu.absent), true);
        // The load may need several frames, so the loop waits with a short sleep in each. The
        // limit of 200 makes a screen that never ends fail the check below instead of hanging the
        // run.
        for (int i = 0; i < 200 && select.result == kPadSelectRunning; ++i) {
            if (c.cancel) Frame({{3, kCancel}});
            else Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(select.result, kPadSelectCancelled);
        // The cases share one screen, so each gives back what it loaded before the next begins.
        select.Release();
    }
}

class PadJoinCheckTest : public PadScreensTest {
protected:
    void SetUp() override {
        PadScreensTest::SetUp();
        check.mode = kPadJoinAnyPad;
        check.muted = 0;
        check.lost = 0;
    }
    // An open message holds the pad input lock, so it is closed here, or a test that stopped early
    // would leave the pads locked for the next one.
    void TearDown() override {
        check.CloseDialog();
        SysString_Load("");
        PadScreensTest::TearDown();
    }
    CPadJoinCheck check;
};

// In kPadJoinAnyPad mode a loss means that no pad is left. In kPadJoinPlayersPads mode each
// player's own pad counts, except for a player marked in the table's second array or without a
// pad. If no player has a pad, that is a loss too. Player and pad are counted from 0, so player 2
// is reported as 1.
TEST_F(PadJoinCheckTest, LossesAreFoundByModeAndNeverReportedWhileMuted) {
    struct Case {
        const char* name;
        int32_t mode;
        std::vector<int32_t> absent;
        PlayerPadTable table;
        int32_t muted;
        int32_t lost, lostPlayer, lostPad;
    } cases[] = {
        {"one pad is enough", kPadJoinAnyPad, {0, 1, 2}, {}, 0, 0, 0, 0},
        {"no pad at all", kPadJoinAnyPad, {0, 1, 2, 3}, {}, 0, 1, 0, 0},
        {"muted", kPadJoinAnyPad, {0, 1, 2, 3}, {}, 1, 0, 0, 0},
        {"both players' pads", kPadJoinPlayersPads, {2, 3}, {}, 0, 0, 0, 0},
        {"player 2's pad gone", kPadJoinPlayersPads, {1}, {}, 0, 1, 1, 1},
        {"exempt player", kPadJoinPlayersPads, {1}, {{0, 1}, {0, 1}}, 0, 0, 0, 0},
        {"player without a pad", kPadJoinPlayersPads, {1}, {{0, -1}, {0, 0}}, 0, 0, 0, 0},
        {"nobody to check", kPadJoinPlayersPads, {}, {{-1, -1}, {0, 0}}, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(std::begin(menu.absent), std::end(menu.absent), false);
        for (int32_t pad : c.absent) menu.absent[pad] = true;
        g_PlayerPadTable = c.table;
        check.mode = c.mode;
        check.muted = c.muted;
        // Cleared so that a case without a loss isn't judged by an earlier case's player and pad.
        // The lost flag is left alone, because Poll has to set it both ways: the muted row follows
        // one that sets it.
        check.lostPlayer = check.lostPad = 0;
        check.Poll();
        EXPECT_EQ(check.lost, c.lost);
        EXPECT_EQ(check.lostPlayer, c.lostPlayer);
        EXPECT_EQ(check.lostPad, c.lostPad);
    }
}

TEST_F(PadJoinCheckTest, TheMessageNamesTheLostPlayerAndClosesWhenThePadIsBack) {
    TempFolder folder;
    // Entry 50 is the message. The player number is put in counted from 1, so lost player 1 reads
    // "Player 2", while %s stays as text and "100%%" becomes "100%".
    const auto path = folder.Write("sysstring.ini", "[SysString]\nNum = 60\n50 = %s Player %d lost 100%%\n");
    ASSERT_EQ(SysString_Load(path.string().c_str()), 1);
    check.mode = kPadJoinPlayersPads;
    menu.absent[1] = true;
    // Poll finds the loss and Update opens the message for it, so the two run in this order every
    // frame.
    check.Poll();
    check.Update();
    ASSERT_TRUE(check.dialog);
    ASSERT_EQ(check.dialog->ButtonCount(), 1);
    EXPECT_EQ(check.dialog->buttons.At(0)->text, "%s Player 2 lost 100%");
    EXPECT_EQ(check.dialog->layer, 1158);
    EXPECT_FALSE(PadInputLock_Allows(0)) << "the message holds the pads";

    menu.absent[1] = false;
    // Closing takes some frames after the pad returns. The loop is bounded, so a message that
    // stays open fails the check instead of hanging.
    for (int i = 0; i < 40 && check.dialog; ++i) {
        check.Poll();
        check.Update();
    }
    EXPECT_FALSE(check.dialog);
    EXPECT_TRUE(PadInputLock_Allows(0));

    PadJoinServices services;
    // With this service answering 0, the same loss as before opens no message.
    services.disconnectMessageOn = [] { return 0; };
    PadJoinCheck_SetServices(services);
    menu.absent[1] = true;
    check.Poll();
    check.Update();
    EXPECT_FALSE(check.dialog) << "the player turned the message off";
}

}  // namespace

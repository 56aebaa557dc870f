// The replay's information window driven by the menu pad: the rows each
// mode offers and the hidden second row the cursor passes over, what decide
// and cancel leave as choices, the winner caption and marks, the frame on
// which it reports closed, and the row kept when it opens again.
#include "replay/list/replay_info_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "files/byte_order.h"
#include "input/pad_state.h"
#include "online/dialogs/menu_input.h"
#include "online/ui/net_player_text.h"
#include "replay/replay_slots.h"
#include "support/menu_pads.h"

namespace {

// Direction values as the pads take them; 0, the default of Frame, is no direction.
constexpr int32_t kDown = 2, kUp = 8;

class ReplayInfoDialogTest : public ::testing::Test {
protected:
    // Every header byte not set here or by a test stays zero. The version is stamped because the
    // window is given a slot header as a stored replay would have it.
    ReplayInfoDialogTest() : header(kReplaySlotHeaderBytes, 0) {
        Le_WriteU32(header.data() + kSlotVersionAt, kReplaySlotVersion);
        SetWinner(0);
        dialog.texts.winner[0] = "Player 1 won";
        dialog.texts.winner[1] = "Player 2 won";
        dialog.texts.noWinner = "No winner";
    }
    // The value indexes the winner texts, so 0 is player 1 and 1 is player 2; a value without a
    // text, such as 7, means no winner.
    void SetWinner(uint32_t winner) { Le_WriteU32(header.data() + kSlotWinnerAt, winner); }

    // One frame in the order the menu needs: set the pads, read them into a view, update the
    // window with it. Called without arguments it releases everything. The answer is 0 once the
    // window has closed.
    int32_t Frame(std::initializer_list<int32_t> pressed = {}, int32_t direction = 0) {
        pads.Set(pressed, direction);
        PadState view;
        NetMenuInput_Read(view);
        return dialog.Update(view);
    }
    // Opens and runs the frames until the window takes input.
    void OpenInMode(int32_t mode, bool allowSecond) {
        dialog.Open(header.data(), mode, allowSecond, nullptr);
        // The limit of 30 frames turns a window that never takes input into a failed assert
        // instead of a hang.
        for (int32_t frame = 0; frame < 30 && dialog.state != kReplayInfoInput; ++frame) Frame();
        ASSERT_EQ(dialog.state, kReplayInfoInput);
    }
    // A fresh press of the direction, then its release.
    void Move(int32_t direction) {
        // The second frame releases the direction; without it the next move would be a held
        // direction and not a new press.
        Frame({}, direction);
        Frame();
    }
    // Frames without input until the window has closed; the frames taken.
    int32_t RunClosed() {
        // The frame that answers 0 is not counted, and the count stops at 60 if the window stays
        // open.
        int32_t frames = 0;
        while (Frame() != 0 && frames < 60) ++frames;
        return frames;
    }

    MenuPads pads;
    std::vector<uint8_t> header;
    CReplayInfoDialog dialog;
};

TEST_F(ReplayInfoDialogTest, TheCursorPassesOverTheHiddenSecondRow) {
    struct Case {
        int32_t mode;
        bool allowSecond;
        int32_t afterDown;
    };
    // The second row is offered only in mode 0 and only when allowed. Mode 4 hides it even with
    // the permission, so down goes from row 0 to row 2.
    const Case cases[] = {{1, false, 2}, {3, false, 2}, {4, true, 2}, {0, false, 2}, {0, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        OpenInMode(c.mode, c.allowSecond);
        EXPECT_EQ(dialog.Row(), 0) << "a new window starts on row 0";
        Move(kDown);
        EXPECT_EQ(dialog.Row(), c.afterDown);
        if (c.afterDown == 2) {
            Move(kUp);
            EXPECT_EQ(dialog.Row(), 0) << "up from row 2 passes row 1 too";
        }
        // The row outlives the window, so without this the next case would open on the row this
        // one left.
        dialog.cursor.SetRow(0);
    }
}

TEST_F(ReplayInfoDialogTest, DecideAndCancelLeaveTheirChoices) {
    struct Case {
        const char* what;
        int32_t mode;
        int32_t downs;
        bool cancel;
        uint8_t first, second;
    };
    // One press of down means row 2 in mode 1, where row 1 is hidden, but row 1 in mode 0.
    // Deciding on row 2 leaves the same two zeros as cancel.
    const Case cases[] = {
        {"decide on row 0", 1, 0, false, 1, 0},
        {"decide on row 2", 1, 1, false, 0, 0},
        {"cancel", 1, 0, true, 0, 0},
        {"decide on the offered second row", 0, 1, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialog.cursor.SetRow(0);
        OpenInMode(c.mode, true);
        for (int32_t i = 0; i < c.downs; ++i) Move(kDown);
        Frame({c.cancel ? pads.Cancel() : pads.Decide()});
        EXPECT_EQ(dialog.state, kReplayInfoClosing);
        // The first case leaves this choice at 1, so the check in the second case also shows that
        // opening clears it.
        EXPECT_EQ(dialog.choiceFirst, 0) << "the choice is taken once the window has closed";
        RunClosed();
        EXPECT_EQ(dialog.choiceFirst, c.first);
        EXPECT_EQ(dialog.choiceSecond, c.second);
        EXPECT_EQ(dialog.open, 0);
    }
}

TEST_F(ReplayInfoDialogTest, ItReportsRunningOnTheFrameItClosesAndClosedAfter) {
    OpenInMode(1, false);
    EXPECT_EQ(dialog.open, 1);
    Frame({pads.Cancel()});
    // The last answer kept is that of the frame on which the state became closed. It is still
    // nonzero, so a caller that waits for 0 learns of the closing one frame later.
    int32_t answer = 1;
    while (dialog.state != kReplayInfoClosed) answer = Frame();
    EXPECT_NE(answer, 0) << "the frame that reached state 4";
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(dialog.open, 0);
}

TEST_F(ReplayInfoDialogTest, TheWinnerButtonTogglesMarksOnlyForAMatchWithAWinner) {
    SetWinner(1);
    OpenInMode(1, false);
    EXPECT_EQ(dialog.CaptionText(), "Player 2 won");
    Frame({0});
    EXPECT_EQ(dialog.showWinner, 1);
    // A frame without buttons, so that the next press counts as new and toggles the marks back.
    Frame();
    Frame({0});
    EXPECT_EQ(dialog.showWinner, 0);

    // 7 has no entry in the winner texts, so the caption falls back to the text for no winner and
    // the button has nothing to mark.
    SetWinner(7);
    OpenInMode(1, false);
    EXPECT_EQ(dialog.CaptionText(), "No winner");
    Frame({0});
    EXPECT_EQ(dialog.showWinner, 0) << "no winner, no marks";
}

TEST_F(ReplayInfoDialogTest, OpeningAgainKeepsTheRowWhereItClosed) {
    OpenInMode(1, false);
    Move(kDown);
    Frame({pads.Decide()});
    RunClosed();
    // Neither call touches the cursor, which is why the next opening still finds row 2, where a
    // new window would start on row 0.
    dialog.Clear();
    dialog.Reset();
    OpenInMode(1, false);
    EXPECT_EQ(dialog.Row(), 2);
    // Reopening goes back to the opening state without a new header or mode, and keeps the row as
    // well.
    dialog.Reopen();
    EXPECT_EQ(dialog.state, kReplayInfoOpening);
    EXPECT_EQ(dialog.choiceFirst, 0);
    EXPECT_EQ(dialog.Row(), 2);
}

}  // namespace

// The uploader line names the uploader as the lobby service knows them, as
// typed; an uploader it knows no name for reads as their account number.
TEST_F(ReplayInfoDialogTest, TheUploaderLineNamesTheUploaderOrShowsTheirNumber) {
    // The two accounts differ only in the low half, by one, so a line built from the wrong half
    // could not tell them apart.
    constexpr uint64_t kNamed = 0x0110000100000002ull, kNameless = 0x0110000100000003ull;
    // An empty name stands for an unknown account and brings up the number. The name holds %RED%
    // to show that such text reaches the line unchanged.
    NetMenu_SetPersonaLookup([](uint64_t account) -> std::string {
        return account == 0x0110000100000002ull ? "%RED%Alpha" : "";
    });
    dialog.texts.uploader = "Uploaded by";
    for (const auto& [account, line] : {std::pair{kNamed, std::string("Uploaded by : %RED%Alpha")},
                                        {kNameless, "Uploaded by : " + std::to_string(kNameless)}}) {
        // The 64-bit account number is stored as two little-endian words, low half first.
        Le_WriteU32(header.data() + kSlotUploaderAt, uint32_t(account));
        Le_WriteU32(header.data() + kSlotUploaderAt + 4, uint32_t(account >> 32));
        OpenInMode(kReplayInfoSave, true);
        EXPECT_EQ(dialog.UploaderText(), line);
    }
    // The lookup is not part of the fixture, so it would stay set for the tests that run after
    // this one.
    NetMenu_SetPersonaLookup(nullptr);
}

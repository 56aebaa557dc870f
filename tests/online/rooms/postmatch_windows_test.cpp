// The windows after a room battle over the test's menu pad: the timed choice
// prompt's countdown, time-out, wrapping cursor and answers, and the owner
// role's offer, which only the owner's message opens, only the up-or-down
// with button 8 closes and whose answer dialog follows the closed window.
#include <gtest/gtest.h>

#include "input/numpad_direction.h"
#include "net/dialog/net_common_dialog.h"
#include "online/rooms/postmatch/owner_grant_request.h"
#include "online/rooms/postmatch/timed_choice_prompt.h"
#include "support/menu_pads.h"

namespace {

class TimedChoicePromptTest : public ::testing::Test {
protected:
    // Opens the prompt and steps it until it chooses; the frames it took.
    int32_t OpenUntilChoosing() {
        // Open also restarts a finished prompt, which lets one test run several cases on the same
        // object.
        prompt.Open(NetTimedChoiceTexts{});
        int32_t frames = 0;
        pads.Set({});
        // The limit of 100 keeps a prompt that never finishes opening from hanging the test; the
        // caller then sees 100 instead of the real count.
        while (prompt.state == kTimedChoiceOpening && frames < 100) {
            prompt.Update();
            ++frames;
        }
        return frames;
    }
    // Steps with pad 0 as given for one frame, then with nothing pressed.
    void Press(std::initializer_list<int32_t> buttons, int32_t direction = 0) {
        pads.Set(buttons, direction);
        prompt.Update();
        // Cleared right after the step, so that later updates, such as those of RunOut, do not see
        // the press again.
        pads.Set({});
    }
    // Steps until the prompt has finished; false when it never does.
    bool RunOut(int32_t limit) {
        for (int32_t i = 0; i < limit && prompt.state != kTimedChoiceFinished; ++i) prompt.Update();
        // Checked again after the loop, so finishing on the very last permitted step still counts.
        return prompt.state == kTimedChoiceFinished;
    }

    MenuPads pads;
    NetTimedChoicePrompt prompt;
};

TEST_F(TimedChoicePromptTest, TheCountdownShowsSixteenDownToOneAndTheTimeOutAnswersSecondVisibly) {
    EXPECT_EQ(prompt.window.layer, kExtraFrameLayer);
    EXPECT_EQ(OpenUntilChoosing(), 10) << "the frame opens in ten steps";
    EXPECT_EQ(prompt.window.layer, kTimedChoiceOpenLayer);
    EXPECT_EQ(prompt.result, kTimedChoicePending);
    EXPECT_EQ(prompt.SecondsShown(), 16);
    int32_t lowest = 16;
    int32_t frames = 0;
    while (prompt.state == kTimedChoiceChoosing && frames < 2000) {
        prompt.Update();
        ++frames;
        // Sampled only while the prompt is still choosing, so whatever the number reads on the
        // time-out frame does not lower the minimum.
        if (prompt.state == kTimedChoiceChoosing) lowest = std::min(lowest, prompt.SecondsShown());
    }
    EXPECT_EQ(frames, kTimedChoiceFrames);
    EXPECT_EQ(lowest, 1);
    ASSERT_EQ(prompt.state, kTimedChoiceTimedOut);
    // The choice moves at the time-out itself, while the result stays pending until the prompt has
    // finished. Code waiting for an answer must read the result, not the choice.
    EXPECT_EQ(prompt.choice, 1) << "the second answer is picked where it shows";
    EXPECT_EQ(prompt.result, kTimedChoicePending) << "the result waits for the window to close";
    // One update short of the full wait the window must still be open; the single update after the
    // loop is the one that starts the closing.
    for (int32_t i = 0; i < kTimedChoiceTimeoutWait - 1; ++i) prompt.Update();
    EXPECT_EQ(prompt.state, kTimedChoiceTimedOut);
    EXPECT_FALSE(prompt.window.IsClosed());
    prompt.Update();
    EXPECT_EQ(prompt.state, kTimedChoiceClosing);
    ASSERT_TRUE(RunOut(30));
    EXPECT_EQ(prompt.result, kTimedChoiceSecond);
    EXPECT_FALSE(prompt.Update()) << "a finished prompt does nothing more";
}

TEST_F(TimedChoicePromptTest, TheAnswerTakenIsTheOneUnderTheWrappingCursor) {
    struct Case {
        const char* name;
        std::vector<int32_t> moves;  // directions pressed one frame each
        bool cancel;
        int32_t result;
    };
    // The cursor starts on the first of two answers, so one step either way reaches the second and
    // two steps return to the first. Cancel gives the second answer even with the cursor on the
    // first.
    const std::vector<Case> cases = {
        {"decide at once", {}, false, kTimedChoiceFirst},
        {"up wraps to the second", {kDirUp}, false, kTimedChoiceSecond},
        {"down then down wraps to the first", {kDirDown, kDirDown}, false, kTimedChoiceFirst},
        {"up then up is back on the first", {kDirUp, kDirUp}, false, kTimedChoiceFirst},
        {"cancel on the first", {}, true, kTimedChoiceSecond},
    };
    for (const Case& c : cases) {
        // Opening again puts the cursor back on the first answer. The case before the double down
        // ends on the second, and two steps from there would give the second, not the expected
        // first.
        OpenUntilChoosing();
        for (int32_t dir : c.moves) Press({}, dir);
        Press({c.cancel ? pads.Cancel() : pads.Decide()});
        EXPECT_EQ(prompt.state, kTimedChoiceClosing) << c.name;
        ASSERT_TRUE(RunOut(30)) << c.name;
        EXPECT_EQ(prompt.result, c.result) << c.name;
    }
}

TEST_F(TimedChoicePromptTest, UnderFiveSecondsTheNumberPulsesFromRedTowardsWhite) {
    OpenUntilChoosing();
    // The countdown is set directly and no update runs, so the colour depends on this value alone.
    // 300 is the last white value; the pulse begins at 299.
    prompt.countdown = 300;
    EXPECT_EQ(prompt.CountdownColour(), 0xFFFFFFFFu);
    prompt.countdown = 299;  // 299 mod 32 = 11
    // Red stays at FF while green and blue are the remainder times 8: 11 * 8 = 88, which is 58 in
    // hexadecimal.
    EXPECT_EQ(prompt.CountdownColour(), 0xFFFF5858u);
    prompt.countdown = 288;
    // 288 is a multiple of 32, so the remainder is 0 and the colour is pure red.
    EXPECT_EQ(prompt.CountdownColour(), 0xFFFF0000u);
    prompt.countdown = 31;
    // The largest remainder, 31, gives 31 * 8 = 248, or F8, so the pulse stops just short of
    // white.
    EXPECT_EQ(prompt.CountdownColour(), 0xFFFFF8F8u);
}

class OwnerGrantRequestTest : public ::testing::Test {
protected:
    // The common dialog is global and the offer opens its answer there, so it is closed both
    // before and after each test to keep one left open from reaching the next.
    void SetUp() override { NetCommonDlg_Close(); }
    void TearDown() override {
        grant.Reset();
        NetCommonDlg_Close();
    }
    // Steps until the offer window shows.
    void OpenShown(int32_t sender) {
        grant.Open(sender);
        pads.Set({});
        // The argument of Update says whether the offer may read the pad. The window has to be
        // fully shown before a test tries its keys.
        for (int32_t i = 0; i < 30 && grant.window.state != kNetMatchWinShown; ++i) grant.Update(true);
        ASSERT_EQ(grant.window.state, kNetMatchWinShown);
    }

    MenuPads pads;
    NetOwnerGrantRequest grant;
};

TEST_F(OwnerGrantRequestTest, OnlyTheOwnersOfferOpensAndTheFirstSenderStays) {
    EXPECT_TRUE(grant.Accepts(0, 0));
    EXPECT_FALSE(grant.Accepts(2, 0)) << "a member that does not own the room offers nothing";
    // Sender and owner are equal here, so equality alone is not enough: a negative number has to
    // be refused as well.
    EXPECT_FALSE(grant.Accepts(-1, -1)) << "no owner known: nothing opens";
    grant.Open(0);
    EXPECT_EQ(grant.layer, kOwnerGrantLayer);
    EXPECT_EQ(grant.sender, 0);
    EXPECT_EQ(grant.active, 1);
    EXPECT_FALSE(grant.Accepts(0, 0)) << "a second offer while one is open is ignored";
}

TEST_F(OwnerGrantRequestTest, TheOfferClosesOnlyByItsKeysAndTheAnswerFollowsTheClosedWindow) {
    OpenShown(0);
    // No time-out, no decide alone, no button 8 without a direction, and
    // nothing while another window takes the pad.
    for (int32_t i = 0; i < 400; ++i) {
        if (i == 10) pads.Set({pads.Decide()});
        else if (i == 11) pads.Set({kOwnerGrantCloseButton});
        else if (i == 12) pads.Set({kOwnerGrantCloseButton}, kDirLeft);
        else pads.Set({});
        ASSERT_TRUE(grant.Update(true));
    }
    pads.Set({kOwnerGrantCloseButton}, kDirUp);
    // The right keys with input withheld must leave no trace: the close request stays 0, and the
    // released pad later does not make up for it.
    EXPECT_TRUE(grant.Update(false));
    EXPECT_EQ(grant.window.closeRequest, 0) << "input not allowed";
    EXPECT_EQ(grant.state, kOwnerGrantOffer);
    pads.Set({kOwnerGrantCloseButton}, kDirDown);
    EXPECT_TRUE(grant.Update(true));
    EXPECT_EQ(grant.window.closeRequest, 1);
    pads.Set({});
    // The state remains the offer while the window closes, so the dialog must stay shut during
    // each of these frames and appear only with the change to the answer state.
    while (grant.state == kOwnerGrantOffer) {
        EXPECT_FALSE(NetCommonDlg_IsOpen()) << "never both at once";
        ASSERT_TRUE(grant.Update(true));
    }
    ASSERT_EQ(grant.state, kOwnerGrantAnswer);
    EXPECT_EQ(grant.window.state, kNetMatchWinIdle);
    EXPECT_EQ(grant.dialogOpen, 1);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kOwnerGrantDialogRow);
    for (int32_t i = 0; i < 60 && grant.state == kOwnerGrantAnswer; ++i) {
        // The scene can be null on a frame, so it is fetched again each time instead of being kept
        // from an earlier one.
        if (CSceneMessageDlg* dialog = NetCommonDlg_Scene()) dialog->Close(1);
        ASSERT_TRUE(grant.Update(true));
    }
    EXPECT_EQ(grant.state, kOwnerGrantFinished);
    EXPECT_EQ(grant.dialogOpen, 0);
    EXPECT_FALSE(grant.Update(true));
    grant.Reset();
    // Reset puts the sender back to -1, meaning none, and lifts the block that an open offer puts
    // on new ones. The new offer comes from member 1, so the earlier sender is not remembered.
    EXPECT_EQ(grant.sender, -1);
    EXPECT_TRUE(grant.Accepts(1, 1)) << "the next offer opens again";
}

}  // namespace

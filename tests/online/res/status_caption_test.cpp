// The connection status caption's sequencer over a real caption: its show,
// switches between the connection text and the fixed one, its hides and
// its end, and requests that wait for a state that serves them.
#include <gtest/gtest.h>

#include "online/res/status_caption.h"

namespace {

// Drives a status caption one Update at a time and checks which state each request leads to and
// which message the caption then holds. The struct joins the caption to a connection message that
// a test can change. Each test calls Init, raises requests, and either steps once to see the
// immediate reaction or uses RunTo to pass through a transition. Requests are flags that persist
// between updates, so the order in which states are reached decides when each one is served.
struct Sequencer {
    // Differs from both fixed messages, 21 and 22, so caption.messageId alone tells which text is
    // up.
    int32_t connection = 27;
    // The lambda holds this object's address and reads connection at each call, so later changes
    // are seen; a copied Sequencer would still read the original's field.
    NetStatusCaption status{[this] { return connection; }};

    // Updates until the state is `target`; false after 200 updates.
    bool RunTo(int32_t target) {
        // The state is tested before each update, so RunTo stops on the very update that reaches
        // the target and runs none if already there. Requests still waiting at that point are left
        // for the caller's next Update.
        for (int32_t i = 0; i < 200; ++i) {
            if (status.state == target) return true;
            status.Update();
        }
        // Catches a target reached by the 200th update, which the loop no longer tests.
        return status.state == target;
    }
};

TEST(StatusCaption, InitChoosesTheFixedMessageAndBusyCoversTheMovingStates) {
    Sequencer s;
    EXPECT_EQ(s.status.state, kStatusCaptionCleared);
    s.status.Init(0);
    EXPECT_EQ(s.status.state, kStatusCaptionHidden);
    EXPECT_EQ(s.status.layer, 561);
    EXPECT_EQ(s.status.FixedMessage(), 22);
    // A variant of 0 gives message 22; the non-zero ones used in these tests, 5 here and 1 further
    // down, give 21.
    s.status.Init(5);
    EXPECT_EQ(s.status.FixedMessage(), 21);
    s.status.Clear();
    EXPECT_EQ(s.status.variant, 0);
    // The state is written directly, without Update, so IsBusy is checked by number alone: 1 and
    // 11 are the idle neighbours of the busy range 2 to 10.
    for (int32_t state = 0; state <= 11; ++state) {
        s.status.state = state;
        EXPECT_EQ(s.status.IsBusy(), state >= 2 && state <= 10) << "state " << state;
    }
}

TEST(StatusCaption, ShowsTheConnectionTextSwitchesToTheFixedOneAndBackThenHides) {
    Sequencer s;
    s.status.Init(0);
    s.status.Update();
    EXPECT_EQ(s.status.state, kStatusCaptionHidden) << "nothing asked, nothing shown";
    s.status.RequestShow();
    s.status.Update();
    EXPECT_EQ(s.status.state, kStatusCaptionAppearing);
    EXPECT_EQ(s.status.requestShow, 0);
    ASSERT_TRUE(s.RunTo(kStatusCaptionConnection));
    EXPECT_EQ(s.status.caption.messageId, 27);
    EXPECT_EQ(s.status.caption.layer, 561);
    EXPECT_EQ(s.status.caption.state, kNetCaptionShown);

    s.status.RequestVariant();
    s.status.Update();
    EXPECT_EQ(s.status.state, kStatusCaptionToFixed);
    ASSERT_TRUE(s.RunTo(kStatusCaptionFixed));
    EXPECT_EQ(s.status.caption.messageId, 22);

    // The connection moved on meanwhile: the switch back shows where it is now.
    s.connection = 33;
    s.status.RequestSwitch();
    s.status.Update();
    EXPECT_EQ(s.status.state, kStatusCaptionToConnection);
    ASSERT_TRUE(s.RunTo(kStatusCaptionConnection));
    EXPECT_EQ(s.status.caption.messageId, 33);

    s.status.RequestFinish();
    s.status.Update();
    EXPECT_EQ(s.status.state, kStatusCaptionHiding);
    ASSERT_TRUE(s.RunTo(kStatusCaptionHidden));
    EXPECT_EQ(s.status.caption.state, kNetCaptionClosed);
    EXPECT_FALSE(s.status.IsBusy());
}

TEST(StatusCaption, ASwitchTogetherWithAFinishHidesInsteadOfSwitching) {
    Sequencer s;
    s.status.Init(1);
    s.status.RequestShow();
    ASSERT_TRUE(s.RunTo(kStatusCaptionConnection));
    s.status.RequestVariant();
    ASSERT_TRUE(s.RunTo(kStatusCaptionFixed));
    EXPECT_EQ(s.status.caption.messageId, 21);
    s.status.RequestSwitch();
    s.status.RequestFinish();
    // Both flags are used up by this one update. The fixed text leaves through Hiding to Hidden,
    // whereas a finish alone takes it through HidingFixed to HiddenFixed.
    s.status.Update();
    EXPECT_EQ(s.status.state, kStatusCaptionHiding);
    EXPECT_EQ(s.status.requestSwitch + s.status.requestFinish, 0);
    ASSERT_TRUE(s.RunTo(kStatusCaptionHidden));
    // The closed caption keeps its last message id, so the check still works after the hide.
    EXPECT_EQ(s.status.caption.messageId, 21) << "the connection text never came back";
}

TEST(StatusCaption, RequestsStayUntilAStateServesThem) {
    Sequencer s;
    s.status.Init(0);
    // A switch is served only by the fixed text; hidden and the connection
    // text leave it set.
    s.status.RequestSwitch();
    s.status.RequestShow();
    ASSERT_TRUE(s.RunTo(kStatusCaptionConnection));
    // Extra updates would expose a switch served late by the connection text.
    for (int32_t i = 0; i < 5; ++i) s.status.Update();
    EXPECT_EQ(s.status.state, kStatusCaptionConnection);
    EXPECT_EQ(s.status.requestSwitch, 1);
    // A show asked while shown waits for the next hidden state.
    s.status.RequestShow();
    s.status.RequestVariant();
    ASSERT_TRUE(s.RunTo(kStatusCaptionFixed));
    // RunTo stopped on arrival at the fixed text with the switch still set, so this single update
    // is the one that serves it.
    s.status.Update();
    EXPECT_EQ(s.status.state, kStatusCaptionToConnection) << "the waiting switch is served now";
    EXPECT_EQ(s.status.requestShow, 1);
    ASSERT_TRUE(s.RunTo(kStatusCaptionConnection));
    s.status.RequestFinish();
    ASSERT_TRUE(s.RunTo(kStatusCaptionHidden));
    // The show has been waiting since before the variant request; neither shown text consumed it.
    s.status.Update();
    EXPECT_EQ(s.status.state, kStatusCaptionAppearing) << "the waiting show is served once hidden";
}

TEST(StatusCaption, TheFixedTextHidesAndShowsAgainAndAnEndIsForGood) {
    Sequencer s;
    s.status.Init(0);
    s.status.RequestShow();
    ASSERT_TRUE(s.RunTo(kStatusCaptionConnection));
    s.status.RequestVariant();
    ASSERT_TRUE(s.RunTo(kStatusCaptionFixed));
    s.status.RequestFinish();
    s.status.Update();
    EXPECT_EQ(s.status.state, kStatusCaptionHidingFixed);
    ASSERT_TRUE(s.RunTo(kStatusCaptionHiddenFixed));
    s.status.RequestShow();
    // From HiddenFixed one update brings the fixed text back, with no Appearing state and no
    // connection text in between.
    s.status.Update();
    EXPECT_EQ(s.status.state, kStatusCaptionFixed);
    EXPECT_EQ(s.status.caption.messageId, 22);
    EXPECT_TRUE(s.status.caption.shown);

    s.status.RequestEnd();
    s.status.Update();
    EXPECT_EQ(s.status.state, kStatusCaptionEnding);
    ASSERT_TRUE(s.RunTo(kStatusCaptionEnded));
    // Unlike the hidden states, Ended does not serve a show, however many of these updates pass.
    s.status.RequestShow();
    for (int32_t i = 0; i < 5; ++i) s.status.Update();
    EXPECT_EQ(s.status.state, kStatusCaptionEnded);
    EXPECT_EQ(s.status.caption.state, kNetCaptionClosed);
}

}  // namespace

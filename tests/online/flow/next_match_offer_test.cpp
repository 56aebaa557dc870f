// The next casual or rank match offered over the winner demo, over a fake
// match session and the menu pad: both entered, the pairing waits for this
// player's answer to arrive (sent again while the session cannot take it)
// and for the last match's report before the room
// pairs the two again, and its match goes on to the VS screen; each other
// way the question ends goes back to the menus with what the other machine
// was told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/dialog/net_common_dialog.h"
#include "online/flow/next_match_offer.h"
#include "online/matching/matching_dialog.h"
#include "online/screens/boards/board_windows.h"
#include "support/menu_pads.h"

namespace next_match_offer_test {

// The pad direction up (numpad 8).
constexpr int32_t kUpHeld = 8;

struct FakeMatch {
    int32_t side = 1;
    int32_t peerAnswer = -1;
    bool arrived = false;
    bool there = true;
    int32_t reportSteps = 0;
    int32_t pairing = 0;
    std::vector<int32_t> told;
    // Answers the session refuses before it takes one.
    int32_t refusals = 0;
    std::vector<std::string> calls;
};
FakeMatch g_match;

NetNextMatchSession FakeSession() {
    NetNextMatchSession session;
    session.localSide = [] { return g_match.side; };
    session.peerAnswer = [] { return g_match.peerAnswer; };
    session.answerArrived = [] { return g_match.arrived; };
    session.tell = [](int32_t answer) {
        g_match.told.push_back(answer);
        return g_match.refusals-- <= 0;
    };
    session.peerThere = [] { return g_match.there; };
    session.stepReport = [] { return g_match.reportSteps-- <= 0; };
    session.beginPairing = [](int32_t side) { g_match.calls.push_back("pair " + std::to_string(side)); };
    session.stepPairing = [] { return g_match.pairing; };
    session.startMatch = [] { g_match.calls.push_back("start"); };
    return session;
}

class NextMatchOffer : public ::testing::Test {
protected:
    void SetUp() override {
        NetQuickFadeWindow_ClaimManager();
        NetCommonDlg_CloseAndReset();
        g_match = FakeMatch();
        NetNextMatch_SetSession(FakeSession());
        NetNextMatch_Reset();
    }
    void TearDown() override {
        NetNextMatch_Reset();
        NetNextMatch_SetSession(NetNextMatch_GameSession());
        NetMatchingDialog_Reset();
        NetCommonDlg_CloseAndReset();
        NetQuickFadeWindow_ReleaseManager();
    }
    NetPostMatchHold Frame(std::initializer_list<int32_t> pressed = {}, int32_t direction = 0) {
        pads.Set(pressed, direction);
        return NetNextMatch_Step();
    }
    // Frames while `more` holds and the offer holds the demo (at most
    // `limit`); the last frame's answer.
    template <typename More>
    NetPostMatchHold While(More more, int32_t limit = 300) {
        NetPostMatchHold hold = kPostMatchHoldWait;
        for (int32_t frame = 0; frame < limit && hold == kPostMatchHoldWait && more(); ++frame) hold = Frame();
        return hold;
    }
    // Asked, then up held with START: the matching dialog of both offers
    // its choice.
    void UntilChoice() {
        const NetPostMatchEntry& flow = NetNextMatch_Flow();
        While([&] { return flow.state != kPostMatchAsking; });
        ASSERT_EQ(flow.state, kPostMatchAsking);
        Frame({kPostMatchAnswerButton}, kUpHeld);
        const NetMatchingDialog& dialog = g_NetMatchingDialog;
        While([&] { return dialog.state != kNetMatchingChoosing || dialog.confirm.state != 2; });
        ASSERT_EQ(flow.state, kPostMatchVersus);
        ASSERT_EQ(dialog.state, kNetMatchingChoosing);
        EXPECT_EQ(dialog.localSide, g_match.side);
    }

    MenuPads pads;
};

TEST_F(NextMatchOffer, BothEnteredTheRoomPairsThemOnceTheAnswerArrivedAndTheReportFinished) {
    g_match.peerAnswer = kNextMatchAnswerEnter;
    g_match.reportSteps = 3;
    UntilChoice();
    Frame({pads.Decide()});
    While([] { return g_match.told.empty(); });
    EXPECT_EQ(g_match.told, std::vector<int32_t>{kNextMatchAnswerEnter});
    // The entry has not arrived yet: the pairing would let go of it.
    for (int32_t frame = 0; frame < 30; ++frame) EXPECT_EQ(Frame(), kPostMatchHoldWait);
    EXPECT_EQ(NetNextMatch_Stage(), kNextMatchAsking);
    g_match.arrived = true;
    Frame();
    EXPECT_EQ(NetNextMatch_Stage(), kNextMatchReporting);
    While([] { return NetNextMatch_Stage() == kNextMatchReporting; });
    EXPECT_EQ(g_match.reportSteps, -1) << "the report ran out before the pairing";
    ASSERT_EQ(NetNextMatch_Stage(), kNextMatchPairing);
    EXPECT_EQ(g_match.calls, std::vector<std::string>{"pair 1"});
    EXPECT_EQ(g_NetMatchingDialog.state, kNetMatchingIdle) << "the question's dialog made way for the pairing's";
    for (int32_t frame = 0; frame < 10; ++frame) EXPECT_EQ(Frame(), kPostMatchHoldWait);
    g_match.pairing = 1;
    EXPECT_EQ(Frame(), kPostMatchHoldWait) << "the match hands over itself";
    EXPECT_EQ(g_match.calls, (std::vector<std::string>{"pair 1", "start"}));
    EXPECT_EQ(g_match.told, std::vector<int32_t>{kNextMatchAnswerEnter}) << "nothing more was told";
}

// The session's channel cannot take the entry for a while (its queue full
// while the line falters): it is sent again each frame until taken, and
// the two are paired once it has arrived.
TEST_F(NextMatchOffer, AnEntryTheSessionCouldNotTakeIsSentAgainUntilTaken) {
    g_match.peerAnswer = kNextMatchAnswerEnter;
    g_match.refusals = 3;
    UntilChoice();
    Frame({pads.Decide()});
    While([] { return g_match.told.size() < 4; }, 30);
    EXPECT_EQ(g_match.told, std::vector<int32_t>(4, kNextMatchAnswerEnter));
    for (int32_t frame = 0; frame < 10; ++frame) Frame();
    EXPECT_EQ(g_match.told.size(), 4u) << "taken, it is not sent again";
    g_match.arrived = true;
    While([] { return NetNextMatch_Stage() != kNextMatchPairing; });
    EXPECT_EQ(g_match.calls, std::vector<std::string>{"pair 1"});
}

TEST_F(NextMatchOffer, APairingThatEndsGoesBackToTheMenus) {
    g_match.side = 0;
    g_match.peerAnswer = kNextMatchAnswerEnter;
    g_match.arrived = true;
    UntilChoice();
    Frame({pads.Decide()});
    While([] { return NetNextMatch_Stage() != kNextMatchPairing; });
    ASSERT_EQ(NetNextMatch_Stage(), kNextMatchPairing);
    g_match.pairing = -1;
    EXPECT_EQ(Frame(), kPostMatchHoldFree);
    EXPECT_EQ(Frame(), kPostMatchHoldFree);
    EXPECT_EQ(g_match.calls, std::vector<std::string>{"pair 0"}) << "the owner's side";
}

// Each other way the question ends: back to the menus, with what the other
// machine was told, and no pairing.
TEST_F(NextMatchOffer, EachOtherEndGoesBackToTheMenusAndTellsTheOther) {
    enum Way { PeerGivesUp, PeerGaveUpFirst, PeerGoesBack, PeerGone, GiveUp, NoAnswer };
    const struct {
        const char* what;
        Way way;
        bool notice;  // the partner-gone notice shows first
        std::vector<int32_t> told;
    } cases[] = {
        {"the other gives up", PeerGivesUp, true, {kNextMatchAnswerWithdraw}},
        {"the other gave up before this player was asked", PeerGaveUpFirst, true, {kNextMatchAnswerWithdraw}},
        {"the other goes back without an answer", PeerGoesBack, true, {kNextMatchAnswerWithdraw}},
        {"the other has left the room", PeerGone, true, {kNextMatchAnswerWithdraw}},
        {"this player gives up", GiveUp, false, {kNextMatchAnswerGiveUp}},
        {"nobody answers", NoAnswer, false, {kNextMatchAnswerWithdraw}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const NetPostMatchEntry& flow = NetNextMatch_Flow();
        bool noticed = false;
        const auto watch = [&] {
            noticed = noticed || (flow.state == kPostMatchPartnerGone && flow.noticeCell == kPostMatchPartnerGoneCell);
            return true;
        };
        if (c.way == PeerGaveUpFirst) {
            g_match.peerAnswer = kNextMatchAnswerGiveUp;
        } else if (c.way == GiveUp) {
            UntilChoice();
            pads.Set({}, 2);
            NetNextMatch_Step();
            Frame({pads.Decide()});
        } else if (c.way != NoAnswer) {
            While([&] { return flow.state != kPostMatchAsking; });
            g_match.peerAnswer = c.way == PeerGivesUp ? kNextMatchAnswerGiveUp : c.way == PeerGoesBack ? kNextMatchAnswerWithdraw : -1;
            g_match.there = c.way != PeerGone;
        }
        EXPECT_EQ(While(watch, kPostMatchQuestionFrames + 600), kPostMatchHoldFree);
        EXPECT_EQ(noticed, c.notice);
        EXPECT_EQ(g_match.told, c.told);
        EXPECT_TRUE(g_match.calls.empty()) << "no pairing";
        EXPECT_EQ(NetNextMatch_Stage(), kNextMatchOver);
        TearDown();
    }
}

}  // namespace next_match_offer_test

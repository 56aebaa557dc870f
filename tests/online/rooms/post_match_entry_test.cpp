// The fighters' entry into the next match after a room battle, over a room
// of the test's own: a spectator is never asked; the question, the matching
// dialog, the entry sent to the owner and the fade back to the online menus;
// the partner leaving and the places changing; giving up the place with a
// quick and a slow owner; the fade's two limits; another window of the
// room sending the question back to its wait; a question nobody answers
// ending without an answer.
#include <gtest/gtest.h>

#include <vector>

#include "flow/scene_fade.h"
#include "online/rooms/postmatch/post_match_entry.h"

namespace {

// A room held in plain fields that a test sets directly, with everything the entry flow asks of
// the room recorded in counters and lists. The flow reads it only through the callbacks of Port(),
// so a field changed between two updates is seen by the next one.
struct TestRoom {
    NetPostMatchOrder order;
    uint16_t local = 0;
    int32_t entryMode = 1;
    bool answered = false, pending = false, overlay = false, keys = false, cancel = false;
    // Both arrays are indexed by fighter place, 0 or 1, the first two places of the order.
    std::array<bool, 2> left{}, ready{};
    bool effectsShown = false, effectsFinished = false, resetDone = false;
    int32_t choice = kPostMatchChoiceNone;
    // Both kinds of message go into one list, so a test checks their order as well as their
    // number.
    std::vector<int32_t> sent;  // entry actions; 121 for the return notice
    std::vector<std::array<int32_t, 3>> versusStarts;
    int32_t clears = 0, cancels = 0, leaves = 0;

    // With the default local member 0, members 0 and 1 are the fighters and member 2 is a
    // spectator.
    TestRoom() { SetOrder({0, 1, 2}); }
    void SetOrder(std::vector<uint16_t> members) {
        order = NetPostMatchOrder{};
        order.count = int32_t(members.size());
        // Places past the count hold kPostMatchNoMember, so {0, 2} leaves no trace of a third
        // member from an earlier order. The list must not be longer than the members array,
        // because the indexing below does not check.
        order.members.fill(kPostMatchNoMember);
        for (size_t i = 0; i < members.size(); ++i) order.members[i] = members[i];
    }
    // Each callback that captures does so through this room's address and reads the fields when
    // called. The room must therefore outlive the port and stay where it is; assigning a new
    // TestRoom to the same object keeps the callbacks valid.
    NetPostMatchRoom Port() {
        NetPostMatchRoom r;
        r.order = [this] { return order; };
        r.localMember = [this] { return local; };
        // This answer and roomBattle are fixed, so no test here varies them.
        r.profileComplete = [](uint16_t) { return true; };
        // The range check comes first: a place of -1 turned into size_t would index far outside
        // the array. Such a place reads as not left, and fighterReady treats it the same way.
        r.leftMark = [this](int32_t p) { return p >= 0 && p < 2 && left[size_t(p)]; };
        r.entryMode = [this] { return entryMode; };
        r.roomBattle = [] { return true; };
        r.answered = [this] { return answered; };
        r.setAnswered = [this] { answered = true; };
        r.ownerReplyPending = [this] { return pending; };
        r.fighterReady = [this](int32_t p) { return p >= 0 && p < 2 && ready[size_t(p)]; };
        r.overlayUp = [this] { return overlay; };
        r.sendEntryAction = [this](uint8_t action) { sent.push_back(action); };
        r.sendReturnNotice = [this] { sent.push_back(121); };
        r.startVersus = [this](uint16_t a, uint16_t b, int32_t p) { versusStarts.push_back({a, b, p}); };
        r.versusChoice = [this] { return choice; };
        r.clearVersus = [this] { ++clears; };
        // Only counts the call. It does not clear `choice`, so a test that goes back to the dialog
        // has to do that itself.
        r.cancelVersusChoice = [this] { ++cancels; };
        r.effectsShown = [this] { return effectsShown; };
        r.effectsFinished = [this] { return effectsFinished; };
        r.answerKeys = [this] { return keys; };
        r.cancelPressed = [this] { return cancel; };
        r.itemResetDone = [this] { return resetDone; };
        r.leaveToMenus = [this] { ++leaves; };
        return r;
    }
};

class PostMatchEntryTest : public ::testing::Test {
protected:
    // The fade is global state, and one test leaves it used, so each test starts from a reset one.
    void SetUp() override { SceneFade_Reset(); }
    // Frames until the state is `wanted` (or the limit); the frames taken.
    int32_t RunTo(int32_t wanted, int32_t limit = 1000) {
        int32_t frames = 0;
        // The state is checked before each step, so a flow already in the wanted state takes 0
        // frames. A return equal to the limit does not tell a state reached on the last step from
        // one never reached.
        while (flow.state != wanted && frames < limit) {
            flow.Update();
            ++frames;
        }
        return frames;
    }
    void Press(bool* key) {
        *key = true;
        // The key is down for exactly one update, so a later state does not take the same press as
        // its own answer.
        flow.Update();
        *key = false;
    }
    // Asked, answered by keys, in the matching dialog.
    void ToVersus() {
        flow.Begin();
        // The strict comparison means the question must come up within two updates. A failed
        // ASSERT here leaves only this helper, and the calling test goes on.
        ASSERT_LT(RunTo(kPostMatchAsking, 3), 3);
        Press(&room.keys);
        ASSERT_EQ(flow.state, kPostMatchVersus);
    }

    TestRoom room;
    // Declared after `room` because members are initialised in order and the port is built from
    // the room.
    NetPostMatchEntry flow{room.Port()};
};

TEST_F(PostMatchEntryTest, ASpectatorIsNeverAskedAndAFighterOnlyOnceTheRoomIsReady) {
    // Member 2 stands third in the order, outside the two fighter places. Changing the local
    // member to 1 further down makes the same flow a fighter's without beginning it again.
    room.local = 2;
    flow.Begin();
    EXPECT_EQ(flow.layer, kPostMatchLayer);
    for (int32_t i = 0; i < 300; ++i) ASSERT_TRUE(flow.Update());
    EXPECT_EQ(flow.state, kPostMatchWaitToAsk);
    room.local = 1;
    struct Hold {
        const char* name;
        bool* flag;
    } holds[] = {{"already answered", &room.answered}, {"owner reply pending", &room.pending},
                 {"a fighter left", &room.left[0]}};
    // One condition is raised at a time and lowered again before the next, so each is shown to
    // hold the question back by itself. left[0] is the partner's mark here, as the local member is
    // in place 1.
    for (const Hold& h : holds) {
        *h.flag = true;
        flow.Update();
        EXPECT_EQ(flow.state, kPostMatchWaitToAsk) << h.name;
        *h.flag = false;
    }
    room.entryMode = 0;
    flow.Update();
    EXPECT_EQ(flow.state, kPostMatchWaitToAsk) << "the room takes no entries";
    room.entryMode = 1;
    flow.Update();
    EXPECT_EQ(flow.state, kPostMatchAsking);
    EXPECT_EQ(flow.partner, 0);
    EXPECT_EQ(flow.ownPlace, 1);
    EXPECT_EQ(flow.window.kind, 1) << "the question stays until answered";
}

TEST_F(PostMatchEntryTest, EnteringTellsTheOwnerThenTheFadeHandsTheGameBackToTheMenus) {
    ToVersus();
    ASSERT_EQ(room.versusStarts.size(), 1u);
    EXPECT_EQ(room.versusStarts[0], (std::array<int32_t, 3>{0, 1, 0}));
    room.choice = kPostMatchChoiceEnter;
    // The reply is held back before the choice is taken, so the wait for the owner can be
    // observed. With nothing pending, the next update would already move on to waiting for the
    // match.
    room.pending = true;
    flow.Update();
    EXPECT_EQ(flow.state, kPostMatchEntered);
    EXPECT_EQ(room.sent, (std::vector<int32_t>{kPostMatchEnter}));
    EXPECT_TRUE(room.answered);
    for (int32_t i = 0; i < 50; ++i) flow.Update();
    EXPECT_EQ(flow.state, kPostMatchEntered) << "waits for the owner";
    room.pending = false;
    flow.Update();
    EXPECT_EQ(flow.state, kPostMatchWaitMatch);
    // Both ready effects play out: more than 10 frames in which both have
    // ended start the fade.
    room.ready = {true, true};
    // Shown and finished are separate conditions: with shown alone, the fade waits for the longer
    // limit tested further down.
    room.effectsShown = true;
    room.effectsFinished = true;
    EXPECT_EQ(RunTo(kPostMatchFading), 11);
    EXPECT_EQ(g_SceneFade.layer, kPostMatchFadeLayer);
    EXPECT_EQ(g_SceneFade.count, kPostMatchFadeFrames);
    // RunTo calls nothing but flow.Update, so these updates alone must carry the fade to its end.
    EXPECT_EQ(RunTo(kPostMatchHandOver), kPostMatchFadeFrames);
    for (int32_t i = 0; i < 5; ++i) ASSERT_TRUE(flow.Update()) << "the items' reset is not done";
    room.resetDone = true;
    // The update that finishes the flow already returns false; there is no further true frame
    // after the reset is done.
    EXPECT_FALSE(flow.Update());
    EXPECT_EQ(flow.state, kPostMatchFinished);
    EXPECT_EQ(flow.returned, 1);
    EXPECT_EQ(room.leaves, 1);
    // The return notice appears once although the hand-over was held for five frames, so waiting
    // does not repeat it.
    EXPECT_EQ(room.sent, (std::vector<int32_t>{kPostMatchEnter, 121}));
}

TEST_F(PostMatchEntryTest, ThePartnerLeavingOrThePlacesChangingShowTheirNoticeThenEnd) {
    struct Case {
        const char* name;
        std::vector<uint16_t> order;
        int32_t leftMark;  // -1 none
        int32_t cell;
        int32_t state;
        std::vector<int32_t> sent;
    };
    // The local member is 0 and the partner 1. {0, 2} no longer lists the partner; {2, 1, 0} puts
    // member 0 third, making it a spectator; {1, 0, 2} keeps both as fighters but moves member 0
    // from place 0 to place 1. Entry action 0 is sent in each case but the lost place, where
    // nothing goes out.
    const std::vector<Case> cases = {
        {"the partner left the room", {0, 2}, -1, kPostMatchPartnerGoneCell, kPostMatchPartnerGone, {0}},
        {"the partner's left mark", {0, 1, 2}, 1, kPostMatchPartnerGoneCell, kPostMatchPartnerGone, {0}},
        {"this member is no longer a fighter", {2, 1, 0}, -1, kPostMatchPlaceLostCell, kPostMatchPlaceChanged, {}},
        {"the fighters swapped places", {1, 0, 2}, -1, kPostMatchPlaceMovedCell, kPostMatchPlaceChanged, {0}},
    };
    for (const Case& c : cases) {
        // Assigning into the existing object keeps its address, so the callbacks inside `flow`
        // still reach it. The flow keeps its own state and needs the separate Reset.
        room = TestRoom();
        flow.Reset();
        ToVersus();
        // The order keeps the partner listed where the case moves places.
        room.SetOrder(c.order);
        // Raised only after the dialog is up, since a left mark would keep the flow from asking at
        // all.
        if (c.leftMark >= 0) room.left[size_t(c.leftMark)] = true;
        flow.Update();
        EXPECT_EQ(flow.state, c.state) << c.name;
        EXPECT_EQ(flow.noticeCell, c.cell) << c.name;
        EXPECT_EQ(room.sent, c.sent) << c.name;
        EXPECT_EQ(room.clears, 1) << c.name;
        EXPECT_EQ(flow.window.kind, 0) << c.name << ": the notice closes by itself";
        const int32_t frames = RunTo(kPostMatchFinished);
        // The notice must stay for longer than its shown time, and the 40 frames of slack leave
        // room for the window to open and close.
        EXPECT_GT(frames, kNetMatchingWindowShownFrames) << c.name;
        EXPECT_LT(frames, kNetMatchingWindowShownFrames + 40) << c.name;
        EXPECT_EQ(flow.returned, 0) << c.name;
    }
}

TEST_F(PostMatchEntryTest, GivingUpThePlaceEndsAtOnceWithAQuickOwnerAndShowsTheClosingNoticeForASlowOne) {
    for (const int32_t replyFrame : {1, 29, 31, 45}) {
        room = TestRoom();
        flow.Reset();
        ToVersus();
        room.choice = kPostMatchChoiceGiveUp;
        room.pending = true;
        flow.Update();
        ASSERT_EQ(flow.state, kPostMatchEnding);
        EXPECT_EQ(room.sent, (std::vector<int32_t>{kPostMatchGiveUpPlace}));
        int32_t frame = 0;
        int32_t noticeFrames = 0;
        while (flow.state == kPostMatchEnding && frame < 500) {
            // The reply arrives before that frame's update. With replyFrame 1 the first update
            // already sees it, so a quick end gives a frame count equal to replyFrame.
            if (++frame == replyFrame) room.pending = false;
            flow.Update();
            noticeFrames += flow.closingNotice;
        }
        EXPECT_EQ(flow.state, kPostMatchFinished) << replyFrame;
        if (replyFrame < kPostMatchSlowReplyFrames) {
            EXPECT_EQ(frame, replyFrame) << "ends on the reply";
            EXPECT_EQ(flow.noticeCell, 0);
        } else {
            EXPECT_EQ(flow.noticeCell, kPostMatchClosingCell) << replyFrame;
            // Once up, the closing notice stays for a minimum time even when the reply comes soon
            // after it appears.
            EXPECT_GE(noticeFrames, kPostMatchSlowReplyFrames) << replyFrame;
        }
    }
}

TEST_F(PostMatchEntryTest, TheFadeStartsAtTheLatestThreeHundredAndOneFramesAfterTheEffectsShowed) {
    ToVersus();
    room.choice = kPostMatchChoiceEnter;
    // The first update takes the choice and sends the entry; the second finds no reply pending and
    // goes on to wait for the match.
    flow.Update();
    flow.Update();
    ASSERT_EQ(flow.state, kPostMatchWaitMatch);
    room.ready = {true, true};
    room.effectsShown = true;
    // effectsFinished stays false, so only the limit counted from the effects being shown can
    // start this fade.
    EXPECT_EQ(RunTo(kPostMatchFading), 301);
}

TEST_F(PostMatchEntryTest, WithdrawingBeforeTheEffectsTellsTheOwnerAndGoesBackToTheDialog) {
    ToVersus();
    room.choice = kPostMatchChoiceEnter;
    flow.Update();
    flow.Update();
    ASSERT_EQ(flow.state, kPostMatchWaitMatch);
    room.ready[0] = true;
    room.pending = true;
    Press(&room.cancel);
    EXPECT_EQ(flow.state, kPostMatchWithdrawing);
    EXPECT_EQ(room.cancels, 1);
    EXPECT_EQ(room.sent, (std::vector<int32_t>{kPostMatchEnter, kPostMatchWithdraw}));
    flow.Update();
    EXPECT_EQ(flow.state, kPostMatchWithdrawing) << "waits for the owner";
    room.pending = false;
    room.ready[0] = false;
    // The choice is still Enter from before, and the room's cancel callback only counts. Left as
    // it is, the dialog would read it as a new decision to enter.
    room.choice = kPostMatchChoiceNone;
    flow.Update();
    EXPECT_EQ(flow.state, kPostMatchVersus);
}

TEST_F(PostMatchEntryTest, AnotherRoomWindowSendsTheQuestionBackUntilItCloses) {
    flow.Begin();
    RunTo(kPostMatchAsking, 3);
    room.overlay = true;
    flow.Update();
    EXPECT_EQ(flow.state, kPostMatchOverlayUp);
    EXPECT_EQ(flow.window.closeRequest, 1);
    // The answer keys are held for all 20 frames to show they are ignored, and released before the
    // window closes so that they cannot answer the new question.
    room.keys = true;
    for (int32_t i = 0; i < 20; ++i) flow.Update();
    EXPECT_EQ(flow.state, kPostMatchOverlayUp) << "no answer while the window is up";
    EXPECT_TRUE(room.versusStarts.empty());
    room.keys = false;
    room.overlay = false;
    // The way back takes one state per update: first to the wait, then to the question.
    flow.Update();
    EXPECT_EQ(flow.state, kPostMatchWaitToAsk);
    flow.Update();
    EXPECT_EQ(flow.state, kPostMatchAsking) << "asked again";
}

TEST_F(PostMatchEntryTest, AQuestionNobodyAnswersEndsWithoutAnAnswerAndTheSceneLeavesItsOwnWay) {
    flow.Begin();
    RunTo(kPostMatchAsking, 3);
    // The limit is twice the expected time, so a question that ends late shows its real frame
    // count instead of stopping at the expected one.
    EXPECT_EQ(RunTo(kPostMatchFinished, 2 * kPostMatchQuestionFrames), kPostMatchQuestionFrames);
    EXPECT_FALSE(flow.Update());
    EXPECT_TRUE(room.sent.empty()) << "nothing goes to the owner";
    EXPECT_TRUE(room.versusStarts.empty());
    EXPECT_EQ(flow.returned, 0);
    EXPECT_EQ(room.leaves, 0);
    // A window of the room in between starts the wait over.
    flow.Begin();
    RunTo(kPostMatchAsking, 3);
    for (int32_t i = 0; i < kPostMatchQuestionFrames - 10; ++i) flow.Update();
    room.overlay = true;
    flow.Update();
    room.overlay = false;
    RunTo(kPostMatchAsking, 3);
    // Each stretch is 10 frames short of the limit, but together they make 2 *
    // kPostMatchQuestionFrames - 20. Still asking at the end shows that the count began again with
    // the second question.
    for (int32_t i = 0; i < kPostMatchQuestionFrames - 10; ++i) flow.Update();
    EXPECT_EQ(flow.state, kPostMatchAsking);
}

}  // namespace

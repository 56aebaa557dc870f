// The host's room upkeep on its own: a battle's result in the tallies and
// the messages that announce it, the decision who makes way, the idle limit
// with its warnings, and the local member's status caption row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/rooms/room_upkeep.h"

namespace {

// What the upkeep sent, in order: "all 108", "others 103", "to 2 129",
// "profiles", "card 8".
struct Recorder {
    // Holds every noted send, while `messages` holds the room messages alone. The two therefore do
    // not share indices: after "card 8", "all 108" the 108 is `sent[1]` but `messages[0]`.
    std::vector<std::string> sent;
    std::vector<RoomMessage> messages;
    std::vector<int32_t> draws;
    // The number the `draw` callback hands back whatever range it is asked for, so a test picks
    // the outcome and `draws` still shows the range requested.
    int32_t drawn = 0;
    int32_t cues = 0;
    // The callbacks capture this recorder's address. It has to outlive the returned sends and stay
    // where it is, or they write into a dead object.
    NetRoomUpkeepSends Sends() {
        NetRoomUpkeepSends sends;
        sends.toAll = [this](const RoomMessage& m) { Note("all " + std::to_string(m.kind), m); };
        sends.toOthers = [this](const RoomMessage& m) { Note("others " + std::to_string(m.kind), m); };
        sends.toMember = [this](uint16_t slot, const RoomMessage& m) {
            Note("to " + std::to_string(slot) + " " + std::to_string(m.kind), m);
        };
        sends.profiles = [this] { sent.push_back("profiles"); };
        sends.clearCard = [this](int32_t card) { sent.push_back("card " + std::to_string(card)); };
        sends.draw = [this](int32_t range) {
            draws.push_back(range);
            return drawn;
        };
        // The comparison adds 1 for the idle timeout cue and 0 for any other, so other cues leave
        // the count untouched.
        sends.cue = [this](int32_t cue) { cues += cue == kIdleTimeoutCue; };
        return sends;
    }
    void Note(const std::string& what, const RoomMessage& m) {
        sent.push_back(what);
        messages.push_back(m);
    }
};

// A queue of `length` members in slot order 0, 1, 2, ...
NetRoomBattleRecord Queue(int length) {
    NetRoomBattleRecord order;
    order.queueLength = uint16_t(length);
    for (int i = 0; i < length; ++i) order.queue[i] = int16_t(i);
    return order;
}

using Sent = std::vector<std::string>;

TEST(RoomUpkeep, AResultCountsForBothPlayersAndAnnouncesTheStanding) {
    // One battle's outcome by queue position: the two-element arrays hold the first player's
    // value, then the second's. `setWinsBefore` is the set score going in, and `leading` is the
    // higher set score coming out.
    struct Case {
        const char* what;
        int32_t result;
        int32_t setRule;
        uint32_t setWinsBefore[2];
        int32_t lastResult, standing, leading;
        uint32_t wins[2], streaks[2], setWins[2], setLosses[2];
        Sent sent;
    };
    // Both streaks start at 3 and 0, so a win by the first player gives 4 and 0, a win by the
    // second 0 and 1, and a draw clears both. Message 137 marks the end of a set: under rule 1 it
    // goes out at two wins, even when the last battle was a draw at 2 : 2, while rule 10 sends
    // none at 51.
    const Case cases[] = {
        {"drawn, level", kRoomResultDrawn, 3, {0, 0}, 3, kStandingLevel, 0, {0, 0}, {0, 0}, {0, 0}, {0, 0},
         {"card 8", "all 108", "profiles", "all 139"}},
        {"drawn at the set's target", kRoomResultDrawn, 1, {2, 2}, 3, kStandingLevel, 2, {0, 0}, {0, 0}, {2, 2}, {0, 0},
         {"card 8", "all 108", "all 137", "profiles", "all 139"}},
        {"first player wins", 0, 3, {0, 0}, 1, kStandingFirst, 1, {1, 0}, {4, 0}, {1, 0}, {0, 1},
         {"card 8", "all 108", "profiles", "all 138", "all 138"}},
        {"second player wins its second: rule 1's set is over", 1, 1, {0, 1}, 2, kStandingSecond, 2, {0, 1}, {0, 1},
         {0, 2}, {1, 0}, {"card 8", "all 108", "all 137", "profiles", "all 138", "all 138"}},
        {"rule 10 never ends a set", 0, 10, {50, 0}, 1, kStandingFirst, 51, {1, 0}, {4, 0}, {51, 0}, {0, 1},
         {"card 8", "all 108", "profiles", "all 138", "all 138"}},
    };
    for (const Case& c : cases) {
        NetRoomProfiles profiles;
        profiles[0].winStreak = 3;
        profiles[1].winStreak = 0;
        for (int p = 0; p < 2; ++p) profiles[size_t(p)].setWins = c.setWinsBefore[p];
        NetRoomUpkeep upkeep;
        upkeep.battleResult = c.result;
        // This and the notice below start raised so that the later checks for 0 prove the call
        // lowered them; the default value would prove nothing.
        upkeep.resultPending = 1;
        upkeep.setOverNotice = 1;
        Recorder recorder;
        // The rules are given in the order set, time limit, rotation. The 0 after them is the
        // host's own slot, whose card is number 8, hence "card 8" at the head of each expected
        // list.
        NetRoom_ApplyResult(upkeep, Queue(3), profiles, NetRoomRules{c.setRule, 0, 0}, 0, recorder.Sends());
        EXPECT_EQ(recorder.sent, c.sent) << c.what;
        EXPECT_EQ(upkeep.lastResult, c.lastResult) << c.what;
        EXPECT_EQ(upkeep.standing, c.standing) << c.what;
        EXPECT_EQ(upkeep.leadingCount, c.leading) << c.what;
        EXPECT_EQ(upkeep.leadingValid, 1) << c.what;
        EXPECT_EQ(upkeep.resultPending, 0) << c.what;
        EXPECT_EQ(upkeep.setOverNotice, 0) << c.what;
        // Message 108 is the first room message sent and carries one value, the leading count
        // after this battle has been added. With 0 : 1 before and a win by the second player it
        // reads 2.
        EXPECT_EQ(recorder.messages[0].values, std::vector<uint64_t>{uint64_t(c.leading)}) << c.what;
        for (int p = 0; p < 2; ++p) {
            const NetRoomMemberInfo& info = profiles[size_t(p)];
            EXPECT_EQ(info.totalBattles, 1u) << c.what << p;
            EXPECT_EQ(info.setBattles, 1u) << c.what << p;
            EXPECT_EQ(info.totalWins, c.wins[p]) << c.what << p;
            EXPECT_EQ(info.winStreak, c.streaks[p]) << c.what << p;
            EXPECT_EQ(info.setWins, c.setWins[p]) << c.what << p;
            EXPECT_EQ(info.setLosses, c.setLosses[p]) << c.what << p;
        }
        EXPECT_EQ(profiles[0].changed, 1) << c.what;
        // The queue has three members but only the first two positions play, so slot 2 must come
        // out with its tallies untouched.
        EXPECT_EQ(profiles[2].totalBattles, 0u) << "the waiting member played nothing";
    }
}

TEST(RoomUpkeep, PlacesNameTheLeaderFirstAndTalliesStopAt999ButTheStreakDoesNot) {
    NetRoomProfiles profiles;
    // Profiles are indexed by slot, not by queue position. Slot 4 is put second in the queue
    // below, so a result of 1 has to reach `profiles[4]` by way of `order.queue[1]`.
    NetRoomMemberInfo& second = profiles[4];
    second.totalBattles = second.totalWins = second.setBattles = 999;
    second.winStreak = 5000;
    NetRoomBattleRecord order = Queue(2);
    order.queue[0] = 7;
    order.queue[1] = 4;
    NetRoomUpkeep upkeep;
    upkeep.battleResult = 1;
    Recorder recorder;
    NetRoom_ApplyResult(upkeep, order, profiles, NetRoomRules{3, 0, 0}, 8, recorder.Sends());
    EXPECT_EQ(second.totalBattles, 999u);
    EXPECT_EQ(second.totalWins, 999u);
    EXPECT_EQ(second.setBattles, 999u);
    EXPECT_EQ(second.winStreak, 5001u);
    EXPECT_EQ(recorder.sent.front(), "card 0") << "the host's own card, slot 8";
    // One 108 and two 138s. Set rule 3 is not met by a single set win, so no 137 comes between
    // them.
    ASSERT_EQ(recorder.messages.size(), 3u);
    // Each 138 carries a slot and its place. The winner in slot 4 goes out first with place 1,
    // then slot 7 with place 2, although slot 7 stands first in the queue.
    EXPECT_EQ(recorder.messages[1].values, (std::vector<uint64_t>{4, 1}));
    EXPECT_EQ(recorder.messages[2].values, (std::vector<uint64_t>{7, 2}));
}

TEST(RoomUpkeep, TheDecisionByTheRotationRuleAnswersTheWaitingMember) {
    // `leave` is by queue position, 1 for a player who has to make way. `draws` tells whether the
    // rule asks for a random number, which only rule 4 does here.
    struct Case {
        const char* what;
        int32_t rotation;
        int32_t result;  // with set wins 0 : 0 before
        int32_t drawn;
        uint8_t leave[2];
        bool draws;
    };
    // With the set at 0 : 0 before, a result of 0 makes it 1 : 0 and the first player leads. Rule
    // 0 then sends the second away and rule 1 the first. A draw leaves no leader to choose by, so
    // both go, except under rule 2, which keeps both.
    const Case cases[] = {
        {"rule 2 keeps both", 2, 0, 0, {0, 0}, false},
        {"rule 2 keeps both even when level", 2, kRoomResultDrawn, 0, {0, 0}, false},
        {"rule 0: the trailing player", 0, 0, 0, {0, 1}, false},
        {"rule 0: the trailing first player", 0, 1, 0, {1, 0}, false},
        {"rule 1: the leading player", 1, 0, 0, {1, 0}, false},
        {"rule 1: the leading second player", 1, 1, 0, {0, 1}, false},
        {"a level standing: both", 0, kRoomResultDrawn, 0, {1, 1}, false},
        {"rule 3: both", 3, 0, 0, {1, 1}, false},
        {"rule 4 draws 0", 4, 0, 0, {1, 0}, true},
        {"rule 4 draws 1", 4, 0, 1, {0, 1}, true},
    };
    for (const Case& c : cases) {
        NetRoomProfiles profiles;
        NetRoomUpkeep upkeep;
        upkeep.battleResult = c.result;
        upkeep.resultPending = 1;
        // The step acts only when a result is pending and a member waits for the answer. Both are
        // set here, and the second half of the test takes one away at a time.
        upkeep.waiting = 1;
        upkeep.waitingSlot = 2;
        Recorder recorder;
        recorder.drawn = c.drawn;
        // False means the step did its work in this call: it applied the result, decided who
        // leaves and answered slot 2. True means there was nothing to do yet.
        EXPECT_FALSE(NetRoom_HostResultStep(upkeep, Queue(3), profiles, NetRoomRules{3, 0, c.rotation}, 0,
                                            recorder.Sends()))
            << c.what;
        EXPECT_EQ(upkeep.leave[0], c.leave[0]) << c.what;
        EXPECT_EQ(upkeep.leave[1], c.leave[1]) << c.what;
        // The braces build a list with the single element 2, the range asked for, and not two
        // zeros. A draw from two values picks the queue position that leaves.
        EXPECT_EQ(recorder.draws, c.draws ? std::vector<int32_t>{2} : std::vector<int32_t>{}) << c.what;
        EXPECT_EQ(recorder.sent.back(), "to 2 129") << c.what;
        EXPECT_EQ(upkeep.waiting, 0) << c.what;
        // 0xFFFF stands for no slot, since 0 is a valid one.
        EXPECT_EQ(upkeep.waitingSlot, 0xFFFF) << c.what;
        EXPECT_EQ(profiles[0].totalBattles, 1u) << "the result was applied: " << c.what;
    }
    // Without a result, or without a member waiting, nothing happens yet.
    for (const auto& [pending, waiting] : {std::pair{1, 0}, std::pair{0, 1}}) {
        NetRoomProfiles profiles;
        NetRoomUpkeep upkeep;
        upkeep.resultPending = uint8_t(pending);
        upkeep.waiting = uint8_t(waiting);
        Recorder recorder;
        EXPECT_TRUE(NetRoom_HostResultStep(upkeep, Queue(3), profiles, NetRoomRules{}, 0, recorder.Sends()));
        EXPECT_TRUE(recorder.sent.empty());
    }
}

TEST(RoomUpkeep, EndingATurnMovesThePlayerBehindTheWaitingMembersAndStartsTheSetAgain) {
    struct Case {
        int32_t position;
        std::vector<int16_t> queue;
    };
    // The first waiting member takes the freed position and the leaver goes to the end, so with
    // position 0 the queue 0 1 2 3 becomes 2 1 3 0. Position -1 turns out both: the result equals
    // moving position 1 first, giving 0 2 3 1, and then position 0, giving 3 2 1 0. The other
    // order would end in 2 3 0 1.
    const Case cases[] = {{0, {2, 1, 3, 0}}, {1, {0, 2, 3, 1}}, {-1, {3, 2, 1, 0}}};
    for (const Case& c : cases) {
        NetRoomProfiles profiles;
        profiles[1].setWins = 2;
        profiles[3].setLosses = 1;
        NetRoomBattleRecord order = Queue(4);
        EXPECT_TRUE(NetRoom_RotatePlayers(order, profiles, c.position)) << c.position;
        EXPECT_EQ(std::vector<int16_t>(order.queue, order.queue + 4), c.queue) << c.position;
        // The tallies of the set are cleared for members who did not move as well: slot 1 stays a
        // player in the first case, and slot 3 is only waiting.
        EXPECT_EQ(profiles[1].setWins, 0u) << c.position;
        EXPECT_EQ(profiles[3].setLosses, 0u) << c.position;
    }
    // Nobody waits to play: the queue stays and so do the tallies.
    NetRoomProfiles profiles;
    profiles[0].setWins = 1;
    NetRoomBattleRecord order = Queue(3);
    // The third member is the only one behind the two players, so with it sitting out no one can
    // take over a position.
    order.sitOut[2] = 1;
    EXPECT_FALSE(NetRoom_RotatePlayers(order, profiles, 0));
    EXPECT_EQ(profiles[0].setWins, 1u);
}

// Frame by frame of the host's idle limit for two players who never ready
// themselves, a third member waiting to play.
struct IdleRun {
    explicit IdleRun(int32_t timeLimit) : rules{0, timeLimit, 0}, order(Queue(3)) {}
    // Runs until frame `to` (counted from 1); the last frame's result.
    bool RunTo(int32_t to) {
        // Also the answer when `to` has already been reached and no frame runs, as with `RunTo(0)`
        // for a warning that starts at frame 1.
        bool result = true;
        // Each pass is one frame as the host, and `frame` persists between calls, so successive
        // calls continue the same count. An earlier false is overwritten; to see a change, stop
        // exactly on its frame.
        for (; frame < to; ++frame) result = NetRoom_CheckIdleTurn(upkeep, order, profiles, rules, true, sends);
        return result;
    }
    NetRoomRules rules;
    NetRoomBattleRecord order;
    NetRoomProfiles profiles;
    NetRoomUpkeep upkeep;
    Recorder recorder;
    // Must stay declared after `recorder`, because members are initialised in declaration order.
    // It points into this object's recorder, so a copied run would still report to the original.
    NetRoomUpkeepSends sends = recorder.Sends();
    int32_t frame = 0;
};

TEST(RoomUpkeep, AnIdlePlayerIsWarnedUrgedAndLosesItsTurnAtItsLimit) {
    struct Case {
        int32_t timeLimit, warnFrom, urgeFrom, limit;
    };
    // The warning covers the last 600 frames and the urging the last 300. For a limit of 10800
    // that gives 10800 - 599 = 10201 and 10800 - 299 = 10501; for 600 the warning is there from
    // the very first frame.
    for (const Case& c : {Case{1, 1, 301, 600}, Case{8, 10201, 10501, 10800}}) {
        IdleRun run(c.timeLimit);
        run.order.ready[1] = 1;  // the second player is ready and never counts
        run.RunTo(c.warnFrom - 1);
        EXPECT_EQ(run.upkeep.warning[0], 0) << c.timeLimit;
        EXPECT_FALSE(run.RunTo(c.warnFrom)) << "a level changed and went out";
        EXPECT_EQ(run.upkeep.warning[0], 1) << c.timeLimit;
        EXPECT_EQ(run.recorder.sent.back(), "others 103");
        EXPECT_TRUE(run.RunTo(c.urgeFrom - 1));
        EXPECT_EQ(run.upkeep.warning[0], 1) << c.timeLimit;
        EXPECT_FALSE(run.RunTo(c.urgeFrom));
        EXPECT_EQ(run.upkeep.warning[0], 2) << c.timeLimit;
        // One level per slot for all nine slots, sent whole on a change. Only slot 0 stands at 2,
        // as the ready player in slot 1 was never warned.
        EXPECT_EQ(run.recorder.messages.back().values, (std::vector<uint64_t>{2, 0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(run.upkeep.idleFrames[1], 0) << "a ready player's counter stays 0";
        run.RunTo(c.limit - 1);
        EXPECT_EQ(run.order.queue[0], 0) << c.timeLimit;
        EXPECT_FALSE(run.RunTo(c.limit));
        // The turn is lost on the limit's own frame and not one later. The sole waiting member,
        // slot 2, takes position 0, and slot 0 goes behind the remaining player.
        EXPECT_EQ(std::vector<int16_t>(run.order.queue, run.order.queue + 3), (std::vector<int16_t>{2, 1, 0}));
        EXPECT_EQ(run.upkeep.timeoutNotice, 1) << c.timeLimit;
        EXPECT_EQ(run.recorder.cues, 1) << c.timeLimit;
        EXPECT_EQ(run.upkeep.warning[0], 0) << "the member that lost its turn";
        EXPECT_EQ(run.upkeep.idleFrames[0], 0) << c.timeLimit;
    }
}

TEST(RoomUpkeep, TheIdleLimitRestsWithoutALimitOrWithoutSomebodyWaitingToPlay) {
    // Rule 0 and any rule above 8: no limit; a guest counts nothing.
    for (const auto& [timeLimit, host] : {std::pair{0, true}, std::pair{9, true}, std::pair{1, false}}) {
        IdleRun run(timeLimit);
        // 700 frames run past the shortest limit of 600, so a counter that ran by mistake would
        // show as a changed queue or a sent message. The check is called directly because `RunTo`
        // always plays the host.
        for (int f = 0; f < 700; ++f)
            EXPECT_TRUE(NetRoom_CheckIdleTurn(run.upkeep, run.order, run.profiles, run.rules, host, run.sends));
        EXPECT_EQ(run.order.queue[0], 0);
        EXPECT_TRUE(run.recorder.sent.empty()) << timeLimit;
    }
    // Two members, or every waiting member sitting out: the counters and
    // levels go back to 0, and the host tells the others once.
    for (const bool twoMembers : {true, false}) {
        IdleRun run(1);
        run.RunTo(10);
        EXPECT_EQ(run.upkeep.warning[1], 1);
        if (twoMembers)
            run.order.queueLength = 2;
        else
            run.order.sitOut[2] = 1;
        // Two frames are needed: frame 11 sends the levels back at 0, and frame 12 must find
        // nothing changed and return true. Stopping at 11 would not show that the reset goes out
        // once.
        EXPECT_TRUE(run.RunTo(12));
        EXPECT_EQ(run.upkeep.idleFrames[0], 0);
        EXPECT_EQ(run.upkeep.warning[1], 0);
        EXPECT_EQ(run.recorder.messages.back().values, std::vector<uint64_t>(9, 0));
        EXPECT_EQ(run.recorder.sent.size(), 2u) << "the first level, then its reset once";
    }
    // A player who readies goes back to level 0 on the next pass.
    IdleRun run(1);
    run.RunTo(5);
    run.order.ready[0] = 1;
    // False because slot 0's level fell from 1 to 0, which counts as a change just as a rise does.
    // The other player is still idle and keeps its warning.
    EXPECT_FALSE(run.RunTo(6));
    EXPECT_EQ(run.upkeep.warning[0], 0);
    EXPECT_EQ(run.upkeep.warning[1], 1);
}

TEST(RoomUpkeep, WarningLevelsTravelInSlotOrderAndALevelAboveTwoIsRefused) {
    NetRoomUpkeep sent;
    sent.warning = {0, 1, 2, 0, 0, 0, 0, 0, 2};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(RoomMessage_Build(NetRoom_WarningMessage(sent), &bytes));
    // The kind takes two bytes, high byte first, so 103 is 0, 103. One byte per slot follows, slot
    // 0 first, which makes eleven bytes for nine levels.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 103, 0, 1, 2, 0, 0, 0, 0, 0, 2}));
    RoomMessage read;
    ASSERT_TRUE(RoomMessage_Read(bytes.data(), bytes.size(), &read));
    NetRoomUpkeep got;
    ASSERT_TRUE(NetRoom_ReadWarningMessage(read, &got));
    EXPECT_EQ(got.warning, sent.warning);
    // 2 is the highest level, so a single value of 3 is enough to have the whole message refused.
    read.values[4] = 3;
    EXPECT_FALSE(NetRoom_ReadWarningMessage(read, &got));
    EXPECT_EQ(got.warning, sent.warning) << "the levels held stay";
}

TEST(RoomUpkeep, ThePlayerCardOfSlotEightIsCardZeroTheOthersFollowEight) {
    EXPECT_EQ(NetRoom_PlayerBoardOf(8), 0);
    // Slots 0 to 7 are shifted up by eight, so slot 7 lands on 15 and none of them meets card 0,
    // which belongs to slot 8.
    EXPECT_EQ(NetRoom_PlayerBoardOf(0), 8);
    EXPECT_EQ(NetRoom_PlayerBoardOf(7), 15);
}

TEST(RoomUpkeep, TheStatusCaptionRowFollowsThePositionAndTheReadyBytes) {
    // `self` is the local member's slot and is looked up in the queue: slot 5 in a queue of three
    // has no position and gets the same row as a member alone. `selfSitsOut` is set only in cases
    // where the local member is slot 2.
    struct Case {
        const char* what;
        int length;
        int16_t self;
        uint8_t ready[2];
        uint8_t selfSitsOut;
        int32_t row;
    };
    // A player's row depends on its own ready byte and on whether others wait behind it. A waiting
    // member's row depends on whether either player is ready, and sitting out picks a different
    // pair of rows for the same two answers.
    const Case cases[] = {
        {"alone", 1, 0, {0, 0}, 0, kStatusAlone},
        {"no position", 3, 5, {1, 0}, 0, kStatusAlone},
        {"a player not ready", 3, 1, {1, 0}, 0, kStatusPlayerWaits},
        {"waiting, no player ready", 3, 2, {0, 0}, 0, kStatusQueued},
        {"waiting, a player ready", 3, 2, {0, 1}, 0, kStatusReady},
        {"a ready player of two", 2, 0, {1, 0}, 0, kStatusReady},
        {"a ready player with members waiting", 3, 0, {1, 0}, 0, kStatusReadyQueued},
        {"sitting out, no player ready", 3, 2, {0, 0}, 1, kStatusReadyQueued},
        {"sitting out, a player ready", 3, 2, {1, 0}, 1, kStatusReady},
    };
    for (const Case& c : cases) {
        NetRoomBattleRecord order = Queue(c.length);
        order.ready[0] = c.ready[0];
        order.ready[1] = c.ready[1];
        order.sitOut[2] = c.selfSitsOut;
        NetRoomUpkeep upkeep;
        EXPECT_EQ(NetMenu_ConnectionMessageId(upkeep, order, c.self, false), c.row) << c.what;
        EXPECT_EQ(upkeep.statusRow, c.row) << c.what;
        // While the overlay menu is open the last row stays.
        order.ready[0] = order.ready[1] = 1;
        // Both players are ready now, so a fresh choice would differ in several cases. The player
        // who was not ready in a queue of three would move to `kStatusReadyQueued`, but with the
        // menu open it must still get `kStatusPlayerWaits` from `statusRow`.
        EXPECT_EQ(NetMenu_ConnectionMessageId(upkeep, order, c.self, true), c.row) << c.what;
    }
}

}  // namespace

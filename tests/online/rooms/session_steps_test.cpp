// The session steps' codes over scripted managers: every refusal and every
// end a manager can give, the join through the player session with its
// version check and broken answers, the create in both network modes, the
// leave steps and the two-frame step.
#include "online/rooms/session_steps.h"

#include <gtest/gtest.h>

#include "battle/records/net_session_state.h"
#include "net/rooms/match_record.h"
#include "online/rooms/room_words.h"
#include "online/rooms/session_data.h"
#include "scripted_managers.h"

namespace {

// Drives the join, create and leave steps frame by frame against ScriptedManagers and compares the
// state, result and detail they end with. A begin function puts the request to the managers; then
// each frame updates the step and ticks the managers until the update returns false. The steps
// find the managers through a global registration and take the version, room setting and network
// mode from globals, which the fixture prepares before each test. Tests that build their own
// managers take over that registration and must give it back.
constexpr int32_t kVersion = 3;

class SessionSteps : public ::testing::Test {
protected:
    void SetUp() override {
        // The managers member has registered itself by now, since a fixture's members are
        // constructed before SetUp() runs. TearDown() does not touch the room setting, so a test
        // relies on the reset here to start from a clean one.
        g_NetVersion = kVersion;
        g_NetRoomSetting.Reset();
        g_NetSession.modeKind = kNetModeRoom;
    }
    void TearDown() override {
        g_NetVersion = -1;
        g_NetSession.modeKind = kNetOffline;
    }
    // Frames of the managers and the join step until it ends; its last state.
    int32_t RunJoin(NetJoinStep& step) {
        // The step is updated before the managers tick, so it sees a manager's end at the next
        // update. The bound of 100 frames turns a step that never ends into a failed comparison
        // instead of a hang.
        for (int32_t frame = 0; frame < 100 && NetJoinStep_Update(step); ++frame) managers.Tick();
        return step.state;
    }
    // A player-session answer of a room with this data version.
    std::vector<uint8_t> Answer(int32_t version) {
        NetRoomSetting room;
        room.rule18 = version;
        room.SetName("Room 1", "");
        std::vector<uint8_t> answer;
        // Only the rules and the name are encoded. The data version travels in rule18, which the
        // join checks against g_NetVersion.
        room.Encode(kRoomSettingRules | kRoomSettingName, &answer);
        return answer;
    }

    ScriptedManagers managers;
};

TEST_F(SessionSteps, AGameSessionJoinEndsWithTheCodeItsManagerGives) {
    struct Case {
        const char* what;
        bool leavePending, busy;
        int32_t endCode;
        int32_t state, result, detail;
    };
    // The detail repeats the manager's code, while the result sorts it: a full room, a room that
    // is gone and a failed request all arrive through game.code, yet give three different results.
    const Case cases[] = {
        {"joined", false, false, 0, kJoinStepJoined, 0, 0},
        {"a leave is pending", true, false, 0, kJoinStepFailed, kStepNotStarted, kManagerLeavePending},
        {"the manager is busy", false, true, 0, kJoinStepFailed, kStepNotStarted, kManagerBusy},
        {"the room is full", false, false, kManagerFull, kJoinStepFailed, kStepFailed, kManagerFull},
        {"the room is gone", false, false, kManagerGone, kJoinStepFailed, kStepEndedBadly, kManagerGone},
        {"the request failed", false, false, -985, kJoinStepFailed, kStepJoinFailed, -985},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        managers.gameLeavePending = c.leavePending;
        managers.gameBusy = c.busy;
        // The cases share one set of managers and the first ends inside a session; without this
        // the later joins would be refused with kManagerHeld.
        managers.gameInSession = false;
        managers.game.code = c.endCode;
        managers.SetJoinTarget("1234567");
        NetJoinStep step;
        NetJoinStep_Begin(step, 0, nullptr);
        // Busy only while the step begins, so the kManagerBusy a case expects must have been taken
        // in NetJoinStep_Begin() and kept through the updates.
        managers.gameBusy = false;
        EXPECT_EQ(RunJoin(step), c.state);
        EXPECT_EQ(step.result, c.result);
        EXPECT_EQ(step.detail, c.detail);
        EXPECT_EQ(managers.joinTarget, "1234567");
    }
}

TEST_F(SessionSteps, AJoinThroughThePlayerSessionReadsTheRoomThenJoinsIt) {
    managers.response = Answer(kVersion);
    NetJoinStep step;
    // The id has 38 characters, two more than the step keeps.
    NetJoinStep_Begin(step, kJoinThroughPlayerSession, "98765432101234567890123456789012345678");
    EXPECT_EQ(std::string(step.playerSession), std::string("98765432101234567890123456789012345678", 36))
        << "36 characters of the invitation";
    EXPECT_EQ(step.state, kJoinStepPlayerSession);
    std::vector<int32_t> states{step.state};
    for (int32_t frame = 0; frame < 100 && NetJoinStep_Update(step); ++frame) {
        managers.Tick();
        if (states.back() != step.state) states.push_back(step.state);
    }
    // The update that ends the step returns false and skips the loop body, so its state is added
    // here.
    if (states.back() != step.state) states.push_back(step.state);
    EXPECT_EQ(states, (std::vector<int32_t>{kJoinStepPlayerSession, kJoinStepReading, kJoinStepGameSession, kJoinStepJoined}));
    EXPECT_EQ(step.result, 0);
    EXPECT_EQ(managers.readId, managers.playerSession) << "the session joined is the one read";
    EXPECT_EQ(managers.joinTarget, managers.readId) << "the answer names the game session to join";
    EXPECT_STREQ(g_NetRoomSetting.name, "Room 1");
}

TEST_F(SessionSteps, APlayerSessionJoinFailsWithItsCodes) {
    struct Case {
        const char* what;
        std::function<void(ScriptedManagers&)> script;
        int32_t result, detail;
    };
    // A join that reaches the read has passed the player-session join first, so a code in
    // player.code already ends the step there and the answer is not read.
    const Case cases[] = {
        {"a leave is pending", [](ScriptedManagers& m) { m.playerLeavePending = true; }, kStepPlayerJoinRefused,
         kManagerLeavePending},
        {"already in a player session", [](ScriptedManagers& m) { m.playerInSession = true; }, kStepPlayerJoinFailed,
         kManagerHeld},
        {"the join ends with a code", [](ScriptedManagers& m) { m.player.code = -986; }, kStepPlayerJoinFailed, -986},
        {"another data version, a lobby held",
         [](ScriptedManagers& m) {
             m.holdsLobby = true;
         },
         kStepPlayerJoinRefused, 0},
        {"another data version, no lobby", [](ScriptedManagers&) {}, kStepOtherVersion, 0},
        {"a broken answer", [](ScriptedManagers& m) { m.response = {0, 6, 0, 9, 'x'}; }, kStepReadFailed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedManagers fresh;
        // The answer carries version 4 against this machine's 3, so a case that scripts nothing
        // fails on the version. It is set before the script runs, so that the last case can
        // replace it.
        fresh.response = Answer(kVersion + 1);
        c.script(fresh);
        NetJoinStep step;
        NetJoinStep_Begin(step, kJoinThroughPlayerSession, "42");
        for (int32_t frame = 0; frame < 100 && NetJoinStep_Update(step); ++frame) fresh.Tick();
        EXPECT_EQ(step.state, kJoinStepFailed);
        EXPECT_EQ(step.result, c.result);
        EXPECT_EQ(step.detail, c.detail);
        EXPECT_EQ(fresh.starts, 0) << "the game session is never joined";
        EXPECT_FALSE(fresh.holdsLobby) << "a lobby of another version is let go";
    }
    // The last fresh managers left nothing registered when they were destroyed.
    NetSessionManagers_Set(&managers);
}

TEST_F(SessionSteps, ACreateMakesARoomOfTheNetworkModeOrNone) {
    struct Case {
        int32_t mode;
        bool busy;
        int32_t endCode;
        int32_t state, result, detail;
    };
    // A busy manager gives kStepFailed here, where the join gives kStepNotStarted. Offline the
    // managers are not asked to start anything, so there is no code and the detail is 0.
    const Case cases[] = {
        {kNetModeRoom, false, 0, kCreateMade, 0, 0},
        {kNetModeRanked, false, 0, kCreateMade, 0, 0},
        {kNetOffline, false, 0, kCreateFailed, kStepNotStarted, 0},
        {kNetModeRoom, true, 0, kCreateFailed, kStepFailed, kManagerBusy},
        {kNetModeRoom, false, -985, kCreateFailed, kStepEndedBadly, -985},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " code " << c.endCode);
        ScriptedManagers fresh;
        fresh.gameBusy = c.busy;
        fresh.game.code = c.endCode;
        g_NetSession.modeKind = c.mode;
        NetSessionStep step;
        CreateMatchGameSession(step);
        fresh.gameBusy = false;
        // Checked before the first update: the word has to be in place by the time
        // CreateMatchGameSession() returns.
        if (c.result == 0) EXPECT_EQ(fresh.createWord, kNetPendingCreateWord);
        int32_t framesAfterManager = -1;
        for (int32_t frame = 0; frame < 100 && NetCreateStep_Update(step); ++frame) {
            fresh.Tick();
            // The tick that ends the manager moves the count from -1 to 0, and each later frame
            // adds one. A final 1 therefore means that one more update returned true after the
            // manager's end and the next one ended the step.
            if (!fresh.GameBusy() && framesAfterManager < 0) framesAfterManager = 0;
            else if (framesAfterManager >= 0) ++framesAfterManager;
        }
        EXPECT_EQ(step.state, c.state);
        EXPECT_EQ(step.result, c.result);
        EXPECT_EQ(step.detail, c.detail);
        if (c.state == kCreateMade) EXPECT_EQ(framesAfterManager, 1) << "one frame after the manager ended well";
        if (c.mode == kNetOffline) EXPECT_EQ(fresh.starts, 0) << "the request is not started";
    }
    NetSessionManagers_Set(&managers);
}

TEST_F(SessionSteps, APlayerMatchRoomCarriesItsLimitClosedFlagNameAndSetting) {
    NetRoomSearchCond& condition = NetRoomSearchCond_Current();
    // The search condition is a global that SetUp() does not reset, so it is cleared here and
    // again at the end to keep this name out of other tests.
    condition = NetRoomSearchCond();
    std::snprintf(condition.name, sizeof condition.name, "Room 1");
    condition.words[3] = 2;
    g_NetRoomSetting.SetName("Room 1", "");
    // A room of three: one seat beside the fighters, whatever its rank
    // range's top (the setting's memberLimit word) says.
    g_NetRoomSetting.rule0 = 1;
    g_NetRoomSetting.memberLimit = 9;
    NetSessionStep step;
    CreateMatchGameSession(step);
    // GamePrepareCreate() copied the request when the create began, so it can be read without
    // running a frame.
    const NetCreateSession& made = managers.create;
    EXPECT_EQ(made.roomType, "PLAYER_MATCH");
    EXPECT_EQ(made.memberLimit, 3);
    EXPECT_EQ(made.bools[9].set, 1) << "boolean 26, the closed flag";
    EXPECT_EQ(made.bools[9].value, 0);
    EXPECT_STREQ(made.strings[0].value, "Room 1") << "string 27, the name the search by name compares";
    EXPECT_EQ(made.ints[5].value, 2) << "integer 12, the line requirement";
    NetRoomSetting read;
    ASSERT_TRUE(NetSessionData_Decode(made.customData1.data(), made.customData1.size(), made.customData2.data(),
                                      made.customData2.size(), &read));
    EXPECT_STREQ(read.name, "Room 1");
    // The test itself does not set rule18; the 3 comes from g_NetVersion while the request is
    // made.
    EXPECT_EQ(read.rule18, kVersion) << "the room carries this machine's data version";
    condition = NetRoomSearchCond();
}

TEST_F(SessionSteps, LeaveStepsEndAtOnceOutOfASessionAndReportSlotsAndCodes) {
    NetSessionStep leave;
    NetLeaveStep_Begin(leave);
    EXPECT_EQ(leave.state, kLeaveLeft) << "not in a session";
    EXPECT_EQ(leave.result, 0);

    struct Case {
        bool slotFailed;
        int32_t code;
        int32_t state, result;
    };
    // Slots and manager are reported apart: failed slots give kStepSlotFailed although the leave's
    // own code is 0, and a bad code gives kStepFailed although the slots ended well.
    for (const Case& c : {Case{false, 0, kLeaveLeft, 0}, Case{true, 0, kLeaveFailed, kStepSlotFailed},
                          Case{false, -971, kLeaveFailed, kStepFailed}}) {
        ScriptedManagers fresh;
        fresh.gameInSession = true;
        fresh.slotFailed = c.slotFailed;
        fresh.game.code = c.code;
        NetSessionStep step;
        NetLeaveStep_Begin(step);
        EXPECT_EQ(step.state, kLeaveLeaving);
        for (int32_t frame = 0; frame < 100 && NetLeaveStep_Update(step); ++frame) fresh.Tick();
        EXPECT_EQ(step.state, c.state) << c.code;
        EXPECT_EQ(step.result, c.result) << c.code;
    }
    // Needed before the player-session leave below, which runs on the fixture's managers.
    NetSessionManagers_Set(&managers);

    NetSessionStep broken;
    // A state the step does not know must end it as failed, or its caller would go on updating it
    // for ever.
    broken.state = 7;
    EXPECT_FALSE(NetLeaveStep_Update(broken));
    EXPECT_EQ(broken.state, kLeaveFailed);
    EXPECT_EQ(broken.result, kStepEndedBadly);

    NetSessionStep player;
    // PlayerLeave() drops this flag straight away, while its operation runs on for two ticks and
    // then sets state 8.
    managers.playerInSession = true;
    NetPlayerSessionLeaveStep_Begin(player);
    EXPECT_EQ(player.state, kLeaveLeaving);
    for (int32_t frame = 0; frame < 100 && NetPlayerSessionLeaveStep_Update(player); ++frame) managers.Tick();
    EXPECT_EQ(player.state, kLeaveLeft);
}

TEST_F(SessionSteps, ThePassStepRunsTwoUpdatesAndEndsOnTheThird) {
    NetSessionStep pass;
    pass.state = 1;
    // A leftover result shows that the step clears it; with 0 here the last check would prove
    // nothing.
    pass.result = 5;
    EXPECT_TRUE(NetPassStep_Update(pass));
    EXPECT_TRUE(NetPassStep_Update(pass));
    EXPECT_FALSE(NetPassStep_Update(pass));
    EXPECT_EQ(pass.state, 3);
    EXPECT_EQ(pass.result, 0);
}

}  // namespace

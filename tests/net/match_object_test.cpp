// The match object's requests one at a time, with its queued finish and
// report, against a match service that answers, and against none (this
// platform's case: every created match fails).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "net/matchmaking/match_object.h"

namespace {

// Answers every call well and keeps what it was asked.
class AnsweringService : public MatchService {
public:
    bool Create(const MatchCreation& match, std::string* id) override {
        std::lock_guard hold(mutex_);
        // Each entry is the call's name and what was passed, so the fixture's two players and type
        // give "create RANKED 2". The lock lets a request on another thread write the log while
        // the test reads it.
        calls_.push_back("create " + match.type + " " + std::to_string(match.players.size()));
        *id = "match-1";
        return true;
    }
    bool UpdateStatus(const std::string& id, int32_t status) override {
        std::lock_guard hold(mutex_);
        calls_.push_back("status " + id + " " + std::to_string(status));
        return true;
    }
    bool Report(const std::string& id, const std::vector<MatchResult>& results) override {
        std::lock_guard hold(mutex_);
        std::string call = "report " + id;
        // Placings are joined to names in the order given: {1, 2} for Alice and Bob makes "report
        // match-1 Alice=1 Bob=2".
        for (const MatchResult& result : results) call += " " + result.name + "=" + std::to_string(result.placing);
        calls_.push_back(call);
        return true;
    }
    std::vector<std::string> Calls() {
        std::lock_guard hold(mutex_);
        // Copied while the lock is held, so a caller can compare the log without holding anything.
        return calls_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

class MatchObjectTest : public testing::Test {
protected:
    void SetUp() override {
        MatchService_Set(service);
        // A nonzero owner, allocated players with names, and a match type are what Create needs;
        // RefusedOperations takes them away one at a time.
        match.SetOwner(1);
        match.AllocatePlayers();
        match.SetPlayer(0, "Alice", 11);
        match.SetPlayer(1, "Bob", 22);
        match.SetText("RANKED");
    }
    void TearDown() override {
        // The match is let go while its service is still installed; the service goes second.
        match.Release();
        MatchService_Set(nullptr);
    }
    // Ticks as the frames do until no request runs.
    void Settle() {
        // The deadline turns a request that never ends into a failed test instead of a hang.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (match.Busy() && std::chrono::steady_clock::now() < limit) {
            match.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion in a helper leaves the helper only, so the calling test still runs its
        // own checks after this fails.
        ASSERT_FALSE(match.Busy());
    }

    // The fixture keeps its own reference, so the call log stays readable after the service is
    // uninstalled. Declared before match, it is also destroyed after it.
    std::shared_ptr<AnsweringService> service = std::make_shared<AnsweringService>();
    MatchObject match;
};

TEST_F(MatchObjectTest, AMatchIsCreatedPlayedReportedInTurn) {
    ASSERT_TRUE(match.Create());
    Settle();
    // Settling after a create runs past it: the match goes on by itself to the playing status,
    // which is the "status match-1 2" in the log below.
    EXPECT_EQ(match.State(), kMatchUpdated);
    EXPECT_EQ(match.PreviousStatus(), kMatchStatusPlaying);
    // Placings set while the finish runs are reported after it.
    ASSERT_TRUE(match.SetResults({1, 2}));
    Settle();
    EXPECT_EQ(match.State(), kMatchReported);
    EXPECT_EQ(service->Calls(), (std::vector<std::string>{"create RANKED 2", "status match-1 2",
                                                          "report match-1 Alice=1 Bob=2"}));
}

TEST_F(MatchObjectTest, AFinishDuringTheCreateIsRequestedDirectly) {
    ASSERT_TRUE(match.Create());
    // A finish is the one status accepted while the create runs. It is queued, not sent, until the
    // create has given the match its id.
    ASSERT_TRUE(match.RequestStatus(kMatchStatusFinished));
    EXPECT_TRUE(match.FinishPending());
    Settle();
    EXPECT_EQ(match.State(), kMatchFinished);
    EXPECT_FALSE(match.HasMatchId());
    // Status 4 follows the create directly; the playing status 2, which a create otherwise leads
    // to, is skipped. The id is used for that call and then dropped.
    EXPECT_EQ(service->Calls(), (std::vector<std::string>{"create RANKED 2", "status match-1 4"}));
}

TEST_F(MatchObjectTest, ResultsSetDuringAStatusUpdateAreReportedWhenItEnds) {
    ASSERT_TRUE(match.Create());
    // Settle would run past the update, so this ticks just until the create has ended and leaves
    // the update it started still running.
    while (match.State() == kMatchCreating) {
        match.Tick();
        std::this_thread::yield();
    }
    ASSERT_EQ(match.State(), kMatchUpdating);
    ASSERT_TRUE(match.SetResults({2, 1}));
    EXPECT_TRUE(match.ReportPending());
    Settle();
    EXPECT_EQ(match.State(), kMatchReported);
    // The results waited for the update, and placings go by player index: {2, 1} gives Alice 2 and
    // Bob 1.
    EXPECT_EQ(service->Calls().back(), "report match-1 Alice=2 Bob=1");
}

TEST_F(MatchObjectTest, RefusedOperations) {
    // Anything but a finish while a request runs.
    ASSERT_TRUE(match.Create());
    EXPECT_FALSE(match.RequestStatus(kMatchStatusPlaying));
    // The refusal is not harmless to the match: asking for the playing status at the wrong time
    // puts the match itself into the failed state.
    EXPECT_EQ(match.State(), kMatchFailed);
    EXPECT_EQ(match.Error(), kMatchErrBusy);

    // A second create while a match id is held.
    MatchObject second;
    second.SetOwner(1);
    second.AllocatePlayers();
    second.SetPlayer(0, "Alice", 11);
    second.SetPlayer(1, "Bob", 22);
    second.SetText("RANKED");
    ASSERT_TRUE(second.Create());
    while (second.State() == kMatchCreating) {
        second.Tick();
        std::this_thread::yield();
    }
    ASSERT_TRUE(second.HasMatchId());
    // The loop stops with the id just received and a status update under way, yet the error names
    // the held id and not the busy state.
    EXPECT_FALSE(second.Create());
    EXPECT_EQ(second.Error(), kMatchErrIdHeld);
    // TearDown releases the fixture's match and knows nothing of this one.
    second.Release();

    struct Case {
        const char* what;
        bool players;
        const char* name;
        const char* text;
        uintptr_t owner;
        int32_t error;
    };
    // Each row lacks one thing. The first three are refused before a request is made up; owner 0
    // passes those checks and fails at the start, hence its different error.
    const Case cases[] = {
        {"no players", false, "Alice", "RANKED", 1, kMatchErrCannotCreate},
        {"no match type", true, "Alice", "", 1, kMatchErrCannotCreate},
        {"a player without a name", true, "", "RANKED", 1, kMatchErrCannotCreate},
        {"no user to start with", true, "Alice", "RANKED", 0, kMatchErrCreateCannotStart},
    };
    for (const Case& c : cases) {
        MatchObject object;
        object.SetOwner(c.owner);
        if (c.players) {
            object.AllocatePlayers();
            object.SetPlayer(0, c.name, 11);
            object.SetPlayer(1, "Bob", 22);
        }
        object.SetText(c.text);
        EXPECT_FALSE(object.Create()) << c.what;
        EXPECT_EQ(object.State(), kMatchFailed) << c.what;
        EXPECT_EQ(object.Error(), c.error) << c.what;
    }
}

TEST_F(MatchObjectTest, AFinishWithoutAMatchEndsAtOnce) {
    // With no create before it there is no id to update, so the finish completes inside this call,
    // without a tick or a service call.
    ASSERT_TRUE(match.RequestStatus(kMatchStatusFinished));
    EXPECT_EQ(match.State(), kMatchFinished);
    EXPECT_FALSE(match.Busy());
    EXPECT_TRUE(service->Calls().empty());
    // A report needs a match.
    EXPECT_FALSE(match.SetResults({1, 1}));
    EXPECT_EQ(match.Error(), kMatchErrReportWithoutId);
}

TEST_F(MatchObjectTest, WithoutAMatchServiceACreatedMatchFails) {
    MatchService_Set(nullptr);
    // Create still returns true without a service, because it reports the start of the request.
    // The failure shows after the ticks, as an error of its own.
    ASSERT_TRUE(match.Create());
    Settle();
    EXPECT_EQ(match.State(), kMatchFailed);
    EXPECT_EQ(match.Error(), kMatchErrCreateFailed);
    EXPECT_FALSE(match.HasMatchId());
}

TEST(MatchRequests, BoundsOfTheirTexts) {
    CreateMatchRequest create;
    EXPECT_TRUE(create.SetType(std::string(128, 'x')));
    EXPECT_FALSE(create.SetType(std::string(129, 'x')));
    EXPECT_TRUE(create.SetLimitA(2678400));
    EXPECT_FALSE(create.SetLimitA(2678401));
    EXPECT_TRUE(create.SetLimitB(86400));
    EXPECT_FALSE(create.SetLimitB(86401));
    create.AllocatePlayers(2);
    EXPECT_TRUE(create.SetPlayer(0, MatchPlayer{"Alice", 0, "", 11}));
    EXPECT_FALSE(create.SetPlayer(1, MatchPlayer{"Bob", 1, "", 22}));
    UpdateMatchStatusRequest update;
    // The refused value is not kept, so the request has an id but no status, and Start fails on
    // that.
    EXPECT_FALSE(update.SetStatus(1));
    EXPECT_TRUE(update.SetMatchId("m"));
    EXPECT_FALSE(update.Start(1));  // the status left unset
    EXPECT_EQ(update.State(), kWebApiCannotStart);
}

}  // namespace

// The announcements: when each call finishes and stops, the frames and
// sounds it builds, the opening's version reveal, a call without its
// container, and the snapshot that resumes a call on the same frame.
#include "battle/hud/announce.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These tests drive the announcement calls directly: a test sets a call's inputs, Start builds its
// named animations, Update advances it a frame at a time, and the test then reads frame names,
// sound numbers, offsets and the finish and stop frames. The three helpers after this one reduce
// an animation's tags to plain lists that a table row can state. The calls are globals shared by
// the tests, so the fixture resets them before each test and releases their animations after it.
// The later tests compare whole snapshots byte for byte, which catches state that no single check
// names.
const CPaniData_Anime* Anime(const CBtlAnnounceCall& call, const char* name) {
    return call.animations.GetAnime(name);
}

// Keeps the order of the tags and skips those that are not frames. A null animation gives an empty
// list, so callers may pass the result of a failed lookup straight in.
std::vector<std::string> Frames(const CPaniData_Anime* anime) {
    std::vector<std::string> names;
    if (!anime) return names;
    for (const auto& tag : anime->tags)
        if (tag->kind == kPAniTagFrame) names.emplace_back(tag->PatternName());
    return names;
}

// The same walk for sound tags. An absent animation and a silent one both give an empty list, so
// an empty expectation in a table covers either.
std::vector<int32_t> Sounds(const CPaniData_Anime* anime) {
    std::vector<int32_t> numbers;
    if (!anime) return numbers;
    for (const auto& tag : anime->tags)
        if (tag->kind == kPAniTagSe) numbers.push_back(tag->SeNumber());
    return numbers;
}

// The text "(none)" stands for a missing animation as well as one without frames, which lets a
// table row expect nothing to be shown.
std::string FirstFrame(const CBtlAnnounceCall& call, const char* name) {
    const std::vector<std::string> frames = Frames(Anime(call, name));
    return frames.empty() ? std::string("(none)") : frames.front();
}

class Announce : public ::testing::Test {
protected:
    void SetUp() override { BtlAnnounce_ResetAll(); }
    void TearDown() override {
        g_BtlAnnounce.ReleaseAnimations();
        g_BtlAnnounceKo.Release();
        g_BtlAnnounceWinner.Release();
        // The version numbers are global too. Zeroing them keeps the opening test's digits from
        // reaching a later test that starts round 0.
        g_BtlAnnounce.round.version[0] = g_BtlAnnounce.round.version[1] = g_BtlAnnounce.round.version[2] = 0;
    }
};

TEST_F(Announce, FightFinishesFromItsFortyFirstUpdateAndStopsAfterItsSixtyFirst) {
    CBtlAnnounce_Fight& fight = g_BtlAnnounce.fight;
    fight.Start();
    // finishedAt keeps the first update that reports finished, while lastDrawn is overwritten
    // until Draw returns 0. From update 41 to 60 the call is therefore both finished and still on
    // screen. The loop runs on to 80 to show that drawing does not come back.
    int32_t finishedAt = 0, lastDrawn = 0;
    for (int32_t update = 1; update <= 80; ++update) {
        fight.Update();
        if (!finishedAt && fight.IsFinished()) finishedAt = update;
        if (fight.Draw()) lastDrawn = update;
    }
    EXPECT_EQ(finishedAt, 41);
    EXPECT_EQ(lastDrawn, 60);
    EXPECT_EQ(fight.active, 0);
    // The whole vector is compared, so the order of the sounds counts as well as their numbers.
    EXPECT_EQ(Sounds(Anime(fight, "FIGHT_CALL")), (std::vector<int32_t>{164, 89}));
    EXPECT_EQ(Frames(Anime(fight, "FIGHT_CALL")).back(), "dv_divide103");
}

TEST_F(Announce, WithoutAContainerEveryOperationDoesNothing) {
    CBtlAnnounce_Fight fight;  // never reset: no container
    fight.Start();
    // Start refuses to activate the call, and the zeros from Update and Draw below follow from
    // that.
    EXPECT_EQ(fight.active, 0);
    EXPECT_EQ(fight.Update(), 0);
    EXPECT_EQ(fight.Draw(), 0);
    EXPECT_TRUE(fight.animations.animations.empty());
    CBtlAnnounce_Round round;
    round.FastForward();  // an inactive call returns at once
    EXPECT_EQ(round.frameCount, 0);
}

// The rows run in order on one global call and the last three depend on each other: kind 9 builds
// the FAILED animation, the first suppressed row must keep it with its finish of 180, and the last
// row must find nothing.
TEST_F(Announce, TheKoCallDrawsTheCallOfItsKind) {
    struct Case {
        int32_t kind;
        int32_t suppress;
        const char* firstFrame;
        int32_t finish;
        bool back;
    } const cases[] = {
        {0, 0, "dv_down000", 120, true},     {2, 0, "dv_dko000", 120, true},  {3, 0, "dv_dko000", 120, true},
        {4, 0, "dv_timeup000", 120, true},   {6, 0, "000", 120, true},        {8, 0, "SUCCESS_000", 180, false},
        {9, 0, "FAILED_000", 180, false},
        // The round's own call, suppressed in a lesson, leaves the lesson's
        // FAILED that shows; with nothing showing it draws nothing.
        {1, 1, "FAILED_000", 180, false},    {1, 1, "(none)", 120, false},
    };
    // Turns true at the first suppressed row, after the test for a reset, so only the second
    // suppressed row resets the call. That takes away the FAILED animation and gives "(none)" with
    // a finish of 120. Resetting at both rows would lose the case where the animation is kept.
    bool keptOnce = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CBtlAnnounce_Ko& ko = g_BtlAnnounceKo;
        if (c.suppress && keptOnce) ko.Reset();
        keptOnce = keptOnce || c.suppress;
        ko.koKind = c.kind;
        ko.suppress = c.suppress;
        ko.Start();
        // Holds for the suppressed rows too: the call runs its time even when it has nothing to
        // draw.
        EXPECT_EQ(ko.active, 1);
        EXPECT_EQ(FirstFrame(ko, "KO_CALL"), c.firstFrame);
        EXPECT_EQ(Anime(ko, "KO_BACK") != nullptr, c.back);
        EXPECT_EQ(ko.finishFrame, c.finish);
        // Here finishing and stopping fall on the same frame, unlike the fight call, which goes on
        // drawing after it has finished.
        EXPECT_EQ(ko.stopFrame, c.finish);
    }
}

// Character 5 appears in three rows with different name sounds, so the number depends on more than
// the character. Result 4 is the draw, with its own sound and no name, and result 0 builds nothing
// and stops at frame 0.
TEST_F(Announce, TheWinnerCallNamesTheWinnerOrTheDraw) {
    struct Case {
        int32_t result, side, chara, perfect;
        const char* firstFrame;
        std::vector<int32_t> callSounds;
        std::vector<int32_t> charaSounds;  // empty: no name animation
        int32_t stop;
    } const cases[] = {
        {1, 0, 5, 0, "winner_1p_000", {}, {105}, 120},
        {2, 1, 5, 0, "winner_2p_000", {}, {128}, 120},
        {3, 1, 5, 1, "perfect_2p_000", {}, {129}, 120},
        {4, 0, 0, 0, "draw_000", {94}, {}, 120},
        {0, 0, 0, 0, "(none)", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstFrame);
        CBtlAnnounce_Winner& winner = g_BtlAnnounceWinner;
        winner.result = c.result;
        winner.winnerSide = c.side;
        winner.winnerChara = c.chara;
        winner.perfect = c.perfect;
        // There is no reset between rows, so each Start must replace what the row before it built.
        // The last row would otherwise still show the draw.
        winner.Start();
        EXPECT_EQ(FirstFrame(winner, "KOWINNER_CALL"), c.firstFrame);
        EXPECT_EQ(Sounds(Anime(winner, "KOWINNER_CALL")), c.callSounds);
        EXPECT_EQ(Sounds(Anime(winner, "KOWINNERCHARA_CALL")), c.charaSounds);
        EXPECT_EQ(winner.stopFrame, c.stop);
        EXPECT_EQ(winner.finishFrame, c.stop);
    }
}

// For the positive rounds the first sound is 77 plus the index: 2 gives 79, 7 gives 84 and 12
// gives 89. Both negative indices share sound 86 and the clause of round 12. Sound 163 follows in
// every row.
TEST_F(Announce, TheRoundCallPicksItsClauseAndSounds) {
    struct Case {
        int32_t index;
        const char* firstFrame;
        std::vector<int32_t> sounds;
    } const cases[] = {
        {2, "clause_r02_000", {79, 163}},
        {7, "clause_r20_000", {84, 163}},
        {12, "clause_r10_000", {89, 163}},
        {-1, "clause_r10_000", {86, 163}},
        {-2, "clause_r10_000", {86, 163}},
    };
    CBtlAnnounce_Round& round = g_BtlAnnounce.round;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        round.roundIndex = c.index;
        round.Start();
        EXPECT_EQ(FirstFrame(round, "ROUND_CALL"), c.firstFrame);
        EXPECT_EQ(Sounds(Anime(round, "ROUND_CALL")), c.sounds);
        EXPECT_EQ(Anime(round, "REC_CALL"), nullptr);
        // With an index other than 0 there is no version to reveal, so the call is ready straight
        // after Start.
        EXPECT_EQ(round.versionState, CBtlAnnounce_Round::kReady);
    }
    // The animations of the last row are still held here, so the empty list below shows that Start
    // dropped them and built none.
    round.roundIndex = CBtlAnnounce_Round::kFightOnly;
    round.Start();
    EXPECT_TRUE(round.animations.animations.empty());
    EXPECT_EQ(round.stage, 255);
}

// Round 0 opens with the version and holds the round text back. A major number of two digits moves
// the label and its tens digit left by 9, while the units digit stays at 0; a single digit has no
// tens piece and the label stays at 0.
TEST_F(Announce, TheOpeningRevealsTheVersionNumberAfterNinetyFrames) {
    struct Case {
        int32_t major;
        std::vector<std::pair<const char*, int32_t>> pieces;  // animation, x offset
        const char* majorUnits;
    } const cases[] = {
        {12,
         {{"VER_INFO__STRING_VER", -9},
          {"VER_INFO__VER_MAJOR0", -9},
          {"VER_INFO__VER_MAJOR1", 0},
          {"VER_INFO__VER_DOT", 7},
          {"VER_INFO__VER_MINOR0", 14},
          {"VER_INFO__VER_MINOR1", 23}},
         "clause_v_2_000"},
        {5, {{"VER_INFO__STRING_VER", 0}, {"VER_INFO__VER_MAJOR1", 0}}, "clause_v_5_000"},
    };
    CBtlAnnounce_Round& round = g_BtlAnnounce.round;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.major);
        round.Reset();
        round.version[0] = c.major;
        round.version[1] = 3;
        round.version[2] = 4;
        round.roundIndex = 0;
        round.Start();
        EXPECT_EQ(Anime(round, "VER_INFO__VER_MAJOR0") != nullptr, c.major >= 10);
        // The animation exists from Start on but is hidden until the reveal.
        EXPECT_EQ(Anime(round, "ROUND_CALL")->visible, 0);
        // Set after Start, since this is a request made to a call that is already running.
        round.versionState = 1;  // the round flow asks for the round text
        for (int32_t update = 0; update < 92; ++update) round.Update();
        EXPECT_EQ(round.versionState, CBtlAnnounce_Round::kReady);
        // The stop frame is 171, which is 80 frames on from frame 91.
        EXPECT_EQ(round.stopFrame, 91 + 80);
        EXPECT_EQ(Anime(round, "ROUND_CALL")->visible, 1);
        for (const auto& [name, x] : c.pieces) {
            SCOPED_TRACE(name);
            ASSERT_NE(Anime(round, name), nullptr);
            EXPECT_EQ(Anime(round, name)->visible, 1);
            EXPECT_EQ(Anime(round, name)->offsetX, x);
        }
        // The units of the major number: 12 shows the digit 2 and 5 shows the digit 5. The last
        // minor digit below comes from version[2], which is 4.
        EXPECT_EQ(FirstFrame(round, "VER_INFO__VER_MAJOR1"), c.majorUnits);
        EXPECT_EQ(FirstFrame(round, "VER_INFO__VER_MINOR1"), "clause_v_4_000");
    }
}

TEST_F(Announce, ASnapshotResumesEveryCallOnTheSameFrame) {
    g_BtlAnnounce.round.roundIndex = 0;
    g_BtlAnnounce.round.Start();
    g_BtlAnnounce.fight.Start();
    g_BtlAnnounceKo.koKind = 1;
    g_BtlAnnounceKo.scriptValue = 7;
    g_BtlAnnounceKo.Start();
    g_BtlAnnounceWinner.result = 1;
    g_BtlAnnounceWinner.Start();
    // Both the run ahead and the replay go through this lambda, so the calls advance in the same
    // order and by the same count. The byte comparison needs that.
    auto step = [](int32_t frames) {
        for (int32_t i = 0; i < frames; ++i) {
            g_BtlAnnounce.round.Update();
            g_BtlAnnounce.fight.Update();
            BtlAnnounce_UpdateOthers();
        }
    };
    // 39 updates and then 3 more bring the fight call past update 41, where it first counts as
    // finished. The snapshot is taken just before that change and the replay has to reach it
    // again.
    step(39);
    std::vector<uint8_t> saved(1 << 16);
    const size_t size = BtlAnnounce_Save(saved.data(), saved.size());
    ASSERT_GT(size, 0u);
    saved.resize(size);
    step(3);
    std::vector<uint8_t> ahead(1 << 16);
    // The save's arguments are evaluated before resize runs, so it gets the full 64 KiB and the
    // buffer is then cut to the size it returned.
    ahead.resize(BtlAnnounce_Save(ahead.data(), ahead.size()));

    BtlAnnounce_ResetAll();
    // Releasing the animations as well as resetting the words forces the load to rebuild them, so
    // nothing left in memory can make the comparison pass.
    g_BtlAnnounce.ReleaseAnimations();
    ASSERT_EQ(BtlAnnounce_Load(saved.data(), saved.size()), size);
    EXPECT_EQ(g_BtlAnnounce.fight.frameCount, 39);
    EXPECT_EQ(g_BtlAnnounce.fight.IsFinished(), 0);
    EXPECT_EQ(g_BtlAnnounceKo.scriptValue, 7);
    step(3);
    std::vector<uint8_t> again(1 << 16);
    again.resize(BtlAnnounce_Save(again.data(), again.size()));
    EXPECT_EQ(again, ahead);
    EXPECT_EQ(g_BtlAnnounce.fight.IsFinished(), 1);

    // Each block is its header, then the animations' state; a stopped call's
    // manager holds no animations (its 24 bytes of words and counts).
    struct Block {
        const CBtlAnnounceCall& call;
        size_t header;
    } const blocks[] = {{g_BtlAnnounceKo, 32}, {g_BtlAnnounceWinner, 36}, {g_BtlAnnounce.round, 48},
                        {g_BtlAnnounce.fight, 24}};
    for (const Block& b : blocks) {
        std::vector<uint8_t> block(1 << 15), manager(1 << 15);
        // The manager buffer is scratch space and only the returned size matters. A stopped fight
        // call, for example, takes 24 bytes of header and 24 of manager.
        const size_t animations = b.call.active ? b.call.animations.SaveState(manager.data(), manager.size()) : 24;
        EXPECT_EQ(b.call.SaveState(block.data(), block.size()), b.header + animations);
    }
    // One byte short makes the load return 0 instead of a partial size.
    EXPECT_EQ(BtlAnnounce_Load(saved.data(), saved.size() - 1), 0u);
}

// A stopped call's animations stay out of the snapshot: loading it drops
// them, and the call's next start plays as it would have without the load.
TEST_F(Announce, AStoppedCallsSnapshotLeavesItsAnimationsOutAndItsNextStartPlaysAlike) {
    CBtlAnnounce_Fight& fight = g_BtlAnnounce.fight;
    const auto save = [&] {
        std::vector<uint8_t> bytes(1 << 16);
        bytes.resize(fight.SaveState(bytes.data(), bytes.size()));
        return bytes;
    };
    const auto startAndSave = [&] {
        fight.Start();
        for (int32_t i = 0; i < 10; ++i) fight.Update();
        return save();
    };
    fight.Start();
    const size_t playing = save().size();
    // Runs stopFrame + 1 updates, enough to pass the stop whatever frame the call is on. The
    // animations are still in memory afterwards, which is what makes leaving them out of the
    // snapshot visible.
    for (int32_t i = 0; i <= fight.stopFrame; ++i) fight.Update();
    ASSERT_EQ(fight.active, 0);
    ASSERT_FALSE(fight.animations.animations.empty());
    const std::vector<uint8_t> stopped = save();
    EXPECT_EQ(stopped.size(), 24u + 24u);
    EXPECT_LT(stopped.size(), playing);
    // The reference is recorded before any load: the same start and ten updates must give the same
    // bytes after it.
    const std::vector<uint8_t> restarted = startAndSave();

    // The reference run left the call playing, so it is run to its stop again before the stopped
    // snapshot is loaded.
    for (int32_t i = 0; i <= fight.stopFrame; ++i) fight.Update();
    ASSERT_EQ(fight.LoadState(stopped.data(), stopped.size()), stopped.size());
    EXPECT_TRUE(fight.animations.animations.empty());
    EXPECT_EQ(save(), stopped);
    EXPECT_EQ(startAndSave(), restarted);
}

// Every call is given inputs other than its defaults and started, so a word that the reset forgets
// shows up as a difference from the fresh snapshot.
TEST_F(Announce, AResetLeavesNothingOfTheCallsAnEarlierBattleEndedWith) {
    // The animations go with the battle's resources; the calls' words stay.
    auto snapshot = [] {
        g_BtlAnnounce.ReleaseAnimations();
        g_BtlAnnounceKo.Release();
        g_BtlAnnounceWinner.Release();
        std::vector<uint8_t> bytes(1 << 16);
        bytes.resize(BtlAnnounce_Save(bytes.data(), bytes.size()));
        return bytes;
    };
    // Taken right after the reset in SetUp, before a call has been started.
    const std::vector<uint8_t> fresh = snapshot();
    g_BtlAnnounce.round.roundIndex = 2;
    g_BtlAnnounce.round.Start();
    g_BtlAnnounceKo.koKind = 1;
    g_BtlAnnounceKo.scriptValue = 7;
    g_BtlAnnounceKo.suppress = 1;
    g_BtlAnnounceKo.Start();
    g_BtlAnnounceWinner.result = 4;
    g_BtlAnnounceWinner.winnerSide = 1;
    g_BtlAnnounceWinner.winnerChara = 3;
    g_BtlAnnounceWinner.perfect = 1;
    g_BtlAnnounceWinner.Start();
    BtlAnnounce_UpdateOthers();

    BtlAnnounce_ResetAll();
    EXPECT_EQ(snapshot(), fresh);
}

}  // namespace

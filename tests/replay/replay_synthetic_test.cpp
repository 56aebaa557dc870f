// The synthetic replays that the tool, the samples and the fuzz seeds use are
// whole matches: the rule asks for the round wins their rounds make, and the
// win marks each round starts from count the rounds before it, so that the
// match is decided in its last round, by the recorded winner. A playback then
// ends where the recording does, not in rounds the recording never held.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/records/battle_rule.h"
#include "replay/replay_file.h"
#include "replay_synthetic.h"

namespace {

TEST(ReplaySynthetic, AMatchOfItsRoundsIsDecidedInItsLastRoundByItsWinner) {
    const struct {
        int32_t rounds;
        uint32_t roundsToWin;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}, {7, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rounds);
        for (const uint32_t seed : {1u, 2u}) {
            ReplaySyntheticOptions options;
            options.rounds = c.rounds;
            options.framesPerRound = 60;
            options.seed = seed;
            const CReplayFile replay = ReplaySynthetic_Make(options);
            ASSERT_EQ(replay.rounds.size(), size_t(c.rounds));
            EXPECT_EQ(replay.header.rule[kRuleRounds], c.roundsToWin);
            if (c.rounds == 0) continue;
            const int32_t winner = replay.header.winner;
            ASSERT_TRUE(winner == 0 || winner == 1);
            // No side has won the match before the last round starts.
            for (const ReplayInputSet& round : replay.rounds)
                for (const ReplaySideBlock& side : round.state.sides) EXPECT_LT(side.markCount, c.roundsToWin);
            // The winner needs one win more, and a round gives one side at
            // most one mark.
            const ReplayRoundState& last = replay.rounds.back().state;
            EXPECT_EQ(last.sides[winner].markCount, c.roundsToWin - 1);
            for (size_t n = 1; n < replay.rounds.size(); ++n) {
                const ReplayRoundState& before = replay.rounds[n - 1].state;
                const ReplayRoundState& after = replay.rounds[n].state;
                const uint32_t gained = (after.sides[0].markCount - before.sides[0].markCount) +
                                        (after.sides[1].markCount - before.sides[1].markCount);
                EXPECT_LE(gained, 1u) << "round " << n;
                EXPECT_GE(after.sides[0].markCount, before.sides[0].markCount);
                EXPECT_GE(after.sides[1].markCount, before.sides[1].markCount);
            }
        }
    }
}

}  // namespace

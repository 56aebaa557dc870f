#include "replay_synthetic.h"

#include <algorithm>

#include "battle/records/battle_rule.h"

namespace {

// A small generator of our own, so that a seed gives the same replay on
// every machine.
class SyntheticRandom {
public:
    explicit SyntheticRandom(uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    uint32_t Next() {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    uint32_t Below(uint32_t n) { return Next() % n; }

private:
    uint32_t m_state;
};

// A fighter's input byte: a numpad direction (0 neutral) and up to four buttons.
uint8_t RandomInput(SyntheticRandom& random) {
    constexpr uint8_t kDirections[] = {0, 0, 0, 1, 2, 3, 4, 6, 7, 8, 9};
    const uint8_t direction = kDirections[random.Below(sizeof kDirections)];
    const uint8_t buttons = random.Below(3) == 0 ? uint8_t(1u << random.Below(4)) : 0;
    return uint8_t(buttons << 4 | direction);
}

constexpr int32_t kFighterSlots = 2;
constexpr uint32_t kHeldFramesMax = 40;
constexpr int32_t kRoundsToWinMost = 3;

// A whole match of its rounds: the rule asks for as many round wins as
// make a match of that length (the winner takes them, the loser one or two
// fewer), so that a playback ends where the recording does. The loser's
// wins come first, each answered by one of the winner's; more rounds than
// three wins a side can fill are draws before the winner's last wins.
struct SyntheticMatch {
    int32_t roundsToWin = 1;
    int32_t loserWins = 0;
    int32_t rounds = 0;

    explicit SyntheticMatch(int32_t roundCount)
        : roundsToWin(std::clamp((roundCount + 2) / 2, 1, kRoundsToWinMost)),
          loserWins(std::clamp(roundCount - roundsToWin, 0, roundsToWin - 1)),
          rounds(roundCount) {}

    // Round n's winner: 0 the match's winner, 1 its loser, -1 a draw.
    int32_t RoundWinner(int32_t n) const {
        if (n < 2 * loserWins) return n % 2 == 0 ? 1 : 0;
        return n >= rounds - (roundsToWin - loserWins) ? 0 : -1;
    }
};

}  // namespace

CReplayFile ReplaySynthetic_Make(const ReplaySyntheticOptions& options) {
    SyntheticRandom random(options.seed);
    // The hashes draw from a generator of their own, so that a replay with
    // hashes holds the same inputs as one without.
    SyntheticRandom hashRandom(~options.seed);
    CReplayFile replay;
    replay.header.winner = int32_t(random.Below(2));
    const SyntheticMatch match(options.rounds);
    replay.header.rule[kRuleRounds] = uint32_t(match.roundsToWin);
    // Each side's round wins before the round being made.
    uint32_t wins[kReplaySides] = {};
    for (int32_t side = 0; side < kReplaySides; ++side) {
        ReplayFileSide& s = replay.header.sides[side];
        s.chara = random.Below(2);
        s.colour = random.Below(8);
        for (int32_t i = 0; i < 8; ++i) s.colourDesc[i] = s.colour;
    }
    for (int32_t n = 0; n < options.rounds; ++n) {
        replay.currentRound = uint32_t(n);
        ReplayInputSet& round = replay.Round(uint32_t(n));
        for (int32_t i = 0; i < kReplaySeedWords; ++i) round.words[i] = random.Next();
        for (int32_t side = 0; side < kReplaySides; ++side) {
            round.state.sides[side].markCount = wins[side];
            for (int32_t i = 0; i < kReplaySideRecordWords; ++i) round.state.sides[side].record[i] = random.Below(1000);
        }
        const int32_t roundWinner = match.RoundWinner(n);
        if (roundWinner >= 0) ++wins[roundWinner == 0 ? replay.header.winner : 1 - replay.header.winner];
        for (int32_t slot = 0; slot < kFighterSlots; ++slot) {
            int32_t held = 0;
            uint8_t input = 0;
            for (int32_t frame = 0; frame < options.framesPerRound; ++frame) {
                if (held-- <= 0) {
                    input = RandomInput(random);
                    held = int32_t(1 + random.Below(kHeldFramesMax));
                }
                replay.Append(slot, input);
            }
        }
        for (int32_t slot = kFighterSlots; slot < kReplaySlots; ++slot)
            for (int32_t frame = 0; frame < options.framesPerRound; ++frame) replay.Append(slot, 0);
        if (options.stateHashes)
            for (int32_t frame = kReplayHashInterval; frame <= options.framesPerRound; frame += kReplayHashInterval)
                round.stateHashes.push_back(uint64_t(hashRandom.Next()) << 32 | hashRandom.Next());
    }
    replay.currentRound = 0;
    return replay;
}

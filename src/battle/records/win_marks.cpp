/*
 * Keeps the record of won rounds and derives the match-point, decisive and final-round flags from
 * it. BtlWinMark_Add appends to a side's marks, and BtlWinMark_Update later works out the flags
 * from the counts and the round history, which is read here but filled elsewhere. Reset, Add and
 * Update end by having the cockpit take the record over, so a change made directly to the global
 * is not passed on by itself.
 */
#include "battle/records/win_marks.h"

#include <algorithm>

#include "battle/hud/cockpit_win_count.h"
#include "battle/records/battle_rule.h"
#include "chara/state/battle_flow_state.h"
#include "files/snapshot_archive.h"

BtlWinMarkRecord g_BtlWinMarks;

namespace {

void InitSide(BtlWinMarkSide& side, int32_t number, int32_t rounds) {
    side = BtlWinMarkSide{};
    side.side = number;
    side.rounds = rounds;
}

// Side a's decisive flag: set when the other side's last recorded round
// took it to one win from the match.
uint8_t DecisiveFor(const BtlWinMarkRecord& r, int32_t a) {
    const BtlWinMarkSide& other = r.sides[1 - a];
    if (!other.matchPoint || r.historyCount <= 0) return 0;
    // Starting at one makes "wins >= rounds" mean one win short of the match. The test stands
    // before the count, so reaching that point earlier than the last round gives 0. With two
    // rounds needed, a history of one win for the other side gives 1; a win of side a after it
    // gives 0. A draw counts as a win for the other side.
    int32_t wins = 1;
    for (int32_t i = 0; i < std::min(r.historyCount, kWinMarkMax); ++i) {
        if (wins >= other.rounds) return 0;
        if (r.history[i] == other.side || r.history[i] < 0) ++wins;
    }
    return wins >= other.rounds ? 1 : 0;
}

// Whether the last draw came with both sides one win from the match.
uint8_t FinalRoundDraw(const BtlWinMarkRecord& r) {
    const int32_t n = std::min(r.historyCount, kWinMarkMax);
    if (n <= 0 || r.history[n - 1] >= 0) return 0;
    int32_t wins[2] = {};
    bool marked[2] = {};
    uint8_t result = 0;
    for (int32_t i = 0; i < n; ++i) {
        // Taken before the round is counted, so it tells how the sides stood going in. With two
        // rounds needed and the history 0, 1, -1, both sides are marked when the draw comes and
        // the result is 1. A marked side gains nothing from a draw, while an unmarked one moves up
        // by one.
        for (int32_t s = 0; s < 2; ++s) marked[s] = marked[s] || wins[s] + 1 == r.sides[s].rounds;
        const int32_t winner = r.history[i];
        if (winner == 0 || winner == 1) {
            ++wins[winner];
            continue;
        }
        for (int32_t s = 0; s < 2; ++s)
            if (!marked[s]) ++wins[s];
        if (marked[0] && marked[1]) result = 1;
    }
    return result;
}

// The 183 bytes are 61 for the history count, flag, round words and history, and 61 for each of
// the two sides.
constexpr auto kVisitWinMarks = [](auto& ar, auto& r) {
    ar.Int(r.historyCount);
    ar.Flag(r.finalRound);
    ar.Ints(r.roundWords);
    ar.Ints(r.history);
    for (auto& side : r.sides) {
        ar.Fields(side.side, side.shownCount, side.count, side.rounds);
        ar.Ints(side.kinds);
        ar.Int(side.matchPoint);
        ar.Flag(side.decisive);
    }
};

}  // namespace

void BtlWinMark_Construct() {
    g_BtlWinMarks = BtlWinMarkRecord{};
    // A fresh record numbers both sides 0. This call gives the second side its number 1, which
    // DecisiveFor compares with the history.
    BtlWinMark_SetRounds(2);
}

void BtlWinMark_Reset() {
    BtlWinMarkRecord& r = g_BtlWinMarks;
    BtlWinMark_SetRounds(g_BtlModeInfo.ruleWords[kRuleRounds]);
    r.finalRound = 0;
    r.historyCount = 0;
    // Clears the first three words; kWinWordSpare is cleared by BtlWinMark_Update.
    std::fill(r.roundWords, r.roundWords + 3, 0);
    std::fill(std::begin(r.history), std::end(r.history), 0);
    BtlWinCount_TakeRecord();
}

void BtlWinMark_SetRounds(int32_t rounds) {
    for (int32_t s = 0; s < 2; ++s) InitSide(g_BtlWinMarks.sides[s], s, rounds);
}

void BtlWinMark_Add(int32_t side, int32_t kind) {
    if (side != 0 && side != 1) return;
    BtlWinMarkSide& s = g_BtlWinMarks.sides[side];
    if (s.count >= kWinMarkMax || s.count < 0) return;
    s.kinds[s.count] = kind >= 7 ? kWinMarkNormal : kind;
    // Set before the count goes up, so the new mark is not yet revealed: a second mark leaves
    // shownCount 1 and count 2 until BtlWinMark_Update levels them.
    s.shownCount = s.count;
    ++s.count;
    BtlWinCount_TakeRecord();
}

void BtlWinMark_Update() {
    BtlWinMarkRecord& r = g_BtlWinMarks;
    if (g_BtlModeInfo.IsTrainingBattle()) {
        for (const BtlWinMarkSide& side : r.sides) {
            if (side.count < side.rounds) continue;
            r.historyCount = 0;
            // The rounds are passed by value, so it does no harm that the call rewrites the side
            // they come from. Both sides are empty afterwards, hence the break.
            BtlWinMark_SetRounds(side.rounds);
            break;
        }
    }
    // Must run for both sides before the decisive flags, because DecisiveFor reads the other
    // side's match point.
    for (BtlWinMarkSide& side : r.sides) side.matchPoint = side.count + 1 >= side.rounds ? 1 : 0;
    for (int32_t a = 0; a < 2; ++a) r.sides[a].decisive = DecisiveFor(r, a);
    r.finalRound = FinalRoundDraw(r);
    for (BtlWinMarkSide& side : r.sides) side.shownCount = side.count;
    BtlWinCount_TakeRecord();
    r.roundWords[kWinWordSpare] = 0;
}

void BtlWinMark_ClearRoundWord() { g_BtlWinMarks.roundWords[kWinWordContinue] = 0; }

size_t BtlWinMark_SaveRecord(const BtlWinMarkRecord& record, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitWinMarks, record);
}

size_t BtlWinMark_LoadRecord(BtlWinMarkRecord& record, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitWinMarks, record);
}

size_t BtlWinMark_Save(uint8_t* out, size_t room) { return BtlWinMark_SaveRecord(g_BtlWinMarks, out, room); }
size_t BtlWinMark_Load(const uint8_t* in, size_t size) { return BtlWinMark_LoadRecord(g_BtlWinMarks, in, size); }

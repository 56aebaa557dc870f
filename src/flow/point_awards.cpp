/*
 * Turns the result of a match or run into points and pays them into a balance reached through
 * installed services. The PointAward functions choose amounts and pass them to AddEach, which pays
 * them one by one through PointBalance_Add and returns their sum. PointBalance_Add keeps the
 * balance between 0 and its maximum and reports gains to PointsGained_Add.
 * PointBalance_SetServices has to run before awards can reach a real balance.
 */
#include "flow/point_awards.h"

#include <iterator>

#include "shell/hook_call.h"

namespace {
PointBalanceServices g_balance;

constexpr int32_t kFlagAwards[4] = {100, 100, 50, 50};
constexpr int32_t kGroupA[] = {150, 200, 300, 500, 50, 50};
constexpr int32_t kGroupB[] = {50, 100, 150, 200, 300};
constexpr int32_t kCountFallback = 10000;
constexpr int32_t kVersusWinKind = 2;

// Adds each listed amount in turn; the sum of them all.
int32_t AddEach(std::initializer_list<int32_t> amounts) {
    int32_t total = 0;
    for (int32_t amount : amounts) {
        // A condition that earned nothing arrives as 0 and is skipped, so it causes no write to
        // the balance.
        if (amount == 0) continue;
        PointBalance_Add(amount);
        total += amount;
    }
    return total;
}

// The flag amounts (the first `count` of 100, 100, 50, 50) for the flags set.
int32_t AddFlags(const PostBattleResult& result, int32_t count, const int32_t* amounts) {
    // The amounts need at least `count` entries. With 100, 100, 50, 50 and flags 0 and 2 set, 150
    // is paid in two additions.
    int32_t total = 0;
    for (int32_t flag = 0; flag < count; ++flag)
        if (result.flags[flag] != 0) total += AddEach({amounts[flag]});
    return total;
}

int32_t FromTable(const int32_t* table, size_t size, int32_t index) {
    return index >= 0 && size_t(index) < size ? AddEach({table[index]}) : 0;
}

int32_t TimesCount(int32_t count, int32_t factor) {
    // No count pays nothing, while a negative one pays the fixed 10000 whatever the factor; a
    // count of 7 at factor 5 pays 35.
    if (count == 0) return 0;
    return AddEach({count < 0 ? kCountFallback : factor * count});
}
}  // namespace

void PointBalance_SetServices(const PointBalanceServices& services) { g_balance = services; }

uint32_t PointBalance_Get() { return Hook_Ask(g_balance.get, 0u); }

int32_t PointBalance_Add(int32_t amount) {
    const uint32_t before = PointBalance_Get();
    // The sum is unsigned, so taking 500 from 300 wraps to 4294967096; the two tests below turn
    // such a result into 0.
    uint32_t after = before + uint32_t(amount);
    if (after > kPointBalanceMax) after = amount < 0 ? 0 : kPointBalanceMax;
    if (amount < 0 && after > before) after = 0;
    Hook_Call(g_balance.set, after);
    // Only gains are reported and returned; the full amount counts even when the maximum cut what
    // the balance took.
    if (amount <= 0) return 0;
    PointsGained_Add(amount);
    return amount;
}

int32_t PointAward_Versus(const PostBattleResult& result) {
    if (result.kind == 0) return AddEach({500});
    return AddEach({result.kind == kVersusWinKind ? 1000 : 500}) + AddFlags(result, 4, kFlagAwards);
}

int32_t PointAward_Arcade(const PostBattleResult& result) {
    return AddEach({result.count > 0 ? 300 : 0}) + AddFlags(result, 4, kFlagAwards);
}

int32_t PointAward_Stages(const PostBattleResult& result) {
    constexpr int32_t kTwoFlags[2] = {100, 100};
    // The base grows with the count: 3 pays 10 * 3 + 200 = 230, and 0 pays no base at all.
    return AddEach({result.count > 0 ? 10 * result.count + 200 : 0}) + AddFlags(result, 2, kTwoFlags);
}

int32_t PointAward_ByScore(uint32_t score) {
    // The bounds are inclusive: 25999999 still pays 350, 26000000 pays 400.
    const int32_t amount = score <= 25999999u   ? 350
                           : score <= 26999999u ? 400
                           : score <= 27999999u ? 450
                           : score <= 28999999u ? 500
                           : score <= 29999999u ? 550
                                                : 600;
    return AddEach({amount});
}

int32_t PointAward_ByTime(uint32_t frames) {
    // Less time pays more, and the bounds are exclusive: 2999 frames pay 600, 3000 pay 550.
    const int32_t amount = frames < 3000u   ? 600
                           : frames < 3600u ? 550
                           : frames < 4200u ? 500
                           : frames < 4800u ? 450
                           : frames < 5400u ? 400
                                            : 350;
    return AddEach({amount});
}

int32_t PointAward_GroupA(int32_t group) { return FromTable(kGroupA, std::size(kGroupA), group); }
int32_t PointAward_GroupB(int32_t group) { return FromTable(kGroupB, std::size(kGroupB), group); }
int32_t PointAward_TimesFive(int32_t count) { return TimesCount(count, 5); }
int32_t PointAward_TimesTwo(int32_t count) { return TimesCount(count, 2); }

PostBattleAwardServices PointAward_BattleServices() {
    PostBattleAwardServices services;
    services.versus = PointAward_Versus;
    services.arcade = PointAward_Arcade;
    services.byScore = PointAward_ByScore;
    services.byTime = PointAward_ByTime;
    services.stages = PointAward_Stages;
    return services;
}

PostBattleResult PointAward_ResultOf(int32_t side, int32_t winner, int32_t fightsWon, bool roundLost, bool perfect) {
    PostBattleResult result;
    // For side 0, winner 0 gives kind 2, winner 1 gives kind 1 and a negative winner, meaning
    // nobody won, gives kind 0.
    result.kind = winner == side ? kVersusWinKind : winner < 0 ? 0 : 1;
    const bool won = winner == side;
    // A side that did not win gets count 0 whatever it won before, so the arcade and stage awards
    // pay it no base.
    result.count = won ? fightsWon : 0;
    result.flags[0] = won && !roundLost ? 1 : 0;
    result.flags[1] = won && perfect ? 1 : 0;
    return result;
}

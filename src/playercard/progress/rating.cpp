/*
 * Turns the result of a match into two new ratings, and a rating into reward unlocks.
 * Rating_ComputeMatch places both sides in 60,000-point classes, takes one base amount from the
 * winner's class and another from the loser's, adjusts them by the class gap and clamps the sums.
 * Rating_GrantRewards works apart from it, passing the marks a rating reaches to
 * CustomizeUnlock_Grant. Nothing is remembered between calls.
 */
#include "playercard/progress/rating.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "flow/customize_unlock.h"

namespace {
struct ClassEntry {
    int64_t wins;   // wins a class takes
    int64_t ratio;  // loss ratio
};
// Classes 0-5 share one entry; classes 6 on are indexed by class - 6 up to
// the last entry.
constexpr ClassEntry kLowClass = {5, 500};
constexpr int32_t kFirstTableClass = 6;
constexpr ClassEntry kClassTable[32] = {
    {6, 700},  {7, 650},  {8, 600},  {8, 550},  {9, 400},  {10, 350}, {10, 300}, {11, 300},
    {12, 300}, {14, 300}, {15, 200}, {16, 200}, {16, 195}, {16, 190}, {16, 180}, {16, 180},
    {17, 170}, {17, 150}, {18, 150}, {19, 150}, {20, 150}, {25, 120}, {26, 116}, {27, 112},
    {28, 108}, {29, 104}, {30, 102}, {32, 102}, {34, 101}, {36, 101}, {38, 101}, {50, 100},
};
constexpr int64_t kGainPool = 6000000;  // base = pool / (wins x 100)
constexpr int64_t kLowBase = kRatingClassWidth / kLowClass.wins;
constexpr int64_t kMaxSteps = 32;

// The class must be 6 or more, or the index is negative; callers test kFirstTableClass first.
// Class 37 uses the last entry and class 38 is held to it.
const ClassEntry& EntryOf(int32_t cls) {
    return kClassTable[std::min<int32_t>(cls - kFirstTableClass, int32_t(std::size(kClassTable)) - 1)];
}

// A table class's base, moved by the class gap: a higher class facing a
// lower one earns less, a lower class facing a higher one more.
int64_t TableBase(int32_t cls, int64_t d, int64_t h) {
    // Class 6 gives 6,000,000 / 600 = 10,000. A gap of 8 makes that 7,500 when d is above 0 and
    // 12,500 when it is below.
    int64_t base = kGainPool / (EntryOf(cls).wins * 100);
    if (d > 0) base = base * std::max<int64_t>(kMaxSteps - h, 1) / kMaxSteps;
    if (d < 0) base = base + base * h / kMaxSteps;
    return base;
}

int32_t Clamp(int64_t rating) { return int32_t(std::clamp<int64_t>(rating, 0, kRatingMax)); }
}  // namespace

int32_t Rating_Class(int32_t rating) { return std::clamp(rating / kRatingClassWidth, 0, kRatingClassMax); }

void Rating_ComputeMatch(RatingMatch& match) {
    // Set first, so that the early return below still leaves both outputs filled and within range.
    match.newRating[0] = Clamp(match.rating[0]);
    match.newRating[1] = Clamp(match.rating[1]);
    const int64_t s0 = match.score[0], s1 = match.score[1];
    if (s0 < 0 || s1 < 0 || s0 + s1 < 1 || s0 == s1) return;
    const int32_t w = s0 > s1 ? 0 : 1;
    const int32_t l = 1 - w;
    const int32_t cW = Rating_Class(match.rating[w]);
    const int32_t cL = Rating_Class(match.rating[l]);
    int64_t d = int64_t(cW) - cL;
    int64_t h = std::min<int64_t>(std::llabs(d), kMaxSteps);

    const int64_t gain = cW < kFirstTableClass ? kLowBase + kLowBase * h / kMaxSteps : TableBase(cW, d, h);
    int64_t change;
    if (cL < kFirstTableClass) {
        // Below class 6 a loss still earns a little.
        change = (kLowBase + kLowBase * h / kMaxSteps) * 100 / kLowClass.ratio;
    } else {
        // The gain is already fixed, so the winner's best rating changes only the loss: a larger d
        // makes it smaller.
        if (match.referenceRating > 0 && Rating_Class(match.referenceRating) > cW) {
            d = int64_t(Rating_Class(match.referenceRating)) - cL;
            h = std::min<int64_t>(std::llabs(d), kMaxSteps);
        }
        // At class 6 with no gap the loser drops 10,000 x 100 / 700 = 1,428 points.
        change = TableBase(cL, d, h) * -100 / EntryOf(cL).ratio;
        if (match.sideIsFresh[w]) change = 0;
    }
    match.newRating[w] = Clamp(int64_t(match.rating[w]) + gain);
    match.newRating[l] = Clamp(int64_t(match.rating[l]) + change);
}

uint32_t Rating_MarksReached(int32_t rating) {
    uint32_t marks = 0;
    if (rating > 499999) marks |= 1u;
    if (rating > 999999) marks |= 2u;
    if (rating > 1499999) marks |= 4u;
    if (rating >= 2000000) marks |= 8u;
    return marks;
}

void Rating_GrantRewards(int32_t character, int32_t rating) {
    const uint32_t marks = Rating_MarksReached(rating);
    for (int32_t mark = 0; mark < 4; ++mark) {
        if (!(marks >> mark & 1u)) continue;
        for (int32_t part = 0; part < kCardPartCount; ++part) CustomizeUnlock_Grant(part, character, mark);
    }
}

// Character ratings: after an online one-on-one match each side's rating of
// the character it played moves by a class table that makes points cheap to
// win and dear to lose at low ratings and even at high ones. Reaching the
// rating marks with a character unlocks that character's reward items.
#pragma once
#include <cstdint>

constexpr int32_t kRatingMax = 99999999;
constexpr int32_t kRatingClassWidth = 60000;
constexpr int32_t kRatingClassMax = 38;

struct RatingMatch {
    int32_t referenceRating = 0;  // the winner's best rating over its characters (0 or less: unused)
    int32_t rating[2] = {};       // the played characters' ratings (0 for a fresh record)
    int32_t score[2] = {};        // 1 for the winner, 0 for the loser
    int32_t sideIsFresh[2] = {};
    int32_t newRating[2] = {};    // out: each within 0..99,999,999
};

// The class of a rating: rating / 60000, at most 38 (and 0 below 0).
int32_t Rating_Class(int32_t rating);
// Fills newRating. Negative scores, a score sum below 1 or equal scores
// leave both ratings as they were. Worked in 64 bits: the ratings may come
// from the other machine.
void Rating_ComputeMatch(RatingMatch& match);
// The marks a rating reaches: bit k for mark k (above 499,999; above
// 999,999; above 1,499,999; 2,000,000 and more).
uint32_t Rating_MarksReached(int32_t rating);
// Unlocks, for every mark reached, the frame, panel, character and
// plate-base items whose unlock group is the character and whose key is
// the mark; items owned already are left alone.
void Rating_GrantRewards(int32_t character, int32_t rating);

// The side's play-result record as far as the single-player menu reads and
// writes it: the play counter and start flags of a new play, and the profile
// with its favourite colour, colour-unlock mask and single-player records per
// character. The favourite colours and unlock masks are those of the local
// player's result record (playercard/record/player_result.h), so a favourite
// chosen here is saved with it, and so are the best score, time and wins
// each new play starts from.
#pragma once
#include <cstdint>

constexpr int32_t kSingleResultCharas = 32;

// One character's single-player records.
struct SingleCharaRecord {
    uint64_t bestScore = 0;
    int32_t bestTime = 0;   // frames; 0 = no time
    int32_t bestCount = 0;  // survival wins
    int32_t cleared = 0;    // the arcade route was cleared
    int32_t played = 0;     // the character has been played
    int32_t survival = 0;   // survival has been played
    int32_t lessonsCleared = 0;
    int32_t lessonCount = 0;
};

struct SingleProfile {
    uint8_t favouriteColour[kSingleResultCharas] = {};
    // Bit n makes colour n + 10 available.
    uint32_t colourUnlock[kSingleResultCharas] = {};
    SingleCharaRecord charas[kSingleResultCharas];
};

struct SingleResultRecord {
    int32_t playCount = 0;
    int32_t startFlags[2] = {};
    SingleProfile profile;
};

// The two sides' records, and the local player's profile each new play
// starts from.
extern SingleResultRecord g_SingleResults[2];
extern SingleProfile g_SingleProfileTemplate;

void SingleResult_Reset(SingleResultRecord* record);
// A new play of the side: the record reset, its counter raised, both start
// flags set and the profile copied from the template, with the local
// player's favourite colours and unlock masks.
void SingleResult_BeginPlay(int32_t side);
// Colours below 10 and above 41 always; 10-41 by the character's unlock bit.
bool SingleResult_IsColourUnlocked(const SingleResultRecord& record, int32_t chara, int32_t colour);
// The character's record; null for a character outside the profile.
const SingleCharaRecord* SingleResult_CharaRecord(const SingleResultRecord& record, int32_t chara);
// The favourite colour (0 for a character outside the profile).
int32_t SingleResult_FavouriteColour(const SingleResultRecord& record, int32_t chara);
// Stores the favourite in the side's record, the template and the local
// player's result record, so the next play (and the next run) starts with it.
void SingleResult_SetFavouriteColour(int32_t side, int32_t chara, int32_t colour);

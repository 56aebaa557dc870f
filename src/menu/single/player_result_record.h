// The side's play-result record as far as the single-player menu reads and
// writes it: the play counter and start flags of a new play, and the profile
// with its favourite colour, colour-unlock mask and single-player records per
// character. The full record (its byte layout, files and the player card)
// belongs to the player-card subsystem; this holds the same names and the
// fields the menu needs until that lands.
#pragma once
#include <cstdint>

constexpr int32_t kPlayerResultCharas = 32;

// One character's single-player records.
struct PlayerCharaRecord {
    uint64_t bestScore = 0;
    int32_t bestTime = 0;   // frames; 0 = no time
    int32_t bestCount = 0;  // survival wins
    int32_t cleared = 0;    // the arcade route was cleared
    int32_t played = 0;     // the character has been played
    int32_t survival = 0;   // survival has been played
    int32_t lessonsCleared = 0;
    int32_t lessonCount = 0;
};

struct PlayerProfile {
    uint8_t favouriteColour[kPlayerResultCharas] = {};
    // Bit n makes colour n + 10 available.
    uint32_t colourUnlock[kPlayerResultCharas] = {};
    PlayerCharaRecord charas[kPlayerResultCharas];
};

struct PlayerResultRecord {
    int32_t playCount = 0;
    int32_t startFlags[2] = {};
    PlayerProfile profile;
};

// The two sides' records, and the local player's profile each new play
// starts from.
extern PlayerResultRecord g_PlayerResults[2];
extern PlayerProfile g_PlayerProfileTemplate;

void PlayerResult_Reset(PlayerResultRecord* record);
// A new play of the side: the record reset, its counter raised, both start
// flags set and the profile copied from the template.
void PlayerResult_BeginPlay(int32_t side);
// Colours below 10 and above 41 always; 10-41 by the character's unlock bit.
bool PlayerResult_IsColourUnlocked(const PlayerResultRecord& record, int32_t chara, int32_t colour);
// The character's record; null for a character outside the profile.
const PlayerCharaRecord* PlayerResult_CharaRecord(const PlayerResultRecord& record, int32_t chara);
// The favourite colour (0 for a character outside the profile).
int32_t PlayerResult_FavouriteColour(const PlayerResultRecord& record, int32_t chara);
// Stores the favourite in the side's record and in the template, so the
// next play starts with it too.
void PlayerResult_SetFavouriteColour(int32_t side, int32_t chara, int32_t colour);

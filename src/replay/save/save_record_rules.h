// What the records hold beyond their frame: the game settings' ranges, the
// extra settings' two table indexes, the sound settings' repair, the two
// rankings and the character results' match-ups.
#pragma once
#include <cstdint>

#include "replay/save/save_records.h"

// Game settings block offsets (signed words).
enum GameSettingOffset : uint32_t {
    kGameSettingLevel = 8,
    kGameSettingRounds = 12,    // play type 0
    kGameSettingVsRounds = 16,  // the other play types that take rounds from the settings
    kGameSettingTimeKind = 20,
    kGameSettingDamageLevel = 24,
    kGameSettingSelectOption = 28,
    kGameSettingOnOff = 40,
    kGameSettingVsWinLimit = 44,
    kGameSettingUnlockMask = 64,  // the character table's selectability mask
};
// Every field in its range (a field out of range fails the whole block).
bool GameSetting_FieldsValid(const uint8_t* block);
void GameSetting_SetDefaults(uint8_t* block);

// Extra game settings: the on/off option at 8 and two indexes 1-9 at 12 and
// 16. The check makes 8 at most 1 and an index outside 1-9 4, with no
// rewrite; the readers turn a stored 0 into 4 and store it.
void GameSettingEx_Repair();
// 240, 360, 480, 600, 720, 900, 1200, 1500 or 1800 by the index at 12 (the
// per-side battle record set-up).
int32_t GameSettingEx_BattleRecordValue();
// 0, 10, 15, 30, 45, 60, 90, 120 or 240 by the index at 16 (the after-battle
// computation).
int32_t GameSettingEx_AfterBattleValue();

// Sound settings: layout word 100 at 8, master and music percent at 12 and
// 16, eight group percents from 20 (0 effects, 1 voices).
constexpr uint32_t kSoundSettingLayout = 8;
constexpr uint32_t kSoundSettingMaster = 12;
constexpr uint32_t kSoundSettingMusic = 16;
constexpr uint32_t kSoundSettingGroups = 20;
constexpr int32_t kSoundSettingGroupCount = 8;
// A layout word other than 100 becomes 100 and forces the repair; master and
// music above 100 (or forced) become 100, a group above 100 (or forced) 80.
void SoundSetting_RepairRecord(bool force);

// Score ranking: ten entries of 24 bytes from 8, best first. Versus-win
// ranking: ten entries of 20 bytes from 8. Names are 8-byte fields.
constexpr int32_t kRankEntryCount = 10;
constexpr int32_t kRankNameBytes = 8;
struct ScoreRankEntry {
    int64_t score = 0;
    char name[kRankNameBytes] = {};
    int32_t chara = 0;
};
struct VsWinRankEntry {
    int32_t wins = 0;
    char name[kRankNameBytes] = {};
    int32_t chara = 0;
};
ScoreRankEntry ScoreRank_Get(int32_t index);
VsWinRankEntry VsWinRank_Get(int32_t index);
// The place 0-9 the entry took, or -1 when it ranks below all ten. A tie
// ranks after the entries already there.
int32_t ScoreRank_Insert(const ScoreRankEntry& entry);
int32_t VsWinRank_Insert(const VsWinRankEntry& entry);

// Character results: 64 characters of 1032 bytes from 8: available flag,
// times chosen, then 64 match-ups of played, wins, losses and rating.
constexpr int32_t kCharaResultCount = 64;
struct MatchupEntry {
    int32_t played = 0;
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t rating = 50;
};
// Character numbers outside 0-63 read nothing (0) and store nothing.
int32_t CharaResult_Available(int32_t chara);
int32_t CharaResult_TimesChosen(int32_t chara);
MatchupEntry CharaResult_Matchup(int32_t chara, int32_t opponent);
void CharaResult_SetMatchup(int32_t chara, int32_t opponent, const MatchupEntry& entry);
// a beat b by points (0 after a draw); nothing unless both are available.
void CharaResult_UpdateMatchup(int32_t a, int32_t b, int32_t points);
// 1 when a is available and its times-chosen word was raised.
int32_t CharaResult_CountChosen(int32_t a);
// Ratings of available pairs that do not sum to 100 made to.
void CharaResult_RepairMatchups();

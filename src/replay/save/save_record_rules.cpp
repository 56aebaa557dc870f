/*
 * Checks, repairs and updates the contents of the setting, ranking and character result records.
 * Settings and match results are reached word by word through SaveRecord_Word and
 * SaveRecord_SetWord, while the two rankings are edited in place in the block that
 * SaveRecord_Block gives. The plain game settings are checked in a block the caller passes in. The
 * functions that count matches and choices call SaveRecord_Gather before they read the record.
 * Nothing here writes a record to disk.
 */
#include "replay/save/save_record_rules.h"

#include <algorithm>
#include <cstring>

#include "files/byte_order.h"

namespace {

struct FieldRange {
    uint32_t offset;
    int32_t low;
    int32_t high;
    int32_t value;  // the default
};

// The checked game settings; the reserved words at 32 and 36 and the unlock
// mask at 64 are not checked (64 defaults to 0 with the rest of the block).
constexpr FieldRange kGameSettingFields[] = {
    {kGameSettingLevel, 0, 4, 2},       {kGameSettingRounds, 1, 3, 2},   {kGameSettingVsRounds, 1, 3, 2},
    {kGameSettingTimeKind, 0, 4, 2},    {kGameSettingDamageLevel, 0, 4, 2}, {kGameSettingSelectOption, 0, 5, 4},
    {kGameSettingOnOff, 0, 1, 1},       {kGameSettingVsWinLimit, 0, 5, 0}, {48, 0, 1, 0},
    {52, 0, 4, 0},                      {56, 0, 1, 0},                   {60, 0, 8, 0},
};

constexpr uint32_t kExOnOff = 8;
constexpr uint32_t kExBattleRecordIndex = 12;
constexpr uint32_t kExAfterBattleIndex = 16;
constexpr int32_t kExDefaultIndex = 4;
constexpr int32_t kBattleRecordValues[9] = {240, 360, 480, 600, 720, 900, 1200, 1500, 1800};
constexpr int32_t kAfterBattleValues[9] = {0, 10, 15, 30, 45, 60, 90, 120, 240};

constexpr uint32_t kRankFirst = 8;
// A score entry holds the 64-bit score at 0, the name at 8, the character at 16 and a word stored
// as 0 at 20. A versus entry starts with a 32-bit win count, so its later fields sit 4 bytes
// earlier.
constexpr size_t kScoreEntryBytes = 24;
constexpr size_t kVsWinEntryBytes = 20;

// A character's 1032 bytes are two head words, available and times chosen, and room for 64
// matchups of 16 bytes: 8 + 64 x 16.
constexpr uint32_t kCharaFirst = 8;
constexpr uint32_t kCharaBytes = 1032;
constexpr uint32_t kMatchupFirst = 8;
constexpr uint32_t kMatchupBytes = 16;
constexpr int32_t kFullRating = 100;
constexpr int32_t kSettledMatches = 16;

// The stored indexes count from 1, so the value tables are read at index - 1: the default 4 gives
// 600 and 30.
bool ValidIndex(int32_t index) { return index >= 1 && index <= 9; }

// Puts a bad index right in the record as well as in the answer, so the two value getters can
// change the record. Without this check they would read outside their nine values.
int32_t ReadIndex(uint32_t offset) {
    int32_t index = SaveRecord_Word(kSaveRecordGameSettingEx, offset);
    if (!ValidIndex(index)) {
        index = kExDefaultIndex;
        SaveRecord_SetWord(kSaveRecordGameSettingEx, offset, index);
    }
    return index;
}

uint8_t* RankEntry(SaveRecordId id, int32_t index, size_t bytes) {
    return SaveRecord_Block(id) + kRankFirst + size_t(index) * bytes;
}

// Moves entries index..8 one place down (the tenth falls out) and answers
// the freed place.
uint8_t* OpenRankPlace(SaveRecordId id, int32_t index, size_t bytes) {
    uint8_t* place = RankEntry(id, index, bytes);
    // The ranges overlap, hence memmove. For index 7, 10 - 1 - 7 = 2 entries move, 7 to 8 and 8 to
    // 9; for index 9 nothing moves and the last entry is overwritten by the caller.
    std::memmove(place + bytes, place, size_t(kRankEntryCount - 1 - index) * bytes);
    return place;
}

int64_t ScoreAt(int32_t index) {
    const uint8_t* entry = RankEntry(kSaveRecordScoreRank, index, kScoreEntryBytes);
    // Both words are widened unsigned before they are joined, so a low word with its top bit set
    // does not spread into the high half.
    return int64_t(uint64_t(Le_ReadU32(entry)) | uint64_t(Le_ReadU32(entry + 4)) << 32);
}

bool InTable(int32_t chara) { return chara >= 0 && chara < kCharaResultCount; }

uint32_t CharaOffset(int32_t chara) { return kCharaFirst + kCharaBytes * uint32_t(chara); }

uint32_t MatchupOffset(int32_t chara, int32_t opponent) {
    // Character 2 against opponent 3 lies at 8 + 2 x 1032 + 8 + 3 x 16 = 2128.
    return CharaOffset(chara) + kMatchupFirst + kMatchupBytes * uint32_t(opponent);
}

}  // namespace

// One value outside its range fails the whole block; nothing is repaired here.
bool GameSetting_FieldsValid(const uint8_t* block) {
    for (const FieldRange& field : kGameSettingFields) {
        const int32_t value = Le_ReadI32(block + field.offset);
        if (value < field.low || value > field.high) return false;
    }
    return true;
}

// Writes only the words in the table, so the unchecked ones keep what the block held.
void GameSetting_SetDefaults(uint8_t* block) {
    for (const FieldRange& field : kGameSettingFields) Le_WriteU32(block + field.offset, uint32_t(field.value));
}

void GameSettingEx_Repair() {
    if (SaveRecord_Word(kSaveRecordGameSettingEx, kExOnOff) > 1) SaveRecord_SetWord(kSaveRecordGameSettingEx, kExOnOff, 1);
    for (const uint32_t offset : {kExBattleRecordIndex, kExAfterBattleIndex})
        if (!ValidIndex(SaveRecord_Word(kSaveRecordGameSettingEx, offset)))
            SaveRecord_SetWord(kSaveRecordGameSettingEx, offset, kExDefaultIndex);
}

int32_t GameSettingEx_BattleRecordValue() { return kBattleRecordValues[ReadIndex(kExBattleRecordIndex) - 1]; }

int32_t GameSettingEx_AfterBattleValue() { return kAfterBattleValues[ReadIndex(kExAfterBattleIndex) - 1]; }

void SoundSetting_RepairRecord(bool force) {
    constexpr SaveRecordId id = kSaveRecordSoundSetting;
    // Any other layout value turns force on, which resets all the volumes instead of just those
    // above 100. The word itself becomes 100 here, so a later call without force leaves volumes
    // within the limit alone.
    if (SaveRecord_Word(id, kSoundSettingLayout) != 100) {
        SaveRecord_SetWord(id, kSoundSettingLayout, 100);
        force = true;
    }
    for (const uint32_t offset : {kSoundSettingMaster, kSoundSettingMusic})
        if (force || SaveRecord_Word(id, offset) > 100) SaveRecord_SetWord(id, offset, 100);
    for (int32_t g = 0; g < kSoundSettingGroupCount; ++g) {
        const uint32_t offset = kSoundSettingGroups + 4 * uint32_t(g);
        if (force || SaveRecord_Word(id, offset) > 100) SaveRecord_SetWord(id, offset, 80);
    }
}

ScoreRankEntry ScoreRank_Get(int32_t index) {
    ScoreRankEntry entry;
    if (index < 0 || index >= kRankEntryCount) return entry;
    const uint8_t* at = RankEntry(kSaveRecordScoreRank, index, kScoreEntryBytes);
    entry.score = ScoreAt(index);
    std::memcpy(entry.name, at + 8, kRankNameBytes);
    entry.chara = Le_ReadI32(at + 16);
    return entry;
}

VsWinRankEntry VsWinRank_Get(int32_t index) {
    VsWinRankEntry entry;
    if (index < 0 || index >= kRankEntryCount) return entry;
    const uint8_t* at = RankEntry(kSaveRecordVsWinRank, index, kVsWinEntryBytes);
    entry.wins = Le_ReadI32(at);
    std::memcpy(entry.name, at + 4, kRankNameBytes);
    entry.chara = Le_ReadI32(at + 12);
    return entry;
}

int32_t ScoreRank_Insert(const ScoreRankEntry& entry) {
    for (int32_t i = 0; i < kRankEntryCount; ++i) {
        // An equal score stays ahead of the new one: 50 put into 90, 50, 40 lands at index 2. When
        // no entry is lower, the table is left as it was and the answer is -1.
        if (ScoreAt(i) >= entry.score) continue;
        uint8_t* at = OpenRankPlace(kSaveRecordScoreRank, i, kScoreEntryBytes);
        Le_WriteU32(at, uint32_t(uint64_t(entry.score)));
        Le_WriteU32(at + 4, uint32_t(uint64_t(entry.score) >> 32));
        std::memcpy(at + 8, entry.name, kRankNameBytes);
        Le_WriteU32(at + 16, uint32_t(entry.chara));
        Le_WriteU32(at + 20, 0);
        return i;
    }
    return -1;
}

int32_t VsWinRank_Insert(const VsWinRankEntry& entry) {
    for (int32_t i = 0; i < kRankEntryCount; ++i) {
        // Ties go as in ScoreRank_Insert: the entry already there stays in front.
        if (VsWinRank_Get(i).wins >= entry.wins) continue;
        uint8_t* at = OpenRankPlace(kSaveRecordVsWinRank, i, kVsWinEntryBytes);
        Le_WriteU32(at, uint32_t(entry.wins));
        std::memcpy(at + 4, entry.name, kRankNameBytes);
        Le_WriteU32(at + 12, uint32_t(entry.chara));
        Le_WriteU32(at + 16, 0);
        return i;
    }
    return -1;
}

int32_t CharaResult_Available(int32_t chara) {
    return InTable(chara) ? SaveRecord_Word(kSaveRecordCharaResult, CharaOffset(chara)) : 0;
}

int32_t CharaResult_TimesChosen(int32_t chara) {
    return InTable(chara) ? SaveRecord_Word(kSaveRecordCharaResult, CharaOffset(chara) + 4) : 0;
}

MatchupEntry CharaResult_Matchup(int32_t chara, int32_t opponent) {
    MatchupEntry entry;
    if (!InTable(chara) || !InTable(opponent)) return entry;
    const uint32_t at = MatchupOffset(chara, opponent);
    entry.played = SaveRecord_Word(kSaveRecordCharaResult, at);
    entry.wins = SaveRecord_Word(kSaveRecordCharaResult, at + 4);
    entry.losses = SaveRecord_Word(kSaveRecordCharaResult, at + 8);
    entry.rating = SaveRecord_Word(kSaveRecordCharaResult, at + 12);
    return entry;
}

void CharaResult_SetMatchup(int32_t chara, int32_t opponent, const MatchupEntry& entry) {
    if (!InTable(chara) || !InTable(opponent)) return;
    const uint32_t at = MatchupOffset(chara, opponent);
    SaveRecord_SetWord(kSaveRecordCharaResult, at, entry.played);
    SaveRecord_SetWord(kSaveRecordCharaResult, at + 4, entry.wins);
    SaveRecord_SetWord(kSaveRecordCharaResult, at + 8, entry.losses);
    SaveRecord_SetWord(kSaveRecordCharaResult, at + 12, entry.rating);
}

// Books one match in both directions, with points as the gain of a. Zero points raise only the
// played counts, with no win, loss or rating change. If either character is unavailable or outside
// the table, neither entry changes.
void CharaResult_UpdateMatchup(int32_t a, int32_t b, int32_t points) {
    SaveRecord_Gather(kSaveRecordCharaResult);
    if (!CharaResult_Available(a) || !CharaResult_Available(b)) return;
    MatchupEntry x = CharaResult_Matchup(a, b);
    // Early matches weigh more. With none played the factor is 16 / 2 + 1 = 9, with 14 played it
    // is 2 and from 15 on it is 1, so this has to use the count before it is raised.
    if (x.played < kSettledMatches) points *= (kSettledMatches - x.played) / 2 + 1;
    ++x.played;
    const int32_t opponentRating = CharaResult_Matchup(b, a).rating;
    if (points != 0) {
        // Beating a higher-rated opponent adds one point for each full 16 of difference: 40
        // against 72 adds 2.
        if (opponentRating > x.rating) points += (opponentRating - x.rating) / 16;
        ++x.wins;
        x.rating = std::clamp(x.rating + points, 0, kFullRating);
    }
    CharaResult_SetMatchup(a, b, x);
    MatchupEntry y = CharaResult_Matchup(b, a);
    ++y.played;
    if (points != 0) {
        ++y.losses;
        // Derived from the clamped rating of a, so the pair sums to 100 again: a raised to 45
        // leaves b at 55.
        y.rating = kFullRating - x.rating;
    }
    CharaResult_SetMatchup(b, a, y);
}

// Answers 1 when the choice was counted, and 0 with the count unchanged when the character is
// unavailable or outside the table.
int32_t CharaResult_CountChosen(int32_t a) {
    SaveRecord_Gather(kSaveRecordCharaResult);
    if (!CharaResult_Available(a)) return 0;
    SaveRecord_SetWord(kSaveRecordCharaResult, CharaOffset(a) + 4, CharaResult_TimesChosen(a) + 1);
    return 1;
}

// Brings the two ratings of each available pairing back to a sum of 100 and leaves the match
// counts alone. The loops meet a pairing from both sides, but the second visit finds the sum
// already right and skips it.
void CharaResult_RepairMatchups() {
    for (int32_t a = 0; a < kCharaResultCount; ++a) {
        if (!CharaResult_Available(a)) continue;
        for (int32_t b = 0; b < kCharaResultCount; ++b) {
            if (!CharaResult_Available(b)) continue;
            MatchupEntry x = CharaResult_Matchup(a, b);
            MatchupEntry y = CharaResult_Matchup(b, a);
            // A rating from a damaged file may lie outside 0-100 either way,
            // as far as the 32-bit word reaches: the sum is taken wide.
            if (int64_t(x.rating) + y.rating == kFullRating) continue;
            // Equal ratings do not tell which side is ahead, so both become 50. A character's
            // entry against itself also ends here, as x and y are then the same entry.
            if (x.rating == y.rating) {
                x.rating = y.rating = kFullRating / 2;
            } else if (x.rating < y.rating) {
                // The higher rating decides and the lower one is derived from it: 30 and 80 become
                // 20 and 80, and -5 and 120 become 0 and 100.
                y.rating = std::clamp(y.rating, 0, kFullRating);
                x.rating = kFullRating - y.rating;
            } else {
                x.rating = std::clamp(x.rating, 0, kFullRating);
                y.rating = kFullRating - x.rating;
            }
            CharaResult_SetMatchup(a, b, x);
            CharaResult_SetMatchup(b, a, y);
        }
    }
}

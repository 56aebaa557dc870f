// The downloaded data of one player as the board view reads it: a header
// with the player's card, texts and counters, a status word that tells
// whether the data arrived, and one entry per character id 0-28 (entry 27
// holds the player's totals). The owner of the view fills it from the
// fetched online data; it comes from another machine, so every reader first
// applies the limits below and takes the texts only within their fields.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/net_profile.h"
#include "online/dialogs/stat_lists.h"

struct NetBoardRecord;
struct NetOnlineData;

constexpr int32_t kBoardCharaIds = 29;  // entries for ids 0-28
constexpr int32_t kBoardTotalsId = 27;
constexpr int32_t kBoardTextBytes = 64;
constexpr int32_t kBoardCounters = 7;  // counters 1-7 at 0-6; counter 3 is the level

// The status words of the fetch.
enum BoardRecordStatus : int32_t {
    kBoardRecordNoData = 2,     // nothing to show: the view says so and waits
    kBoardRecordFirstPage = 3,  // the first message page
    kBoardRecordSecondPage = 4, // the second message page
    kBoardRecordReady = 5,      // the data is there
};

struct BoardCharaEntry {
    int32_t value = 0;
    int32_t countA[kBoardCharaIds] = {};  // per opponent; [27] the total
    int32_t countB[kBoardCharaIds] = {};
    int32_t countC[kBoardCharaIds] = {};
    int32_t countD = 0;
    int32_t countE = 0;
    NetStatName nameEntry;  // the 13-byte result text and its two counts
    NetMemberSlotParam param;
};

struct BoardRecord {
    int32_t status = 0;
    int32_t side = 0;
    uint64_t accountId = 0;
    uint8_t idByte = 0;
    int32_t indexPair[2] = {};
    int32_t marker = 0;
    int16_t cardParts[4] = {};
    // The card's rows: what each shows, and its value triple.
    uint8_t groupBytes[3] = {};
    int32_t groupWords[9] = {};
    char name[kBoardTextBytes] = {};
    char comment[kBoardTextBytes] = {};
    uint8_t titleFlag = 0;
    int32_t profileChara = -1;
    int32_t favouriteChara = -1;
    int32_t favouriteValue = 0;
    NetMemberSlotParam favouriteParam;
    int32_t counters[kBoardCounters] = {};
    BoardCharaEntry entries[kBoardCharaIds];
    int32_t lastWord = 0;
};

// The limits every reader applies to its copy: the favourite value and each
// entry's value clamped to 0..99999999; counters 1, 2 and 6 and every A, B,
// D and E to 999999, the level and every C to 999, compared unsigned (so a
// negative count reads as the limit); every text ended within its field.
void BoardRecord_ApplyLimits(BoardRecord& record);

// A text field up to its first zero or its end, whichever comes first.
std::string BoardRecord_FieldText(const char* field, size_t size);

// The profile character's picture index: the record's within the 32 profile
// pictures 0-31, else the default picture 0.
int32_t BoardRecord_ProfilePicture(const BoardRecord& record);

// The view's record of a looked-up player (the player look-up's board result
// record and the online data it fetched): the status is the board record's
// kind (loading, no data, error or ready); a ready record takes the side,
// name, main character (the profile picture) and favourite with its plays
// from the board record, the card's parts from the data's profile, the
// counters (0 room matches, 1 their wins, 2 the rank level, 3 every match
// played, 4 rank matches, 5 casual matches, 6 room matches) and per
// character its points, its matches, wins and this month's matches against
// each opponent, its casual and room plays and its colour.
BoardRecord BoardRecord_FromLookup(const NetBoardRecord& shown, const NetOnlineData& data, uint64_t account);

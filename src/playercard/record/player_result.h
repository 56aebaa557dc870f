// The player-result record: a player's profile and lifetime results (the
// card's texts and parts, IP, play level, per-character ratings and
// match-up counts, single-player records, colour unlocks and the player's
// custom colours). Its persistent part is one 16384-byte little-endian block.
//
// Three records live for the whole run: the local player's, whose block is
// the one the packed system save carries (read once at start-up from
// "./winsave/PlayerResult.dat" when that file exists, never written there),
// and one per side of a match. A side record is prepared for each match:
// copied from the local record for the local player, read from a named
// user's files ("./winsave/userdata/<name>.dat" with its texts mirrored in
// "<name>.ini"), taken from the online match data, or reset as a guest.
//
// Everything runs on the game thread. A record that is not Loaded keeps its
// statistics as they are (the updaters do nothing).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t kPlayerResultBlockBytes = 16384;
constexpr int32_t kPlayerResultCharas = 28;  // rows 0-26 the characters, 27 the totals
constexpr int32_t kPlayerResultPlayable = 27;
constexpr int32_t kPlayerResultNameMax = 32;
constexpr uint32_t kPlayerResultVersion = 2;
constexpr uint32_t kPlayerResultUpgradeMarker = 123456;
constexpr int32_t kPlayerResultColourFirstLocked = 10;
constexpr int32_t kPlayerResultColourLastLocked = 41;

// Block offsets.
namespace prb {
constexpr size_t kCheck = 0;
constexpr size_t kVersion = 4;
constexpr size_t kTitle = 104, kTitleBytes = 64;
constexpr size_t kComment = 168, kCommentBytes = 128;
constexpr size_t kGuild = 296, kGuildBytes = 64;
constexpr size_t kStamp = 360;  // also card-part slot 0
constexpr size_t kLevel = 364;
constexpr size_t kPlayPoints = 368;
constexpr size_t kToNextLevel = 372;
constexpr size_t kBestChara = 376;
constexpr size_t kTimeOfDay = 380;
constexpr size_t kIp = 396;
constexpr size_t kTitlePlate = 400;
constexpr size_t kIdFields = 420;  // three words
constexpr size_t kMatchCounters = 488;  // four words
constexpr size_t kInfoItems = 568;  // three words
constexpr size_t kRows = 616, kRowBytes = 128;
constexpr size_t kRowBest = 2, kRowLast = 4, kRowPlayed = 8, kRowWon = 64;
constexpr size_t kRowSum = 2 * kPlayerResultPlayable;  // the count entry of opponent 27: the sum
// The block the online menus copy from the local record when they build a
// side record. It lies over rows 15-19 (from byte 116 of row 15); saves carry
// it where it is, so both keep their places.
constexpr size_t kOnlineCopy = 2652, kOnlineCopyBytes = 512;
constexpr size_t kOptions = 4216, kOptionsBytes = 512;
constexpr size_t kOptCharaBytes = 1, kOptRatings = 32, kOptTimeOfDay = 256, kOptDefaultColour = 272;
constexpr size_t kUnlockMasks = 5456;
constexpr size_t kCustomColours = 7168, kCustomColoursBytes = 4096;
constexpr size_t kSpPairs = 11264, kSpSmallest = 11488, kSpLargest = 11600;
}  // namespace prb

// The card parts a menu may read or set, numbered as the customize unlocks
// number them (frame 0, panel 1, character 2, plate base 3); any other kind
// names the time stamp.
constexpr int32_t kCardKindPlateBase = 3;

struct PlayerInfoRowValues {
    int32_t values[3] = {};
};

struct PlayerResultRecord {
    // The leading words, in the order the battle-state snapshot keeps them.
    uint32_t isMainFile = 0;  // 1: "./winsave/PlayerResult.dat"; 0: a named user's files
    uint32_t isGuest = 0;     // a side that stands for no saved profile
    uint32_t loaded = 0;      // prepared for use: the statistics updaters work
    uint32_t isFresh = 1;     // only reset, nothing loaded: never saved
    uint32_t prepareCount = 0;
    int32_t ratingChange = 0;       // the last online one-on-one match's change
    int32_t ratingChangeShown = 0;  // how much of it the result screen counted up
    std::array<uint8_t, kPlayerResultBlockBytes> block{};
    std::array<int32_t, kPlayerResultCharas> rankIndex{};  // -1 on reset; not in the block
    char displayName[64] = {};
    std::string userName;  // a named user's file name; empty for the local record
    // The data file was damaged and no .bak of it could be made: saving
    // leaves it alone.
    bool keepFile = false;
    uint8_t useAccountName = 0;
    uint64_t accountId = 0;
    char accountIdText[64] = {};
    PlayerInfoRowValues infoRows[3];
};

// What the record uses of the parts above it. Handed over whole; an empty
// entry does nothing and answers its documented default.
struct PlayerResultServices {
    // The system save's profile-changed flag: set, the save flow writes.
    void (*markChanged)() = nullptr;
    // The points-spent total of the save data (capped by the caller's
    // arithmetic here at 99,999,999): read and stored. Empty: a total kept
    // in memory for the run.
    uint32_t (*pointsSpent)() = nullptr;
    void (*setPointsSpent)(uint32_t total) = nullptr;
    // The custom colour store in its 4096-byte stored form (the reset copies
    // it into the local record). Empty: zeros.
    void (*customColours)(uint8_t* out) = nullptr;
    // Whether the online menus are active (false), and whether an online
    // match runs (false).
    bool (*onlineMenus)() = nullptr;
    bool (*onlineMatch)() = nullptr;
};
void PlayerResult_SetServices(const PlayerResultServices& services);

// The local record and the two side records.
extern PlayerResultRecord g_PlayerResultLocal;
extern PlayerResultRecord g_PlayerResultSides[2];
PlayerResultRecord& PlayerResult_GetLocalRecord();
// Side 0 or 1; null for another side.
PlayerResultRecord* PlayerResult_Side(int32_t side);

// Back to the start of a run: the local record set to the main file and
// reset, both sides fresh guests-to-be (tests; start-up).
void PlayerResult_InitAll();

// The check word of a block image (16384 bytes): 0xAA, the 8-bit byte sum
// and the 16-bit sum of the little-endian words of bytes 4-16383.
uint32_t PlayerResult_CheckWordOf(const uint8_t* block);
// Whether a block image is valid: a nonzero word at 4 and a matching check.
bool PlayerResult_IsValidBlock(const uint8_t* block);

void PlayerResult_Reset(PlayerResultRecord& record);
uint32_t PlayerResult_ComputeCheck(const PlayerResultRecord& record);
// Stores the check word.
void PlayerResult_StoreCheck(PlayerResultRecord& record);
// 1 when valid; otherwise resets the record and answers -1.
int32_t PlayerResult_Validate(PlayerResultRecord& record);

// Whether a user name may name the user's files: not empty, at most 64
// bytes, no '/', '\\', "..", control byte or anything the file-name
// sanitiser would change. A refused name loads as a fresh record and saves
// nothing.
bool PlayerResult_IsSafeUserName(std::string_view name);
// The file paths of a record ("./winsave/PlayerResult.dat", or the user's
// ".dat" and ".ini"); empty for a user name that is refused.
std::string PlayerResult_DataPath(const PlayerResultRecord& record);
std::string PlayerResult_IniPath(std::string_view userName);

// The local record's block was just replaced by the copy the system save
// carries (validBefore: whether it passed the check before the save's own
// conversions touched it). A block that did not pass (a save from before
// the profile, or damage) starts anew, keeping its custom colours; either
// way the check word is brought up to date.
void PlayerResult_TakeSavedBlock(bool validBefore);

// Reads the block (and a named user's ini) and validates; 1 when read (for
// a named user: when the ini loaded too).
int32_t PlayerResult_Load(PlayerResultRecord& record);
// Stamps, validates and writes the block (and a named user's ini). 0 with
// nothing written for an empty or refused user name (the local record
// among them); 1 otherwise.
int32_t PlayerResult_Save(PlayerResultRecord& record);
// The side data an online match supplies for a record.
struct PlayerResultMatchData {
    uint64_t accountId = 0;
    char title[64] = {};
    int32_t ratings[kPlayerResultCharas] = {};
    uint16_t played[kPlayerResultCharas][kPlayerResultCharas] = {};
    uint16_t won[kPlayerResultCharas][kPlayerResultCharas] = {};
    int32_t cardParts[4] = {};
    int32_t infoItems[3] = {};
    PlayerInfoRowValues infoRows[3];
};
// Makes the record ready for a side: from the match data during an online
// match (matchData, when given), from its files (or for a side with no user
// name, from the local record as it stands), or neutral while the online
// menus are active. Answers 1.
int32_t PlayerResult_Fill(PlayerResultRecord& record, const PlayerResultMatchData* matchData = nullptr);
// fresh: reset keeping the guest byte, IsFresh 1; otherwise Fill, IsFresh 0.
// Then Loaded 1 and PrepareCount + 1. Answers IsFresh.
uint32_t PlayerResult_Prepare(PlayerResultRecord& record, bool fresh,
                              const PlayerResultMatchData* matchData = nullptr);
// Saves the side's record unless it is fresh; the save's answer, else 0.
int32_t PlayerResult_SaveSide(int32_t side);
// The side record reset keeping its guest byte, a preparation counted,
// Loaded and IsFresh 1, and the source's block copied.
void PlayerResult_CopyFrom(int32_t side, const PlayerResultRecord& source);

void PlayerResult_SetName(PlayerResultRecord& record, std::string_view text);
void PlayerResult_SetTitle(PlayerResultRecord& record, std::string_view text);
std::string PlayerResult_GetTitle(const PlayerResultRecord& record);
std::string PlayerResult_GetComment(const PlayerResultRecord& record);
// The guild text while the plate-base id is 2, else empty.
std::string PlayerResult_GetGuild(const PlayerResultRecord& record);
int32_t PlayerResult_GetCardPart(const PlayerResultRecord& record, int32_t kind);
// Stores a changed value and sets the profile-changed flag.
void PlayerResult_SetCardPart(PlayerResultRecord& record, int32_t kind, int32_t value);

// The IP balance of the local record; setting a lower one adds the
// difference to the points-spent total (at most 99,999,999).
uint32_t PlayerResult_GetIp();
void PlayerResult_SetIp(uint32_t value);
uint32_t PlayerResult_PointsSpent();

// Colours below 10 always; a Loaded record also every colour above 41, and
// 10-41 by the character's unlock mask.
bool PlayerResult_IsColourUnlocked(const PlayerResultRecord& record, int32_t chara, int32_t colour);
uint32_t PlayerResult_UnlockMask(const PlayerResultRecord& record, int32_t chara);
// The local record offers every colour of every character: its masks are
// made full at start-up and whenever it starts anew.
void PlayerResult_KeepLocalUnlocks();
// The default colour of a character (0-46) chosen in the colour menus.
int32_t PlayerResult_GetDefaultColour(const PlayerResultRecord& record, int32_t chara);
void PlayerResult_SetDefaultColour(PlayerResultRecord& record, int32_t chara, int32_t colour);

int32_t PlayerResult_GetRating(const PlayerResultRecord& record, int32_t chara);
// Only while Loaded; also recomputes the best-rated character.
void PlayerResult_SetRating(PlayerResultRecord& record, int32_t chara, int32_t value);
void PlayerResult_SetLastValue(PlayerResultRecord& record, int32_t chara, int32_t value);
void PlayerResult_AddMatchup(PlayerResultRecord& record, int32_t chara, int32_t opponent, bool won);
uint16_t PlayerResult_Played(const PlayerResultRecord& record, int32_t row, int32_t opponent);
uint16_t PlayerResult_Won(const PlayerResultRecord& record, int32_t row, int32_t opponent);
// The local hour's counter (hour from the caller: 0-23).
void PlayerResult_CountTimeOfDay(PlayerResultRecord& record, int32_t hour);
int32_t PlayerResult_UpdateLargest(PlayerResultRecord& record, int32_t chara, uint32_t value);
int32_t PlayerResult_UpdateSmallest(PlayerResultRecord& record, int32_t chara, uint32_t value);
int32_t PlayerResult_UpdatePair(PlayerResultRecord& record, int32_t chara, uint32_t value, uint32_t key);
// A character's single-player records as stored (entry 27: the best over
// all characters): the largest value, the smallest nonzero one, and the
// best (value, key) pair.
struct PlayerSingleRecords {
    uint32_t largest = 0;
    uint32_t smallest = 0;
    uint32_t pairValue = 0, pairKey = 0;
};
PlayerSingleRecords PlayerResult_SingleRecords(const PlayerResultRecord& record, int32_t chara);
void PlayerResult_UpgradeIdFields(PlayerResultRecord& record);
// "playername" of a user's ini (up to 32 characters); 1 when nonempty.
int32_t PlayerResult_ReadIniName(std::string_view userName, char* out, size_t size);
// The local time as 14 digits, or empty.
void PlayerResult_FormatTimeStamp(char* out, size_t size);

// After a change made through PlayerResult_SetWord: the check word stored
// and, for the local record, the profile-changed flag set.
void PlayerResult_Changed(PlayerResultRecord& record);

// Little-endian words of a block.
uint32_t PlayerResult_Word(const PlayerResultRecord& record, size_t offset);
void PlayerResult_SetWord(PlayerResultRecord& record, size_t offset, uint32_t value);

// What an ending plays, from two data files:
// - the ending picture information ("BattleRes/talk/st_ending/ed_cg_info.csv"
//   for record 0, "ed_cg_info_0001.csv" for record 1): how many last pictures
//   the ending shows and their skip delay, fade and hold frames, and the
//   staff roll's images in order;
// - the talk ending information ("BattleRes/talk/script/talk_ending_info.csv"):
//   the staff roll's speed constants and, per game-mode category and
//   character, the ending's music, length value and picture record.
// Missing files keep the defaults; a malformed ending information file puts
// every table back to its defaults, so an ending always plays.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* kEndingFolder = "BattleRes/talk/st_ending";
constexpr const char* kEndingInfoPath = "BattleRes/talk/script/talk_ending_info.csv";
constexpr int32_t kEndingCgRecords = 2;
constexpr int32_t kEndingMaxPictures = 10;
// The staff roll holds no more images than this.
constexpr int32_t kEndingMaxRollImages = 64;
constexpr int32_t kEndingMaxInfos = 10;
constexpr int32_t kEndingMaxListEntries = 32;
constexpr int32_t kEndingInfoNameMax = 31;
constexpr int32_t kEndingCharaNameMax = 7;
// Categories of the ending list.
constexpr int32_t kEndingCategoryNormal = 0;
constexpr int32_t kEndingCategoryBossRush = 6;

struct EndingCgInfo {
    int32_t pictureCount = 0;
    int32_t skipDelay = 60;
    int32_t fadeFrames = 30;
    int32_t holdFrames = 240;
    std::vector<std::string> rollImages;
};

// The constants of the staff roll and what an ending without an entry gets.
struct EndingDefaults {
    int32_t music = 1;
    int32_t length = 94;
    int32_t cgIndex = 0;
    int32_t speedDivisor = 8192;
    int32_t subPixelUnit = 256;
    int32_t baseSpeed = -1310;
};

struct EndingInfoEntry {
    std::string name;
    int32_t music = 1;
    int32_t length = 94;
    int32_t cgIndex = 0;
};

struct EndingListEntry {
    int32_t category = kEndingCategoryNormal;
    std::string chara;
    int32_t routeFlag = 0;
    std::string infoName;
};

struct EndingTables {
    EndingDefaults defaults;
    std::vector<EndingInfoEntry> infos;
    std::vector<EndingListEntry> list;
};

struct EndingLookup {
    bool found = false;
    int32_t music = 1;
    int32_t length = 94;
    int32_t cgIndex = 0;
};

// Record 0 or 1 from its file (defaults first); LoadAll reads both.
void LoadEndingCGInfo(int32_t index);
void LoadAllEndingCGInfo();
// The record the current ending uses (the global ending CG index).
const EndingCgInfo& EndingCg_Current();
EndingCgInfo& EndingCg_Record(int32_t index);
int32_t EndingCg_Index();
void EndingCg_SetIndex(int32_t index);
// Parses one ending picture information file's text (tests, the loader).
EndingCgInfo EndingCg_Parse(char* text, uint32_t length);

// Defaults, then the ending information file; false when it is missing or
// malformed (every table then holds its defaults).
bool LoadEndingInfo();
bool EndingInfo_Parse(char* text, uint32_t length);
// Sets the defaults and returns the tables.
const EndingTables& ResetEndingInfo();
const EndingTables& EndingInfo_Tables();
// The ending of a character in a category; routeVariant is the arcade
// route's variant (an entry with route flag 1 matches only on variant 1).
EndingLookup LookupEnding(int32_t category, const char* chara, int32_t routeVariant);

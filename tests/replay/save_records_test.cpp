// The seven record files: their bytes, the checks that reset or repair a
// block, the rankings and match-ups, and what a damaged file leaves behind.
#include <climits>
#include <cstring>

#include "battle/records/progress_records.h"
#include "files/byte_order.h"
#include "replay/save/save_play_time.h"
#include "replay/save/save_record_rules.h"
#include "replay/save_test_support.h"

namespace {

using SaveRecordsTest = SaveDataTest;

TEST_F(SaveRecordsTest, AFreshGameSettingsFileHoldsItsDefaultsAndThePattern) {
    ASSERT_TRUE(SaveRecord_Write(kSaveRecordGameSetting));
    const std::vector<uint8_t> file = ReadBytes(RecordPath(kSaveRecordGameSetting));
    ASSERT_EQ(file.size(), 512u);
    const std::vector<uint8_t> head(file.begin() + 4, file.begin() + 0x2C);
    EXPECT_EQ(head, (std::vector<uint8_t>{0x00, 0x00, 0xF0, 0xFF, 2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,
                                          2, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ((std::vector<uint8_t>(file.begin() + 68, file.begin() + 72)), (std::vector<uint8_t>{0xFF, 0xF8, 0xF1, 0xEA}));
    EXPECT_EQ(file[511], SaveRecord_PatternByte(511 - 68));
}

// A damaged file: what the load answers, what the block holds afterwards,
// whether the file was rewritten, and that the damaged file was kept.
TEST_F(SaveRecordsTest, DamagedFilesAreResetOrRepairedAsTheirChecksSay) {
    struct Case {
        const char* what;
        SaveRecordId id;
        uint32_t offset;
        int32_t value;
        int32_t loadResult;
        int32_t after;  // the word at offset once loaded
        bool rewritten;
    };
    const Case cases[] = {
        {"game setting out of range", kSaveRecordGameSetting, 60, 9, 0, 0, true},
        {"wrong marker", kSaveRecordScoreRank, 4, 0x12345678, 0, int32_t(kSaveRecordMarker), true},
        {"broken pattern", kSaveRecordVsWinRank, 208, 0, 0, int32_t(0xEAF1F8FF), true},
        {"extra setting above 1", kSaveRecordGameSettingEx, 8, 7, 1, 1, false},
        {"extra index 0", kSaveRecordGameSettingEx, 12, 0, 1, 4, false},
        {"sound layout not 100", kSaveRecordSoundSetting, 8, 99, 1, 100, false},
        {"sound volume above 100", kSaveRecordSoundSetting, 12, 180, 1, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveDataFiles_Reset();
        std::vector<uint8_t> file(SaveRecord_Block(c.id), SaveRecord_Block(c.id) + SaveRecord_Format(c.id).fileSize);
        Le_WriteU32(file.data() + c.offset, uint32_t(c.value));
        const auto path = RecordPath(c.id);
        std::filesystem::remove(path.string() + ".bak");
        WriteBytes(path, file);
        EXPECT_EQ(SaveRecord_Load(c.id), c.loadResult);
        EXPECT_EQ(SaveRecord_Word(c.id, c.offset), c.after);
        EXPECT_EQ(ReadBytes(path) != file, c.rewritten);
        // Nothing the player had is lost unseen: a rewritten file is kept.
        EXPECT_EQ(std::filesystem::exists(path.string() + ".bak"), c.rewritten);
        if (c.rewritten) {
            EXPECT_EQ(ReadBytes(path.string() + ".bak"), file);
        }
    }
}

TEST_F(SaveRecordsTest, AMissingFileKeepsTheDefaultsAndAShortOneReplacesTheStart) {
    EXPECT_EQ(SaveDataFiles_LoadSettings(), 1);
    EXPECT_FALSE(std::filesystem::exists(RecordPath(kSaveRecordGameSetting)));

    SaveDataFiles_Reset();
    std::vector<uint8_t> start(SaveRecord_Block(kSaveRecordPlayTime), SaveRecord_Block(kSaveRecordPlayTime) + 8);
    Le_WriteU32(start.data() + 4, 3600);
    WriteBytes(RecordPath(kSaveRecordPlayTime), start);
    EXPECT_EQ(SaveRecord_Load(kSaveRecordPlayTime), 1);
    EXPECT_EQ(SaveRecord_Word(kSaveRecordPlayTime, 4), 3600);
    EXPECT_EQ(SaveRecord_Block(kSaveRecordPlayTime)[24], 0xFF);
    // An empty file hands over nothing, not even a pointer.
    SaveRecord_TakeBytes(kSaveRecordPlayTime, nullptr, 0);
    EXPECT_EQ(SaveRecord_Word(kSaveRecordPlayTime, 4), 3600);
}

TEST_F(SaveRecordsTest, ASecondLoadChecksTheBlockWithoutRereadingTheFile) {
    ASSERT_TRUE(SaveRecord_Write(kSaveRecordGameSetting));
    EXPECT_EQ(SaveRecord_Load(kSaveRecordGameSetting), 1);
    std::vector<uint8_t> file = ReadBytes(RecordPath(kSaveRecordGameSetting));
    Le_WriteU32(file.data() + 8, 4);
    WriteBytes(RecordPath(kSaveRecordGameSetting), file);
    EXPECT_EQ(SaveRecord_Load(kSaveRecordGameSetting), 1);
    EXPECT_EQ(SaveRecord_Word(kSaveRecordGameSetting, 8), 2);
}

// The start-up stops the players' entries (a play stopping) before the
// record files are read: the play-time record on disk must not be written
// over with a fresh record's counts then, only once it was read.
TEST_F(SaveRecordsTest, ThePlayTimeRecordIsNotWrittenBeforeItWasRead) {
    g_SavePlayTime.playCount = 5;
    ASSERT_TRUE(SaveRecord_Write(kSaveRecordPlayTime));
    const std::vector<uint8_t> saved = ReadBytes(RecordPath(kSaveRecordPlayTime));
    SaveDataFiles_Reset();
    g_PlayTimeSaveHooks = SavePlayTime_Hooks();
    PlayTimeStop stop;
    stop.stopSide0 = 1;
    stop.playCountAdd = 1;
    PlayTime_Update(stop);
    PlayTime_SaveCheck();
    EXPECT_EQ(ReadBytes(RecordPath(kSaveRecordPlayTime)), saved);
    EXPECT_EQ(SaveDataFiles_LoadGroup(), 1);
    EXPECT_EQ(g_SavePlayTime.playCount, 5);
    PlayTime_Update(stop);
    SaveDataFiles_Reset();
    EXPECT_EQ(SaveDataFiles_LoadGroup(), 1);
    EXPECT_EQ(g_SavePlayTime.playCount, 6);
    PlayTime_Reset();
}

TEST_F(SaveRecordsTest, RankingsMatchUpsAndRatingRepairs) {
    ScoreRankEntry entry;
    entry.score = ScoreRank_Get(4).score;
    std::memcpy(entry.name, "NEW", 4);
    EXPECT_EQ(ScoreRank_Insert(entry), 5);
    EXPECT_STREQ(ScoreRank_Get(5).name, "NEW");
    entry.score = 1;
    EXPECT_EQ(ScoreRank_Insert(entry), -1);

    // The character table marks who is available.
    for (int32_t chara : {3, 5}) g_SaveDataVsWinRank.randomPool[chara] = 1;
    SaveRecord_Gather(kSaveRecordCharaResult);
    CharaResult_SetMatchup(3, 5, MatchupEntry{0, 0, 0, 70});
    CharaResult_SetMatchup(5, 3, MatchupEntry{0, 0, 0, 70});
    CharaResult_RepairMatchups();
    EXPECT_EQ(CharaResult_Matchup(3, 5).rating, 50);
    EXPECT_EQ(CharaResult_Matchup(5, 3).rating, 50);
    // Ratings of a damaged file, as far as the word reaches either way, come
    // back as a pair that adds up to 100.
    const struct {
        int32_t x, y, wantX;
    } damaged[] = {{INT32_MAX, INT32_MAX, 50}, {INT32_MAX, 1, 100},     {INT32_MIN, INT32_MIN, 50},
                   {INT32_MIN, INT32_MAX, 0},  {INT32_MAX, INT32_MIN, 100}, {-5, 30, 70}};
    for (const auto& c : damaged) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        CharaResult_SetMatchup(3, 5, MatchupEntry{0, 0, 0, c.x});
        CharaResult_SetMatchup(5, 3, MatchupEntry{0, 0, 0, c.y});
        CharaResult_RepairMatchups();
        EXPECT_EQ(CharaResult_Matchup(3, 5).rating, c.wantX);
        EXPECT_EQ(CharaResult_Matchup(5, 3).rating, 100 - c.wantX);
    }
    CharaResult_SetMatchup(3, 5, MatchupEntry{0, 0, 0, 50});
    CharaResult_SetMatchup(5, 3, MatchupEntry{0, 0, 0, 50});

    CharaResult_UpdateMatchup(3, 5, 3);
    EXPECT_EQ(CharaResult_Matchup(3, 5).rating, 77);
    EXPECT_EQ(CharaResult_Matchup(5, 3).rating, 23);
    EXPECT_EQ(CharaResult_Matchup(5, 3).losses, 1);
    for (int32_t chara : {3, 5}) g_SaveDataVsWinRank.randomPool[chara] = 0;
}

}  // namespace

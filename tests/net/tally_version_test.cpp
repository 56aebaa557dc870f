/*
 * Checks the win and loss tally of a series, the stage shown behind the network menu, the match
 * record with its report, and the version number read from a file. The code under test keeps its
 * results in globals such as g_VersusTally, g_NetMenuBgRequest and g_NetVersion. Tests therefore
 * reset or set what they depend on and put back the stage picker and search path they installed.
 * Match records are the exception: they live in an object whose create and report hooks are
 * replaced by counters, so a test sees whether a request would have gone out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/dx_file.h"

#include "net/rooms/match_record.h"
#include "net/rooms/versus_tally.h"

namespace {

TEST(TallyVersion, SeriesKeepsWinsLossesAndStreaks) {
    VersusTally_Reset();
    // Side 0 wins runs of two and three around one win by side 1, so its best streak is 3 and the
    // current streak is also 3. Each win is a loss for the other side.
    for (int32_t winner : {0, 0, 1, 0, 0, 0}) VersusTally_Record(winner);
    const VersusTally& t = g_VersusTally;
    EXPECT_EQ(t.wins[0], 5);
    EXPECT_EQ(t.wins[1], 1);
    EXPECT_EQ(t.losses[0], 1);
    EXPECT_EQ(t.losses[1], 5);
    EXPECT_EQ(t.streak, 3);
    EXPECT_EQ(t.bestStreak[0], 3u);
    EXPECT_EQ(t.bestStreak[1], 1u);
    EXPECT_EQ(t.lastWinner, 0);
    EXPECT_EQ(t.total, 6);

    VersusTally_Reset();
    // The -1 is a match without a winner. It counts in the total, which reaches 4, but breaks the
    // run: side 1 goes to 2, then starts again at 1, while its best stays 2.
    for (int32_t winner : {1, 1, -1, 1}) VersusTally_Record(winner);
    EXPECT_EQ(t.streak, 1) << "a match without a winner ends the streak";
    EXPECT_EQ(t.bestStreak[1], 2u);
    EXPECT_EQ(t.total, 4);
}

int32_t g_nextStage = 0;
int32_t NextStage() { return ++g_nextStage; }

TEST(TallyVersion, MenuStageFollowsTheSelection) {
    NetLocalSelection_SetStagePicker(NextStage);
    g_nextStage = 4;
    NetMatchEntry selection;
    NetLocalSelection_Update(selection, false);
    EXPECT_EQ(g_NetMenuBgRequest.shownStage, 0) << "an unvalidated selection changes nothing";
    EXPECT_EQ(g_nextStage, 4);

    selection.flagB = 0;
    selection.stage = 0;
    // Two draws follow from the counter at 4: the first, 5, goes to the background and the second,
    // 6, to the selection.
    NetLocalSelection_Update(selection, false);
    EXPECT_EQ(g_NetMenuBgRequest.shownStage, 5) << "stage 0 is replaced by a random stage";
    EXPECT_EQ(selection.stage, 6) << "and the selection draws one of its own";
    EXPECT_EQ(g_NetMenuBgRequest.changed, 0);

    // Stage 5 is the one already shown. The flag is set beforehand to show that the call does not
    // clear it either.
    g_NetMenuBgRequest.changed = 1;
    selection.stage = 5;
    NetLocalSelection_Update(selection, true);
    EXPECT_EQ(g_NetMenuBgRequest.changed, 1) << "an unchanged stage leaves the flag as it was";
    selection.stage = 2;
    g_NetMenuBgRequest.changed = 0;
    NetLocalSelection_Update(selection, true);
    EXPECT_EQ(g_NetMenuBgRequest.changed, 1);
    EXPECT_EQ(g_NetMenuBgRequest.requestedStage, 2);
    EXPECT_EQ(selection.stage, 2);

    selection.flagA = 1;
    // The fixed stages above drew nothing, so the counter still stands at 6: this call gives 7 to
    // the background and 8 to the selection.
    NetLocalSelection_Update(selection, true);
    EXPECT_EQ(g_NetMenuBgRequest.requestedStage, 7);
    EXPECT_EQ(selection.stage, 8) << "a random selection draws again on every call";
    // The picker is a global setting, so it is removed for the tests that follow.
    NetLocalSelection_SetStagePicker(nullptr);
}

struct MatchFixture : ::testing::Test {
    void SetUp() override {
        // Texts are found by position: 3 to 5 are the match texts, 6 and 7 the two limits, and 9
        // the name of the second player.
        g_NetMatchTexts.fields = {"0", "1", "2", "lobby-ranked", "lobby-casual", "room", "2678401", "86400", "P1", "P2"};
        match = NetMatchObject();
        created = 0;
        match.create = [this](NetMatchObject&) { ++created; };
    }
    NetMatchObject match;
    int created = 0;
    const uint64_t ids[2] = {11, 22};
};

TEST_F(MatchFixture, OnlySideZeroCreatesTheRecordAndOnlyForKnownMatches) {
    struct Case {
        int32_t side, kind, mode;
        const char* text;  // null: no record
    };
    // A lobby match needs mode 1 or 2, a room match is accepted here with mode 7, and kind 3 gives
    // no record at all.
    const Case cases[] = {
        {1, kNetRoomMatch, 0, nullptr},         {0, kNetLobbyMatch, 3, nullptr}, {0, kNetLobbyMatch, 0, nullptr},
        {0, kNetLobbyMatch, 2, "lobby-ranked"}, {0, kNetLobbyMatch, 1, "lobby-casual"},
        {0, kNetRoomMatch, 7, "room"},          {0, 3, 1, nullptr},
    };
    for (const Case& c : cases) {
        // Called again by hand so that each case begins with a fresh match and a zero count;
        // otherwise earlier creations would add up.
        SetUp();
        NetMatchRecord_Create(match, c.side, c.kind, c.mode, ids);
        EXPECT_EQ(created, c.text ? 1 : 0) << c.side << " " << c.kind << " " << c.mode;
        if (!c.text) continue;
        EXPECT_EQ(match.text, c.text);
        EXPECT_EQ(match.players[1].name, "P2");
        EXPECT_EQ(match.players[1].accountId, 22u);
        EXPECT_EQ(match.requestedStatus, 0);
    }
}

TEST_F(MatchFixture, LimitTextsOutOfRangeKeepThePreviousValue) {
    NetMatchRecord_InitPlayers(match);
    EXPECT_EQ(match.limitA, 2678400) << "2678401 is out of range";
    EXPECT_EQ(match.limitB, 86400);
    g_NetMatchTexts.fields[7] = "600";
    // A number with trailing characters is rejected as a whole; it is not read as 12.
    g_NetMatchTexts.fields[6] = "12x";
    NetMatchRecord_InitPlayers(match);
    EXPECT_EQ(match.limitB, 600);
    EXPECT_EQ(match.limitA, 2678400);
}

TEST_F(MatchFixture, ReportPlacingsWaitWhileARequestRuns) {
    int reports = 0;
    match.report = [&](NetMatchObject&) { ++reports; };
    // The second argument has to be 0 for a report to go out. The third is the winner, whose
    // placing is 1 while the other side gets 2; with -1 both get 1.
    NetMatchRecord_Report(match, 1, 0);
    EXPECT_EQ(reports, 0);
    NetMatchRecord_Report(match, 0, 1);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(match.placings[0], 2);
    EXPECT_EQ(match.placings[1], 1);
    // State 3 stands for a running request. The placings are still updated at once, but the report
    // is marked pending instead of being sent.
    match.state = 3;
    NetMatchRecord_Report(match, 0, -1);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(match.reportPending);
    EXPECT_EQ(match.placings[0], 1);
    EXPECT_EQ(match.placings[1], 1);
}

TEST(TallyVersion, VersionIsTheFirstFieldOfTheFirstLine) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tally_version_files";
    std::filesystem::create_directories(dir / "grpdat/Network/csv");
    DxFile_SetSearchPath(0, (dir.string() + "/").c_str());
    struct Case {
        const char* text;  // null: no file
        int32_t version;
    };
    // An empty first line gives -1 and the 7 below it is not used. Text that is no number gives 0,
    // so 0 and -1 tell a bad field from a missing one.
    const Case cases[] = {
        {"12,extra\r\n3\r\n", 12}, {"\r\n7\r\n", -1}, {"", -1}, {"x9\n", 0}, {nullptr, -1},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir / "grpdat/Network/csv/ver.csv");
        // Binary mode keeps the line ends as written. The temporary stream closes at the end of
        // the statement, so the file is complete before it is loaded.
        if (c.text) std::ofstream(dir / "grpdat/Network/csv/ver.csv", std::ios::binary) << c.text;
        EXPECT_EQ(NetVersion_Load(), c.version) << (c.text ? c.text : "no file");
        EXPECT_EQ(g_NetVersion, c.version);
    }
    NetVersion_Release();
    EXPECT_EQ(g_NetVersion, -1);
    DxFile_SetSearchPath(0, "");
    std::filesystem::remove_all(dir);
}

}  // namespace

/*
 * Checks the frame data export: which columns are chosen, the header, the text of each cell and
 * the file that results. The exporter keeps its columns, move list, file name and open file
 * between calls, so the fixture sets them before each test and takes them back afterwards. Cell
 * tests go through Row, which swaps in the wanted columns and formats one move without a file. The
 * file test follows the full order of open, header, rows and close, and only then reads the text
 * back.
 */
#include "shell/frame_data_export.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.h"

namespace {

// A phase is a kind and a length in frames. Kind 1 is active; kind 0 counts as startup or recovery
// depending on which side of the active frames it lies.
FrameDataMove Move(const std::string& name, std::vector<FrameDataPhase> phases) {
    FrameDataMove move;
    move.name = name;
    move.phases = std::move(phases);
    return move;
}

FrameDataElement Hit(int32_t damage, int32_t hitStun, int32_t guardStun) {
    FrameDataElement e;
    e.secondFlag = 1;
    e.damage = damage;
    e.hitStun = hitStun;
    e.guardStun = guardStun;
    return e;
}

class FrameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameData_ClearColumns();
        FrameData_SetMoveList(&list);
        FrameData_SetFileName((folder / "frames.txt").string().c_str());
    }
    void TearDown() override {
        // The file is closed before the folder member is destroyed, since an open file can keep a
        // folder from being removed on Windows. The move list pointer is dropped for a like
        // reason: it points into this fixture.
        FrameData_Close();
        FrameData_SetMoveList(nullptr);
        FrameData_ClearColumns();
    }

    // Replaces whatever columns were set, so calls within one test do not add up.
    std::string Row(const FrameDataMove& move, std::initializer_list<int32_t> columns) {
        FrameData_ClearColumns();
        for (int32_t column : columns) FrameData_AddColumn(column);
        return FrameData_RowText(move, 0);
    }

    // Opened as binary to see the line ends exactly as written. Call it after FrameData_Close,
    // when the whole text has reached the disk.
    std::string File() const {
        std::ifstream in(folder / "frames.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempFolder folder;
    FrameDataMoveList list;
};

TEST_F(FrameDataTest, ColumnsByNameAndTheHeader) {
    // An unknown name and a null one also return 1 but add nothing, so five calls leave three
    // columns.
    for (const char* name : std::initializer_list<const char*>{"No", "MoveName", "Startup", "Nonsense", nullptr})
        EXPECT_EQ(FrameData_AddColumnByName(name), 1);
    EXPECT_EQ(FrameData_ColumnCount(), 3);
    // Adding by number returns the new count and does not check the number; 77 only shows up as
    // the error text in the header.
    EXPECT_EQ(FrameData_AddColumn(77), 4);
    std::string header;
    FrameData_HeaderText(&header);
    EXPECT_EQ(header, "No.,MoveName,Startup,XXX_TypeError_XXX");
    EXPECT_EQ(FrameData_GetColumn(3), 77);
    // An index past either end gives kFdColumnCount, which stands for no column.
    EXPECT_EQ(FrameData_GetColumn(4), kFdColumnCount);
    EXPECT_EQ(FrameData_GetColumn(-1), kFdColumnCount);
}

TEST_F(FrameDataTest, NothingIsWrittenWithoutAnOpenFile) {
    EXPECT_EQ(FrameData_WriteHeader(), 0);
    EXPECT_EQ(FrameData_WriteAll(), 0);
    EXPECT_EQ(FrameData_WriteRow(0, 0), 0);
}

TEST_F(FrameDataTest, ExcludedMovesWriteNoRowAndKeepTheNumbering) {
    list.moves = {Move("jab", {{0, 3}, {1, 2}, {0, 8}}), Move("taunt", {{0, 30}}), Move("kick", {{0, 5}, {1, 3}})};
    // With a second "taunt" in the list, excluding by name must mark both entries, and the return
    // value counts them.
    list.moves.push_back(list.moves[1]);
    EXPECT_EQ(FrameData_ExcludeMove("taunt"), 2);
    EXPECT_EQ(FrameData_ExcludeMove(nullptr), 0);
    FrameData_AddColumnByName("No");
    FrameData_AddColumnByName("MoveName");
    FrameData_AddColumnByName("Startup");
    ASSERT_EQ(FrameData_Open(), 1);
    EXPECT_EQ(FrameData_WriteHeader(), 1);
    EXPECT_EQ(FrameData_WriteAll(), 1);
    FrameData_Close();
    // "kick" is third in the list but gets 0001: an excluded move uses up no number.
    EXPECT_EQ(File(), "No.,MoveName,Startup\n\n0000  ,jab ,\"3\"\n0001  ,kick ,\"5\"\n");
}

TEST_F(FrameDataTest, FrameCountCells) {
    const std::initializer_list<int32_t> columns = {kFdStartup, kFdActive, kFdRecovery};
    const struct {
        std::vector<FrameDataPhase> phases;
        std::vector<int32_t> timedStarts;
        std::string row;
    } cases[] = {
        // Only an active phase: no startup, no recovery.
        {{{1, 4}}, {}, "\"\",\"4\",\"0\""},
        {{{0, 5}, {1, 3}, {0, 2}, {1, 4}, {0, 12}}, {}, "\"5\",\"3(2)4\",\"12\""},
        // Kinds other than 0 and 1 join no run.
        {{{0, 2}, {7, 9}, {0, 3}, {1, 1}, {0, 4}}, {}, "\"5\",\"1\",\"4\""},
        // A timed hit earlier than the phases' startup wins; without any
        // active phase it shortens the recovery.
        {{{0, 6}, {1, 2}, {0, 9}}, {-1, 4, 7}, "\"4\",\"2\",\"9\""},
        {{{0, 20}}, {4}, "\"4\",\"\",\"16\""},
        {{}, {}, "\"\",\"\",\"\""},
    };
    // In the second case the two active runs of 3 and 4 frames are joined as "3(2)4", with the gap
    // in brackets. In the kind 7 case startup is 2 + 3 = 5, without the 9. In the timed cases -1
    // is passed over, 4 beats the startup of 6, and 20 - 4 leaves 16 for recovery.
    for (const auto& c : cases) {
        FrameDataMove move = Move("m", c.phases);
        move.timedStarts = c.timedStarts;
        EXPECT_EQ(Row(move, columns), c.row) << c.row;
    }
}

TEST_F(FrameDataTest, AdvantageOnHitAndGuard) {
    // R in the sums below is the recovery of 10 and T the 3 active frames; the startup of 5 plays
    // no part.
    FrameDataMove move = Move("m", {{0, 5}, {1, 3}, {0, 10}});
    move.elements = {Hit(100, 20, 15)};
    // 20 - 10 - 3 + 2 and 15 - 10 - 3 + 2.
    EXPECT_EQ(Row(move, {kFdOnHit, kFdOnGuard}), "\"9\",\"4\"");

    // A hit stun below 0 takes the recovery times: U - R - T + 1.
    move.elements[0].hitStun = -1;
    move.elements[0].recoveryTime = 30;
    move.elements[0].recoveryTime2 = 5;
    // 30 - 10 - 3 + 1 = 18. The brackets mark a figure taken from the recovery times.
    EXPECT_EQ(Row(move, {kFdOnHit}), "\"(18)\"");
    // No active run: T is negative, V + U - R; guard falls back to T 1.
    move.phases = {{0, 5}, {0, 10}};
    // Without an active run R is the whole 5 + 10 = 15, so hit gives 5 + 30 - 15 = 20 and guard
    // gives 15 - 15 - 1 + 2 = 1.
    EXPECT_EQ(Row(move, {kFdOnHit, kFdOnGuard}), "\"(20)\",\"1\"");
    // No hit data: "--" on guard.
    move.elements[0].validity = -1;
    EXPECT_EQ(Row(move, {kFdOnGuard, kFdAttack, kFdGuard}), "\"--\",\"XXX\",\"-\"");
}

TEST_F(FrameDataTest, ElementCells) {
    FrameDataMove move = Move("m", {{1, 1}});
    FrameDataElement a = Hit(1000, 10, 8);
    a.hitCount = 3;
    a.secondFlag = 0;
    a.meterGain = 50;
    // Bits 1 and 4 together read as "H", while 1 alone is "M" and 4 alone "L". Bit 2 decides the
    // air cell, and bit 32 puts its mark in brackets there.
    a.guardFlags = 1 | 4 | 2;
    a.correctionKind = 1;
    a.correctionValue = 80;
    a.correctionR = 2;
    a.recoveryTime = -1;
    a.noRecoveryFlags = 1 | 4;
    FrameDataElement b = Hit(0, 4, 3);
    b.guardFlags = 4 | 16 | 32;
    b.correctionS = 5;
    b.correctionR = 6;
    b.meterGain = 7;
    b.recoveryTime = 12;
    move.elements = {a, b};
    // E = 1000 / trunc((0.2 + 0.03125) x 100) = 1000 / 23.
    EXPECT_EQ(FrameData_DamageEfficiency(a), 43);
    // An element without damage has efficiency 0.
    EXPECT_EQ(FrameData_DamageEfficiency(b), 0);
    const struct {
        int32_t column;
        const char* cell;
    } cases[] = {
        {kFdAttack, "\"1000x3*,0\""},   {kFdGuard, "\"H,L(M)\""},         {kFdGuardAir, "\"o,x(o)\""},
        {kFdExgPlus, "\"50,7\""},       {kFdHitBack, "\"10,4\""},         {kFdGuardBack, "\"8,3\""},
        {kFdCorrectVal, "\"x80[r2],-[s5,r6]\""}, {kFdExgEff, "\"5,700\""}, {kFdDamageEff, "\"43,0\""},
        {kFdUkemiTime, "\"--,12\""},    {kFdNoUkemiFlag, "\"AG,--\""},    {kFdAtkxDameff, "\"43000x3*,0\""},
    };
    // Both elements share one quoted cell, parted by a comma. In kFdExgEff the 5 is 50 x 100 /
    // 1000, and the 700 of the second element is 7 x 100 with its damage of 0 counted as 1. The
    // last column multiplies damage by efficiency, 1000 x 43.
    for (const auto& c : cases) EXPECT_EQ(Row(move, {c.column}), c.cell) << FrameData_ColumnName(c.column);

    // Guard marks: bit 16 alone gives "(M)", bit 64 alone "(L)".
    b.guardFlags = 16;
    move.elements = {b};
    EXPECT_EQ(Row(move, {kFdGuard}), "\"x(M)\"");
    move.elements[0].guardFlags = 1 | 64;
    EXPECT_EQ(Row(move, {kFdGuard}), "\"M(L)\"");
    move.postures = {{1, 4}, {0, 6}};
    // Posture kind 1 prints as A and kind 0 as G, each with its length. The unknown column 99
    // still takes its place in the row, as an empty cell without quotes.
    EXPECT_EQ(Row(move, {kFdPosSt, 99}), "\"A4,G6\",");
}

}  // namespace

// The colour-clash rule, the side colour operations and the defaults, the
// random picks of characters and stages over a small character table; the
// unlockable colours, the music select list and the selection slot's bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "battle/records/chara_table.h"
#include "charaselect/colour_rules.h"
#include "charaselect/music_select.h"
#include "charaselect/random_picks.h"
#include "charaselect/select_keys.h"
#include "charaselect/select_records.h"
#include "charaselect/select_services.h"
#include "charaselect/select_slot_bytes.h"
#include "files/byte_order.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "files/disk_path.h"
#include "input/input_services.h"
#include "input/pad_state.h"
#include "sound/bgm_table.h"
#include "stage/stage_list.h"
#include "script/script_test_support.h"

namespace {

// 0 and 1 share one fighter's data; 2 cannot be chosen; 3 is a plain
// second fighter. The grid holds an empty cell, the random cell and an
// unknown number.
constexpr const char* kTable = R"(
Chara_Table <- {
    Status = [
        { name_short = "ash", name_long = "Ash", name_str = "Ash" },
        { name_short = "ash", name_long = "Ash Shadow", name_str = "Shadow", norandom = 1 },
        { name_short = "birch", name_long = "Birch", name_str = "Birch", unselect = 1 },
        { name_short = "cedar", name_long = "Cedar", name_str = "Cedar" },
    ],
    SelectTable = [ [0, -1, 2, 99], [3, 1, 40, 3] ],
    SelectDefault = [3, 0],
};
)";

// The character table, select records, colour counts and services are globals, so each test starts
// from kTable with the other three cleared. Tests may then change counts or services without
// undoing it themselves.
class SelectRulesTest : public ScriptHostTest {
protected:
    // The base set-up has to come first, since WriteGameFile writes below the folder it prepares.
    // The vm is local to this method, so the loaded table must stay usable once the vm is gone.
    void SetUp() override {
        ScriptHostTest::SetUp();
        WriteGameFile("System/BtlCharaTbl.txt", kTable);
        CSquirrel vm;
        ASSERT_TRUE(BtlCharaTbl_Load(vm));
        CharaSel_ResetRecords();
        CharaSel_ResetColourCounts();
        CharaSel_SetServices({});
    }
    void TearDown() override {
        BtlCharaTbl_Reset();
        CharaSel_ResetColourCounts();
        CharaSel_SetServices({});
        ScriptHostTest::TearDown();
    }
};

TEST_F(SelectRulesTest, AClashingColourMovesToTheNextFreeOneOfTheSameFighter) {
    // Character 3 now offers colours 0 to 2 only, which puts its wrap-around within reach of the
    // cases; the others keep their default count.
    CharaSel_SetColourCount(3, 3);
    struct Case {
        std::vector<CharaSelChoice> taken;
        int32_t chara, colour, expected;
        const char* why;
    };
    // A clash is judged by fighter data, not by character number: 0 and 1 share the short name
    // ash, so 1 in colour 1 pushes 0 from 1 to 2. The search goes upward and wraps at the
    // character's count, so 3 asking for a taken 2 gets 0. When a whole round finds nothing free,
    // the colour asked for is returned, so two sides can end up alike.
    const Case cases[] = {
        {{}, 0, 4, 4, "nothing taken"},
        {{{3, 1}}, 0, 1, 1, "another fighter's equal colour"},
        {{{0, 1}}, 0, 1, 2, "the same character"},
        {{{1, 1}}, 0, 1, 2, "another entry of the same fighter"},
        {{{0, 1}, {0, 2}}, 0, 1, 3, "past every taken colour"},
        {{{3, 2}}, 3, 2, 0, "round past the character's last colour"},
        {{{3, 0}, {3, 1}, {3, 2}}, 3, 1, 1, "every colour taken keeps the one asked"},
        {{{0, 44}}, 0, 44, 0, "a custom colour moves to the first preset"},
        {{{-1, 0}}, 0, 0, 0, "an empty side takes nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharaSel_ResolveColorClash(c.taken, c.chara, c.colour), c.expected) << c.why;
}

TEST_F(SelectRulesTest, SideColoursAreResolvedAgainstTheOtherSide) {
    // Characters 0 and 1 are the same fighter, so side 1 asking for 5 is moved to 6. The side
    // applied later gives way; the colour already in the other slot stays.
    CharaSel_ApplyColor(0, 0, 5);
    CharaSel_ApplyColor(1, 1, 5);
    EXPECT_EQ(g_BtlSelectSlots[1].chara, 1);
    EXPECT_EQ(g_BtlSelectSlots[1].color, 6);
    EXPECT_EQ(CharaSel_GetSideColor(1), 6);
    EXPECT_EQ(CharaSel_SetSideColor(0, 6), 7) << "side 0 now meets side 1's colour";
    EXPECT_EQ(CharaSel_SetSideColor(0, -1), 7) << "a negative colour keeps the side's own";
    // There are only sides 0 and 1, and any other side is answered with -1 instead of a colour.
    EXPECT_EQ(CharaSel_SetSideColor(2, 0), -1);

    // The reset has to clear both the battle slot and the select side's record. Once side 1 is
    // empty, its old colour no longer blocks side 0.
    CharaSel_ResetSide(1);
    EXPECT_EQ(g_BtlSelectSlots[1].chara, kCharaNone);
    EXPECT_EQ(g_CharaSelSides[1].chara, kCharaNone);
    EXPECT_EQ(CharaSel_SetSideColor(0, 5), 5) << "nobody left to clash with";
}

TEST_F(SelectRulesTest, DefaultsFillOnlySidesWithoutACharacter) {
    CharaSel_SetDefaultCharas();
    EXPECT_EQ(g_BtlSelectSlots[0].chara, 3);
    EXPECT_EQ(g_BtlSelectSlots[1].chara, 0);

    // Side 1 already holds character 3, which is also side 0's default. The default goes through
    // the same clash rule as a pick, so side 0 moves to colour 1 and side 1 is left alone.
    CharaSel_ResetRecords();
    CharaSel_ApplyColor(1, 3, 0);
    CharaSel_SetDefaultCharas();
    EXPECT_EQ(g_BtlSelectSlots[0].chara, 3);
    EXPECT_EQ(g_BtlSelectSlots[0].color, 1) << "the default meets side 1's fighter in colour 0";
    EXPECT_EQ(g_BtlSelectSlots[1].color, 0);
}

// Draws many picks; every one must be a candidate and every candidate must
// come up.
std::set<int32_t> Picks(int32_t excluded) {
    std::set<int32_t> seen;
    // With at most three candidates, 200 draws make a missed one practically impossible, and the
    // seed set by the caller keeps the result the same on every run.
    for (int i = 0; i < 200; ++i) seen.insert(CharaSel_ListRandomCandidates(excluded));
    return seen;
}

TEST_F(SelectRulesTest, RandomPicksSkipEmptyRandomUnknownAndUnselectableCellsAndTheExcludedOne) {
    CharaSel_SeedRandom(7);
    // Cells -1, 40 and 99 name no character in the table and 2 is marked unselect, leaving 0, 1
    // and 3. Character 1 is drawn in spite of its norandom entry, so this function does not go by
    // that flag.
    EXPECT_EQ(Picks(-1), (std::set<int32_t>{0, 1, 3}));
    EXPECT_EQ(Picks(3), (std::set<int32_t>{0, 1}));

    CharaSel_SeedRandom(7);
    std::vector<int32_t> first, second;
    for (int i = 0; i < 20; ++i) first.push_back(CharaSel_ListRandomCandidates(-1));
    CharaSel_SeedRandom(7);
    for (int i = 0; i < 20; ++i) second.push_back(CharaSel_ListRandomCandidates(-1));
    EXPECT_EQ(first, second) << "the screen's generator repeats from its seed";

    WriteGameFile("System/BtlCharaTbl.txt",
                  R"(Chara_Table <- { Status = [ { name_short = "x", name_long = "X", name_str = "X" } ],
                                      SelectTable = [ [0, 99, -1] ] };)");
    // This load replaces the fixture's table. Its one character is the excluded one and its other
    // cells are unusable, so the pick falls back to 0 even though 0 was excluded.
    CSquirrel vm;
    ASSERT_TRUE(BtlCharaTbl_Load(vm));
    EXPECT_EQ(CharaSel_ListRandomCandidates(0), 0) << "none qualifies";
}

TEST_F(SelectRulesTest, StagePicksComeFromTheStagesThatMayBeDrawnAtRandom) {
    CharaSel_SeedRandom(3);
    // No stage list is loaded at this point, so the pick falls back to stage 1. This check has to
    // stay ahead of the load below.
    StageList_BuildForMode(0);
    EXPECT_EQ(g_CharaSelPickedStage, 1) << "no stage list";

    // 5 is not drawn at random; 99 is listed, so it is no stand-in.
    WriteGameFile("bg/BgList.txt", R"(BgList <- { Bg_004 = {}, Bg_005 = { RandomDisable = 1 }, Bg_099 = {} };)");
    ASSERT_EQ(BtlBg_LoadStageList(), 1);
    // The modes 0 to 4 take turns over the 100 draws, and in none of them may stage 5 come up.
    std::set<int32_t> seen;
    for (int i = 0; i < 100; ++i) {
        StageList_BuildForMode(i % 5);
        seen.insert(g_CharaSelPickedStage);
    }
    // The fixture's TearDown does not cover the stage list, so it is freed here.
    BtlBg_FreeStageList();
    EXPECT_EQ(seen, (std::set<int32_t>{4, 99}));
}

}  // namespace

namespace {

TEST_F(SelectRulesTest, TheSelectionSlotRoundTripsThroughItsBytesAndRefusesWordsNoSelectionHolds) {
    // Several words sit at their upper limit, such as 1 in the first and 15 in the fourth, so the
    // round trip also shows that the limits themselves are accepted.
    const BtlSelectSlot slot{1, 44, 3, 15, 1, 1, kMusicSelectMute};
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    BtlSelectSlot_Write(out, slot);
    ASSERT_EQ(bytes.size(), kSelectSlotBytes);
    EXPECT_EQ(bytes[8], 3) << "the character is the third word, little-endian";

    // Writing the slot that was read and comparing bytes covers every stored word without
    // comparing the fields one by one.
    BtlSelectSlot read;
    ByteReader in(bytes.data(), bytes.size());
    ASSERT_TRUE(BtlSelectSlot_Read(in, read));
    std::vector<uint8_t> again;
    ByteWriter rewrite(again);
    BtlSelectSlot_Write(rewrite, read);
    EXPECT_EQ(again, bytes);

    struct Case {
        size_t word;
        int32_t value;
    };
    // Each pair spoils one word and leaves the rest valid, so a refusal can only come from that
    // word. The first word takes 1 but not 2, the fourth 15 but not 16.
    const Case broken[] = {{0, 2}, {1, -1}, {1, 65}, {2, -2}, {3, 16}, {4, 2}, {5, -1}, {6, -3}};
    for (const Case& c : broken) {
        std::vector<uint8_t> bad = bytes;
        Le_WriteU32(bad.data() + 4 * c.word, uint32_t(c.value));
        // The target starts as a valid slot so that a partial write would show: a refused read
        // must leave its character as it was. The reader is marked failed as well, so code reading
        // on from it notices.
        BtlSelectSlot kept = slot;
        ByteReader badIn(bad.data(), bad.size());
        EXPECT_FALSE(BtlSelectSlot_Read(badIn, kept)) << "word " << c.word << " = " << c.value;
        EXPECT_TRUE(badIn.Failed());
        EXPECT_EQ(kept.chara, slot.chara);
    }
    // One byte short of a full slot is refused too, and the target keeps its default of no
    // character.
    ByteReader shortIn(bytes.data(), bytes.size() - 1);
    BtlSelectSlot untouched;
    EXPECT_FALSE(BtlSelectSlot_Read(shortIn, untouched));
    EXPECT_EQ(untouched.chara, kCharaNone);
}

// Kept at namespace scope so that the service lambda can read it without a capture.
uint32_t g_unlockMask = 0;

TEST_F(SelectRulesTest, LockedColoursAreLeftOutOfTheListAndCleanedToTheFirst) {
    CharaSelServices services;
    services.colourUnlockMask = [](int32_t side, int32_t chara) { return side == 1 && chara == 3 ? g_unlockMask : 0u; };
    CharaSel_SetServices(services);
    // Bit n of the mask unlocks colour 10 + n, so bit 0 gives 10 and bit 31 gives 41. Colours 0 to
    // 9 and 42 to 46 need no bit.
    g_unlockMask = 1u | 1u << 31;  // colours 10 and 41
    CharaSel_SetColourCount(3, kCharaSelColourNumbers);

    std::vector<int32_t> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 41, 42, 43, 44, 45, 46};
    EXPECT_EQ(CharaSel_ColourList(1, 3), expected);
    expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 42, 43, 44, 45, 46};
    EXPECT_EQ(CharaSel_ColourList(0, 3), expected) << "side 0 unlocked nothing";
    // A count of 12 offers 0 to 11. Side 1 has 10 unlocked but not 11, so its list ends at 10, and
    // the colours from 41 up drop out because of the count.
    CharaSel_SetColourCount(3, 12);
    expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(CharaSel_ColourList(1, 3), expected) << "only the colours the character offers";
    EXPECT_EQ(CharaSel_ColourList(0, kSelectCellRandom).size(), 10u);

    struct Clean {
        int32_t side, chara, colour, expected;
    };
    // The count is still 12 here, yet 44 stands: cleaning looks at the lock and the range of
    // colour numbers, not at how many colours the character offers. The random cell has no
    // unlocks, so 12 falls back to 0.
    const Clean cleans[] = {{1, 3, 10, 10}, {1, 3, 11, 0}, {0, 3, 10, 0}, {0, 3, 44, 44},
                            {0, 3, 47, 0},  {0, kSelectCellRandom, 12, 0}, {0, kSelectCellRandom, 9, 9}};
    for (const Clean& c : cleans)
        EXPECT_EQ(CharaSel_CleanColour(c.side, c.chara, c.colour), c.expected) << c.chara << " " << c.colour;

    // The steps below need 42 to 46 back in the list, so the full count is restored first.
    CharaSel_SetColourCount(3, kCharaSelColourNumbers);
    struct Step {
        int32_t colour, places, expected;
    };
    // Side 0's list: 0-9, 42-46 (15 places).
    const Step steps[] = {{0, -1, 46}, {46, 1, 0}, {9, 1, 42}, {3, 10, 45}, {8, 10, 3},
                          {2, -10, 7}, {25, 1, 1}, {44, 30, 46}};
    for (const Step& s : steps)
        EXPECT_EQ(CharaSel_StepColour(0, 3, s.colour, s.places), s.expected) << s.colour << " " << s.places;
    // The random cell has ten places: 2 - 30 is -28, and one wrap leaves -18.
    EXPECT_EQ(CharaSel_StepColour(0, kSelectCellRandom, 2, -30), 9) << "still below 0: the last place";

    CharaSel_ApplyColor(0, 3, 11);
    EXPECT_EQ(g_BtlSelectSlots[0].color, 0) << "a locked colour never reaches the slot";
    // Side 0's locked 11 became 0, so side 1 asking for 0 with the same character meets it and
    // moves to 1.
    CharaSel_ApplyColor(1, 3, 0);
    EXPECT_EQ(g_BtlSelectSlots[1].color, 1);
    // Side 0 takes 9 first, while side 1 is in 1, so there is no clash until side 1 asks for 9 as
    // well.
    CharaSel_ApplyColor(0, 3, 9);
    CharaSel_ApplyColor(1, 3, 9);
    EXPECT_EQ(g_BtlSelectSlots[1].color, 10) << "the clash moves on through side 1's own list";
    // The lock is applied to the colour asked for, turning 10 into 0. Side 1 wears 10, so 0 is
    // free and stands.
    CharaSel_ApplyColor(0, 3, 10);
    EXPECT_EQ(g_BtlSelectSlots[0].color, 0) << "side 0 has not unlocked 10";
}

TEST_F(SelectRulesTest, TheMusicListTakesTheFileSectionsInOrderAndTheChoiceReachesTheSlot) {
    WriteGameFile("Bgm/bgm.txt", "[BGM_001]\nFile = a\n[BGM_007]\nFile = b\n");
    WriteGameFile("BattleRes/talk/st_bgm/bgm.txt", "");
    ASSERT_EQ(Bgm_LoadTable(), 1);
    const std::string longName(300, 'x');
    // The sections are out of order on purpose. Section 00 has no num and an overlong name, 02
    // carries a trailing comment, 05 names a piece the music table lacks, and 99 uses 0, which is
    // kept although the table has no such piece.
    WriteGameFile(kMusicSelectPath, "[02]\nname = Two // the second\nnum = 7\n"
                                    "[00]\nname = " + longName + "\n"
                                    "[05]\nname = Unknown\nnum = 150\n"
                                    "[99]\nname = Quiet\nnum = 0\n");
    MusicSelectList list;
    MusicSelect_Load(list);
    struct Entry {
        int32_t number;
        bool chosen;
    };
    // After the three entries of the selector's own come sections 00, 02 and 99, while 05 is
    // dropped. The first and last entries both have number 0, and only the chosen flag tells stage
    // music from the file's piece 0.
    const Entry expected[] = {{0, false}, {kMusicSelectRandom, true}, {kMusicSelectMute, true},
                              {1, true},  {7, true},                  {0, true}};
    ASSERT_EQ(list.entries.size(), std::size(expected));
    for (size_t i = 0; i < list.entries.size(); ++i) {
        EXPECT_EQ(list.entries[i].number, expected[i].number) << i;
        EXPECT_EQ(list.entries[i].chosen, expected[i].chosen) << i;
    }
    EXPECT_EQ(list.entries[3].name, longName.substr(0, kMusicSelectNameMax)) << "no num gives 1; the name is cut";
    EXPECT_EQ(list.entries[4].name, "Two");

    // Six entries, so stepping back from 0 lands on 5 and stepping on from 5 returns to 0.
    EXPECT_EQ(MusicSelect_Step(list, 0, -1), 5);
    EXPECT_EQ(MusicSelect_Step(list, 5, 1), 0);
    BtlSelectSlot slot;
    // Apply and IndexOf are inverses: the slot keeps the piece's number rather than its index, and
    // the lookup finds the entry again from that.
    MusicSelect_Apply(list, 4, slot);
    EXPECT_EQ(slot.musicSet, 1);
    EXPECT_EQ(slot.musicNo, 7);
    EXPECT_EQ(MusicSelect_IndexOf(list, slot), 4);
    // Entry 0 is not a choice, so it clears the slot to unset and -1 instead of storing its number
    // 0.
    MusicSelect_Apply(list, 0, slot);
    EXPECT_EQ(slot.musicSet, 0);
    EXPECT_EQ(slot.musicNo, -1);
    EXPECT_EQ(MusicSelect_IndexOf(list, slot), 0);

    WriteGameFile(kMusicSelectPath, "");
    std::filesystem::remove(root / "game" / kMusicSelectPath);
    // Directory listings are cached, so the removed file could still be taken as present unless
    // they are forgotten before the reload.
    DiskPath_ForgetListings();
    MusicSelect_Load(list);
    EXPECT_EQ(list.entries.size(), 3u) << "no file: the selector's own entries";
}

}  // namespace

namespace {

// Read by the service each time a guide line is built, so changing it takes effect on the next
// call.
int32_t g_secondKeyboard = 0;

// A keyboard player reads its own keys off the select screen: the default
// keys of player 1, player 2's only once the second keyboard is on, and
// always what the key configuration holds, with decide and cancel swapped
// as the game starts them.
TEST(SelectKeyGuide, TellsEachKeyboardPlayerItsKeys) {
    // There is no fixture here: the input services and the decide and cancel swap are globals, and
    // the test puts both back at its end.
    Input_SetServices({.keyboardPlayer2 = [] { return g_secondKeyboard; }});
    // With the swap on, player 1 confirms with J and goes back with K. K is also the heavy attack,
    // so the guide names it twice.
    PadState_SetDecideCancelSwap(1);
    EXPECT_EQ(KeyConfig_GuideLine(0), "W A S D move / U light / I medium / K heavy / J confirm / K back");
    EXPECT_EQ(KeyConfig_GuideLine(1), "") << "player 2 has no keys while the second keyboard is off";
    g_secondKeyboard = 1;
    EXPECT_EQ(KeyConfig_GuideLine(1),
              "Up Left Down Right move / Num4 light / Num5 medium / Num6 heavy / Num1 confirm / Num6 back");
    // A player number beyond the two keyboards gives an empty line, even with the second keyboard
    // on.
    EXPECT_EQ(KeyConfig_GuideLine(2), "");
    PadState_SetDecideCancelSwap(0);
    Input_SetServices({});
}

}  // namespace

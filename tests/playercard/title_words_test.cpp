// The title words: the table's reader over small files (readings to
// categories, the rows it passes over, the special words hidden unless
// owned), and the menu at the pad, frame by frame, over a table of the
// test's own: a third word asks to set the title and "no" drops it; cancel
// takes words back and with none leaves the profile alone; a word that
// would make the title too long is red and refused; buying spends 50 IP and
// adds the word, and with less nothing is taken; an empty title and the
// "no title" text store an empty title; the categories go round; a held
// direction stops at the end of a long list where a fresh press wraps.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/disk_path.h"
#include "files/dx_file.h"
#include "platform/os/folders.h"
#include "playercard/card/board_tables.h"
#include "playercard/card/info_rows.h"
#include "playercard/card/player_board.h"
#include "playercard/customize/customize_texts.h"
#include "playercard/customize/title_word_table.h"
#include "playercard/customize/title_words_menu.h"
#include "playercard/record/player_result.h"
#include "replay/save/save_customize.h"
#include "replay/save/system_save.h"
#include "scene/scene_message_dlg.h"
#include "support/menu_cues.h"
#include "support/menu_pads.h"
#include "support/temp_folder.h"

namespace {

// Drives the title word menu without a screen: small word tables are built as text, handed to the
// table reader, and then a menu object is stepped one pad frame at a time. The table, the
// customize texts, the open dialog, the save and the player record are global, so the fixture sets
// them up and clears them around each test. A test reads its table before it makes a menu, and the
// checks look at the menu, the dialog's lines, the IP balance and the stored profile. The text
// files hold their own row numbers, so an expected string such as "t22" shows which row was
// chosen.
constexpr uint8_t kUp = 8, kDown = 2, kRight = 6;

// A table row: id, word, kind, reading, and cell 17 (the title plate, -1 a
// word).
std::string Row(int32_t id, const std::string& word, const std::string& reading = "aa",
                const std::string& kind = "normal", const std::string& plate = "-1") {
    // The word, kind and reading are cells 1, 3 and 4; the run of commas after the reading fills
    // empty cells up to the plate.
    return std::to_string(id) + "," + word + ",," + kind + "," + reading + ",,,,,,,,,,,,," + plate;
}

// Returns the reader's count. The header line takes no slot, so the first row given lands in slot
// 0.
int32_t ReadTable(const std::vector<std::string>& rows) {
    std::string text = "id,word,note,kind,reading,,,,,,,,,,,,plate\r\n";
    for (const std::string& row : rows) text += row + "\r\n";
    return TitleWordTable_Read(text.data(), text.size());
}

// The letters count on from 10, so "k", ten letters after "a", gives 20 and "z" gives 35. "number"
// or "medal" gives 36 and not the category of its first letter, so those whole words must win over
// the letter rule, as "kaze" does for the syllabary.
TEST(TitleWordTable, ReadingsSortIntoTheSyllabaryTheLettersAndTheRest) {
    const struct {
        const char* reading;
        int32_t category;
    } cases[] = {{"aa", 0},      {"kaze", 1},   {"sa", 2},     {"wa", 9},      {"ra", 8},    {"a", 10},
                 {"A", 10},      {"apple", 10}, {"zero", 35},  {"Z", 35},      {"number", 36}, {"symbol", 36},
                 {"other", 36},  {"medal", 36}, {"special", 36}, {"0", 36},    {"\x82\xa0", 36}, {"k", 20}};
    for (const auto& c : cases) EXPECT_EQ(TitleWord_ReadingCategory(c.reading), c.category) << c.reading;
}

// Gives each test a temporary game folder, a fresh save and player record, and helpers that play
// the menu through the pad. Tests fill the word table themselves, since each needs other rows.
class TitleWordsTest : public ::testing::Test {
protected:
    // The folder has to be set before the files are written and loaded. The save and the records
    // are reset so that owned words, IP or a title from an earlier test can't change which dialog
    // opens.
    void SetUp() override {
        Os_SetGameFolder(folder_.Path().string());
        for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
        SystemSave_Reset();
        PlayerResult_InitAll();
        // Every text row names its number: "t22" is row 22.
        std::string texts;
        for (int32_t row = 0; row < kCustomizeTextRows; ++row) texts += "t" + std::to_string(row) + "\r\n";
        Write("System/str_jp/CustomizeText.csv", texts);
        // The file must be on disk by now, because the dialogs' texts are read here, once per
        // test.
        CustomizeText_Load();
        std::string names;
        for (int32_t row = 0; row < kTitleTextRows; ++row) names += "c" + std::to_string(row) + "\r\n";
        // This one is written but not loaded here: the menu's own Load reads it, which lets a test
        // delete it before making a menu.
        Write("System/str_jp/CustomizeTitleText.csv", names);
    }
    void TearDown() override {
        // A test may end with a dialog still open, as the buying test does, and the dialog is
        // shared by all menus, so it is closed here before the tables and texts are released.
        CustomizeMenu_DismissDialog();
        TitleWordTable_Release();
        CustomizeText_Release();
        SystemSave_Reset();
    }

    void Write(const std::string& path, const std::string& text) {
        folder_.Write(path, text);
        // Folder listings are remembered, so a file written after a listing was taken could be
        // missed without this.
        DiskPath_ForgetListings();
    }

    // Read the word table first: the rows the menu shows come from it. Ownership of normal words
    // may still change afterwards, as a test below does.
    static std::unique_ptr<CCustomizeTitleWords> Menu() {
        auto menu = std::make_unique<CCustomizeTitleWords>();
        menu->Load();
        return menu;
    }

    // One frame of the pad: the buttons pressed and a direction newly held.
    int32_t Frame(CCustomizeTitleWords& menu, std::initializer_list<int32_t> pressed = {}, int32_t direction = 0) {
        // With no arguments nothing is pressed, which serves as a release between two presses of
        // the same direction.
        pads_.Set(pressed, direction);
        return menu.Update();
    }
    int32_t Decide(CCustomizeTitleWords& menu) { return Frame(menu, {pads_.Decide()}); }

    // Answers the open dialog: it starts on "no"; left goes to "yes". Stops
    // once it closed, or gave way to the next dialog.
    int32_t Answer(CCustomizeTitleWords& menu, bool yes) {
        // The dialog is recognised by its lines, so a follow-up dialog with other text ends the
        // loop and stays open for the caller to check. One with the same lines would be answered
        // as well. The result is that of the last frame played, or kCustomizeStay when no dialog
        // was open.
        const int32_t decide = pads_.Decide();
        const std::vector<std::string> asked = CustomizeMenu_Dialog().lines;
        int32_t answer = kCustomizeStay;
        for (int32_t i = 0; i < 120 && CustomizeMenu_DialogOpen() && CustomizeMenu_Dialog().lines == asked; ++i) {
            // Nothing is pressed for the first 60 frames. From frame 61 the button goes down on
            // odd frames and up on even ones, so each press is a new one; -1 stands for no button.
            pads_.Set({i >= 60 && i % 2 ? decide : -1});
            // Left comes at frame 40, well before the first decide at 61, so "yes" is already
            // chosen then. It is put in after Set has made up the frame's pad.
            if (yes && i == 40) pads_.pads.pads[0].repeatDir = PadDirWord{4, 4, 0, 0};
            answer = menu.Update();
        }
        return answer;
    }
    // A line the dialog lacks reads as empty, so a wrong dialog fails the comparison instead of
    // reading past the end.
    static std::string DialogLine(size_t i) {
        const auto& lines = CustomizeMenu_Dialog().lines;
        return i < lines.size() ? lines[i] : "";
    }

    TempFolder folder_{"talvorin-title-words"};
    MenuPads pads_;
    MenuCueRecorder cues_;
};

TEST_F(TitleWordsTest, TheReaderPassesOverPlatesOddIdsAndUnownedSpecialWords) {
    // Ownership is set before the read because the reader itself leaves out special words that are
    // not owned.
    ASSERT_TRUE(SaveOwnedTitleWord_Set(6));
    EXPECT_FALSE(SaveOwnedTitleWord_Set(kTitleWordSlots)) << "the flags hold ids 0-8191";
    EXPECT_FALSE(SaveOwnedTitleWord_Set(-1));
    // A row that is passed over still uses up a slot and counts: Brave is slot 0, the plate, the
    // two odd ids and Hidden are 1 to 4, Shown is 5 and the row without a plate cell is 6, which
    // makes 7. "Past the end" is never reached.
    EXPECT_EQ(ReadTable({Row(0, "Brave"), Row(1, "Plate", "aa", "normal", "10"), Row(-1, "Below"),
                         Row(8192, "Above"), Row(5, "Hidden", "aa", "special"), Row(6, "Shown", "aa", "special"),
                         "7,No plate cell,,normal,kaze", Row(8, ""), Row(9, "Past the end")}),
              7)
        << "the row without a word ends the table";
    const TitleWordTable& table = TitleWordTable_Get();
    const struct {
        int32_t slot;
        const char* word;
        int32_t category;
    } cases[] = {{0, "Brave", 0},  {1, nullptr, 0}, {2, nullptr, 0},          {3, nullptr, 0},
                 {4, nullptr, 0}, {5, "Shown", 0},  {6, "No plate cell", 1}};
    for (const auto& c : cases) {
        const TitleWordRow& slot = table.slots[size_t(c.slot)];
        // The index is filled in even for a slot left without a word; a null word is what marks
        // such a slot.
        EXPECT_EQ(slot.index, c.slot);
        if (!c.word) {
            EXPECT_EQ(slot.word, nullptr) << "slot " << c.slot;
            continue;
        }
        ASSERT_NE(slot.word, nullptr) << "slot " << c.slot;
        EXPECT_STREQ(slot.word, c.word);
        EXPECT_EQ(slot.category, c.category);
    }
    // The answer is a slot and not an id: id 7 sits in slot 6 here. A word that is not found gives
    // 0, which is also the index of the first slot.
    EXPECT_EQ(TitleWordTable_FindById(7), 6);
    EXPECT_EQ(TitleWordTable_FindById(5), 0) << "a hidden word is not found";
    EXPECT_EQ(ReadTable({Row(0, "A", "")}), 0) << "a row without a reading ends the table";
}

TEST_F(TitleWordsTest, WithoutItsTextFileTheMenuStillLoads) {
    ReadTable({Row(0, "Brave")});
    // SetUp wrote this file, so it is removed before the menu loads, and the listings are
    // forgotten so that the file is seen as gone.
    std::filesystem::remove(folder_.Path() / "System/str_jp/CustomizeTitleText.csv");
    DiskPath_ForgetListings();
    const auto menu = Menu();
    EXPECT_TRUE(menu->loaded.load());
    EXPECT_EQ(menu->CategoryText(0), nullptr);
    EXPECT_EQ(menu->Rows().size(), 1u);
}

TEST_F(TitleWordsTest, AThirdWordAsksToSetTheTitleAndYesStoresIt) {
    ReadTable({Row(0, "Blue"), Row(1, "Fast"), Row(2, "Wolf")});
    // Owned words are added at once; otherwise each decide would open the buying question instead.
    for (int32_t id = 0; id < 3; ++id) SaveOwnedTitleWord_Set(id);
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    // The title, plate and character part start with values that differ from what the menu stores,
    // so the checks at the end show that they were changed.
    PlayerResult_SetTitle(local, "Old");
    PlayerResult_SetWord(local, prb::kTitlePlate, 1);
    PlayerResult_SetCardPart(local, kBoardTableChara, 4);
    auto menu = Menu();
    Decide(*menu);
    Frame(*menu, {}, kDown);
    Decide(*menu);
    Frame(*menu, {}, kDown);
    EXPECT_FALSE(CustomizeMenu_DialogOpen()) << "two words ask nothing";
    Decide(*menu);
    ASSERT_TRUE(CustomizeMenu_DialogOpen()) << "the third word asks at once";
    EXPECT_TRUE(menu->AskingSetTitle());
    // Rows 37 and 38 of the title texts stand around the joined words.
    EXPECT_EQ(DialogLine(0), "c37BlueFastWolfc38");
    EXPECT_EQ(DialogLine(1), "t9");
    EXPECT_EQ(Answer(*menu, false), kCustomizeStay);
    EXPECT_FALSE(CustomizeMenu_DialogOpen());
    EXPECT_EQ(menu->WordCount(), 2) << "no drops the third word";
    EXPECT_EQ(PlayerResult_GetTitle(local), "Old");

    // Start asks about the title with fewer than three words, here the two left after the "no".
    Frame(*menu, {kCustomizeButtonStart});
    ASSERT_TRUE(CustomizeMenu_DialogOpen());
    EXPECT_EQ(Answer(*menu, true), kCustomizeCardTexts);
    EXPECT_EQ(PlayerResult_GetTitle(local), "BlueFast");
    char word[kSaveTitleWordBytes];
    // The third slot is stored empty, so a shorter title leaves no older word behind it.
    const char* saved[] = {"Blue", "Fast", ""};
    for (int32_t slot = 0; slot < kSaveTitleWords; ++slot) {
        SaveProfile_TitleWord(slot, word);
        EXPECT_STREQ(word, saved[slot]) << "slot " << slot;
    }
    EXPECT_EQ(PlayerResult_Word(local, prb::kTitlePlate), 0u) << "a chosen title plate gives way to the words";
    EXPECT_EQ(PlayerResult_GetCardPart(local, kBoardTableChara), 0);
}

// English words carry their own spacing (each ends in a space): in any
// order they read apart, and the title, the questions and the card's title
// row show no space at either end.
TEST_F(TitleWordsTest, SpacedWordsReadApartInAnyOrderAndTheTitleHasNoSpaceAtItsEnds) {
    ReadTable({Row(0, "Ace "), Row(1, "Arcane "), Row(2, "of the Dawn ")});
    // Just enough for one word: "Ace " is not owned yet, so the first decide asks to buy it, and
    // the "yes" both buys and adds it.
    PlayerResult_SetIp(50);
    auto menu = Menu();
    Decide(*menu);
    ASSERT_TRUE(CustomizeMenu_DialogOpen());
    EXPECT_EQ(DialogLine(0), "c37Acec38") << "the word asked about without its space";
    Answer(*menu, true);
    EXPECT_EQ(menu->ComposeTitle(), "Ace");
    // The other two are given after the menu was loaded and are then added without a purchase, so
    // ownership is looked up as the menu runs.
    for (int32_t id = 1; id < 3; ++id) SaveOwnedTitleWord_Set(id);
    Frame(*menu, {}, kDown);
    // The word under the cursor is joined to the chosen ones without being added. The space inside
    // "Ace " parts the two, and the one after "Arcane" is cut off.
    EXPECT_EQ(menu->ComposeTitle(menu->RowAtCursor()->word), "Ace Arcane") << "the preview's candidate";
    Decide(*menu);
    Frame(*menu, {}, kDown);
    Decide(*menu);
    ASSERT_TRUE(CustomizeMenu_DialogOpen());
    EXPECT_EQ(DialogLine(0), "c37Ace Arcane of the Dawnc38");
    EXPECT_EQ(Answer(*menu, true), kCustomizeCardTexts);
    EXPECT_EQ(PlayerResult_GetTitle(PlayerResult_GetLocalRecord()), "Ace Arcane of the Dawn");
    char word[kSaveTitleWordBytes];
    SaveProfile_TitleWord(0, word);
    EXPECT_STREQ(word, "Ace ") << "the saved words keep their spacing";
    // The card's title row reads the saved words, as the game hands them.
    const PlayerBoardServices before = PlayerBoard_Services();
    // Starts from the current services and replaces only the word source, so the rest of the card
    // behaves as before.
    PlayerBoardServices card = before;
    card.titleWords = [](char words[3][33]) {
        for (int32_t slot = 0; slot < kSaveTitleWords; ++slot) SaveProfile_TitleWord(slot, words[slot]);
    };
    PlayerBoard_SetServices(card);
    char row[512] = {};
    PlayerBoard_FormatInfoRow(kInfoRowTitle, false, 0, 0, "", row, sizeof row);
    // The services are global, so they are put back before the check and later tests don't get
    // this test's word source.
    PlayerBoard_SetServices(before);
    EXPECT_STREQ(row, "Ace Arcane of the Dawn") << "the title row's label joins the saved words alike";
}

TEST_F(TitleWordsTest, CancelTakesTheLastWordBackAndWithNoneLeavesTheProfile) {
    ReadTable({Row(0, "Blue"), Row(1, "Wolf")});
    SaveOwnedTitleWord_Set(0);
    SaveOwnedTitleWord_Set(1);
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    PlayerResult_SetTitle(local, "Old");
    auto menu = Menu();
    Decide(*menu);
    Frame(*menu, {}, kDown);
    Decide(*menu);
    ASSERT_EQ(menu->ComposeTitle(), "BlueWolf");
    // Drops the cues of the two decides, so the list checked below holds the three cancels alone.
    cues_.Take();
    EXPECT_EQ(Frame(*menu, {pads_.Cancel()}), kCustomizeStay);
    EXPECT_EQ(menu->ComposeTitle(), "Blue");
    EXPECT_EQ(Frame(*menu, {pads_.Cancel()}), kCustomizeStay);
    EXPECT_EQ(Frame(*menu, {pads_.Cancel()}), kCustomizeCardTexts) << "with no word cancel leaves";
    EXPECT_EQ(cues_.Take(), (std::vector<int32_t>{kCustomizeCueBack, kCustomizeCueBack, kCustomizeCueBack}));
    EXPECT_EQ(PlayerResult_GetTitle(local), "Old");
}

// The limit is 26 bytes for the joined title: 13 + 13 is accepted, and one more letter makes 27.
TEST_F(TitleWordsTest, AWordThatMakesTheTitleTooLongIsRedAndRefused) {
    const std::string thirteen = "ABCDEFGHIJKLM";
    ReadTable({Row(0, thirteen), Row(1, thirteen), Row(2, "N"), Row(3, std::string(27, 'x'))});
    for (int32_t id = 0; id < 4; ++id) SaveOwnedTitleWord_Set(id);
    auto menu = Menu();
    Decide(*menu);
    Frame(*menu, {}, kDown);
    EXPECT_TRUE(menu->CandidateFits()) << "26 bytes fit";
    Decide(*menu);
    Frame(*menu, {}, kDown);
    EXPECT_FALSE(menu->CandidateFits()) << "27 bytes are drawn red";
    Decide(*menu);
    ASSERT_TRUE(CustomizeMenu_DialogOpen());
    EXPECT_EQ(DialogLine(0), "t10");
    EXPECT_EQ(CustomizeMenu_Dialog().kind, kDlgButtonsOk);
    // This dialog has just an OK button, so there is no "yes" to move to. Closing it leaves the
    // two chosen words in place.
    Answer(*menu, false);
    EXPECT_EQ(menu->WordCount(), 2);
    EXPECT_EQ(menu->ComposeTitle(), thirteen + thirteen);

    // A word of 27 bytes alone is refused too.
    for (int32_t i = 0; i < 2; ++i) Frame(*menu, {pads_.Cancel()});
    // Cancelling dropped the words but left the cursor on "N", so one step down reaches the
    // 27-byte word.
    Frame(*menu, {}, kDown);
    EXPECT_FALSE(menu->CandidateFits());
    Decide(*menu);
    ASSERT_TRUE(CustomizeMenu_DialogOpen());
    EXPECT_EQ(DialogLine(0), "t10");
    Answer(*menu, false);
    EXPECT_EQ(menu->WordCount(), 0);
}

TEST_F(TitleWordsTest, BuyingSpendsFiftyAndAddsTheWordAndWithLessTakesNothing) {
    ReadTable({Row(0, "Blue"), Row(1, "Wolf"), Row(2, "Fox")});
    // 99 pays for one word but not two: 99 - 50 leaves 49, one short of the next price.
    PlayerResult_SetIp(99);
    auto menu = Menu();
    Decide(*menu);
    ASSERT_TRUE(CustomizeMenu_DialogOpen());
    EXPECT_EQ(DialogLine(0), "c37Bluec38");
    EXPECT_EQ(DialogLine(1), "t3");
    Answer(*menu, false);
    EXPECT_EQ(PlayerResult_GetIp(), 99u) << "no buys nothing";
    Decide(*menu);
    Answer(*menu, true);
    EXPECT_EQ(PlayerResult_GetIp(), 49u);
    EXPECT_TRUE(SaveOwnedTitleWord_Has(0));
    EXPECT_EQ(menu->ComposeTitle(), "Blue") << "the bought word is added";

    Frame(*menu, {}, kDown);
    Decide(*menu);
    ASSERT_TRUE(CustomizeMenu_DialogOpen());
    EXPECT_EQ(DialogLine(0), "t22") << "49 IP do not buy a word";
    Answer(*menu, true);
    EXPECT_EQ(PlayerResult_GetIp(), 49u);
    EXPECT_FALSE(SaveOwnedTitleWord_Has(1));

    // All at once: 100 for the two left, more than the balance.
    Frame(*menu, {kCustomizeButtonBuyAll});
    ASSERT_TRUE(CustomizeMenu_DialogOpen());
    EXPECT_EQ(DialogLine(1), "100 t42");
    // The price is agreed to first and the balance checked afterwards, so "yes" leads to the "t22"
    // dialog, whose other text makes Answer stop.
    Answer(*menu, true);
    ASSERT_TRUE(CustomizeMenu_DialogOpen());
    EXPECT_EQ(DialogLine(0), "t22");
    Answer(*menu, true);
    // A balance equal to the price is enough and goes down to 0.
    PlayerResult_SetIp(100);
    Frame(*menu, {kCustomizeButtonBuyAll});
    Answer(*menu, true);
    EXPECT_EQ(PlayerResult_GetIp(), 0u);
    EXPECT_TRUE(SaveOwnedTitleWord_Has(1) && SaveOwnedTitleWord_Has(2));
    // This dialog stays open at the end of the test; TearDown closes it.
    Frame(*menu, {kCustomizeButtonBuyAll});
    EXPECT_EQ(DialogLine(0), "t29") << "nothing left to buy";
}

TEST_F(TitleWordsTest, AnEmptyTitleAndTheNoTitleTextStoreAnEmptyTitle) {
    // The word is spelled like row 11 of the customize texts, the "no title" text, so choosing it
    // must store nothing rather than "t11".
    ReadTable({Row(0, "t11")});
    SaveOwnedTitleWord_Set(0);
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    for (bool withWord : {false, true}) {
        SCOPED_TRACE(withWord ? "the no-title text" : "no word");
        // Set anew on each pass, since the first pass has already emptied the title.
        PlayerResult_SetTitle(local, "Old");
        auto menu = Menu();
        if (withWord) Decide(*menu);
        Frame(*menu, {kCustomizeButtonStart});
        ASSERT_TRUE(CustomizeMenu_DialogOpen());
        EXPECT_EQ(DialogLine(0), withWord ? "c37t11c38" : "t45t11t46");
        EXPECT_EQ(Answer(*menu, true), kCustomizeCardTexts);
        EXPECT_EQ(PlayerResult_GetTitle(local), "");
    }
}

TEST_F(TitleWordsTest, CategoriesGoRoundAndAHeldDirectionStopsAtTheEnd) {
    std::vector<std::string> rows;
    // Twenty words share the first category, more than one page of 12, and the "number" row puts a
    // single word in the last.
    for (int32_t i = 0; i < 20; ++i) rows.push_back(Row(i, "w" + std::to_string(i)));
    rows.push_back(Row(20, "Other", "number"));
    ReadTable(rows);
    auto menu = Menu();
    Frame(*menu, {kCustomizeButtonPreviousTab});
    EXPECT_EQ(menu->Category(), kTitleWordOtherCategory) << "previous from the first is the last";
    EXPECT_EQ(menu->Rows().size(), 1u);
    Frame(*menu, {kCustomizeButtonNextTab});
    EXPECT_EQ(menu->Category(), 0) << "next from the last is the first";
    ASSERT_EQ(menu->Rows().size(), 20u);

    // The list scrolls, so the position in it is the top row shown plus the cursor's row on the
    // page.
    const auto at = [&menu] { return menu->TopRow() + menu->CursorRow(); };
    Frame(*menu, {}, kRight);
    // An empty frame releases the direction, so that the next one counts as a fresh press.
    Frame(*menu);
    EXPECT_EQ(at(), 12);
    // From 12 a page would lead to 24, past the last index 19, so the cursor stops at 19. The wrap
    // needs a press that starts on the last word, as at the end of this test.
    Frame(*menu, {}, kRight);
    EXPECT_EQ(at(), 19) << "a page past the end stops on the last word";
    Frame(*menu);
    // Held down, then a repeat: it stops on the last word.
    pads_.Set({}, 0);
    // The pad's direction word is set by hand, because Frame makes a fresh press, and a fresh
    // press here would wrap to 0.
    pads_.pads.pads[0].repeatDir = PadDirWord{kDown, kPadDirUnchanged, kPadDirUnchanged, 0};
    menu->Update();
    pads_.pads.pads[0].repeatDir = PadDirWord{kDown, kDown, kPadDirUnchanged, 0};
    menu->Update();
    EXPECT_EQ(at(), 19) << "held down stays on the last word";
    Frame(*menu);
    Frame(*menu, {}, kDown);
    EXPECT_EQ(at(), 0) << "a fresh press on the last word wraps";
    Frame(*menu);
    Frame(*menu, {}, kUp);
    EXPECT_EQ(at(), 19);
    Frame(*menu);
    Frame(*menu, {}, kRight);
    EXPECT_EQ(at(), 0) << "a page down wraps from the last word";
}

TEST_F(TitleWordsTest, TheOwnedOnlyFilterShowsTheOwnedWords) {
    ReadTable({Row(0, "Blue"), Row(1, "Wolf"), Row(2, "Fox")});
    SaveOwnedTitleWord_Set(1);
    auto menu = Menu();
    // The same button turns the filter on and off. With it on, Wolf moves from second place to
    // index 0, so a row's place in the list is not its slot in the table.
    Frame(*menu, {kCustomizeButtonOwnedOnly});
    ASSERT_EQ(menu->Rows().size(), 1u);
    EXPECT_STREQ(menu->Rows()[0]->word, "Wolf");
    Frame(*menu, {kCustomizeButtonOwnedOnly});
    EXPECT_EQ(menu->Rows().size(), 3u);
}

}  // namespace

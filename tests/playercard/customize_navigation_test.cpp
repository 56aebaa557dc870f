// The customize sub-menus at the pad, frame by frame, over small tables in
// a game folder of the test's own: a long category list's cursor wraps only
// on a fresh press and stops on a held one, the scroll bar shows from 14
// rows, the category tabs go round, a locked row is locked until play sets
// its flag; the info row chooser pages and refuses an item another row
// shows; the top menu goes round, answers a sub-item decided mid-slide when
// the slide ends and reopens its sub-list where the player left it; the
// parts menu stands on the entry a list was opened from.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/disk_path.h"
#include "files/dx_file.h"
#include "flow/customize_unlock.h"
#include "platform/os/folders.h"
#include "playercard/card/info_rows.h"
#include "playercard/customize/card_menus.h"
#include "playercard/customize/customize_texts.h"
#include "playercard/customize/info_chooser.h"
#include "playercard/customize/item_lists.h"
#include "playercard/customize/item_tables.h"
#include "playercard/customize/top_menu.h"
#include "playercard/record/player_result.h"
#include "replay/save/save_customize.h"
#include "replay/save/system_save.h"
#include "support/menu_cues.h"
#include "support/menu_pads.h"
#include "support/temp_folder.h"

namespace {

constexpr uint8_t kUp = 8, kDown = 2;

class CustomizeNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Os_SetGameFolder(folder_.Path().string());
        for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
        SystemSave_Reset();
        PlayerResult_InitAll();
        // Every text row names its number: "t51" is row 51.
        std::string texts;
        for (int32_t row = 0; row < kCustomizeTextRows; ++row) texts += "t" + std::to_string(row) + "\r\n";
        Write("System/str_jp/CustomizeText.csv", texts);
        CustomizeText_Load();
    }
    void TearDown() override {
        CustomizeItemTables_ReleaseAll();
        PlayerInfoItems_Release();
        CustomizeText_Release();
        SystemSave_Reset();
        CardInfoRow = 0;
        CardPartsCursor = 0;
        CustomizeTopCursor = 0;
        CustomizeSubCursor = 0;
        CustomizeTopLevel = -1;
    }

    void Write(const std::string& path, const std::string& text) {
        folder_.Write(path, text);
        DiskPath_ForgetListings();
    }

    // A frame table of `count` rows sold for 100 in categories by `category`
    // (0 fr_etc, 1 fr_rip), row 0 the one the save owns.
    void Frames(int32_t count, const std::vector<std::string>& extra = {}, int32_t (*category)(int32_t) = nullptr) {
        std::string text = "id,name,category,price,note,unlock_key,unlock_group\r\n";
        for (int32_t i = 0; i < count; ++i)
            text += std::to_string(i) + ",Frame " + std::to_string(i) + "," +
                    (category && category(i) ? "fr_rip" : "fr_etc") + ",100,,-1,0\r\n";
        for (const std::string& row : extra) text += row + "\r\n";
        Write(CustomizeItemTable_Path(kCardPartFrame), text);
        CustomizeItemTable_Load(kCardPartFrame);
    }

    std::unique_ptr<CCustomizeItemList> LoadedList() {
        auto list = std::make_unique<CCustomizeItemList>(kCustomizeFrames);
        list->Load();
        return list;
    }

    // One frame of the pad: the direction word as given, the buttons pressed.
    template <typename Menu>
    void Frame(Menu& menu, PadDirWord dir, std::initializer_list<int32_t> pressed = {}) {
        pads_.Set(pressed);
        pads_.pads.pads[0].repeatDir = dir;
        menu.Update();
    }
    static PadDirWord Fresh(uint8_t d) { return PadDirWord{d, d, 0, 0}; }
    static PadDirWord Held(uint8_t d) { return PadDirWord{d, kPadDirUnchanged, kPadDirUnchanged, 0}; }
    static PadDirWord Repeat(uint8_t d) { return PadDirWord{d, d, kPadDirUnchanged, 0}; }
    static PadDirWord Rest() { return PadDirWord{}; }

    TempFolder folder_{"talvorin-customize-navigation"};
    MenuPads pads_;
    MenuCueRecorder cues_;
};

TEST_F(CustomizeNavigationTest, ALongListWrapsOnAFreshPressAndStopsOnAHeldOne) {
    Frames(30);
    auto list = LoadedList();
    ASSERT_EQ(list->Rows().size(), 30u);
    Frame(*list, Fresh(kUp));
    EXPECT_EQ(list->TopRow(), 17) << "rows 18-30 shown";
    EXPECT_EQ(list->CursorRow(), kCustomizeListRows - 1) << "on the last board";
    Frame(*list, Rest());
    Frame(*list, Fresh(kDown));
    EXPECT_EQ(list->TopRow() + list->CursorRow(), 0) << "a fresh down on the last row goes to the first";
    Frame(*list, Held(kUp));
    Frame(*list, Repeat(kUp));
    EXPECT_EQ(list->TopRow(), 0);
    EXPECT_EQ(list->CursorRow(), 0) << "a held up stays on row 1";
}

TEST_F(CustomizeNavigationTest, TheScrollBarShowsFromFourteenRows) {
    const struct {
        int32_t rows;
        bool bar;
    } cases[] = {{13, false}, {14, true}};
    for (const auto& c : cases) {
        Frames(c.rows);
        EXPECT_EQ(LoadedList()->ShowsScrollBar(), c.bar) << c.rows << " rows";
    }
}

TEST_F(CustomizeNavigationTest, TheCategoryTabsGoRound) {
    // Tab 0 all, 1 the standard frames, 2 the rare ones.
    Frames(4, {}, [](int32_t i) { return i % 2; });
    auto list = LoadedList();
    ASSERT_TRUE(list->TabEnabled(1) && list->TabEnabled(2));
    Frame(*list, Rest(), {kCustomizeButtonPreviousTab});
    EXPECT_EQ(list->Category(), 2) << "previous from tab 0 is the last enabled tab";
    EXPECT_EQ(list->Rows().size(), 2u);
    Frame(*list, Rest(), {kCustomizeButtonNextTab});
    EXPECT_EQ(list->Category(), 0) << "next from the last goes to tab 0";
    EXPECT_EQ(list->Rows().size(), 4u);
}

TEST_F(CustomizeNavigationTest, ALockedRowIsLockedUntilPlaySetsItsFlag) {
    Frames(1, {"7,Won,fr_rip,0,,3,2"});
    PlayerResult_SetIp(1000);
    auto list = LoadedList();
    const CustomizeItemRow& won = *list->Rows()[1];
    EXPECT_EQ(list->StateText(*list->Rows()[0]), "t21") << "owned";
    EXPECT_EQ(list->StateText(won), "t51") << "locked";
    Frame(*list, Fresh(kDown));
    cues_.Take();
    Frame(*list, Rest(), {pads_.Decide()});
    EXPECT_EQ(cues_.Take(), (std::vector<int32_t>{kCustomizeCueDecide})) << "decide only sounds";
    EXPECT_FALSE(CustomizeMenu_DialogOpen());
    EXPECT_EQ(PlayerResult_GetCardPart(PlayerResult_GetLocalRecord(), kCardPartFrame), 0);
    EXPECT_EQ(PlayerResult_GetIp(), 1000u);

    ASSERT_TRUE(SaveUnlockGrid_Set(kCardPartFrame, 2, 3));
    EXPECT_EQ(list->StateText(won), "t52") << "unlocked";
    Frame(*list, Rest(), {pads_.Decide()});
    EXPECT_EQ(PlayerResult_GetCardPart(PlayerResult_GetLocalRecord(), kCardPartFrame), 7) << "on the card at once";
    EXPECT_EQ(PlayerResult_GetIp(), 1000u);
}

TEST_F(CustomizeNavigationTest, AnUnsoldRowShowsItsPrice) {
    Frames(2);
    EXPECT_EQ(LoadedList()->StateText(*CustomizeItemTable_FindId(kCardPartFrame, 1)), "100 t47");
}

// The info item table of `count` named items, "No item" first.
void InfoItems(TempFolder& folder, int32_t count) {
    std::string text = "name,group,label,format\r\nNo item,0,,\r\n";
    for (int32_t i = 1; i < count; ++i) text += "Item " + std::to_string(i) + ",0,Item,%d\r\n";
    folder.Write(kPlayerInfoItemsPath, text);
    DiskPath_ForgetListings();
    PlayerInfoItems_Load();
}

TEST_F(CustomizeNavigationTest, TheChooserWrapsShortListsAndPagesLongOnes) {
    InfoItems(folder_, 5);
    {
        CCustomizeInfoChooser chooser;
        chooser.Load();
        Frame(chooser, Fresh(kUp));
        EXPECT_EQ(chooser.FirstShown() + chooser.Row(), 4) << "up on the first of five selects the fifth";
    }
    InfoItems(folder_, 40);
    CCustomizeInfoChooser chooser;
    chooser.Load();
    ASSERT_EQ(chooser.Shown().size(), 40u);
    Frame(chooser, Repeat(kUp));
    EXPECT_EQ(chooser.FirstShown() + chooser.Row(), 0) << "a held up on the first stays";
    Frame(chooser, Fresh(kUp));
    EXPECT_EQ(chooser.FirstShown(), 27) << "a single press goes to the last page";
    EXPECT_EQ(chooser.Row(), 12);
}

TEST_F(CustomizeNavigationTest, TheChooserRefusesAnItemAnotherRowShows) {
    InfoItems(folder_, 5);
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    PlayerResult_SetWord(local, prb::kInfoItems + 8, 3);  // row 2 shows item 3
    const struct {
        int32_t editing;
        bool accepted;
    } cases[] = {{0, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editing);
        CardInfoRow = c.editing;
        const int32_t before = SaveProfile_InfoRow(c.editing);
        CCustomizeInfoChooser chooser;
        chooser.Load();
        for (int32_t i = 0; i < 3; ++i) Frame(chooser, Fresh(kDown));
        cues_.Take();
        pads_.Set({pads_.Decide()});
        pads_.pads.pads[0].repeatDir = PadDirWord{};
        const int32_t next = chooser.Update();
        EXPECT_EQ(next, c.accepted ? kCustomizeCardTexts : kCustomizeStay);
        EXPECT_EQ(cues_.Take(), (std::vector<int32_t>{c.accepted ? kCustomizeCueDecide : kCustomizeCueBack}));
        EXPECT_EQ(SaveProfile_InfoRow(c.editing), c.accepted ? 3 : before);
    }
}

TEST_F(CustomizeNavigationTest, TheTitleResetEmptiesTheTitleOnYesAndStaysOnNo) {
    InfoItems(folder_, 5);
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    const struct {
        bool yes;
        int32_t answer;
        const char* title;
    } cases[] = {{false, kCustomizeStay, "Brave"}, {true, kCustomizeTop, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yes ? "yes" : "no");
        PlayerResult_SetTitle(local, "Brave");
        SaveProfile_SetTitleWord(0, "Brave");
        CCustomizeInfoChooser chooser;
        chooser.Load();
        Frame(chooser, Rest(), {kCustomizeButtonStart});
        ASSERT_TRUE(CustomizeMenu_DialogOpen());
        // The question starts on "no" and opens for a while; then left
        // goes to "yes", and decide presses follow until it closes.
        const int32_t decide = pads_.Decide();
        int32_t answer = kCustomizeStay;
        for (int32_t i = 0; i < 120 && CustomizeMenu_DialogOpen(); ++i) {
            pads_.Set({i >= 60 && i % 2 ? decide : -1});
            pads_.pads.pads[0].repeatDir = c.yes && i == 40 ? Fresh(4) : Rest();
            answer = chooser.Update();
        }
        ASSERT_FALSE(CustomizeMenu_DialogOpen());
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(PlayerResult_GetTitle(local), c.title);
        char word[kSaveTitleWordBytes];
        SaveProfile_TitleWord(0, word);
        EXPECT_STREQ(word, c.title);
    }
}

// The top menu's file: two items with sub-lists, the character menu, back;
// a thirteenth row past the twelve the menu reads.
void TopMenuFile(TempFolder& folder) {
    folder.Write("System/str_jp/CustomizeMenuText.csv",
                 "Card,0\r\nParts,100\r\nTexts,101\r\nColours,1\r\nDefault,200\r\nCustom,201\r\n"
                 "Announcers,2\r\nBack,3\r\nx,102\r\nx,103\r\nx,104\r\nx,105\r\nLate,106\r\n");
    DiskPath_ForgetListings();
}

TEST_F(CustomizeNavigationTest, TheTopMenuGoesRoundItsItemsAndItsSubListComesBackOpen) {
    TopMenuFile(folder_);
    auto top = std::make_unique<CCustomizeMenuTop>();
    top->Load();
    top->Finish();
    EXPECT_EQ(top->Layout().rowCount, 12) << "only rows 0-11";
    const auto settle = [&] {
        for (int32_t i = 0; i < 10 && top->Sliding(); ++i) Frame(*top, Rest());
    };
    // One frame of the pad: its answer.
    const auto answer = [&](PadDirWord dir, std::initializer_list<int32_t> pressed = {}) {
        pads_.Set(pressed);
        pads_.pads.pads[0].repeatDir = dir;
        return top->Update();
    };
    answer(Fresh(kUp));
    EXPECT_EQ(CustomizeTopCursor, 3) << "up on item 0 highlights item 3";
    settle();
    answer(Fresh(kDown));
    EXPECT_EQ(CustomizeTopCursor, 0) << "down on item 3 highlights item 0";
    // Still sliding there: the decide opens the sub-list, the next one picks
    // its first sub-item, answered on the frame the slide ends.
    ASSERT_TRUE(top->Sliding());
    EXPECT_EQ(answer(Rest(), {pads_.Decide()}), kCustomizeStay);
    ASSERT_EQ(top->Level(), 1);
    EXPECT_EQ(answer(Rest(), {pads_.Decide()}), kCustomizeStay);
    int32_t chosen = kCustomizeStay;
    int32_t frames = 0;
    for (; chosen == kCustomizeStay && frames < 20; ++frames) chosen = answer(Rest());
    EXPECT_EQ(chosen, kCustomizeCardParts);
    EXPECT_FALSE(top->Sliding()) << "answered once the slide ended";
    answer(Fresh(kDown));
    EXPECT_EQ(answer(Rest(), {pads_.Decide()}), kCustomizeCardTexts);

    // Back from the card texts: the sub-list stands open at the same sub-item.
    top = std::make_unique<CCustomizeMenuTop>();
    top->Load();
    top->Finish();
    EXPECT_EQ(top->Level(), 1);
    EXPECT_EQ(CustomizeTopCursor, 0);
    EXPECT_EQ(CustomizeSubCursor, 1);
    settle();
    Frame(*top, Rest(), {pads_.Cancel()});
    EXPECT_EQ(top->Level(), 0) << "cancel closes the sub-list";
    pads_.Set({pads_.Cancel()});
    pads_.pads.pads[0].repeatDir = PadDirWord{};
    EXPECT_EQ(top->Update(), kCustomizeLeave) << "a second cancel leaves";
}

TEST_F(CustomizeNavigationTest, BackFromAListThePartsMenuStandsOnItsEntry) {
    auto parts = std::make_unique<CCustomizeCardMenu>(kCustomizeCardParts);
    parts->Load();
    parts->Finish();
    for (int32_t i = 0; i < 3; ++i) Frame(*parts, Fresh(kDown));
    int32_t answer = kCustomizeStay;
    pads_.Set({pads_.Decide()});
    pads_.pads.pads[0].repeatDir = PadDirWord{};
    for (int32_t i = 0; i < 20 && answer == kCustomizeStay; ++i) {
        answer = parts->Update();
        pads_.Set({});
    }
    EXPECT_EQ(answer, kCustomizePlateBases);
    EXPECT_EQ(CCustomizeCardMenu(kCustomizeCardParts).Cursor(), 3) << "back from the plate-base list";
    EXPECT_EQ(CCustomizeCardMenu(kCustomizeCardParts).Cursor(), 0) << "kept only until the next menu";
}

}  // namespace

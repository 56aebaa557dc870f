// The default colour menus at the pad, frame by frame, over a character
// table of the test's own: the fighter grid's moves over a partly filled
// last row, the cursor's fade and the input wait on entry and their absence
// on the way back from the colour list; the colour list opening on the
// default colour scrolled to its row, deciding a colour, the custom colours'
// captions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle/records/chara_table.h"
#include "files/disk_path.h"
#include "files/dx_file.h"
#include "flow/color_preview.h"
#include "platform/os/folders.h"
#include "playercard/customize/customize_texts.h"
#include "playercard/customize/default_colours.h"
#include "playercard/record/player_result.h"
#include "support/menu_pads.h"
#include "support/temp_folder.h"

namespace {

// Directions are numbered as on a numeric keypad, so 5 is the neutral middle; the grid cases pass
// it to show that it moves nothing.
constexpr uint8_t kUp = 8, kDown = 2, kLeft = 4, kRight = 6;

// Counts the markChanged calls of the player result services. It lives at file scope so the
// captureless lambda in SetUp can reach it, and SetUp zeroes it for each test.
int32_t g_changes = 0;

// A place's number is row * 10 + column. With 23 places, {2, 2} is place 22, the last one, while
// {5, 2} would be place 25 and is empty.
TEST(DefaultColourGrid, MovesSkipTheEmptyPlacesOfAPartlyFilledLastRow) {
    // 23 places: rows 0 and 1 full, row 2 holds columns 0-2.
    const struct {
        DefaultColourCell from;
        int32_t direction;
        DefaultColourCell to;
        const char* what;
    } cases[] = {
        {{0, 2}, kLeft, {2, 2}, "left from column 0 lands on the row's last entry"},
        {{2, 2}, kRight, {0, 2}, "right past the last entry goes to column 0"},
        {{9, 0}, kRight, {0, 0}, "right wraps"},
        {{5, 1}, kDown, {5, 0}, "down onto an empty place lands on row 0"},
        {{1, 1}, kDown, {1, 2}, "down onto a filled place"},
        {{1, 2}, kDown, {1, 0}, "down wraps"},
        {{5, 0}, kUp, {5, 1}, "up past the empty place to the nearest filled row"},
        {{1, 0}, kUp, {1, 2}, "up wraps onto a filled place"},
        {{4, 1}, 5, {4, 1}, "no direction stays"},
    };
    for (const auto& c : cases) {
        // Up from {5, 0} first wraps to row 2, where place 25 is empty, and so ends on row 1. Down
        // from {5, 1} meets the same empty place and wraps on to row 0.
        const DefaultColourCell to = DefaultColourGrid_Move(c.from, c.direction, 23);
        EXPECT_EQ(to.column, c.to.column) << c.what;
        EXPECT_EQ(to.row, c.to.row) << c.what;
    }
    EXPECT_EQ(DefaultColourGrid_Move({0, 0}, kUp, 2), (DefaultColourCell{0, 0})) << "a single row: up stays";
}

TEST(DefaultColourGrid, TheCursorIsHiddenUpToFrame54AndFadesInToFrame60) {
    // From frame 55 the alpha grows by 255 / 5 = 51 a frame: frame 56 gives 51, frame 59 gives 4 *
    // 51 = 204 and frame 60 the full 255, where it stays.
    const struct {
        int32_t frame, alpha;
    } cases[] = {{1, 0}, {54, 0}, {55, 0}, {56, 51}, {59, 204}, {60, 255}, {400, 255}};
    for (const auto& c : cases) EXPECT_EQ(DefaultColourGrid_CursorAlpha(c.frame), c.alpha) << "frame " << c.frame;
}

// The menus keep their place and the chosen fighter in globals, DefaultColorGridState and
// CustomizeColorChara, so each test must start from cleared ones.
class DefaultColourMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Os_SetGameFolder(folder_.Path().string());
        for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
        DiskPath_ForgetListings();
        PlayerResult_InitAll();
        PlayerResult_GetLocalRecord().loaded = 1;
        PlayerResultServices services;
        services.markChanged = [] { ++g_changes; };
        PlayerResult_SetServices(services);
        // Zeroed after the services are set, so a test counts only its own changes.
        g_changes = 0;
        // Three fighters, 0-2, in the order 2, 0, 1; the order list also
        // names 5, which is not in the table.
        BtlCharaTbl_Reset();
        for (int32_t n = 0; n < 3; ++n) {
            BtlCharaEntry entry;
            entry.live = 1;
            entry.index = n;
            entry.nameShort = "f" + std::to_string(n);
            g_BtlCharaTable.entries.push_back(entry);
        }
        g_BtlCharaTable.order = {2, 0, 1, 5};
        DefaultColorGridState = {};
        CustomizeColorChara = 0;
    }
    void TearDown() override {
        ColorPreview_Reset();
        BtlCharaTbl_Reset();
        PlayerResult_SetServices({});
        DefaultColorGridState = {};
    }

    // Plays one frame: the pad is set first, then Step, then Update, whose answer is
    // kCustomizeStay or the menu to go to next. Arguments left out mean a released pad, since each
    // call replaces the previous input.
    template <typename Menu>
    int32_t Frame(Menu& menu, int32_t direction = 0, std::initializer_list<int32_t> pressed = {}) {
        pads_.Set(pressed, direction);
        menu.Step();
        return menu.Update();
    }
    // Runs the loading on the test's own thread, without the scene's loader; call it once before
    // the first Frame.
    template <typename Menu>
    void Open(Menu& menu) {
        menu.Load();
        menu.Finish();
    }

    TempFolder folder_{"talvorin-default-colours"};
    MenuPads pads_;
};

TEST_F(DefaultColourMenuTest, TheGridWaitsOnEntryAndNotOnTheWayBack) {
    CCustomizeMenuDefaultColorCSel grid;
    Open(grid);
    // The count follows the order list, so fighter 5 has a place although the table has no entry
    // for it.
    EXPECT_EQ(grid.Entries(), 4);
    // Plays frames 1 to 59 with right and decide both given; the call after the loop is therefore
    // frame 60.
    for (int32_t frame = 1; frame < kDefaultColourInputFrame; ++frame)
        ASSERT_EQ(Frame(grid, kRight, {pads_.Decide()}), kCustomizeStay) << "frame " << frame << " ignores the pad";
    EXPECT_EQ(DefaultColorGridState.column, 0);
    EXPECT_EQ(Frame(grid, 0, {pads_.Decide()}), kCustomizeColourList) << "frame 60 takes it";
    EXPECT_EQ(CustomizeColorChara, 2) << "place 0 holds fighter 2";
    EXPECT_EQ(DefaultColorGridState.skipIntro, 1);

    // A second grid object, as on the return from the colour list: only the global state links it
    // to the first, and the skipIntro set by the decide starts it at frame 60.
    CCustomizeMenuDefaultColorCSel back;
    Open(back);
    EXPECT_EQ(back.Frame(), kDefaultColourInputFrame);
    EXPECT_EQ(Frame(back, kRight), kCustomizeStay);
    EXPECT_EQ(DefaultColorGridState.column, 1) << "the first frame back moves";
    // The chosen fighter follows the cursor without a decide: place 1 of the order {2, 0, 1, 5}
    // holds fighter 0.
    EXPECT_EQ(CustomizeColorChara, 0);
    // Place 3 names fighter 5, which the table lacks: the cursor goes
    // there (a number under 28), decide there is refused.
    EXPECT_EQ(Frame(back, kRight), kCustomizeStay);
    EXPECT_EQ(Frame(back, kRight), kCustomizeStay);
    EXPECT_EQ(DefaultColorGridState.column, 3);
    EXPECT_EQ(Frame(back, 0, {pads_.Decide()}), kCustomizeStay) << "no live entry: refused";
    EXPECT_EQ(Frame(back, 0, {pads_.Cancel()}), kCustomizeTop);
    EXPECT_EQ(DefaultColorGridState.skipIntro, 0) << "the next visit plays the intro";
}

TEST_F(DefaultColourMenuTest, TheColourListOpensOnTheDefaultColourAndSetsAnother) {
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    PlayerResult_SetDefaultColour(local, 1, 46);
    // Setting up colour 46 may itself count as a change, so the counter restarts here.
    g_changes = 0;
    CustomizeColorChara = 1;
    CCustomizeMenuColor list;
    Open(list);
    ASSERT_EQ(list.Items().size(), 47u) << "the presets and the five custom colours";
    EXPECT_EQ(list.Cursor(), 46);
    EXPECT_FALSE(list.Gliding()) << "settled before the first frame";
    // Colours stand five to a row, so colour 46 is in row 46 / 5 = 9, and the scroll is 1530 - 256
    // = 1274.
    EXPECT_EQ(list.ScrollY(), 170 * 9 - 256) << "the last row at the band's lower edge";

    Frame(list, 0, {pads_.Decide()});
    EXPECT_EQ(g_changes, 0) << "the default colour again changes nothing";
    // Up goes back one row of five, from 46 to 41. The idle frames that follow let the scroll come
    // to rest before the decide.
    Frame(list, kUp);
    while (list.Gliding()) Frame(list);
    EXPECT_EQ(list.Cursor(), 41);
    Frame(list, 0, {pads_.Decide()});
    EXPECT_EQ(PlayerResult_GetDefaultColour(local, 1), 41);
    EXPECT_EQ(g_changes, 1);
    EXPECT_EQ(Frame(list, 0, {pads_.Cancel()}), kCustomizeDefaultColourCharas);
}

TEST_F(DefaultColourMenuTest, TheCustomColoursAreNamedByTheirSlot) {
    // Every text row names its number: "t104" is row 104.
    std::string texts;
    for (int32_t row = 0; row < kCustomizeTextRows; ++row) texts += "t" + std::to_string(row) + "\r\n";
    folder_.Write("System/str_jp/CustomizeText.csv", texts);
    // SetUp dropped the folder listings before this file existed, so they are dropped again ahead
    // of the load.
    DiskPath_ForgetListings();
    CustomizeText_Load();
    const struct {
        int32_t colour;
        const char* name;
        const char* caption;
    } cases[] = {{0, "Ember", "001 Ember"}, {41, nullptr, "042 "}, {42, "x", "t104 1"}, {46, nullptr, "t104 5"}};
    // A preset's caption is its colour plus one in three digits, a blank and the name; a null name
    // leaves the blank, as in "042 ". From colour 42 on, the name is ignored, even "x", and text
    // row 104 is followed by colour - 41, so 46 gives 5.
    for (const auto& c : cases) {
        ColourMenuItem item;
        item.colour = item.value = c.colour;
        item.name = c.name;
        EXPECT_EQ(ColourMenu_Caption(item), c.caption) << "colour " << c.colour;
    }
    CustomizeText_Release();
}

TEST_F(DefaultColourMenuTest, AFighterWithoutATableEntryHasAnEmptyList) {
    // Fighter 5 is in the order list but not in the table, so the list has no items and a decide
    // has nothing to set.
    CustomizeColorChara = 5;
    CCustomizeMenuColor list;
    Open(list);
    EXPECT_TRUE(list.Items().empty());
    EXPECT_EQ(Frame(list, 0, {pads_.Decide()}), kCustomizeStay);
    EXPECT_EQ(Frame(list, 0, {pads_.Cancel()}), kCustomizeDefaultColourCharas) << "back still works";
}

}  // namespace

// The player-match settings menus in real pixels over the staged sample game,
// with the online background and the shipped tables: the creation menu with
// the cursor on a changed row and its help (pm_create_menu.png), the room
// name being entered with its caret (pm_name_entry.png), a name with the
// sample's banned word refused with dialog row 97 (pm_name_refused.png) and
// the search menu (pm_search_menu.png), and the root menu's choices beside
// the search preview (pm_root_menu.png).
#include <gtest/gtest.h>

#include <algorithm>

#include "entry_keys.h"
#include "files/word_filter.h"
#include "net/dialog/net_common_dialog.h"
#include "online/dialogs/menu_results.h"
#include "online/res/resource_record.h"
#include "online/screens/boards/board_windows.h"
#include "online/screens/player_match/root_menu.h"
#include "online/ui/net_header_anim.h"
#include "online/ui/net_network_bg.h"
#include "replay/save/net_save_texts.h"
#include "shell/scene_state.h"
#include "shell/settings_file.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/menu_pads.h"
#include "support/player_match_pictures.h"
#include "support/staged_screens.h"

namespace {

// Directions are numpad digits, so down is 2 and right is 6. Up appears below as a bare 8, and 0
// is a neutral pad.
constexpr int32_t kDown = 2, kRight = 6;

// Each test steps a menu with Frame, then Keep draws it once and leaves the pixels in picture,
// where Bright looks for text. The width of 1280 given here is also the line length Bright counts
// with.
class PlayerMatchPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        ASSERT_TRUE(PlayerMatchPictures_Start());
        // The banned words have to be loaded before they can be normalised, and the refused name
        // in the first test depends on both steps.
        WordFilter_SetTextKind(0);
        ASSERT_TRUE(WordFilter_LoadBannedWords());
        WordFilter_NormalizeBannedWords();
    }
    // Undoes SetUp in reverse, with the GL fixture last because everything above was started on
    // top of it.
    void TearDown() override {
        WordFilter_Reset();
        PlayerMatchPictures_Stop();
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    template <typename Menu>
    void Keep(const char* name, Menu& menu) {
        // The background goes first so that the menu lies over it. The result is held in picture,
        // so Bright always reads the latest Keep.
        Shoot([&] {
            NetNetworkBg_Draw(NetBgView_Instance());
            menu.Draw();
        });
        picture = Picture();
        KeptScreenshots_Keep(shots, name);
    }
    // One frame of input and update. Called with an empty list and no direction it is a neutral
    // frame, which releases whatever was pressed before.
    template <typename Menu>
    void Frame(Menu& menu, std::initializer_list<int32_t> pressed, int32_t direction = 0) {
        pads.Set(pressed, direction);
        menu.Update();
    }
    // Neutral frames carry the menu to state 2, for at most 120 frames. Only then is Start called,
    // and one more frame has to bring state 4, where the tests begin to press.
    template <typename Menu>
    void OpenForInput(Menu& menu) {
        menu.BuildItems(0, 0, false);
        for (int32_t frame = 0; frame < 120 && menu.state != 2; ++frame) Frame(menu, {});
        ASSERT_EQ(menu.state, 2);
        menu.Start();
        Frame(menu, {});
        ASSERT_EQ(menu.state, 4);
    }
    // Moves down only, and ends only on arrival, so the row must lie within the menu's reach. The
    // neutral frame makes each step a fresh press, not a held one.
    template <typename Menu>
    void MoveTo(Menu& menu, int32_t row) {
        while (menu.HighlightedRow() < row) {
            Frame(menu, {}, kDown);
            Frame(menu, {});
        }
    }
    // Pixels of the rectangle bright enough to be text.
    int32_t Bright(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        // The brightest channel decides and alpha is ignored: a red of 0xB4 (180) is not counted,
        // 0xB5 (181) is.
        const auto lit = [](uint32_t c) { return std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}) > 180; };
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y) {
            const uint32_t* line = picture.argb.data() + size_t(y) * 1280;
            n += int32_t(std::count_if(line + x0, line + x1, lit));
        }
        return n;
    }
    // Row 0 stands apart at 115. The others are 40 pixels apart from 175: row 1 at 175, row 2 at
    // 215, row 10 at 535.
    static int32_t RowY(int32_t windowRow) { return windowRow == 0 ? 115 : 40 * windowRow + 135; }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    ImagePixels picture;
    MenuPads pads;
};

TEST_F(PlayerMatchPicture, TheCreationMenuTheNameEntryAndARefusedName) {
    NetSaveText_SetNameRemembered(true);
    // Stored before the menu is built, since the check on row 1 below expects the saved name to be
    // showing there.
    NetSaveText_Store(kNetSaveRoomName, "ROOM1");
    CPlayerMatchRootCreateMenuProcess menu(EntryKeys());
    OpenForInput(menu);
    MoveTo(menu, 5);
    Frame(menu, {}, kRight);
    for (int32_t frame = 0; frame < 20; ++frame) Frame(menu, {});
    Keep("pm_create_menu.png", menu);
    // Eleven labels, each sought in its own strip 26 pixels high. The threshold of 30 bright
    // pixels asks only that some text is there, not which.
    for (int32_t row = 0; row < 11; ++row) EXPECT_GT(Bright(410, RowY(row), 700, RowY(row) + 26), 30) << "row " << row;
    EXPECT_GT(Bright(850, RowY(1), 1130, RowY(1) + 26), 30) << "the room name";
    EXPECT_GT(Bright(210, 605, 900, 630), 100) << "the help line";

    while (menu.HighlightedRow() > 1) {
        Frame(menu, {}, 8);
        Frame(menu, {});
    }
    Frame(menu, {pads.Decide()});
    ASSERT_EQ(menu.state, kPmCreateNameEntry);
    // The trailing underscore is the caret. Waiting for the text with it keeps the picture from
    // depending on the frame at which the caret appears.
    for (int32_t frame = 0; frame < 90 && CPlayerMatchCreateMenuDrawData_Get().text1 != "ROOM1_"; ++frame)
        Frame(menu, {});
    ASSERT_EQ(CPlayerMatchCreateMenuDrawData_Get().text1, "ROOM1_");
    Keep("pm_name_entry.png", menu);

    // The entry cancelled, the name made to hold the sample's banned word and
    // the entry decided.
    Frame(menu, {pads.Cancel()});
    for (int32_t frame = 0; frame < 10 && menu.state != kPmCreateInput; ++frame) Frame(menu, {});
    // The name is set directly instead of typed. The first decide then opens the entry with it,
    // and the second, after a neutral frame, submits it to the word check.
    menu.roomName = "Nope Room";
    Frame(menu, {pads.Decide()});
    Frame(menu, {});
    Frame(menu, {pads.Decide()});
    for (int32_t frame = 0; frame < 10 && menu.state != kPmCreateMessage; ++frame) Frame(menu, {});
    ASSERT_EQ(menu.state, kPmCreateMessage);
    // The message state can come before the dialog is on screen, so the picture waits up to 30
    // frames for it.
    for (int32_t frame = 0; frame < 30 && !NetCommonDlg_IsShown(); ++frame) Frame(menu, {});
    Keep("pm_name_refused.png", menu);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetImeRefusedDialogRow);
}

TEST_F(PlayerMatchPicture, TheSearchMenu) {
    // Saved before the menu is built, so that row 2 has a keyword to show in the value column
    // checked at the end.
    NetSaveText_Store(kNetSaveKeyword, "Kesra");
    CPlayerMatchRootSearchMenuProcess menu;
    OpenForInput(menu);
    MoveTo(menu, 3);
    Frame(menu, {}, kRight);
    for (int32_t frame = 0; frame < 20; ++frame) Frame(menu, {});
    Keep("pm_search_menu.png", menu);
    for (int32_t row = 0; row < 10; ++row) EXPECT_GT(Bright(410, RowY(row), 700, RowY(row) + 26), 30) << "row " << row;
    EXPECT_GT(Bright(850, RowY(2), 1130, RowY(2) + 26), 30) << "the keyword";
}

TEST_F(PlayerMatchPicture, TheRootMenuShowsItsChoicesBesideTheSearchPreview) {
    NetSelectCursor_ActivateSets();
    NetPlayerMatchRootMenu root;
    root.Open(nullptr, nullptr);
    // The root menu passes through its opening first. The 20 frames after this loop let the
    // picture settle before it is taken.
    for (int32_t frame = 0; frame < 200 && root.state != kPmRootChoosing; ++frame) Frame(root, {});
    ASSERT_EQ(root.state, kPmRootChoosing);
    for (int32_t frame = 0; frame < 20; ++frame) Frame(root, {});
    Keep("pm_root_menu.png", root);
    EXPECT_GT(Bright(40, 80, 360, 240), 100) << "the choices";
    // The preview is looked for at the same place as the label of row 0 in the full search menu,
    // with the choices to its left.
    EXPECT_GT(Bright(410, RowY(0), 700, RowY(0) + 26), 30) << "the search preview's title row";
    NetSelectCursor_ReleaseSets();
}

}  // namespace

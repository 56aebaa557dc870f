// The player-match settings menus and the root menu with scripted menu pads
// over the system save: the first visit's defaults and the next visit's
// answers, the range and bound rules, the caret, the room name's default and
// its refusal, the search menu's result record and the root menu's preview
// switching, two-choice mode and preselect requests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../../../files/file_test_support.h"
#include "entry_keys.h"
#include "files/word_filter.h"
#include "net/dialog/net_common_dialog.h"
#include "online/dialogs/menu_results.h"
#include "online/screens/boards/board_windows.h"
#include "online/screens/player_match/root_menu.h"
#include "online/ui/net_header_anim.h"
#include "platform/store/store_user.h"
#include "replay/save/net_save_texts.h"
#include "shell/scene_state.h"
#include "shell/settings_file.h"
#include "support/menu_cues.h"
#include "support/menu_pads.h"

namespace {

// Directions as pads.Set takes them; 0 is none, and the search test writes out 8 to move the
// highlight up.
constexpr int32_t kDown = 2, kLeft = 4, kRight = 6;

// The tests here drive the menus one frame at a time: Frame sets the scripted pads and updates the
// menu, and the other helpers repeat that until a state or row is reached. Results are read from
// the menu's own fields, from the shared result records and from the save. Those records, the
// save, the word filter and the store user outlive a single menu, so SetUp and TearDown both reset
// what a test may have left in them.
class PlayerMatchMenus : public FileLayerTest {
protected:
    void SetUp() override {
        FileLayerTest::SetUp();
        g_SceneState.scene = kSceneOnlineMenu;
        g_DisplaySettings.Language = 1;
        NetSaveData_Reset();
        WordFilter_Reset();
        StoreUser_Reset();
        NetQuickFadeWindow_ClaimManager();
        NetSelectCursor_ActivateSets();
        NetHeaderAnim::Instance().state = 0;
        CPlayerMatchRootMenuConfig_Get().Reset();
    }
    void TearDown() override {
        // A test may stop at a failed assertion with a dialog still up, so it is closed here
        // whatever the test did.
        NetCommonDlg_CloseAndReset();
        NetSelectCursor_ReleaseSets();
        NetQuickFadeWindow_ReleaseManager();
        NetSaveData_Reset();
        WordFilter_Reset();
        StoreUser_Reset();
        CPlayerMatchRootMenuConfig_Get().Reset();
        g_SceneState.scene = 0;
        FileLayerTest::TearDown();
    }
    void SetStoreName(const std::string& name) {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the reset makes the next lookup read the new name.
        std::ofstream(userFolder / "store_user.txt") << "name=" << name << "\n";
        StoreUser_Reset();
    }
    // Runs frames with nothing pressed. A menu already in the state gets no update at all, and one
    // that never reaches it fails after the given number of frames instead of hanging. The
    // assertion leaves only this helper, so the calling test goes on.
    template <typename Menu>
    void RunUntil(Menu& menu, int32_t state, int32_t frames = 120) {
        for (int32_t frame = 0; frame < frames && menu.state != state; ++frame) {
            pads.Set({});
            menu.Update();
        }
        ASSERT_EQ(menu.state, state);
    }
    // Built, open, started and taking input.
    template <typename Menu>
    void OpenForInput(Menu& menu) {
        // States 2 and 4 are written as numbers because the same helper serves the create and the
        // search menu, whose state names differ. One update after Start must be enough to take
        // input. The cues of opening are dropped at the end, so a test sees just those it causes
        // itself.
        menu.BuildItems(0, 0, false);
        RunUntil(menu, 2);
        menu.Start();
        menu.Update();
        ASSERT_EQ(menu.state, 4);
        cues.Take();
    }
    template <typename Menu>
    void Frame(Menu& menu, std::initializer_list<int32_t> pressed, int32_t direction = 0) {
        pads.Set(pressed, direction);
        menu.Update();
    }
    // Moves downwards only, so the row must be at or below the highlight. The empty frame after
    // each press lets the direction go, which makes the next one a new press and not a held one.
    template <typename Menu>
    void MoveTo(Menu& menu, int32_t row) {
        while (menu.HighlightedRow() < row) {
            Frame(menu, {}, kDown);
            Frame(menu, {});
        }
        ASSERT_EQ(menu.HighlightedRow(), row);
    }
    // The player ends the text entry with decide or cancel; frames run until
    // the menu has left the entry state.
    template <typename Menu>
    void EndEntry(Menu& menu, int32_t button) {
        // Remembering the state found on entry lets one helper end the name, comment and keyword
        // entries alike.
        const int32_t entryState = menu.state;
        Frame(menu, {button});
        for (int32_t frame = 0; frame < 10 && menu.state == entryState; ++frame) Frame(menu, {});
        ASSERT_NE(menu.state, entryState);
    }
    // The file has to exist before the load, and normalizing works on the words just loaded. The
    // word is written in capitals while the tests use \"banned\" in small letters, so they also
    // show that the match ignores case.
    void LoadBannedWord() {
        WriteDiskFile(gameFolder / "System/str_jp/bannedword.txt", "BANNED\r\n");
        WordFilter_SetTextKind(0);
        ASSERT_TRUE(WordFilter_LoadBannedWords());
        WordFilter_NormalizeBannedWords();
    }

    MenuPads pads;
    MenuCueRecorder cues;
};

// One row of the create menu: the value it shows on a first visit and the slot of the save group
// that keeps its answer. Row and slot numbers are unrelated, as row 4 with slot 17 shows.
struct RowDefault {
    int32_t row;
    int32_t value;
    int32_t slot;
};
constexpr RowDefault kCreateDefaults[] = {{3, 7, 0},  {4, 0, 17}, {5, 0, 2},  {6, 0, 15}, {7, 9, 16},
                                          {8, 0, 4},  {9, 0, 5},  {10, 1, 6}, {11, 0, 7}, {12, 1, 8},
                                          {13, 2, 9}, {14, 0, 11}, {15, 4, 12}};
// The slots from 0 to 17 that no row in the table above uses; the menu must leave them alone.
constexpr int32_t kCreateUnwritten[] = {1, 3, 10, 13, 14};

TEST_F(PlayerMatchMenus, CreateMenuFirstVisitGivesTheDefaultsAndTheNextRestoresTheAnswers) {
    // 77 is a marker: if the menu wrote to one of these slots, the check at the end of the test
    // would find another number. Storing a word this way does not mark the answer as set, which
    // the check on the first menu relies on.
    for (int32_t slot : kCreateUnwritten) NetSave_SetGroupWord(kNetSaveCreateAnswers, slot, 77);
    {
        CPlayerMatchRootCreateMenuProcess menu;
        menu.BuildItems(0, 0, false);
        for (const RowDefault& d : kCreateDefaults) {
            EXPECT_EQ(menu.Row(d.row)->current, d.value) << "row " << d.row;
            EXPECT_TRUE(NetSaveAnswer_IsSet(kNetSaveCreateAnswers, d.slot)) << "slot " << d.slot;
        }
        for (int32_t slot : kCreateUnwritten) EXPECT_FALSE(NetSaveAnswer_IsSet(kNetSaveCreateAnswers, slot));
        // 1 differs from the default in all rows but 10 and 12, so a restored 1 can be told from a
        // default.
        for (const RowDefault& d : kCreateDefaults) menu.Row(d.row)->current = 1;
        // An aborted menu still passes its answers on. The scope ends here too, so the next menu
        // has to take them from the save.
        menu.Abort();
        EXPECT_EQ(menu.state, kPmCreateFinished);
        EXPECT_EQ(menu.GetResult(), 2);
    }
    CPlayerMatchRootCreateMenuProcess again;
    EXPECT_EQ(again.BuildItems(1, 0, false), 1) << "kind 1 finishes at once";
    EXPECT_EQ(again.state, kPmCreateFinished);
    EXPECT_EQ(again.GetResult(), 1);
    for (const RowDefault& d : kCreateDefaults) {
        EXPECT_EQ(again.Row(d.row)->current, 1) << "row " << d.row;
        EXPECT_EQ(NetSave_GroupWord(kNetSaveCreateAnswers, d.slot), 1) << "slot " << d.slot;
    }
    for (int32_t slot : kCreateUnwritten) EXPECT_EQ(NetSave_GroupWord(kNetSaveCreateAnswers, slot), 77);

    // The rows are built even for a kind that does not start the menu: kind 5 returns 4 and leaves
    // the state idle, yet the page is full.
    CPlayerMatchRootCreateMenuProcess other;
    EXPECT_EQ(other.BuildItems(5, 0, false), 4) << "another kind answers kind - 1";
    EXPECT_EQ(other.state, kPmCreateIdle);
    EXPECT_EQ(int32_t(other.list.pages[0].size()), kPmCreateRows);
}

TEST_F(PlayerMatchMenus, TheRangeRuleHoldsTheLowerEndAtTheUpperEndInBothMenus) {
    // The two menus are separate types, so a generic lambda runs the same steps on both; the range
    // rows have the same numbers in each.
    auto check = [this](auto& menu) {
        OpenForInput(menu);
        menu.Row(kPmRangeUpperRow)->current = 3;
        MoveTo(menu, kPmRangeLowerRow);
        // The direction stays held for 60 frames, so the lower end keeps being pushed after it has
        // met the upper end at 3. The upper row's minimum has followed to 3, so it cannot be moved
        // below the lower one either.
        for (int32_t frame = 0; frame < 60; ++frame) Frame(menu, {}, kRight);
        EXPECT_EQ(menu.Row(kPmRangeLowerRow)->current, 3);
        EXPECT_EQ(menu.Row(kPmRangeUpperRow)->min, 3);
    };
    CPlayerMatchRootCreateMenuProcess create;
    check(create);
    CPlayerMatchRootSearchMenuProcess search;
    check(search);
}

TEST_F(PlayerMatchMenus, CreateRowThreeBoundsRowEleven) {
    struct Case {
        int32_t row3;
        int32_t max11;
    };
    // With row 3 at 0, row 11 may go up to 10 and keeps its 10. With 1 or 7 its maximum is 9, and
    // the 10 set below is pulled down to 9.
    for (const Case c : {Case{0, 10}, Case{1, 9}, Case{7, 9}}) {
        SCOPED_TRACE(c.row3);
        CPlayerMatchRootCreateMenuProcess menu;
        OpenForInput(menu);
        menu.Row(3)->current = c.row3;
        menu.Row(11)->current = 10;
        // The rows were written directly, so an update is needed for the bound to be applied.
        Frame(menu, {});
        EXPECT_EQ(menu.Row(11)->max, c.max11);
        EXPECT_EQ(menu.Row(11)->current, c.max11);
    }
}

TEST_F(PlayerMatchMenus, TheRoomNameEntryBlinksItsCaretAndARefusedNameIsEnteredAgain) {
    LoadBannedWord();
    // With the name marked as remembered, the menu offers the stored text and not a default made
    // from the store name.
    NetSaveText_SetNameRemembered(true);
    NetSaveText_Store(kNetSaveRoomName, "ROOM");
    CPlayerMatchRootCreateMenuProcess menu(EntryKeys());
    OpenForInput(menu);
    EXPECT_EQ(menu.roomName, "ROOM");
    MoveTo(menu, kPmCreateNameRow);
    Frame(menu, {pads.Decide()});
    ASSERT_EQ(menu.state, kPmCreateNameEntry);
    EXPECT_TRUE(menu.entry.check) << "the name is checked";
    // The caret's counter runs for the whole menu kind, so its phase is
    // whatever earlier entries left: the turns are 30 frames apart.
    std::vector<int32_t> turns;
    std::string last;
    for (int32_t frame = 0; frame < 100; ++frame) {
        Frame(menu, {});
        const std::string text = CPlayerMatchCreateMenuDrawData_Get().text1;
        EXPECT_TRUE(text == "ROOM_" || text == "ROOM ") << text;
        // On frame 0 there is no earlier text to compare with, so it must not count as a turn.
        if (frame > 0 && text != last) turns.push_back(frame);
        last = text;
    }
    // With turns 30 frames apart the first falls within frames 1 to 30 and the third by frame 90,
    // so 100 frames hold three whatever the starting phase.
    ASSERT_GE(turns.size(), 3u);
    EXPECT_EQ(turns[1] - turns[0], 30);
    EXPECT_EQ(turns[2] - turns[1], 30);

    // The entry's text made to hold the banned word, then decided.
    EndEntry(menu, pads.Cancel());
    // The entry opens with the menu's current name, so setting it while no entry is open stands in
    // for typing.
    menu.roomName = "XbannedX";
    Frame(menu, {pads.Decide()});
    ASSERT_EQ(menu.state, kPmCreateNameEntry);
    EndEntry(menu, pads.Decide());
    EXPECT_EQ(menu.state, kPmCreateMessage);
    EXPECT_EQ(menu.lastMessage, kNetImeRefusedDialogRow);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetImeRefusedDialogRow);
    // The menu stays in its message state until the dialog is gone; the next update then reopens
    // the entry.
    NetCommonDlg_Close();
    Frame(menu, {});
    EXPECT_EQ(menu.state, kPmCreateNameEntry) << "the entry opens again";
    EXPECT_STREQ(menu.entry.GetText(), "XbannedX") << "with the previous name";
    EXPECT_EQ(menu.roomName, "XbannedX");
}

TEST_F(PlayerMatchMenus, AcceptedTextsAreKeptAndAnEmptyCommentForgetsTheEnteredName) {
    CPlayerMatchRootCreateMenuProcess menu(EntryKeys());
    OpenForInput(menu);
    MoveTo(menu, kPmCreateNameRow);
    menu.roomName = "ROOM1";
    Frame(menu, {pads.Decide()});
    Frame(menu, {});
    // Drops the cues of opening the entry, so the check below sees only the one for accepting the
    // name.
    cues.Take();
    EndEntry(menu, pads.Decide());
    EXPECT_EQ(menu.state, kPmCreateInput);
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{156});
    EXPECT_TRUE(NetSaveText_NameRemembered());
    EXPECT_EQ(CPlayerMatchCreateMenuDrawData_Get().text1, "ROOM1");

    MoveTo(menu, kPmCreateCommentRow);
    Frame(menu, {pads.Decide()});
    ASSERT_EQ(menu.state, kPmCreateCommentEntry);
    EXPECT_FALSE(menu.entry.check) << "the comment is not checked";
    Frame(menu, {});
    // Nothing was typed, so an empty comment is accepted here, and that clears the remembered mark
    // the accepted name had set.
    EndEntry(menu, pads.Decide());
    EXPECT_FALSE(NetSaveText_NameRemembered());

    // A 200-byte name keeps 127 bytes and a terminator in the save.
    menu.roomName = std::string(200, 'n');
    // This button confirms the whole menu from the row the highlight is on, here the comment row.
    Frame(menu, {kPmConfirmAllButton});
    EXPECT_EQ(menu.state, kPmCreateDecided);
    EXPECT_EQ(menu.GetResult(), 1);
    EXPECT_EQ(NetSaveText_Read(kNetSaveRoomName), std::string(127, 'n'));
    // The result is 1 once the menu is decided, but a close request turns it into 3 by the time
    // the menu has finished.
    menu.RequestClose();
    RunUntil(menu, kPmCreateFinished);
    EXPECT_EQ(menu.GetResult(), 3);
}

TEST_F(PlayerMatchMenus, TheStoreNameIsTheDefaultRoomNameUnlessTheFilterRefusesIt) {
    LoadBannedWord();
    struct Case {
        const char* store;
        const char* offered;
    };
    // A name holding the banned word is replaced by a single space, the 17 letters A to Q are cut
    // to the 16 letters A to P, and a short harmless name is offered unchanged.
    for (const Case c : {Case{"Xbannedx", " "}, Case{"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOP"}, Case{"Kesra", "Kesra"}}) {
        SCOPED_TRACE(c.store);
        SetStoreName(c.store);
        CPlayerMatchRootCreateMenuProcess menu;
        // Building the items is enough to fill the room name, so no frames are run.
        menu.BuildItems(0, 0, false);
        EXPECT_EQ(menu.roomName, c.offered);
    }
    EXPECT_EQ(PmCreateMenu_DefaultRoomName(std::string(9, '5')), std::string(9, '5')) << "no phone list loaded";
}

TEST_F(PlayerMatchMenus, SearchMenuPublishesItsAnswersAndKeepsTheKeyword) {
    NetSaveText_Store(kNetSaveKeyword, "old");
    CPlayerMatchRootSearchMenuProcess menu(EntryKeys());
    OpenForInput(menu);
    // A reference to the one shared record, so later checks see what the menu writes without
    // fetching it again. Its kind is 1 while the menu is open, 2 after a search and 3 after a
    // cancel; the root menu test also meets 4, for an aborted preview.
    CPlayerMatchSearchMenuResult& record = CPlayerMatchSearchMenuResult_Get();
    EXPECT_EQ(record.kind, 1);
    EXPECT_EQ(menu.keyword, "old");
    menu.Row(1)->current = 1;
    menu.Row(3)->current = 2;

    MoveTo(menu, kPmSearchKeywordRow);
    Frame(menu, {pads.Decide()});
    ASSERT_EQ(menu.state, kPmSearchKeywordEntry);
    EXPECT_FALSE(menu.entry.check);
    Frame(menu, {});
    cues.Take();
    EndEntry(menu, pads.Cancel());
    EXPECT_EQ(menu.state, kPmSearchInput);
    EXPECT_EQ(menu.keyword, "old") << "a cancelled entry keeps the keyword";
    EXPECT_TRUE(cues.Take().empty()) << "the keyword entry plays nothing";
    // Set while no entry is open; the next one starts from this text, and deciding it hands the
    // text back to both the keyword and its row.
    menu.keyword = "fresh";
    Frame(menu, {pads.Decide()});
    Frame(menu, {});
    EndEntry(menu, pads.Decide());
    EXPECT_EQ(menu.keyword, "fresh");
    EXPECT_EQ(menu.Row(kPmSearchKeywordRow)->values[0], "fresh");

    // Decide on the keyword row opens the entry, so the highlight goes back up to row 0, where
    // decide starts the search.
    while (menu.HighlightedRow() > 0) {
        Frame(menu, {}, 8);
        Frame(menu, {});
    }
    Frame(menu, {pads.Decide()});
    RunUntil(menu, kPmSearchFinished);
    EXPECT_EQ(menu.GetResult(), 1);
    EXPECT_EQ(record.kind, 2);
    // Conditions are not in row order: row 3 goes to index 0, row 7 to 4 and row 1 to 10. The save
    // group checked below uses the same indexes for rows 3 and 1.
    EXPECT_EQ(record.condition[0], 2) << "row 3";
    EXPECT_EQ(record.condition[4], 9) << "row 7";
    EXPECT_EQ(record.condition[7], 0);
    EXPECT_EQ(record.condition[8], 1);
    EXPECT_EQ(record.condition[9], 0);
    EXPECT_EQ(record.condition[10], 1) << "row 1";
    EXPECT_EQ(NetSaveText_Read(kNetSaveKeyword), "fresh");
    EXPECT_EQ(NetSave_GroupWord(kNetSaveSearchAnswers, 0), 2);
    EXPECT_EQ(NetSave_GroupWord(kNetSaveSearchAnswers, 10), 1);

    // Reopening puts the record back to kind 1 with its conditions cleared, so the answers of the
    // last search do not linger; Start is needed again before input.
    menu.Reopen(true);
    EXPECT_EQ(record.kind, 1);
    for (int32_t word : record.condition) EXPECT_EQ(word, 0);
    menu.Start();
    RunUntil(menu, kPmSearchInput);
    Frame(menu, {pads.Cancel()});
    RunUntil(menu, kPmSearchFinished);
    EXPECT_EQ(menu.GetResult(), 2);
    EXPECT_EQ(record.kind, 3);
}

TEST_F(PlayerMatchMenus, SearchKindTwoSearchesAtOnce) {
    CPlayerMatchRootSearchMenuProcess menu;
    // The search is published inside BuildItems, without a single update.
    EXPECT_EQ(menu.BuildItems(2, 0, false), 1);
    EXPECT_EQ(menu.state, kPmSearchFinished);
    EXPECT_EQ(CPlayerMatchSearchMenuResult_Get().kind, 2);
    // An unhandled kind comes back unchanged here, 6 for 6, where the create menu returns one
    // less.
    EXPECT_EQ(menu.BuildItems(6, 0, false), 6);
    EXPECT_EQ(menu.state, kPmSearchFinished) << "another kind leaves the state";
}

// Adds the root menu, which owns a search and a create menu and shows one of them as a preview
// beside its choices.
class PlayerMatchRoot : public PlayerMatchMenus {
protected:
    void OpenChoosing(NetPlayerMatchRootMenu& root) {
        root.Open(nullptr, nullptr);
        RunUntil(root, kPmRootChoosing, 200);
    }
};

TEST_F(PlayerMatchRoot, MovingFromSearchToCreateAbortsTheSearchPreviewAndBuildsCreateWithoutFade) {
    NetPlayerMatchRootMenu root;
    OpenChoosing(root);
    EXPECT_EQ(CPlayerMatchRootMenuResult_Get().choice, 1);
    EXPECT_EQ(root.search.state, kPmSearchOpen) << "the search preview shows";
    // A single frame does the whole switch: the search preview is aborted, its record gets kind 4,
    // and the create menu starts opening at full alpha.
    Frame(root, {}, kDown);
    EXPECT_EQ(root.cursor.row, 1);
    EXPECT_EQ(root.search.state, kPmSearchFinished);
    EXPECT_EQ(CPlayerMatchSearchMenuResult_Get().kind, 4);
    EXPECT_EQ(root.create.state, kPmCreateOpening);
    EXPECT_EQ(root.create.fade.Alpha(), 255) << "no fade";

    // Deciding create activates it; cancelling inside it comes back to the
    // choices with the preview shown again.
    for (int32_t frame = 0; frame < 60 && root.create.state != kPmCreateOpen; ++frame) Frame(root, {});
    ASSERT_EQ(root.create.state, kPmCreateOpen);
    Frame(root, {pads.Decide()});
    EXPECT_EQ(root.state, kPmRootMenuActive);
    EXPECT_EQ(root.activeMenu, &root.create);
    // RunUntil would watch the root's own state; here the create menu's state is watched while the
    // root is updated, which in turn runs its active menu.
    for (int32_t frame = 0; frame < 60 && root.create.state != kPmCreateInput; ++frame) Frame(root, {});
    ASSERT_EQ(root.create.state, kPmCreateInput);
    Frame(root, {pads.Cancel()});
    RunUntil(root, kPmRootChoosing, 200);
    // Back in the open state and not in input: the create menu is a preview again until it is
    // decided once more.
    EXPECT_EQ(root.create.state, kPmCreateOpen);
}

TEST_F(PlayerMatchRoot, TwoChoiceModeClosesOnDecideWithTheChoice) {
    for (int32_t row : {0, 1}) {
        SCOPED_TRACE(row);
        // In this mode decide ends the root menu itself, so no inner menu becomes active.
        CPlayerMatchRootMenuConfig_Get().flags[kPmRootTwoChoiceMode] = 1;
        NetPlayerMatchRootMenu root;
        OpenChoosing(root);
        if (row == 1) Frame(root, {}, kDown);
        Frame(root, {});
        Frame(root, {pads.Decide()});
        EXPECT_EQ(root.state, kPmRootClosing);
        EXPECT_EQ(root.activeMenu, nullptr);
        RunUntil(root, kPmRootFinished, 200);
        // Row 0 gives choice 2 and row 1 gives 3; 1 is the value seen while nothing has been
        // decided.
        EXPECT_EQ(CPlayerMatchRootMenuResult_Get().choice, row + 2);
    }
}

TEST_F(PlayerMatchRoot, APreselectRequestIsUsedByOneOpen) {
    CPlayerMatchRootMenuConfig_Get().flags[kPmRootPreselectCreate] = 1;
    NetPlayerMatchRootMenu root;
    root.Open(nullptr, nullptr);
    EXPECT_EQ(root.cursor.row, 1);
    EXPECT_EQ(root.create.state, kPmCreateOpening);
    // Open takes the request and clears it, so the second Open starts on row 0 again.
    EXPECT_EQ(CPlayerMatchRootMenuConfig_Get().flags[kPmRootPreselectCreate], 0);
    root.Open(nullptr, nullptr);
    EXPECT_EQ(root.cursor.row, 0);
}

}  // namespace

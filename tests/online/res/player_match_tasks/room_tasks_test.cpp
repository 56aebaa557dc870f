// The room creation and room search tasks over scripted menus and a scripted
// text entry: the result codes the room list reads, the room-name entry with
// its caret and messages, the offered name and the search values, and the
// fighter pictures the menus hold.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "charaselect/chara_hand_over.h"
#include "net/dialog/net_common_dialog.h"
#include "online/dialogs/ime_dialog.h"
#include "online/dialogs/menu_results.h"
#include "online/res/chara_picture.h"
#include "online/res/player_match_tasks/room_tasks.h"
#include "replay/save/net_save_texts.h"
#include "room_task_fakes.h"
#include "shell/settings_file.h"

namespace {

// Gives each test a fresh flow, fake menus and text entry, and resets what lives outside the
// fixture: the saved data, the common dialog and the display language. The language is set to 1
// because the saved-text tests store their texts under index 1.
class RoomTasks : public ::testing::Test {
protected:
    void SetUp() override {
        NetSaveData_Reset();
        NetCommonDlg_CloseAndReset();
        g_DisplaySettings.Language = 1;
        flow.personaName = "Tester";
    }
    void TearDown() override { NetCommonDlg_CloseAndReset(); }

    // Runs the task until it ends or frames run out; the frames it took.
    template <typename Task>
    int32_t RunToEnd(Task& task, int32_t frames = 20) {
        // A task must read result 1 before each update until the one that returns false. A task
        // still going after the last frame gives -1, which callers catch by expecting more than 0.
        for (int32_t n = 1; n <= frames; ++n) {
            EXPECT_EQ(task.result, 1);
            if (!task.Update()) return n;
        }
        return -1;
    }

    NetRoomTaskFlow flow;
    FakeCreateMenu createMenu;
    FakeSearchMenu searchMenu;
    FakeTextEntry text;
};

TEST_F(RoomTasks, CreateTaskEndsWithTheCodeOfHowItEnded) {
    // The order matters: the check at the end of the loop uses c.event >= kCancel to pick the
    // endings that come from outside the menu, so a new event belongs on the matching side of
    // kCancel.
    enum Event { kMenuResult1, kMenuResult2, kFinishedWithoutChoice, kCancel, kLost, kCancelAndLost };
    const struct {
        Event event;
        int32_t code;
    } cases[] = {
        {kMenuResult1, 2}, {kMenuResult2, 3}, {kFinishedWithoutChoice, 4}, {kCancel, 6}, {kLost, 5}, {kCancelAndLost, 6},
    };
    for (const auto& c : cases) {
        FakeCreateMenu menu;
        // Each case needs its own flow, since the lost cases set connectionLost on it and would
        // otherwise end the next task too.
        NetRoomTaskFlow caseFlow;
        NetRoomCreateTask task(caseFlow, menu, text);
        task.Start(0);
        EXPECT_EQ(task.state, kNetTaskRunning);
        EXPECT_TRUE(task.Update());
        switch (c.event) {
        case kMenuResult1: menu.result = 1; break;
        case kMenuResult2: menu.result = 2; break;
        case kFinishedWithoutChoice: task.entry.BeginFinishing(); break;
        case kCancel: task.Cancel(); break;
        case kLost: caseFlow.connectionLost = true; break;
        // Both endings arrive before the same update, and the expected code is 6, not 5: a cancel
        // outranks a lost connection.
        case kCancelAndLost:
            task.Cancel();
            caseFlow.connectionLost = true;
            break;
        }
        EXPECT_GT(RunToEnd(task), 0) << c.event;
        EXPECT_EQ(task.state, kNetTaskDone);
        EXPECT_EQ(task.result, c.code) << c.event;
        // A finished task keeps returning false when it is updated again.
        EXPECT_FALSE(task.Update());
        if (c.event >= kCancel) {
            EXPECT_TRUE(menu.finishing) << "an ended task closes its menu";
        }
    }
}

// The loss is forgotten when the lobby is present with a member count of 0 or more, or when
// lobbyState is set. So a present lobby with 0 members carries on, one with -1 ends the task, and
// 5 members without a present lobby do not help.
TEST_F(RoomTasks, ALostConnectionIsOnlyForgottenWhileTheLobbyHoldsTheRoom) {
    const struct {
        bool present;
        int32_t members;
        int32_t lobbyState;
        bool ends;
    } cases[] = {
        {true, 0, 0, false}, {true, 3, 0, false}, {false, 0, 1, false}, {true, -1, 0, true}, {false, 5, 0, true},
    };
    for (const auto& c : cases) {
        NetRoomSearchTask task(flow, searchMenu);
        task.Start(0);
        flow.connectionLost = true;
        flow.lobbyPresent = c.present;
        flow.lobbyMemberCount = c.members;
        flow.lobbyState = c.lobbyState;
        EXPECT_TRUE(task.Update());
        EXPECT_EQ(task.state, c.ends ? kNetTaskEndingLost : kNetTaskRunning) << c.members;
        EXPECT_EQ(flow.connectionLost, c.ends);
        // The flow is shared by the cases, and one that ends leaves the flag set, so it is cleared
        // by hand before the next task starts.
        flow.connectionLost = false;
    }
}

TEST_F(RoomTasks, SearchTaskEndsWithTheCodeOfHowItEnded) {
    enum Event { kDecided, kCancelled, kCancel, kLost };
    const struct {
        Event event;
        int32_t code;
    } cases[] = {{kDecided, 2}, {kCancelled, 3}, {kCancel, 5}, {kLost, 4}};
    for (const auto& c : cases) {
        FakeSearchMenu menu;
        NetRoomTaskFlow caseFlow;
        NetRoomSearchTask task(caseFlow, menu);
        // The words become 10, 11, 12 and so on, so a 10 in values[0] later shows that the menu's
        // conditions were copied into the entry.
        for (int32_t i = 0; i < kNetSearchConditionWords; ++i) menu.condition[size_t(i)] = 10 + i;
        task.Start(7);
        EXPECT_TRUE(menu.begun);
        EXPECT_EQ(menu.beginArgument, 7);
        EXPECT_TRUE(task.Update());
        switch (c.event) {
        case kDecided: menu.outcome = 2; break;
        case kCancelled: menu.outcome = 3; break;
        case kCancel: task.Cancel(); break;
        case kLost: caseFlow.connectionLost = true; break;
        }
        // Two updates in a row must return true: knowing the outcome is not enough to end the
        // task, which also needs the menu's finished flag. The final code is read after that flag
        // is set.
        EXPECT_TRUE(task.Update());
        EXPECT_TRUE(task.Update()) << "the task waits for the menu to close";
        menu.finished = true;
        EXPECT_GT(RunToEnd(task), 0);
        EXPECT_EQ(task.result, c.code) << c.event;
        EXPECT_EQ(task.entry.values[0] == 10, c.event == kDecided) << "values are copied only when decided";
        // The task asks the menu to close when the ending came from outside. After a decision or a
        // cancel inside the menu, no request is expected.
        EXPECT_EQ(menu.closeRequested, c.event == kCancel || c.event == kLost);
    }
}

// Opening either menu brings the pictures on screen into their held pose;
// a picture the screen before sent away stays away instead of coming back
// over the menu's list.
TEST_F(RoomTasks, TheMenusHoldOnlyThePicturesOnScreen) {
    enum Shown { kIdle, kEntering, kAskedToLeave, kLeaving, kHidden };
    const struct {
        Shown shown;
        int32_t after;
    } cases[] = {
        {kIdle, kNetPictureHeld},       {kEntering, kNetPictureHeld}, {kAskedToLeave, kNetPictureIdle},
        {kLeaving, kNetPictureLeaving}, {kHidden, kNetPictureHidden},
    };
    for (const bool create : {true, false}) {
        for (const auto& c : cases) {
            // Releasing first gives each of the ten runs, five picture states for two tasks, a
            // slot with nothing left over from the run before.
            NetCharaPicture_ReleaseAll();
            // A fighter without a picture file: ready, drawing nothing.
            NetCharaPicture_Prepare(0, 0, {});
            NetCharaPicture_Install(0);
            ASSERT_EQ(NetCharaPicture_Get(0)->loadState.load(), kNetPictureReady);
            switch (c.shown) {
            case kIdle: NetCharaPicture_StartIdle(0); break;
            case kEntering: NetCharaPicture_StartEnter(0); break;
            // The picture is still idle here and has just been asked to leave. It must stay idle
            // rather than become held, so the request counts even before the leaving movement
            // starts.
            case kAskedToLeave:
                NetCharaPicture_StartIdle(0);
                NetCharaPicture_RequestLeaveAll();
                break;
            case kLeaving: NetCharaPicture_StartLeave(0); break;
            case kHidden: break;
            }
            // Start alone must change the pictures, as neither task is updated before the state is
            // read.
            if (create) {
                NetRoomCreateTask task(flow, createMenu, text);
                task.Start(0);
            } else {
                NetRoomSearchTask task(flow, searchMenu);
                task.Start(0);
            }
            EXPECT_EQ(NetCharaPicture_Get(0)->state, c.after) << (create ? "create " : "search ") << c.shown;
        }
    }
    NetCharaPicture_ReleaseAll();
}

// The caret is drawn for 30 updates and replaced by a space for the next 30, so the text keeps its
// length while blinking. Updates 1 to 30 show "RO_OM", 31 to 60 show "RO OM", and 61 shows the
// caret again.
TEST_F(RoomTasks, TypingShowsTheTextWithABlinkingCaret) {
    NetRoomCreateTask task(flow, createMenu, text);
    task.Start(0);
    task.entry.OpenNameEntry();
    text.result = kNetImeEntering;
    text.typed = "ROOM";
    text.caret = 2;
    // This refers to the draw data itself, so the loop sees the text each update writes without
    // fetching it again.
    const std::string& shown = CPlayerMatchCreateMenuDrawData_Get().text1;
    for (int32_t update = 1; update <= 61; ++update) {
        task.Update();
        EXPECT_EQ(shown, update <= 30 || update > 60 ? "RO_OM" : "RO OM") << update;
    }
    EXPECT_EQ(flow.caret.counter, 1) << "the count restarts once it passes 29";
    // One counter for both texts: the comment goes on where the name stopped.
    task.entry.OpenCommentEntry();
    // The count stands at 1 after update 61, so 29 more updates use up the visible run and the
    // 30th hides the caret. Had opening the comment restarted the count, the 30th would still show
    // it.
    for (int32_t update = 1; update <= 30; ++update) task.Update();
    EXPECT_FALSE(flow.caret.visible);
    EXPECT_EQ(CPlayerMatchCreateMenuDrawData_Get().text2, "RO OM");
}

// The position counts characters, not bytes: caret 1 in two two-byte characters lands after byte
// 2. A lead byte with nothing behind it counts as one character, so caret 3 in "ab\x82" is the
// end. Positions below 0 or past the end move to the nearest end.
TEST_F(RoomTasks, TheCaretIsACharacterPositionClampedToTheText) {
    const struct {
        const char* text;
        int32_t caret;
        const char* shown;
    } cases[] = {
        {"\x82\xa0\x82\xa2", 1, "\x82\xa0_\x82\xa2"},
        {"a\x82\xa0z", 2, "a\x82\xa0_z"},
        {"ab", 99, "ab_"},
        {"ab", -4, "_ab"},
        {"ab\x82", 3, "ab\x82_"},
        {"", 5, "_"},
    };
    for (const auto& c : cases) EXPECT_EQ(NetEntryText_WithCaret(1, c.text, c.caret, true), c.shown) << c.caret;
}

// Both rejections lead back to the name entry, even when the comment was being typed. The message
// state holds until the dialog is closed, and the next update then reopens the text entry.
TEST_F(RoomTasks, ARejectedTextShowsItsMessageAndGoesBackToTheName) {
    for (const int32_t result : {kNetImeEmpty, kNetImeRefused})
        for (const bool inComment : {false, true}) {
            FakeTextEntry entryText;
            NetRoomCreateTask task(flow, createMenu, entryText);
            task.Start(0);
            // Set after Start, which fills in the offered name itself. Finding "Old Name" in the
            // reopened entry shows that the rejected text did not replace the current name.
            std::strcpy(task.entry.roomName, "Old Name");
            if (inComment) task.entry.OpenCommentEntry();
            else task.entry.OpenNameEntry();
            entryText.result = result;
            task.Update();
            const int32_t row = result == kNetImeEmpty ? kNetRoomNameEmptyRow : kNetRoomNameRefusedRow;
            EXPECT_EQ(task.entry.state, kNetCreateMessage);
            EXPECT_EQ(task.entry.lastMessage, row);
            EXPECT_EQ(NetCommonDlg_CurrentRow(), row);
            task.Update();
            EXPECT_EQ(task.entry.state, kNetCreateMessage) << "the message stays until it ends";
            NetCommonDlg_Close();
            task.Update();
            EXPECT_EQ(task.entry.state, kNetCreateNameEntry) << inComment;
            ASSERT_FALSE(entryText.opened.empty());
            EXPECT_EQ(entryText.opened.back().text, "Old Name");
            EXPECT_TRUE(entryText.opened.back().check);
            // The dialog is shared by the whole program, so it is reset before the next case asks
            // for its own row.
            NetCommonDlg_CloseAndReset();
        }
}

// An accepted text replaces the name, and an empty one also switches remembering off. A cancelled
// or closed entry ignores "XYZ" and keeps "Tester". In each case the menu is handed the resulting
// name and told that it changed, so it is not left waiting.
TEST_F(RoomTasks, AnAcceptedTextBecomesTheNameAndIsRemembered) {
    const struct {
        int32_t result;
        const char* accepted;
        bool remembered;
        const char* name;
    } cases[] = {
        {kNetImeAccepted, "ABC", true, "ABC"},
        {kNetImeAccepted, "", false, ""},
        {kNetImeCancelled, "XYZ", true, "Tester"},
        {kNetImeClosed, "XYZ", true, "Tester"},
    };
    for (const auto& c : cases) {
        FakeCreateMenu menu;
        // Written again for each case, because the accepted empty text turns remembering off in
        // the shared save data.
        NetSaveText_SetNameRemembered(true);
        NetSaveText_Store(kNetSaveRoomName, "Tester");
        NetRoomCreateTask task(flow, menu, text);
        task.Start(0);
        menu.namePending = true;
        task.entry.OpenNameEntry();
        text.result = c.result;
        text.accepted = c.accepted;
        task.Update();
        EXPECT_EQ(task.entry.state, kNetCreateInMenu);
        EXPECT_STREQ(task.entry.roomName, c.name);
        EXPECT_EQ(NetSaveText_NameRemembered(), c.remembered) << c.accepted;
        EXPECT_EQ(menu.nameText, c.name);
        EXPECT_TRUE(menu.nameChanged);
        EXPECT_EQ(CPlayerMatchCreateMenuDrawData_Get().text1, c.name);
    }
}

TEST_F(RoomTasks, AnAcceptedTextLongerThanItsFieldIsCutAtACharacter) {
    // The text is 254 single bytes and two two-byte characters, 258 bytes in all. One byte more
    // than the 254 kept would be half of the first pair, so the cut falls in front of it.
    std::string longComment(254, 'c');
    longComment += "\x82\xa0\x82\xa0";
    NetRoomCreateTask task(flow, createMenu, text);
    task.Start(0);
    task.entry.OpenCommentEntry();
    text.result = kNetImeAccepted;
    text.accepted = longComment;
    task.Update();
    EXPECT_EQ(std::string(task.entry.comment), std::string(254, 'c'));
}

TEST_F(RoomTasks, TheOfferedNameIsTheSavedNameOrThePlayersOwn) {
    NetSave_SetLanguageText(kNetTextC, 1, "Welcome", 7);
    // Filling the whole slot leaves no terminator in the saved text, so reading it must stop at
    // the slot's size. The name comes out as 127 characters, with room for its own terminator.
    char full[kNetTextBytes];
    std::memset(full, 'A', sizeof(full));
    {
        SCOPED_TRACE("saved name, its slot without a terminator");
        NetSave_SetLanguageText(kNetTextB, 1, full, sizeof(full));
        NetSaveText_SetNameRemembered(true);
        NetRoomCreateTask task(flow, createMenu, text);
        task.Start(3);
        EXPECT_EQ(std::string(task.entry.roomName), std::string(127, 'A'));
        EXPECT_STREQ(task.entry.comment, "Welcome");
        EXPECT_EQ(CPlayerMatchCreateMenuDrawData_Get().text1, std::string(127, 'A'));
        EXPECT_EQ(CPlayerMatchCreateMenuDrawData_Get().text2, "Welcome");
        EXPECT_TRUE(createMenu.begun);
        EXPECT_EQ(createMenu.beginArgument, 3);
    }
    {
        SCOPED_TRACE("no saved name");
        // With remembering off, the long name still in the save data is passed over and the
        // persona name from the flow is offered.
        NetSaveText_SetNameRemembered(false);
        NetRoomCreateTask task(flow, createMenu, text);
        task.Start(0);
        EXPECT_STREQ(task.entry.roomName, "Tester");
    }
    {
        SCOPED_TRACE("name entry switched off");
        FakeCreateMenu menu;
        // With the switch off, Start neither replaces the name nor begins the menu. This case
        // stands last because the flow is shared and the switch stays off.
        flow.nameEntrySwitch = false;
        NetRoomCreateTask task(flow, menu, text);
        std::strcpy(task.entry.roomName, "Kept");
        task.Start(0);
        EXPECT_STREQ(task.entry.roomName, "Kept");
        EXPECT_FALSE(menu.begun);
    }
}

// At indexes 1 and 2 a stored 1 to 4 reads as 5 minus itself, and anything else reads as 0. A
// stored 3 reads as 2 there but stays 3 at index 0, and a stored 9 reads as 0 there but stays 9
// elsewhere.
TEST_F(RoomTasks, SearchValuesOneAndTwoReadReversed) {
    NetRoomSearchEntry entry(flow, searchMenu);
    const int32_t stored[] = {0, 1, 2, 3, 4, 9, -1};
    const int32_t read[] = {0, 4, 3, 2, 1, 0, 0};
    for (size_t n = 0; n < std::size(stored); ++n) {
        entry.values.fill(stored[n]);
        for (int32_t index = 0; index < kNetSearchConditionWords; ++index)
            EXPECT_EQ(entry.SearchValue(index), index == 1 || index == 2 ? read[n] : stored[n]) << index;
    }
    // The loop leaves -1 in every value, so a 0 here can come from the index check but not from a
    // stored word.
    EXPECT_EQ(entry.SearchValue(11), 0);
    EXPECT_EQ(entry.SearchValue(-1), 0);
}

// The limit is in characters, so the bytes kept vary: 40 letters give 32 bytes, 31 letters and a
// pair give 33, and 40 pairs give 64. A lone lead byte at the end is kept as a character of its
// own.
TEST_F(RoomTasks, TheSearchNameKeepsThirtyTwoWholeCharacters) {
    const std::string pairs40 = [] {
        std::string s;
        for (int n = 0; n < 40; ++n) s += "\x82\xa0";
        return s;
    }();
    const struct {
        std::string chosen;
        std::string kept;
    } cases[] = {
        {std::string(40, 'n'), std::string(32, 'n')},
        {std::string(31, 'n') + "\x82\xa0" + std::string(8, 'm'), std::string(31, 'n') + "\x82\xa0"},
        {pairs40, pairs40.substr(0, 64)},
        {"short", "short"},
        {std::string(5, 'n') + "\x82", std::string(5, 'n') + "\x82"},
    };
    for (const auto& c : cases) {
        FakeSearchMenu menu;
        NetRoomSearchTask task(flow, menu);
        task.Start(0);
        menu.outcome = 2;
        menu.chosen = c.chosen;
        // One update after the decision is enough to copy the name, so the task need not be run to
        // its end.
        task.Update();
        EXPECT_EQ(std::string(task.entry.SearchName()), c.kept);
        EXPECT_EQ(task.entry.searchName[kNetSearchNameBytes - 1], '\0');
    }
}

TEST_F(RoomTasks, TheSavedSearchNameIsCutToThirtyTwoCharacters) {
    char full[kNetTextBytes];
    // The slot is full and has no terminator, so the copy has to stop by counting characters.
    std::memset(full, 'k', sizeof(full));
    NetSave_SetLanguageText(kNetTextA, 1, full, sizeof(full));
    NetRoomSearchTask task(flow, searchMenu);
    task.Start(0);
    EXPECT_EQ(std::string(task.entry.SearchName()), std::string(32, 'k'));
}

// A preset of -1 leaves the stored fighters alone and just drops pending. A real id goes into the
// first place, empties the second to -1 and raises both flags, which Clear takes back.
TEST(CharaHandOver, PresetWithoutALastFighterOnlyClearsPending) {
    NetCharaHandOver record;
    record.charaIds[0] = 4;
    record.pending = true;
    record.PresetLastChosen(-1);
    EXPECT_EQ(record.charaIds[0], 4);
    EXPECT_FALSE(record.pending);
    record.PresetLastChosen(7);
    EXPECT_EQ(record.charaIds[0], 7);
    EXPECT_EQ(record.charaIds[1], -1);
    EXPECT_TRUE(record.flags[0] && record.flags[1]);
    record.Clear();
    EXPECT_EQ(record.charaIds[0], -1);
    EXPECT_FALSE(record.flags[0] || record.pending);
}

}  // namespace

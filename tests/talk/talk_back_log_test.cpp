// The back log and the pause menu on the recording device: the log's entry
// limit, scroll limits, held-key timing, name plates and rows drawn again
// after a device reset; the menu's cursor, options, confirmation and help
// rows; and the engine driving both.
#include "talk_engine_fixture.h"

#include <string>
#include <vector>

#include "gfx/dx_device.h"
#include "gfx/dx_texture.h"
#include "input/player_pad.h"
#include "shell/scene_state.h"
#include "support/menu_cues.h"

namespace {

// Tests the back log and the pause menu at two levels: as objects stepped or called directly, and
// through the engine, where Frame sends keys and FramesUntil waits for a state. A log must be open
// before its keys are tried, and a menu must be active, so helpers run both openings first. The
// engine's menu items are found by label: the fixture writes a file whose rows name their own
// numbers, so a label shows which row an item took. Tests that install option pages clear them at
// the end, because they are not part of the engine.
const TalkVoiceRecord kNoVoice;

// The log of a begun talk, emptied, opened and stepped until it is open.
CTalkBackLog& OpenLog(TalkEngine& engine) {
    CTalkBackLog& log = engine.backLog;
    // Starting without entries lets the tests count pages and rows from zero.
    log.entries.clear();
    log.Open();
    // An empty key record, so the opening runs without any key being held.
    TalkKeyRecord keys;
    while (log.state != CTalkBackLog::kOpen) log.Step(keys, false);
    return log;
}

class TalkBackLogTest : public TalkEngineTest {};

TEST_F(TalkBackLogTest, TheOldestPageGoesAtTheLimitAndTheOthersKeepTheirRows) {
    TalkEngine& engine = Begin("Hello.\\k");
    CTalkBackLog& log = OpenLog(engine);
    log.AddPage("no lines", {}, kNoVoice);
    EXPECT_TRUE(log.entries.empty()) << "a page without lines is not added";
    // Runs one past the limit, so exactly one page, page 0, is pushed out.
    for (int32_t i = 0; i <= kBackLogMaxEntries; ++i) {
        // Even pages have an empty speaker but take a name row all the same; otherwise the last
        // page would not start at four times its number.
        log.SetPendingSpeaker(i % 2 ? "Rio" : "");
        log.AddPage("page " + std::to_string(i), {40, 60}, kNoVoice);
    }
    ASSERT_EQ(log.entries.size(), size_t(kBackLogMaxEntries));
    EXPECT_EQ(log.entries.front().text, "page 1");
    EXPECT_EQ(log.entries.front().firstRow, 4) << "laid out after page 0's name, two lines and gap";
    // Rows are not renumbered when the oldest page goes. A page takes four rows, so page n starts
    // at row 4n, and the last page added has the limit as its number.
    EXPECT_EQ(log.entries.back().firstRow, kBackLogMaxEntries * 4);
    // The selection is a position in the list, so unlike the rows it stays below the limit.
    EXPECT_EQ(log.selected, kBackLogMaxEntries - 1);
    EXPECT_EQ(log.scroll, log.LowestScroll()) << "a new page scrolls the log to its end";
}

TEST_F(TalkBackLogTest, AShortLogCannotScroll) {
    TalkEngine& engine = Begin("Hello.\\k");
    CTalkBackLog& log = OpenLog(engine);
    log.AddPage("one", {40}, kNoVoice);
    log.AddPage("two", {40}, kNoVoice);
    // With nothing to scroll, both ends of the range are the same value.
    EXPECT_EQ(log.LowestScroll(), log.HighestScroll());
    const int32_t scroll = log.scroll;
    TalkKeyRecord keys;
    for (int32_t frame = 0; frame < 10; ++frame) {
        keys.pressed[kTalkKeyHeldUp] = 1;
        log.Step(keys, false);
    }
    // The selection still climbs from the last page to the first and stops there, while the scroll
    // stays where it was.
    EXPECT_EQ(log.selected, 0);
    EXPECT_EQ(log.scroll, scroll);
}

TEST_F(TalkBackLogTest, AHeldKeyMovesOnItsFirstFrameThenEveryThirdAfterTwenty) {
    TalkEngine& engine = Begin("Hello.\\k");
    struct Case {
        bool instant;
        std::vector<int32_t> moves;
    };
    // Without the instant flag each move is followed by 3 animation frames
    // in which the hold does not count.
    const Case cases[] = {{true, {1, 21, 24, 27, 30}}, {false, {1, 24, 30}}};
    // Traced for the animated case: frame 1 moves, frames 2 to 4 do not count, so the move due at
    // frame 21 comes at 24. Frames 25 to 27 do not count either, and the third counted frame after
    // them is 30.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instant ? "instant" : "animated");
        CTalkBackLog& log = OpenLog(engine);
        log.entries.clear();
        // The selection starts on the last of 40 pages, so the five moves at most never meet the
        // top of the list.
        for (int32_t i = 0; i < 40; ++i) log.AddPage("line", {40}, kNoVoice);
        std::vector<int32_t> moves;
        TalkKeyRecord keys;
        for (int32_t frame = 1; frame <= 30; ++frame) {
            const int32_t before = log.selected;
            keys.pressed[kTalkKeyHeldUp] = 1;
            log.Step(keys, c.instant);
            if (log.selected != before) moves.push_back(frame);
        }
        EXPECT_EQ(moves, c.moves);
    }
}

TEST_F(TalkBackLogTest, EntriesPastTheSixteenPlatesShowWithoutOne) {
    WriteScript(kArcadeTalkMessageConfig, "[MESSAGE]\r\nNORMAL_FONT_H = 6\r\nRUBY_FONT_H = 0\r\n"
                                          "CORRECT_ADD_LINE_H = 0\r\n[NAME]\r\nNORMAL_FONT_H = 12\r\n");
    // Loaded before the talk begins, so that the log lays out its pages with these small fonts.
    ASSERT_GE(g_TalkIniCache.Load(kArcadeTalkMessageConfig), 0);
    TalkEngine& engine = Begin("Hello.\\k");
    CTalkBackLog& log = OpenLog(engine);
    // Guards the premise of the test: with taller lines fewer pages fit in view, and the plates
    // might be enough for all of them.
    ASSERT_EQ(log.lineHeight, 6);
    for (int32_t i = 0; i < 40; ++i) {
        log.SetPendingSpeaker("Rio");
        log.AddPage("line", {40}, kNoVoice);
    }
    TalkKeyRecord keys;
    log.Step(keys, true);
    int32_t withPlate = 0, without = 0;
    for (const TalkBackLogEntry& e : log.entries) {
        // Pages out of view are not drawn and say nothing about the plates.
        if (!e.rendered) continue;
        // A plate is an index below the number of plates, and a negative one means that the page
        // has none.
        ASSERT_LT(e.plate, kBackLogPlates);
        (e.plate >= 0 ? withPlate : without) += 1;
    }
    EXPECT_EQ(withPlate, kBackLogPlates);
    EXPECT_GT(without, 0) << "more entries in view than plates";
}

TEST_F(TalkBackLogTest, DecideOnAnEntryWithoutAVoicePlaysNothing) {
    TalkEngine& engine = Begin("Hello.\\k");
    CTalkBackLog& log = OpenLog(engine);
    log.AddPage("silent", {40}, kNoVoice);
    // Created after the page is added, so it hears nothing but the key press.
    MenuCueRecorder cues;
    TalkKeyRecord keys;
    keys.pressed[kTalkKeyDecide] = 1;
    log.Step(keys, false);
    EXPECT_EQ(log.state, CTalkBackLog::kOpen);
    EXPECT_TRUE(cues.Take().empty());
    for (const CTalkSoundVoice& voice : log.voices) EXPECT_FALSE(voice.IsPlaying());
}

// The back log's key opens it at a page end; a device reset while it is open
// draws its rows in view again on a new sheet.
TEST_F(TalkBackLogTest, TheBackLogKeyOpensTheLogAtAPageEndAndItsPagesAreThere) {
    // The line before the first page's text names its speaker. The second page has no such line,
    // so its log entry has an empty speaker.
    TalkEngine& engine = Begin("Rio\r\nFirst page.\\kSecond page.\\k");
    ASSERT_TRUE(FramesUntil(kTalkKeyWait, 100));
    Frame({kTalkKeyAdvance});
    ASSERT_TRUE(FramesUntil(kTalkKeyWait, 100));
    Frame({kTalkKeyBackLog});
    EXPECT_EQ(engine.state, kTalkBackLog);
    CTalkBackLog& log = engine.backLog;
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].speaker, "Rio");
    EXPECT_TRUE(log.entries[1].speaker.empty());
    // Gives the log time to open and draw its rows before the device is lost.
    for (int32_t i = 0; i < 12; ++i) Frame();
    ASSERT_TRUE(log.entries[0].rendered);
    // Copied before the reset, so the slots can be compared with those found after it.
    const std::vector<int32_t> slots = log.page.slots;
    const auto resetDraws = [&] {
        // Earlier draws are forgotten first, so the count covers only what the reset itself
        // causes.
        gpu.Forget();
        DxDevice_SimulateLost();
        EXPECT_EQ(DxDevice_Reset(), 1);
        return gpu.Draws().size();
    };
    const size_t open = resetDraws();
    EXPECT_NE(DxTex_GetTexture(log.page.sheet), nullptr);
    EXPECT_EQ(log.page.slots, slots);
    EXPECT_TRUE(log.entries[0].rendered);
    Frame({kTalkKeyCancel});
    ASSERT_TRUE(FramesUntil(kTalkKeyWait, 30)) << "the talk goes on where it waited";
    // The second reset happens with the log closed. Its count is the measure for the first: the
    // difference comes from the rows of the open log.
    EXPECT_GT(open, resetDraws()) << "the open log's rows are drawn again; a closed log waits for its opening";
}

// The pause menu as a plain object.
class TalkPauseMenuTest : public TalkEngineTest {
protected:
    // Runs the opening to its end, so the tests act on a menu that already takes input.
    void Activate(CTalkModePauseMenu& menu) {
        menu.Open();
        while (menu.state != CTalkModePauseMenu::kActive) menu.Update();
    }
    MenuCueRecorder cues;
};

TEST_F(TalkPauseMenuTest, CursorOptionsAndHelpRows) {
    CTalkModePauseMenu menu;
    // With a single item the cursor has nowhere to go, yet both moves below still give their
    // sound.
    menu.AddItem(0, "only", 0, "", "", true);
    Activate(menu);
    menu.CursorDown();
    menu.CursorUp();
    EXPECT_EQ(menu.cursor, 0);
    EXPECT_EQ(cues.Take(), (std::vector<int32_t>{150, 150}));
    menu.OptionRight(true);
    menu.OptionLeft(false);
    EXPECT_TRUE(cues.Take().empty()) << "an item without options ignores left and right";
    std::string help;
    // Writes 40 rows, eight more than the menu keeps.
    for (int32_t i = 0; i < 40; ++i) help += "help " + std::to_string(i) + "\r\n";
    WriteScript(kTalkPauseHelpPath, help);
    menu.LoadHelpText();
    EXPECT_STREQ(menu.HelpLine(31), "help 31");
    // A row past the end reads as an empty string and not as null, which this comparison would
    // reject.
    EXPECT_STREQ(menu.HelpLine(32), "") << "only the first 32 rows";
}

TEST_F(TalkPauseMenuTest, AnsweringNoReturnsToTheActiveMenu) {
    CTalkModePauseMenu menu;
    menu.AddItem(5, "leave", 1, "Really?", "", true);
    Activate(menu);
    // The item carries a question, so deciding on it opens the dialog and sets no result yet.
    menu.Decide(0);
    ASSERT_TRUE(menu.dialogOpen);
    menu.Cancel();
    EXPECT_TRUE(menu.dialogOpen) << "cancel waits for the dialog's answer";
    // Lets the dialog finish fading in, with one frame to spare, before a button is pressed.
    for (int32_t i = 0; i < kDlgFadeFrames + 1; ++i) menu.Update();
    // The cursor starts on "no".
    pads.pads[0].buttons[2] = kPadHeld | kPadPressed;
    // Ends as soon as the dialog closes; the limit covers the fade and two more frames.
    for (int32_t i = 0; i < kDlgFadeFrames + 2 && menu.dialogOpen; ++i) menu.Update();
    pads.pads[0].buttons[2] = 0;
    EXPECT_FALSE(menu.dialogOpen);
    EXPECT_EQ(menu.state, CTalkModePauseMenu::kActive);
    // After a "no" the menu has no result, so whoever reads it sees nothing chosen.
    EXPECT_EQ(menu.result, CTalkModePauseMenu::kNone);
}

class TalkPauseHooksTest : public TalkEngineTest {
protected:
    void SetUp() override {
        // The base fixture comes first; the scene, the services and the label file are set on top
        // of it.
        TalkEngineTest::SetUp();
        SceneState_Reset();
        // The scene matters: in the talk's own scene the menu gets no items, as the last test
        // shows.
        g_SceneState.scene = kSceneVsScreen;
        TalkServices services;
        services.category = [] { return 0; };
        // The talk is on side 1, which decides whose pad may answer the confirmation.
        services.side = [] { return 1; };
        Talk_SetServices(services);
        WriteScript(kTalkBackLogPath, BackLogRows());
    }
    // Row n reads "row n", so an item's label gives away the row it was taken from.
    static std::string BackLogRows() {
        std::string rows;
        for (int32_t i = 0; i < kTalkBackLogRows; ++i) rows += "row " + std::to_string(i) + "\r\n";
        return rows;
    }
    // The menu of a talk waiting at its first page, open and active.
    TalkEngine& OpenMenu() {
        // A second page keeps the talk from ending while the first waits for its key.
        TalkEngine& engine = Begin("Rio\r\nA page.\\kAnother.\\k");
        EXPECT_TRUE(FramesUntil(kTalkKeyWait, 100));
        Frame({kTalkKeyMenu});
        EXPECT_EQ(engine.state, kTalkPauseMenu);
        // Six frames are enough for the menu to open and become active.
        for (int32_t i = 0; i < 6; ++i) Frame();
        EXPECT_EQ(engine.pauseMenu.state, CTalkModePauseMenu::kActive);
        return engine;
    }
    // Returns -1 when no item has the label, so a result must be checked before it is used as a
    // cursor.
    int32_t ItemIndex(const TalkEngine& engine, const char* label) {
        for (size_t i = 0; i < engine.pauseMenu.items.size(); ++i)
            if (engine.pauseMenu.items[i].label == label) return int32_t(i);
        return -1;
    }
};

TEST_F(TalkPauseHooksTest, TheMainMenuItemFinishesTheTalkAndLeavesForTheTitle) {
    TalkEngine& engine = OpenMenu();
    const int32_t at = ItemIndex(engine, "row 17");
    ASSERT_GE(at, 0) << "character select";
    engine.pauseMenu.cursor = at;
    Frame({kTalkKeyMenuDecide});
    ASSERT_TRUE(engine.pauseMenu.dialogOpen);
    // The confirmation listens to the talk side's pad.
    EXPECT_EQ(engine.pauseMenu.dialog.acceptedPlayers, 1u << PlayerPad_Get(1));
    Frame({kTalkKeyCancel});
    EXPECT_TRUE(engine.pauseMenu.dialogOpen) << "cancel waits for the dialog's answer";
    // The answer is put straight into the dialog instead of being pressed, and the menu picks it
    // up in the frames that follow.
    engine.pauseMenu.dialog.result = kDlgResultAccepted;
    ASSERT_TRUE(FramesUntil(kTalkFinished, 200));
    EXPECT_EQ(engine.endingMode, kTalkEndingMenuCharaSelect);
    // Applied after the talk has finished: this is the step that turns the stored ending mode into
    // the change of scene.
    EXPECT_EQ(Talk_ApplyEndingChoice(), 1);
    EXPECT_EQ(g_SceneState.scene, kSceneTitle);
    EXPECT_EQ(g_SceneEntered, kTalkEnteredCharaSelect);
}

TEST_F(TalkPauseHooksTest, HidingTheWindowAndTheBackLogReturnToTheMenu) {
    TalkEngine& engine = OpenMenu();
    // Row 8 hides the window and row 11 opens the back log. Both start from the menu, and cancel
    // leads back to it rather than to the talk.
    engine.pauseMenu.cursor = ItemIndex(engine, "row 8");
    Frame({kTalkKeyMenuDecide});
    ASSERT_TRUE(FramesUntil(kTalkWindowHidden, 10));
    Frame({kTalkKeyCancel});
    EXPECT_EQ(engine.state, kTalkPauseMenu);
    for (int32_t i = 0; i < 6; ++i) Frame();
    engine.pauseMenu.cursor = ItemIndex(engine, "row 11");
    Frame({kTalkKeyMenuDecide});
    ASSERT_TRUE(FramesUntil(kTalkBackLog, 10));
    // The talk still waits at its first page, so the log holds just that one.
    ASSERT_EQ(engine.backLog.entries.size(), 1u);
    for (int32_t i = 0; i < 12; ++i) Frame();
    Frame({kTalkKeyCancel});
    ASSERT_TRUE(FramesUntil(kTalkPauseMenu, 20));
    EXPECT_EQ(engine.pauseMenu.state, CTalkModePauseMenu::kActive);
    Frame({kTalkKeyCancel});
    ASSERT_TRUE(FramesUntil(kTalkKeyWait, 10)) << "cancel goes back to the talk";
}

// The message options open their page over the talk; the page's frames run
// until it closes, then the menu is back, shown at once. Without pages to
// open the menu offers no such item.
TEST_F(TalkPauseHooksTest, TheMessageItemOpensItsPageOverTheTalkAndReturnsToTheMenu) {
    struct Pages {
        int32_t kind = -1, layer = -1, steps = 0, draws = 0, closes = 0;
    };
    // Static, because the hooks below capture nothing and could not reach an ordinary local.
    static Pages pages;
    // Cleared by hand, since a static keeps its counts if the test runs more than once.
    pages = Pages{};
    TalkOptionPages hooks;
    hooks.open = [](int32_t kind, int32_t layer) {
        pages.kind = kind;
        pages.layer = layer;
    };
    // Returns true at the fifth call, which tells the talk that the page has closed.
    hooks.step = [] { return ++pages.steps >= 5; };
    hooks.draw = [] { ++pages.draws; };
    hooks.close = [] { ++pages.closes; };
    TalkPause_SetOptionPages(hooks);
    TalkEngine& engine = OpenMenu();
    const int32_t at = ItemIndex(engine, "row 10");
    ASSERT_GE(at, 0) << "the message options item";
    engine.pauseMenu.cursor = at;
    Frame({kTalkKeyMenuDecide});
    ASSERT_TRUE(FramesUntil(kTalkOtherOptions, 10));
    EXPECT_EQ(pages.kind, 15);
    EXPECT_EQ(pages.layer, 798);
    engine.Render();
    // One draw in all: the frames stepped so far did not draw the page, the call to Render did.
    EXPECT_EQ(pages.draws, 1);
    Frame({kTalkKeyMenu});
    EXPECT_EQ(engine.state, kTalkOtherOptions) << "the page takes the keys";
    ASSERT_TRUE(FramesUntil(kTalkPauseMenu, 10));
    EXPECT_EQ(pages.steps, 5);
    EXPECT_EQ(pages.closes, 1);
    EXPECT_EQ(engine.pauseMenu.state, CTalkModePauseMenu::kActive);
    EXPECT_EQ(engine.pauseMenu.cursor, at);

    // Without pages a newly opened menu lacks the item. Clearing them here also keeps the hooks
    // from reaching later tests.
    TalkPause_SetOptionPages({});
    EXPECT_EQ(ItemIndex(OpenMenu(), "row 10"), -1);
}

// The menu under its heading: each item shows the help line that describes
// it wherever it stands, and only a talk that a fight follows says so when
// it is left.
TEST_F(TalkPauseHooksTest, EachItemShowsItsOwnHelpAndOnlyATalkBeforeAFightLeavesForIt) {
    std::string help;
    for (int32_t i = 0; i < 9; ++i) help += "help " + std::to_string(i) + "\r\n";
    WriteScript(kTalkPauseHelpPath, help);
    TalkOptionPages hooks;
    // Setting open is enough for the message item to be offered. The other hooks stay empty, as no
    // page is opened here.
    hooks.open = [](int32_t, int32_t) {};
    TalkPause_SetOptionPages(hooks);
    struct Case {
        const char* what;
        uint32_t kind;
        const char* leaveAsk;
        const char* leaveHelp;
    };
    const Case cases[] = {
        {"the course's start", kTalkKindPlain, "row 14", "help 0"},
        {"the talk before a stage's fight", kTalkKindCode1, "row 14", "help 0"},
        {"the talk on the stage", kTalkKindCode2, "row 14", "help 0"},
        {"the talk after a fight", kTalkKindCode3, "row 39", "help 6"},
        {"an episode", kTalkKindFromName, "row 39", "help 6"},
    };
    // Label row and help line of every other item.
    const std::pair<const char*, const char*> others[] = {{"row 11", "help 1"}, {"row 8", "help 2"},
                                                          {"row 10", "help 7"}, {"row 17", "help 3"},
                                                          {"row 20", "help 4"}, {"row 23", "help 5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TalkEngine& engine = Begin("Rio\r\nA page.\\k", c.kind);
        ASSERT_TRUE(FramesUntil(kTalkKeyWait, 100));
        Frame({kTalkKeyMenu});
        ASSERT_EQ(engine.state, kTalkPauseMenu);
        CTalkModePauseMenu& menu = engine.pauseMenu;
        EXPECT_EQ(menu.title, "row 24");
        // The item that leaves the talk and the six listed in others make seven.
        ASSERT_EQ(menu.items.size(), 7u);
        EXPECT_EQ(menu.items[0].label, "row 13");
        EXPECT_EQ(menu.items[0].dialogMessage, c.leaveAsk);
        menu.cursor = 0;
        // The help follows the cursor, so the cursor is moved before each line is read.
        EXPECT_STREQ(menu.CurrentHelp(), c.leaveHelp);
        for (const auto& [label, line] : others) {
            menu.cursor = ItemIndex(engine, label);
            // A label that is not found gives -1, so the test stops here before the cursor is
            // used.
            ASSERT_GE(menu.cursor, 0) << label;
            EXPECT_STREQ(menu.CurrentHelp(), line) << label;
        }
    }
    TalkPause_SetOptionPages({});
}

TEST_F(TalkPauseHooksTest, InTheTalksOwnSceneTheMenuKeySkipsTheTalk) {
    // In this scene the menu stays empty, so the menu key ends the talk instead of opening it,
    // even with a second page still to come.
    g_SceneState.scene = 43;
    TalkEngine& engine = Begin("A page.\\kAnother.\\k");
    ASSERT_TRUE(FramesUntil(kTalkKeyWait, 100));
    EXPECT_TRUE(engine.pauseMenu.items.empty());
    Frame({kTalkKeyMenu});
    EXPECT_EQ(engine.state, kTalkFinishing);
}

}  // namespace

// The training menu without a battle: the pages it builds from an ini text
// for each kind of training, and its state machine driven through the menu
// pads (START, SELECT, the shoulder buttons, held directions, the list
// picker), with the results its ways out give.
#include "training/training_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "input/numpad_direction.h"
#include "scene/scene_resource_thread.h"
#include "support/menu_cues.h"
#include "support/menu_pads.h"
#include "training/list_picker.h"
#include "training/training_cmd_list.h"
#include "training/training_menu_install.h"
#include "training/training_settings.h"

namespace {

// Button numbers as the pad's button lists take them; -1 in such a list stands for no button.
constexpr int32_t kStart = 8;
constexpr int32_t kSelect = 9;
constexpr int32_t kSquare = 0;
constexpr int32_t kTriangle = 1;
constexpr int32_t kR1 = 4;
constexpr int32_t kL1 = 5;

// Sections for every key of the command, character and recording pages,
// two gauge rows, ten dummy slots, and the bad cases the build must bear:
// an item marked "without_win", a gauge list without "count", a gauge value
// of -123456.
std::string MenuIni() {
    // MenuWord_DefaultColorB is 300 on purpose: it is above what a colour channel holds, so the
    // build's clamp shows in wordColor.
    std::string ini = R"(
[DATA]
MenuWord_DefaultColorR=255
MenuWord_DefaultColorG=200
MenuWord_DefaultColorB=300
[WORD_NODUMMY]
word=Empty
[WORD_CHANGEDELAYFRAME]
word=Delay
[TITLE01]
type=-1
word=Commands
[TITLE07]
type=-1
word=Characters
[TITLE02]
type=-1
word=Gauges
[TITLE05]
type=-1
word=Recording
[TITLE08]
type=-1
word=Moves
[RESTART]
type=1
word=Restart
[RESTART00]
word=Centre
value=0
[RESTART01]
word=Saved
value=10
[QUICKRESTARTSET]
type=1
word=Quick restart
[QUICKRESTARTSET00]
word=Off
value=0
[QUICKRESTARTSET01]
word=On
value=1
[CHANGECHARA_2P]
type=1
word=2P
[CHANGECHARA]
word=Apply
[CHARA_GAUGE]
value=2
[CHARA_GAUGE00_]
type=2
word=Gauge
max=100
count=3
word00=None
value00=0
gaugeval00=-123456
word01=Half
value01=50
word02=Full
value02=100
gaugeval02=150
[CHARA_GAUGE01_]
type=1
word=Lock
[CHARA_GAUGE01_00]
word=Off
value=0
[CHARA_GAUGE01_01]
word=On
value=1
[LIFE1P]
type=2
word=No count
[LIFE2P]
type=1
word=Hidden
without_win=1
[ALLDEFAULT]
word=Defaults
[BOUNDRECOVERYMV]
type=1
word=Move 1
[BOUNDRECOVERYMV00]
word=None
value=0
[DUMMYSLOT_09]
word=
)";
    // Each of these sections has its own key as its word, so an item's text tells which section it
    // was read from. The check of CHANGECHARA_PC against CHANGECHARA_1P depends on that.
    for (const char* key : {"STATESAVE", "STATELOAD", "COMMANDLIST", "ID_BATTLESPEED", "SOUNDSETTING",
                            "CONTROLERSETTING", "KEYBOARDSETTING", "RANKMATCH_STANDBY_STOP", "VSMESSAGEDISP",
                            "TOMISSIONMODE", "CHARACTERSELECT", "EXIT", "CASUALMATCHEXIT", "NETEXIT",
                            "PLAYERMATCHEXIT", "CHANGECHARA_1P", "CHANGECHARA_PC", "CHANGECHARA_ENEMY", "INPUTDELAY",
                            "REPTYPE", "DUMMYRECTYPE"})
        ini += std::string("[") + key + "]\nword=" + key + "\n";
    // Slots 0 to 8 get a word, numbered from one: [DUMMYSLOT_02] reads "Slot 3". The tenth,
    // [DUMMYSLOT_09], stands in the text above with an empty word and must stay out of this loop.
    for (int32_t slot = 0; slot < 9; ++slot) {
        char section[64];
        std::snprintf(section, sizeof section, "[DUMMYSLOT_%02d]\nword=Slot %d\ninfo=Play it\n", slot, slot + 1);
        ini += section;
    }
    return ini;
}

// What the faked services answer. They are globals because the service lambdas capture nothing;
// the value is read at the call, so a test can change it after SetUp, even between two builds.
int32_t g_netWait = 0;
int32_t g_slotFrames[kTrainingDummySlots] = {};

// Most tests step the fixture's own `menu`, put straight into its active phase without the loader;
// the forced restart and the missing ini go through TrainingMenu_Open and the global menu instead.
// Settings, command list, services, battle records and list picker are globals shared by both
// ways, so SetUp and TearDown put them back around each test.
class TrainingMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        TrainingSettings_Reset();
        TrainingCmdList_Clear();
        g_netWait = 0;
        std::fill(std::begin(g_slotFrames), std::end(g_slotFrames), 0);
        TrainingMenuServices services;
        services.netWaitMatch = [] { return g_netWait; };
        services.dummySlotFrames = [](int32_t slot) { return g_slotFrames[slot]; };
        TrainingMenu_SetServices(services);
        g_BtlModeInfo = BtlModeInfo{};
        g_BtlModeInfo.playKind = kPlayKindTraining;
        // Tests write other characters here (one sets 7), and the menu compares its 2P row with
        // the battle's character.
        for (BTL_PLAYER_RECORD& record : g_BtlPlayerRecords) record.chara = 0;
    }
    void TearDown() override {
        TrainingMenu_Destroy();
        TrainingMenu_SetServices({});
        // The picker is global too and would otherwise stay open into the next test.
        ListPicker_Reset();
    }

    // The pages of a menu of this kind, built from MenuIni.
    void Build(CBtlTrainingMenu& built, bool arcade = false) {
        // Set before the build, which chooses the rows and the 1P character's section by it.
        built.arcadeStyle = arcade ? 1 : 0;
        built.BuildItemsFrom(MenuIni().c_str(), "");
    }
    static std::vector<int32_t> RowIds(const CBtlTrainingMenu& built, int32_t page) {
        std::vector<int32_t> ids;
        // pageRows holds indexes into pageItems in the order shown. A heading is an item of the
        // page but no row, so it never appears among these ids.
        for (int32_t index : built.pageRows[page]) ids.push_back(built.pageItems[page].At(index)->id);
        return ids;
    }

    // A built menu past its opening, as the running game has it.
    void OpenActive(bool arcade = false) {
        // Tests call this several times on the same menu, so the items and state of the previous
        // round go first and the page, remembered rows and opening values are cleared by hand.
        menu.Release();
        menu.ResetState(nullptr);
        menu.page = menu.topRow = 0;
        std::fill(std::begin(menu.rememberedRow), std::end(menu.rememberedRow), 0);
        std::fill(std::begin(menu.gaugeValuesAtOpen), std::end(menu.gaugeValuesAtOpen), 0);
        std::fill(std::begin(menu.charaValuesAtOpen), std::end(menu.charaValuesAtOpen), 0);
        menu.arcadeStyle = arcade ? 1 : 0;
        Build(menu, arcade);
        // The items were built directly from the text, so the marks the loader would leave are set
        // here.
        menu.loaderDone = menu.itemsLoaded = 1;
        menu.phase = kTrainingPhaseActive;
        menu.visible = 1;
        menu.windowAlpha = 255;
        menu.holdStart = 0;
        menu.player = 0;
    }

    // One frame with `buttons` pressed, `held` held and `direction` newly held.
    void Frame(std::initializer_list<int32_t> buttons = {}, int32_t direction = 0,
               std::initializer_list<int32_t> held = {}) {
        // The pad is set anew for each frame, so a Frame() with no arguments lets go of
        // everything, and two calls with the same button count as two presses.
        pads.Set(buttons, direction, held);
        menu.Step();
    }
    int32_t Decide() { return pads.Decide(); }
    int32_t Cancel() { return pads.Cancel(); }
    // Frames until the result is set.
    int32_t RunToResult(int32_t limit = 30) {
        // Stops at the first result that is not 0; a returned 0 means that none came within the
        // limit.
        for (int32_t i = 0; i < limit && menu.result == 0; ++i) Frame();
        return menu.result;
    }
    // Goes forward only and wraps after the last page. There is no limit on the frames, so `page`
    // must be one the menu has.
    void GoToPage(int32_t page) {
        while (menu.page != page) Frame({kR1});
    }
    void GoToRow(int32_t id) {
        // CurrentItem can be null, which counts as not there yet. The limit of 40 ends the search
        // when the page has no such row, and the check below then fails.
        for (int32_t i = 0; i < 40 && (!menu.CurrentItem() || menu.CurrentItem()->id != id); ++i) Frame({}, kDirDown);
        ASSERT_EQ(menu.CurrentItem()->id, id);
    }

    MenuPads pads;
    CBtlTrainingMenu menu;
};

TEST_F(TrainingMenuTest, EachKindOfTrainingShowsItsItems) {
    // The expected ids are in row order. Against plain training, arcade style adds 117 and 116 and
    // loses 5, 6, 7, 10, 87 and the character page's 70; both network waits put 84 before 85, lose
    // 9 and end in their own exit, 89 or 88 instead of 87.
    const struct {
        const char* name;
        bool arcade;
        int32_t netWait;
        std::vector<int32_t> commands;
        std::vector<int32_t> characters;
    } cases[] = {
        {"training", false, 0, {1, 2, 3, 4, 71, 5, 6, 7, 85, 9, 10, 87}, {91, 92, 94, 36, 37, 70}},
        {"arcade-style", true, 0, {1, 2, 3, 117, 4, 71, 85, 116, 9}, {91, 92, 94, 36, 37}},
        {"ranked network waiting", false, 2, {1, 2, 3, 4, 71, 5, 6, 7, 84, 85, 10, 89}, {91, 92, 94, 36, 37, 70}},
        {"casual network waiting", false, 1, {1, 2, 3, 4, 71, 5, 6, 7, 84, 85, 10, 88}, {91, 92, 94, 36, 37, 70}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_netWait = c.netWait;
        CBtlTrainingMenu built;
        Build(built, c.arcade);
        EXPECT_EQ(RowIds(built, 0), c.commands);
        EXPECT_EQ(RowIds(built, 1), c.characters);
        const SceneDlgItem* pc = built.FindItem(kTrItemChara1P);
        ASSERT_NE(pc, nullptr);
        EXPECT_EQ(pc->text, c.arcade ? "CHANGECHARA_PC" : "CHANGECHARA_1P");
    }
}

TEST_F(TrainingMenuTest, TheBuildReadsGaugeListsSlotsAndHeadingsAndDropsMarkedItems) {
    CBtlTrainingMenu built;
    Build(built);
    EXPECT_EQ(built.pageItems[4].Count(), 12) << "heading, two settings and nine slots: a slot with no word is left out";
    // One less than the items, because the heading is no row.
    EXPECT_EQ(built.RowCount(4), 11);
    EXPECT_EQ(built.FindItem(kTrItemDummySlot + 9), nullptr);
    EXPECT_EQ(built.emptySlotText, "Empty");
    EXPECT_EQ(built.delayPickerTitle, "Delay");
    const SceneDlgItem* gauge = built.FindItem(kTrItemGauge);
    ASSERT_NE(gauge, nullptr);
    ASSERT_EQ(gauge->entries.size(), 3u);
    // In MenuIni the first entry has value 0 with gaugeval -123456, the second value 50 with no
    // gaugeval and the third value 100 with gaugeval 150, so only the third differs from its
    // value.
    EXPECT_EQ(gauge->entries[0]->gauge, 0) << "-123456 is the value itself";
    EXPECT_EQ(gauge->entries[1]->gauge, 50) << "a missing gaugeval is the value itself";
    EXPECT_EQ(gauge->entries[2]->gauge, 150);
    // Item 12 comes from LIFE1P, the type 2 section without a count: the row stays, with nothing
    // to choose. Item 13 below is LIFE2P.
    const SceneDlgItem* noCount = built.FindItem(12);
    ASSERT_NE(noCount, nullptr);
    EXPECT_TRUE(noCount->entries.empty());
    EXPECT_EQ(built.FindItem(13), nullptr) << "an item marked without_win is dropped, not left as a blank row";
    for (const auto& item : built.pageItems[2].items) {
        EXPECT_NE(item->id, -1);
        EXPECT_FALSE(item->text.empty());
    }
    // Red 255, green 200 and blue 300 become FF, C8 and FF under an opaque alpha.
    EXPECT_EQ(built.wordColor, 0xFFFFC8FFu) << "channels clamp to 255";
    EXPECT_EQ(built.pageItems[0].At(built.headingIndex[0])->text, "Commands");
}

TEST_F(TrainingMenuTest, TheBoundRecoveryRowsOfferTheDummysChoices) {
    // The choices' ids hold the command times 100000 plus its third field, raised by one, times
    // 1000: 5 with 2 gives 503000, and 1 with -1 gives 100000. The leading 0 is the "None" entry
    // of the ini.
    g_TrainingCmdList.entries = {{5, "Crouching A", 2, 0}, {0, "Guard", 4, 0}, {1, "Palm", -1, 0}};
    CBtlTrainingMenu built;
    Build(built);
    const SceneDlgItem* row = built.FindItem(kTrItemBoundMove);
    ASSERT_NE(row, nullptr);
    std::vector<int32_t> values;
    for (const auto& entry : row->entries) values.push_back(entry->id);
    EXPECT_EQ(values, (std::vector<int32_t>{0, 503000, 100000})) << "command 0 is no choice";
}

TEST_F(TrainingMenuTest, R1WithL1HeldGoesToTheFirstPageAndPagesWrap) {
    OpenActive();
    Frame({kL1});
    EXPECT_EQ(menu.page, 6) << "back from the first page wraps to the last";
    // Three presses from page 6 pass 0 and 1 and end on 2, so the wrap works forward as well.
    Frame({kR1});
    Frame({kR1});
    Frame({kR1});
    EXPECT_EQ(menu.page, 2);
    // Without L1 held the same press would go on to page 3.
    Frame({kR1}, 0, {kL1});
    EXPECT_EQ(menu.page, 0);
    Frame({}, kDirRight, {6});
    EXPECT_EQ(menu.page, 1) << "R2 held with right";
}

TEST_F(TrainingMenuTest, TwentyRowsScrollTwelveAtATime) {
    OpenActive();
    SceneDlgItemList& page = menu.pageItems[2];
    for (int32_t i = 0; i < 20; ++i) {
        SceneDlgItem item;
        item.id = 200 + i;
        page.Push(item);
        // An item takes the cursor only when its index is listed in pageRows, so each push needs
        // both steps.
        menu.pageRows[2].push_back(page.Count() - 1);
    }
    GoToPage(2);
    // The top row trails the cursor by ten here: row 15 gives 5 and row 16 gives 6. Going back up
    // to row 15 leaves it at 6, as that row is still in view.
    for (int32_t i = 0; i < 15; ++i) Frame({}, kDirDown);
    EXPECT_EQ(menu.cursorRow, 15);
    EXPECT_EQ(menu.topRow, 5);
    Frame({}, kDirDown);
    EXPECT_EQ(menu.topRow, 6);
    Frame({}, kDirUp);
    EXPECT_EQ(menu.topRow, 6) << "the cursor within the window keeps it";
    GoToPage(4);
    EXPECT_EQ(menu.topRow, 0) << "eleven rows never scroll";
}

TEST_F(TrainingMenuTest, ClosingAfterAChangeGivesItsResult) {
    const struct {
        const char* name;
        int32_t page;
        int32_t row;
        int32_t result;
        int32_t battleChara;
    } cases[] = {{"the 2P character", 1, kTrItemChara2P, kTrainingResultCharaChange, 0},
                 {"a gauge row", 1, kTrItemGauge, kTrainingResultSettingsRestart, 0},
                 {"nothing changed", 0, kTrItemRestart, kTrainingResultResume, 0},
                 // The battle's 2P character is none the row offers: opening on
                 // another entry is no change of the player's.
                 {"a battle value the row does not offer", 0, kTrItemRestart, kTrainingResultResume, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenActive();
        // The row gets a fixed list of characters 0 and 1, so one step right from 0 is a real
        // change and the battle's 7 matches no entry.
        menu.FindItem(kTrItemChara2P)->entries.clear();
        for (int32_t chara : {0, 1}) {
            SceneDlgItem entry;
            entry.id = chara;
            menu.FindItem(kTrItemChara2P)->entries.push_back(std::make_unique<SceneDlgItem>(entry));
        }
        g_BtlPlayerRecords[1].chara = c.battleChara;
        menu.SetItemValue(kTrItemChara2P, TrainingMenu_BattleValue(1));
        GoToPage(c.page);
        GoToRow(c.row);
        // Only the cases that expect a change press right; the others close the menu untouched.
        if (c.result != kTrainingResultResume) Frame({}, kDirRight);
        Frame({Cancel()});
        EXPECT_EQ(RunToResult(), c.result);
        EXPECT_EQ(menu.leaving, c.result == kTrainingResultCharaChange ? 1 : 0) << "no confirmation, straight out";
    }
}

TEST_F(TrainingMenuTest, AllDefaultsConfirmedResetsEveryPageAndRestarts) {
    OpenActive();
    // Values away from 0, so that the checks at the end can tell a reset from a setting nobody
    // touched.
    TrainingSettings_Set(kTrainingBoundDelayOffset, 7);
    TrainingSettings_Set(kTrainingClearedWordsOffset, 3);
    menu.SetItemValue(kTrItemQuickRestartSet, 0);
    GoToRow(kTrItemAllDefault);
    Frame({Decide()});
    EXPECT_EQ(menu.inputActive, 0) << "a confirmation is open";
    // Decide is pressed once, on the eleventh frame, when the confirmation has had time to open;
    // the other frames press nothing. The loop ends early once the menu takes input again.
    for (int32_t i = 0; i < 40 && menu.inputActive == 0; ++i) Frame({i == 10 ? Decide() : -1});
    EXPECT_EQ(RunToResult(), kTrainingResultSettingsRestart);
    EXPECT_EQ(TrainingSettings_Get(kTrainingBoundDelayOffset), 0);
    EXPECT_EQ(TrainingSettings_Get(kTrainingClearedWordsOffset), 0);
}

TEST_F(TrainingMenuTest, StartClosesSelectHidesAndTheHiddenMenuComesBack) {
    OpenActive();
    Frame({kSelect});
    EXPECT_EQ(menu.visible, 0);
    EXPECT_EQ(menu.inputActive, 0);
    // Hiding fades the window out over several frames, so the alpha is checked only after these.
    for (int32_t i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(menu.windowAlpha, 0);
    Frame({kSelect});
    EXPECT_EQ(menu.visible, 1) << "SELECT shows it again";
    Frame({kStart});
    EXPECT_EQ(RunToResult(), kTrainingResultResume);
}

TEST_F(TrainingMenuTest, AForcedRestartEndsElevenFramesLaterAtPositionZero) {
    TrainingMenu_Open(0, kTrainingOpenRestartNow);
    int32_t frames = 0;
    int32_t result = 0;
    // The result is asked for after each step, so `frames` counts the step that gave it; 30 only
    // bounds a restart that never comes.
    while (result == 0 && frames < 30) {
        TrainingMenu_Step();
        result = TrainingMenu_TakeResult();
        ++frames;
    }
    EXPECT_EQ(result, kTrainingResultQuickRestart);
    EXPECT_EQ(frames, 11);
    // A quick restart reaches the pause's caller as the same outcome as the RESTART row.
    EXPECT_EQ(TrainingMenu_PauseResultOf(result), TrainingMenu_PauseResultOf(kTrainingResultRestart));
}

// Arcade-style training: START released after the opening press and pressed
// again with up-right held picks the saved state, or the centre while the
// second gauge row locks state saves.
TEST_F(TrainingMenuTest, TheQuickRestartKeysPickAPosition) {
    for (const int32_t locked : {0, 1}) {
        SCOPED_TRACE(locked);
        TrainingSettings_Set(0x09C, locked);
        OpenActive(true);
        menu.SetItemValue(kTrItemQuickRestartSet, 1);
        // OpenActive leaves the menu active, but the restart keys are read while it opens, so it
        // is put back there. quickRestart then goes from -1, START not yet released, to -2,
        // released and ready for a new press, to the position picked.
        menu.phase = kTrainingPhaseOpening;
        menu.holdStart = 1;
        menu.quickRestart = -1;
        menu.counter = 0;
        Frame({}, 0, {kStart});
        EXPECT_EQ(menu.quickRestart, -1) << "START still held from the opening";
        Frame();
        EXPECT_EQ(menu.quickRestart, -2);
        // Frame would set the pad and step in one go; here the direction has to be written between
        // the two.
        pads.Set({kStart});
        pads.pads.pads[0].repeatDir = PadDirWord{kDirUpRight, kPadDirUnchanged, kPadDirUnchanged, 0};
        menu.Step();
        // 10 is the value of MenuIni's "Saved" position and 0 that of "Centre".
        EXPECT_EQ(menu.quickRestart, locked ? 0 : 10);
        EXPECT_EQ(RunToResult(), kTrainingResultQuickRestart);
    }
}

TEST_F(TrainingMenuTest, DisabledRowsAndTheirRules) {
    OpenActive();
    EXPECT_TRUE(menu.IsDisabled(kTrItemStateLoad)) << "no state saved";
    EXPECT_FALSE(menu.IsDisabled(kTrItemStateSave));
    menu.SetItemValue(37, 1);
    EXPECT_TRUE(menu.IsDisabled(kTrItemStateSave)) << "the second gauge row locks state saves";
    EXPECT_TRUE(menu.IsDisabled(kTrItemDummySlot)) << "slot not selected";
    GoToRow(kTrItemStateSave);
    // Made after GoToRow, so the sounds of moving the cursor are not among those it records.
    MenuCueRecorder cues;
    Frame({Decide()});
    EXPECT_EQ(menu.phase, kTrainingPhaseActive) << "a disabled state save does nothing";
    EXPECT_TRUE(cues.Take().empty()) << "and plays no sound";
}

TEST_F(TrainingMenuTest, TheDummySlotRowsSelectDeleteAndPlay) {
    // Gives slot 2 a recording of 90 frames, so there is something to delete and to play.
    g_slotFrames[2] = 90;
    OpenActive();
    GoToPage(4);
    GoToRow(kTrItemDummySlot + 2);
    Frame({kSquare});
    EXPECT_EQ(TrainingMenu_SlotSelected(2), 1);
    Frame({kTriangle});
    EXPECT_EQ(menu.inputActive, 0) << "asks before deleting";
    // The question is answered with cancel, so the recording is kept and Decide can still play the
    // slot, which is row "Slot 3".
    for (int32_t i = 0; i < 40 && menu.inputActive == 0; ++i) Frame({i == 10 ? Cancel() : -1});
    EXPECT_EQ(menu.inputActive, 1);
    Frame({Decide()});
    EXPECT_EQ(RunToResult(), kTrainingResultDummySlot);
    EXPECT_EQ(TrainingSettings_Get(0x064), 2) << "the slot in use";
}

TEST_F(TrainingMenuTest, TheListPickerChoosesAValueAndTheDelayPickerADelay) {
    // Set before OpenActive, because the build makes the move rows' choices from this list.
    g_TrainingCmdList.entries = {{5, "A", -1, 0}, {6, "B", -1, 0}};
    OpenActive();
    GoToRow(kTrItemRestart);
    Frame({kTriangle});
    ASSERT_EQ(g_ListPicker.open, 1);
    // The picker takes several frames to open and to close, so eight empty ones stand before each
    // choice and after each decision.
    for (int32_t i = 0; i < 8; ++i) Frame();
    Frame({}, kDirDown);
    Frame({Decide()});
    for (int32_t i = 0; i < 8; ++i) Frame();
    EXPECT_EQ(menu.GetItemValue(kTrItemRestart), 10);
    GoToPage(5);
    Frame({Decide()});
    ASSERT_EQ(g_ListPicker.open, 1);
    // The delays 0 to 20. The picker starts on 0, so one step up wraps to the last, 20.
    EXPECT_EQ(g_ListPicker.entries.size(), 21u);
    for (int32_t i = 0; i < 8; ++i) Frame();
    Frame({}, kDirUp);
    Frame({Decide()});
    for (int32_t i = 0; i < 8; ++i) Frame();
    EXPECT_EQ(TrainingMenu_BoundDelay(0), 20);
    Frame({kTriangle});
    for (int32_t i = 0; i < 8; ++i) Frame();
    Frame({}, kDirDown);
    Frame({Decide()});
    for (int32_t i = 0; i < 8; ++i) Frame();
    // One step down from "None" is command 5 with -1 in its third field: 5 times 100000 and
    // nothing added.
    EXPECT_EQ(menu.GetItemValue(kTrItemBoundMove), 500000);
    EXPECT_EQ(TrainingMenu_BoundEnabled(0), 1) << "a move chosen enables the row";
}

TEST_F(TrainingMenuTest, WithoutTheIniTheMenuFailsAndTrainingResumes) {
    // This switch is global and outlives the test, so it is turned off again at the end.
    SceneResourceThread_SetWaitOnPoll(true);
    TrainingMenu_Open(0, 0);
    int32_t result = 0;
    for (int32_t i = 0; i < 200 && result == 0; ++i) {
        TrainingMenu_Step();
        result = TrainingMenu_TakeResult();
    }
    EXPECT_EQ(result, kTrainingResultResume);
    // Nothing destroyed the menu here: after a failed load it is gone by itself once its result
    // has been taken.
    EXPECT_EQ(TrainingMenu_Get(), nullptr);
    SceneResourceThread_SetWaitOnPoll(false);
}

}  // namespace

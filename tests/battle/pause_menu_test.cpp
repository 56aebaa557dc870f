// The pause menu's rules without a battle: which items each kind offers and
// how they read from an ini text, and the menu's state machine driven
// through the menu pads: the cursor's wrap and scroll, what closes it, the
// results and outcomes its ways out give.
#include "battle/pause_menu/pause_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/pause_menu/pause_menu_items.h"
#include "files/ini_file.h"
#include "input/input_lock.h"
#include "input/numpad_direction.h"
#include "input/pad_input.h"
#include "input/pad_state.h"

namespace {

// Checks the pause menu at three levels: the items built from an ini text, the table from result
// codes to outcomes, and the menu's frame-by-frame behaviour. For the last, Open fills a menu by
// hand and places it in its active phase, so no loader is needed. Frame writes one frame of input
// into the pads that g_MenuPadInput points to and steps the menu, and Close runs idle frames until
// a result appears. The final test goes through the global menu functions instead.
constexpr int32_t kMenuStartButton = 8;  // the sub button: START on a pad

// Every item's section, two value lists and a key without a section.
constexpr const char* kPauseMenuIni = R"(
[ID_CONTINUE]
word=Continue
info=Back.
[ID_COMMAND_LIST]
word=Commands
[ID_SOUND_SETTING]
word=Sound
[ID_BUTTON_SETTING]
word=Buttons
[ID_KEYBOARD_SETTING]
word=Keys
[ID_CHARACTERSELECT]
word=Characters
[ID_EXIT]
word=Exit
[ID_RESTART]
word=Restart
[ID_SINGLE_PLAY_MENU]
word=Single
[ID_REPLAY_PREVROUND]
word=Prev
[ID_REPLAY_NEXTROUND]
word=Next
[ID_TOREPLAYASSIST]
type=1
word=Take over
[ID_TOREPLAYASSIST00]
word=1P
value=0
[ID_TOREPLAYASSIST01]
word=2P
value=1
[ID_TOREPLAYASSIST02]
word=Hidden
value=2
without_win=1
[ID_REPMENU]
word=Replays
[ID_NETEXIT]
word=Network
[ID_BATTLESPEED]
type=1
word=Speed
[ID_BATTLESPEED00]
word=Normal
value=0
[ID_BATTLESPEED01]
word=Slow
value=1
)";

// Builds the items from the ini text in memory and flattens them to strings. A disabled item gets
// " (off)" added, so a single comparison covers order, text and enabled state. The built list
// stays with the caller for closer checks.
std::vector<std::string> BuildLabels(const PauseItemRules& rules, SceneDlgItemList& items) {
    CIniFile ini;
    EXPECT_EQ(ini.Attach(kPauseMenuIni), 1);
    PauseItems_Build(ini, rules, items);
    std::vector<std::string> labels;
    for (const auto& item : items.items) labels.push_back(item->text + (item->enabled ? "" : " (off)"));
    return labels;
}

TEST(PauseMenuItems, EachKindOffersItsItemsInOrderAndAMissingSectionDropsOne) {
    // The rules are filled by position: kind, flags, whether the menu may be closed, then which
    // sides are playable. A versus menu that can't be closed keeps only its two ways out, and the
    // take-over is switched off, not removed, when neither side is playable.
    const struct {
        const char* name;
        PauseItemRules rules;
        std::vector<std::string> labels;
    } cases[] = {
        {"versus", {kPauseKindVersus},
         {"Continue", "Commands", "Sound", "Buttons", "Keys", "Characters", "Exit"}},
        {"a kind past 8 takes versus", {42}, {"Continue", "Commands", "Sound", "Buttons", "Keys", "Characters", "Exit"}},
        {"versus that cannot be closed", {kPauseKindVersus, 0, 0}, {"Characters", "Exit"}},
        {"single play", {kPauseKindSingle}, {"Continue", "Commands", "Sound", "Buttons", "Keys", "Restart", "Single", "Exit"}},
        {"replay, next round off", {kPauseKindReplayList, kPauseFlagNoNextRound},
         {"Continue", "Prev", "Next (off)", "Take over", "Replays"}},
        {"network replay", {kPauseKindReplayNet}, {"Continue", "Prev", "Next", "Take over", "Network"}},
        {"replay, neither character playable", {kPauseKindReplayList, 0, 1, {false, false}},
         {"Continue", "Prev", "Next", "Take over (off)", "Replays"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneDlgItemList items;
        EXPECT_EQ(BuildLabels(c.rules, items), c.labels);
    }
}

TEST(PauseMenuItems, AValueListTakesItsNumberedSectionsAndTheTakeOverSidesFollowPlayability) {
    SceneDlgItemList items;
    PauseItemRules rules{kPauseKindReplayList};
    // Only the second side is barred, so the two entries must differ: the list itself stays and
    // just one of its entries is disabled.
    rules.playable[1] = false;
    BuildLabels(rules, items);
    const SceneDlgItem* takeOver = SceneDlgItemList_FindById(items, kPauseItemTakeOver);
    ASSERT_NE(takeOver, nullptr);
    EXPECT_EQ(takeOver->kind, kDlgItemValueList);
    ASSERT_EQ(takeOver->entries.size(), 2u) << "the entry marked without_win is left out";
    EXPECT_EQ(takeOver->entries[0]->text, "1P");
    EXPECT_EQ(takeOver->entries[0]->enabled, 1);
    // Section ID_TOREPLAYASSIST01 has value=1, and the entry carries that number as its id.
    EXPECT_EQ(takeOver->entries[1]->id, 1);
    EXPECT_EQ(takeOver->entries[1]->enabled, 0) << "side 2P's character is not playable";
}

TEST(PauseMenuOutcomes, EveryResultCodeMapsToItsOutcome) {
    // Outcomes don't follow the order of the codes: 110 gives 14 but 202 gives 15. Codes without
    // an outcome give -1, among them 0, which is what a menu holds before it has a result.
    const int32_t table[][2] = {{1, 0},    {2, 4},    {3, 3},    {4, 5},    {10, 6},   {101, 7},  {102, 8},
                                {103, 9},  {104, 10}, {105, 11}, {106, 12}, {110, 14}, {203, 13}, {205, 17},
                                {206, 18}, {210, 19}, {211, 20}, {212, 21}, {213, 22}, {214, 23}, {215, 24},
                                {200, 25}, {201, 26}, {202, 15}, {204, 16}, {0, -1},   {5, -1},   {999, -1}};
    for (const auto& row : table) EXPECT_EQ(BtlPauseMenu_OutcomeOf(row[0]), row[1]) << "result " << row[0];
}

// A menu past its opening, with `count` plain items (ids 0, 100, 101...) or
// the battle speed as the second item, read through the menu pads.
class PauseMenuSteps : public ::testing::Test {
protected:
    void SetUp() override {
        PadInputLock_Reset();
        g_MenuPadInput = &pads;
        BtlPauseMenu_SetValues({});
    }
    void TearDown() override {
        // The pads belong to the fixture, so the global pointer must not outlive it.
        g_MenuPadInput = nullptr;
        BtlPauseMenu_SetValues({});
    }

    void Open(int32_t count, bool speed = false, int32_t cancellable = 1) {
        // One test reopens this same menu for several rows. Init has to clear the last row's
        // result, or Close would return it at once.
        menu.Init();
        menu.params.cancellable = cancellable;
        menu.player = 0;
        for (int32_t i = 0; i < count; ++i) {
            SceneDlgItem item;
            item.SetText(("item " + std::to_string(i)).c_str());
            // The first item is always Continue; the rest take ids from 101 up, except that
            // `speed` turns the second into a two-value list.
            item.id = i == 0 ? kPauseItemContinue : 100 + i;
            if (speed && i == 1) {
                item.id = kPauseItemBattleSpeed;
                item.kind = kDlgItemValueList;
                for (int32_t value : {0, 1}) {
                    SceneDlgItem entry;
                    entry.id = value;
                    item.entries.push_back(std::make_unique<SceneDlgItem>(entry));
                }
            }
            menu.items.Push(item);
        }
        menu.loaderDone = 1;
        menu.phase = kPausePhaseActive;
        menu.menuVisible = 1;
    }

    // One frame with `button` pressed (or none) and `direction` newly held.
    void Frame(int32_t button = -1, int32_t direction = 0) {
        PadRecord& pad = pads.pads[0];
        // All buttons are wiped first, so a press lasts exactly one frame. The direction is
        // cleared in the same way, which makes one Frame call worth one cursor move.
        for (uint8_t& b : pad.buttons) b = 0;
        if (button >= 0) pad.buttons[button] = kPadPressed | kPadHeld;
        pad.repeatDir = PadDirWord{};
        if (direction) pad.repeatDir = PadDirWord{uint8_t(direction), uint8_t(direction), 0, 0};
        menu.Step();
    }
    // Takes the lowest set bit of the mask as the button number, so a mask of binary 100 gives 2.
    // The mask must not be zero, for which __builtin_ctz has no defined result.
    int32_t Decide() { return __builtin_ctz(PadState_DecideMask(pads)); }
    // Returns the first button that counts as cancel on pad 0. The -1 for none is also what Frame
    // takes as no press.
    int32_t Cancel() {
        PadState view;
        PadState_GetPad(view, 0, 0);
        for (int32_t button = 0; button < kPadButtonCount; ++button)
            if (PadState_IsCancelButton(view, button)) return button;
        return -1;
    }
    // Frames until the result is set (at most the closing and one more).
    int32_t Close() {
        // The limit lets a menu that refuses to close end the loop with result 0 instead of
        // running forever.
        for (int32_t i = 0; i < kPauseCloseFrames + 2 && menu.result == 0; ++i) Frame();
        return menu.result;
    }

    CPadInput pads;
    CBtlPauseMenu menu;
};

TEST_F(PauseMenuSteps, TheCursorWrapsAndTheWindowScrollsOverTwentyItems) {
    Open(20);
    // Up from the first row wraps to row 19. With the window top at 3, rows 3 to 19 show, which is
    // 17 rows.
    Frame(-1, kDirUp);
    EXPECT_EQ(menu.cursor, 19);
    EXPECT_EQ(menu.scrollTop, 3);
    Frame(-1, kDirDown);
    EXPECT_EQ(menu.cursor, 0);
    EXPECT_EQ(menu.scrollTop, 0);
    // Seventeen moves from row 0 reach row 17. A top of 2 shows rows 2 to 18, so row 18 is still
    // in view under the cursor.
    for (int32_t i = 0; i < 17; ++i) Frame(-1, kDirDown);
    EXPECT_EQ(menu.cursor, 17);
    EXPECT_EQ(menu.scrollTop, 2) << "a row stays visible below the cursor";
}

TEST_F(PauseMenuSteps, ContinueStartAndCancelCloseAMenuThatMayBeClosedAndNothingElseDoes) {
    const struct {
        const char* name;
        int32_t cancellable;
        bool start;
        int32_t result;
    } cases[] = {{"start", 1, true, 1}, {"cancel", 1, false, 1}, {"start, not closable", 0, true, 0},
                 {"cancel, not closable", 0, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(3, false, c.cancellable);
        Frame(c.start ? kMenuStartButton : Cancel());
        EXPECT_EQ(Close(), c.result);
        if (c.result) EXPECT_EQ(BtlPauseMenu_OutcomeOf(c.result), kPauseOutcomeResume);
    }
    Open(3);
    // The cursor starts on item 0, so deciding without moving picks Continue.
    Frame(Decide());
    EXPECT_EQ(Close(), 1) << "Continue";
}

TEST_F(PauseMenuSteps, AChangedBattleSpeedTurnsContinueIntoARetry) {
    int32_t written = -1;
    // The setter captures nothing and reaches the local variable through this static pointer.
    // TearDown replaces the setter, so it isn't called once `written` is gone.
    static int32_t* s_written = nullptr;
    s_written = &written;
    BtlPauseMenuValues values;
    values.setBattleSpeed = [](int32_t value) { *s_written = value; };
    BtlPauseMenu_SetValues(values);
    Open(3, true);
    // Down reaches the speed list, right moves it from value 0 to 1, and up returns to Continue.
    // Deciding there now gives 101 where an unchanged speed would give 1.
    Frame(-1, kDirDown);
    Frame(-1, kDirRight);
    Frame(-1, kDirUp);
    Frame(Decide());
    EXPECT_EQ(Close(), 101);
    EXPECT_EQ(BtlPauseMenu_OutcomeOf(101), 7);
    EXPECT_EQ(written, 1);
}

TEST_F(PauseMenuSteps, TheTakeOverRetryFlagClosesIntoItsActionWithoutAnItemList) {
    BtlPauseOpenParams params;
    params.kind = kPauseKindAssistList;
    params.flags = kPauseFlagAssistRetryNow;
    BtlPauseMenu_Open(0, params);
    CBtlPauseMenu* open = BtlPauseMenu_Get();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->loaderDone, 1) << "no loader, no pausemenu.ini";
    int32_t frames = 0;
    // The cap of 40 frames makes a menu that never gets ready fail the checks below instead of
    // hanging the test.
    while (!BtlPauseMenu_IsOutcomeReady() && frames < 40) {
        BtlPauseMenu_Step();
        ++frames;
    }
    EXPECT_EQ(BtlPauseMenu_Get()->result, 212);
    EXPECT_EQ(BtlPauseMenu_GetOutcome(), 21);
    // With 16 closing frames the sum is 1 + 1 + 16 = 18.
    EXPECT_EQ(frames, 1 + 1 + kPauseCloseFrames) << "full dim at once, then the 16 closing frames";
    // This destroys the finished menu, so the result and outcome have to be read before it.
    EXPECT_EQ(BtlPauseMenu_DestroyIfDone(), 1);
    EXPECT_FALSE(BtlPauseMenu_IsOpen());
}

}  // namespace

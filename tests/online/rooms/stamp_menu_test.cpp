// The room's stamp menu with a stand-in picker: when it opens, that a
// choice goes out once, and the busy test over the room's windows.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "online/rooms/stamp_menu.h"

namespace {

// Drives the room's stamp menu one update at a time against a scripted picker and checks what
// comes out of it. A test sets the input and the picker's flags, runs frames through the wrapper,
// then reads the recorded sends and cues beside the menu's own open flag and state. A raised
// choice is handed over once, because taking it clears the flag, while a close request stays up
// until the test ends.
struct FakePicker : NetStampPicker {
    void Reset() override { ++resets; }
    bool Step() override { return closeAsked; }
    bool TakeChosen(int32_t* category, int32_t* item) override {
        if (!chosen) return false;
        chosen = false;
        *category = 2;
        *item = 5 + 3;
        return true;
    }
    int32_t resets = 0;
    bool chosen = false, closeAsked = false;
};

// The menu keeps a pointer to the picker beside it and callbacks that capture this object, so an
// instance must stay where it was built; a copy would still report to the first one.
struct Menu {
    Menu() {
        menu.picker = &picker;
        menu.send = [this](int32_t c, int32_t i) { sent.emplace_back(c, i); };
        menu.cue = [this](int32_t c) { cues.push_back(c); };
    }
    int32_t Frame(NetStampMenuInput input = {}) { return NetRoomStampMenu_Update(menu, input); }
    NetRoomStampMenu menu;
    FakePicker picker;
    std::vector<std::pair<int32_t, int32_t>> sent;
    std::vector<int32_t> cues;
};

TEST(StampMenu, ItOpensOnlyBetweenBattlesWithNothingElseUp) {
    struct Case {
        const char* what;
        NetStampMenuInput input;
        bool opens;
    };
    NetStampMenuInput press;
    press.pressed = true;
    // Each case alters a copy of the working press, so a refusal can come only from the one field
    // changed.
    const auto with = [&](auto change) {
        NetStampMenuInput input = press;
        change(input);
        return input;
    };
    const Case cases[] = {
        {"a press", press, true},
        {"no press", NetStampMenuInput(), false},
        {"a battle starting", with([](NetStampMenuInput& i) { i.battlePhase = 8; }), false},
        {"sub-kind 2", with([](NetStampMenuInput& i) { i.subKind = 2; }), false},
        {"sub-kind 3", with([](NetStampMenuInput& i) { i.subKind = 3; }), false},
        {"sub-kind 1", with([](NetStampMenuInput& i) { i.subKind = 1; }), true},
        {"an entry offer", with([](NetStampMenuInput& i) { i.entryOffer = true; }), false},
        {"a pop-up", with([](NetStampMenuInput& i) { i.othersBusy = true; }), false},
    };
    for (const Case& c : cases) {
        Menu m;
        m.Frame(c.input);
        EXPECT_EQ(m.menu.open, c.opens) << c.what;
        EXPECT_EQ(m.cues, c.opens ? std::vector<int32_t>{156} : std::vector<int32_t>{}) << c.what;
    }
}

TEST(StampMenu, AChoiceGoesOutOnceAndTheMenuClosesWhenThePickerAsks) {
    Menu m;
    NetStampMenuInput press;
    press.pressed = true;
    m.Frame(press);
    // The bound of 20 frames turns a menu that never gets running into a failed assertion instead
    // of a hang.
    for (int f = 0; f < 20 && m.menu.state != kStampRunning; ++f) m.Frame();
    ASSERT_EQ(m.menu.state, kStampRunning);
    m.Frame(press);
    EXPECT_EQ(m.cues.size(), 1u) << "an open menu does not open again";
    m.picker.chosen = true;
    // Five frames follow one choice, so a repeated send would show as extra entries beside the
    // single pair 2, 8.
    for (int f = 0; f < 5; ++f) m.Frame();
    EXPECT_EQ(m.sent, (std::vector<std::pair<int32_t, int32_t>>{{2, 8}}));
    m.picker.closeAsked = true;
    for (int f = 0; f < 20 && m.menu.open; ++f) m.Frame();
    EXPECT_FALSE(m.menu.open);
    EXPECT_EQ(m.menu.state, kStampClosed);
}

TEST(StampMenu, TheBusyTestSeesTheStampMenuAndTheOtherWindowsAndClosingShutsThemAll) {
    Menu m;
    bool othersUp = false, closed = false;
    NetRoomWindows windows{[&] { return othersUp; }, [&] { closed = true; }};
    EXPECT_FALSE(NetRoom_AnySubMenuBusy(m.menu, windows));
    othersUp = true;
    EXPECT_TRUE(NetRoom_AnySubMenuBusy(m.menu, windows));
    // Lowered again so that the next busy answer can come only from the stamp menu.
    othersUp = false;
    NetStampMenuInput press;
    press.pressed = true;
    m.Frame(press);
    EXPECT_TRUE(NetRoom_AnySubMenuBusy(m.menu, windows));
    NetRoom_CloseSubMenus(m.menu, windows);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(m.menu.open);
    // Reached with no frame run after the call, and a different state from the kStampClosed that a
    // picker's own close ends in.
    EXPECT_EQ(m.menu.state, kStampClosedAtRest);
    EXPECT_FALSE(NetRoom_AnySubMenuBusy(m.menu, windows));
}

}  // namespace

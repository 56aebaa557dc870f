// The match filter driven by the menu pad: the character row with nothing
// to offer, a character kept by id (and "any" for one no longer offered),
// decide and cancel, the owner's close request, and the colour of a changed
// choice.
#include "online/dialogs/filter_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "input/pad_state.h"
#include "input/numpad_direction.h"
#include "online/dialogs/menu_input.h"
#include "support/menu_pads.h"

namespace {

// Drives a filter panel one frame at a time with a simulated menu pad and checks its rows, choices
// and outcome. Frame sets the pad, reads it into a view and passes that to the panel's Update;
// Open, Move and Finish are built on it. A test opens the panel first, then moves, then ends with
// a button or a close request.
class FilterPanel : public ::testing::Test {
protected:
    bool Frame(std::initializer_list<int32_t> pressed = {}, int32_t direction = 0) {
        pads.Set(pressed, direction);
        PadState view;
        NetMenuInput_Read(view);
        return panel.Update(view);
    }
    void Open(const NetFilterRecord& filter, const std::vector<int32_t>& offered) {
        panel.Clear();
        panel.Start(filter, offered);
        // The panel needs idle frames before it takes input. The limit of 20 makes a stuck panel
        // fail at the assert below instead of hanging the test.
        for (int32_t frame = 0; frame < 20 && panel.state != kNetFilterInput; ++frame) Frame();
        ASSERT_EQ(panel.state, kNetFilterInput);
    }
    void Move(int32_t direction) {
        Frame({}, direction);
        // Lets go of the direction, so a second Move the same way counts as a new press.
        Frame();
    }
    void Finish(int32_t button) {
        Frame({button});
        for (int32_t frame = 0; frame < 20 && panel.state != kNetFilterDone; ++frame) Frame();
        ASSERT_EQ(panel.state, kNetFilterDone);
    }

    MenuPads pads;
    NetFilterPanel panel;
};

TEST_F(FilterPanel, WithNoCharacterToOfferTheCharacterRowHasOnlyAny) {
    Open({}, {});
    EXPECT_EQ(panel.Choices(kNetFilterCharaRow), 1);
    Move(kDirDown);
    Move(kDirDown);
    ASSERT_EQ(panel.CurrentRow(), kNetFilterCharaRow);
    Move(kDirRight);
    EXPECT_EQ(panel.Choice(kNetFilterCharaRow), 0);
    Finish(pads.Decide());
    EXPECT_EQ(panel.result.charaOn, 0);
}

TEST_F(FilterPanel, TheCharacterIsKeptByIdAndOneNoLongerOfferedOpensOnAny) {
    const std::vector<int32_t> offered = {4, 9, 12};
    // The third field turns the character filter on and the fourth is the id. Choice 0 is "any",
    // so the id at index 1 of the offered list, 9, opens as choice 2.
    Open({0, 0, 1, 9, 0}, offered);
    EXPECT_EQ(panel.Choice(kNetFilterCharaRow), 2);
    Open({0, 0, 1, 27, 0}, offered);
    EXPECT_EQ(panel.Choice(kNetFilterCharaRow), 0) << "27 is not offered";
    std::vector<int32_t> many(40);
    for (int32_t n = 0; n < 40; ++n) many[size_t(n)] = n;
    Open({}, many);
    EXPECT_EQ(panel.Choices(kNetFilterCharaRow), kNetFilterCharas + 1) << "the first 32 only";
}

TEST_F(FilterPanel, DecideGivesTheChoicesAndCancelLeavesNoDecision) {
    const std::vector<int32_t> offered = {4, 9, 12};
    Open({2, 0, 0, 0, 1}, offered);
    Move(kDirDown);
    Move(kDirRight);
    Move(kDirDown);
    Move(kDirRight);
    // Row 1 has gone from 0 to 1 and the character row from 0 to 2, which is id 9. Rows never
    // visited keep their opening values, giving {2, 1, 1, 9, 1}.
    Move(kDirRight);
    EXPECT_EQ(panel.ChoiceColour(0), 0xFFFFFFFFu) << "row 0 unchanged";
    EXPECT_EQ(panel.ChoiceColour(1), kNetFilterChangedColour);
    EXPECT_EQ(panel.ChoiceColour(2), kNetFilterChangedColour);
    Finish(pads.Decide());
    EXPECT_TRUE(panel.decided);
    EXPECT_EQ(panel.result, (NetFilterRecord{2, 1, 1, 9, 1}));

    // Colours compare with the choices at opening, so the decided filter is now the unchanged
    // state.
    Open(panel.result, offered);
    for (int32_t row = 0; row < kNetFilterRows; ++row)
        EXPECT_EQ(panel.ChoiceColour(row), 0xFFFFFFFFu) << "opened again with the new filter, row " << row;
    Move(kDirRight);
    Finish(pads.Cancel());
    EXPECT_FALSE(panel.decided) << "the owner keeps the filter in force";
}

TEST_F(FilterPanel, TheOwnersCloseRequestClosesWithoutReadingThePad) {
    Open({}, {3});
    panel.RequestClose();
    // Decide arrives in the same frame as the pending close, and the close wins.
    Frame({pads.Decide()});
    EXPECT_EQ(panel.state, kNetFilterClosing);
    EXPECT_FALSE(panel.decided);
    for (int32_t frame = 0; frame < 20 && panel.state != kNetFilterDone; ++frame) Frame();
    EXPECT_EQ(panel.state, kNetFilterDone);
    panel.Clear();
    EXPECT_FALSE(panel.Update(PadState{})) << "an idle panel does not run";
}

}  // namespace

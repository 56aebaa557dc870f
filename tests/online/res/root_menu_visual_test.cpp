// A menu's first page: its items sliding in on their rows, the select
// cursor on the selected item, the caption message of each help kind, the
// fade winning over a close, and an unchanged selection moving nothing.
#include <gtest/gtest.h>

#include "flow/scene_fade.h"
#include "online/res/list_menu/root_menu_visual.h"

namespace {

// Opens a menu page's visual with three items and steps it with Update, which takes the selected
// item on each call. Opening lays out the items, stands the cursor on the selected one and may
// change the caption it is given; later updates run the slides, the cursor's glide and the fade or
// close that was asked for. Requests are only noted when made and take effect in the next Update,
// so their order before it does not decide the outcome. The cursor sets are shared and must be
// active while a visual is in use.
const char* const kItems[] = {"Search", "Create", "Settings"};

class RootMenuVisualTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneFade_Reset();
        NetSelectCursor_ActivateSets();
    }
    void TearDown() override {
        NetSelectCursor_ReleaseSets();
        SceneFade_Reset();
    }
};

TEST_F(RootMenuVisualTest, ItemsSlideInOnTheirRowsAndTheCursorStandsOnTheSelectedOne) {
    NetRootMenuVisual visual;
    visual.Open(2, nullptr, 1, 3, kItems);
    EXPECT_EQ(visual.state, kNetRootVisualShown);
    ASSERT_EQ(visual.items.count, 3);
    for (int32_t i = 0; i < 3; ++i) {
        const NetRevealMotion& motion = visual.items.rows[size_t(i)].motion;
        // Rows stand 48 apart from 118: 118, 166 and 214.
        EXPECT_EQ(motion.y, 118 + 48 * i);
        EXPECT_STREQ(visual.items.rows[size_t(i)].text, kItems[i]);
    }
    for (const int32_t part : {1, 2}) {
        EXPECT_EQ(visual.cursor.Group(part).layer, 102);
        EXPECT_EQ(int32_t(visual.cursor.Group(part).y.pos), 160) << "48 x item 1 + 112";
    }
    // Twelve updates with the selection unchanged are enough for all three items to finish sliding
    // and reach full alpha.
    for (int32_t frame = 0; frame < 12; ++frame) visual.Update(1);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(visual.items.rows[size_t(i)].motion.SlideX(), 54);
        EXPECT_EQ(visual.items.rows[size_t(i)].motion.Alpha(), 255u);
    }

    visual.Update(1);
    EXPECT_TRUE(visual.cursor.Group(1).y.AtRest()) << "the same item again moves no cursor";
    visual.Update(2);
    EXPECT_FALSE(visual.cursor.Group(1).y.AtRest()) << "another item glides the cursor";
    EXPECT_EQ(visual.currentItem, 2);
    for (int32_t frame = 0; frame < 10; ++frame) visual.Update(2);
    // The glide ends at 48 x item 2 + 112 = 208, within the eleven updates since the selection
    // changed.
    EXPECT_EQ(int32_t(visual.cursor.Group(1).y.pos), 208);
}

TEST_F(RootMenuVisualTest, EachHelpKindSetsItsCaptionMessageOnlyOnAShownCaption) {
    struct Case {
        int32_t kind;
        int32_t message;
    };
    // The rank-match modes' guide names no change: its items have no values.
    for (const Case& c : {Case{2, 4}, Case{3, 7}, Case{0, 9}}) {
        SCOPED_TRACE(c.kind);
        NetCaption caption;
        // Message 9 on layer 40 is the starting point: kinds 2 and 3 replace both, and kind 0 must
        // leave both as they are. RunToShown is needed first, since a caption still on its way in
        // does not count as shown.
        caption.Show(9, 40, true, 1);
        caption.RunToShown();
        NetRootMenuVisual visual;
        visual.Open(c.kind, &caption, 0, 3, kItems);
        EXPECT_EQ(caption.messageId, c.message);
        EXPECT_EQ(caption.layer, c.kind == 0 ? 40 : 110);
    }
    NetCaption hidden;
    NetRootMenuVisual visual;
    visual.Open(2, &hidden, 0, 3, kItems);
    EXPECT_EQ(hidden.messageId, 1) << "a caption that is not shown is left alone";
}

TEST_F(RootMenuVisualTest, AFadeAskedWithACloseWinsAndTheItemsNeverClose) {
    NetRootMenuVisual visual;
    visual.Open(2, nullptr, 0, 3, kItems);
    for (int32_t frame = 0; frame < 12; ++frame) visual.Update(0);
    // Both requests wait for the same Update, and the fade is the one it starts. The items were
    // fully shown by then and must still be shown when the fade ends.
    visual.RequestFade();
    visual.RequestClose();
    visual.Update(0);
    EXPECT_EQ(visual.state, kNetRootVisualFading);
    int32_t frames = 0;
    // The limit of 50 keeps a fade that never ends from hanging the test. The update above already
    // started the fade, so the count of 12 leaves that one out.
    while (visual.state == kNetRootVisualFading && frames < 50) {
        visual.Update(0);
        ++frames;
    }
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(visual.state, kNetRootVisualFaded);
    EXPECT_EQ(visual.items.state, kNetRevealShown);

    // The same close without a fade, to show that it was the fade that held the items open above.
    NetRootMenuVisual closing;
    closing.Open(2, nullptr, 0, 3, kItems);
    for (int32_t frame = 0; frame < 12; ++frame) closing.Update(0);
    closing.RequestClose();
    for (int32_t frame = 0; frame < 60 && closing.state != kNetRootVisualClosed; ++frame) closing.Update(0);
    EXPECT_EQ(closing.state, kNetRootVisualClosed) << "items, values and cursor all gone";
}

}  // namespace

// The online lists' cursors: the row cursor's phases as the list selects,
// deselects and greys its row, the pointer form without its idle and grey
// sets, the on/off cursors, the member cursor's nine row animations, the
// replay cursor's marks, the fade round of the floating cursors, the page
// dots' width, the eight-row menu's sub-rows, the select cursor's wait for its sets and the caption's
// slide.
#include "online/ui/net_float_cursors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "online/ui/caption_slide.h"
#include "online/ui/net_header_anim.h"
#include "online/ui/net_row_cursors.h"
#include "online/ui/net_row_set8.h"
#include "online/ui/net_select_cursor.h"
#include "sprite/pani_anime.h"

namespace {

// The phases a cursor passes through, one entry a frame, until it reaches
// `until` (or 200 frames pass).
std::vector<int32_t> PhasesUntil(NetPhaseCursor& cursor, int32_t until) {
    // Update runs before the phase is noted, so the phase the cursor had on entry is not in the
    // list, the list is never empty, and `until`, when reached, is its last entry. A cursor that
    // never gets there yields 200 entries and no error, so callers look at the end of the list or
    // at the phase.
    std::vector<int32_t> seen;
    for (int32_t frame = 0; frame < 200; ++frame) {
        cursor.Update();
        seen.push_back(cursor.phase);
        if (cursor.phase == until) break;
    }
    return seen;
}

int32_t FramesIn(const std::vector<int32_t>& phases, int32_t phase) {
    int32_t n = 0;
    // The comparison adds 1 or 0, so frames of the phase count even when they are not in a row.
    for (const int32_t p : phases) n += p == phase;
    return n;
}

// Deselecting while the select animation is still starting must not jump back to idle: one update
// after the request the cursor is leaving, and it goes idle when that animation ends.
TEST(NetPhaseCursor, ARowSelectedAndAtOnceDeselectedLeavesThroughItsLeaveAnimation) {
    NetPhaseCursor cursor;
    cursor.BuildLeft(nullptr);
    cursor.Place(100, 200);
    EXPECT_EQ(cursor.layer, kNetPhaseCursorLayer);
    cursor.SetSelected(true);
    cursor.Update();
    ASSERT_EQ(cursor.phase, kNetPhaseSelecting);
    cursor.SetSelected(false);
    cursor.Update();
    ASSERT_EQ(cursor.phase, kNetPhaseLeaving);
    // Four frames of three, the last shown once as a frame before an end
    // tag is: nine frames of leaving with the one it began on, then idle.
    const std::vector<int32_t> phases = PhasesUntil(cursor, kNetPhaseIdle);
    EXPECT_EQ(FramesIn(phases, kNetPhaseLeaving), 8);
    // The frame count alone would not show where the cursor went afterwards; the last entry does.
    EXPECT_EQ(phases.back(), kNetPhaseIdle);
}

TEST(NetPhaseCursor, GreyingASelectedRowGoesGreyAndBackToTheSelectedLoop) {
    NetPhaseCursor cursor;
    cursor.BuildLeft(nullptr);
    cursor.Begin();
    cursor.SetSelected(true);
    // The select animation has to run out first, so that the grey request meets the selected loop.
    // The list is dropped, and the assertion below catches a cursor that gave up after 200 frames.
    PhasesUntil(cursor, kNetPhaseSelected);
    ASSERT_EQ(cursor.phase, kNetPhaseSelected);
    cursor.SetGrey(true);
    std::vector<int32_t> phases = PhasesUntil(cursor, kNetPhaseGrey);
    EXPECT_EQ(phases.front(), kNetPhaseGreying);
    // All nine frames are in the list because no update was run between the request and
    // PhasesUntil. The leave test above ran one itself and therefore counts one less.
    EXPECT_EQ(FramesIn(phases, kNetPhaseGreying), 9);
    // Grey holds while the list keeps its focus away.
    for (int32_t i = 0; i < 60; ++i) cursor.Update();
    EXPECT_EQ(cursor.phase, kNetPhaseGrey);
    cursor.SetGrey(false);
    phases = PhasesUntil(cursor, kNetPhaseSelected);
    EXPECT_EQ(phases.front(), kNetPhaseUngreying);
    EXPECT_EQ(FramesIn(phases, kNetPhaseUngreying), 9);
    EXPECT_EQ(phases.back(), kNetPhaseSelected);
}

// A phase without an animation set still lasts one update instead of being skipped or holding the
// cursor for ever. Greying and ungreying take a single frame here, against nine for the left
// cursor.
TEST(NetPhaseCursor, ThePointerPassesItsMissingGreySetsAFrameEach) {
    NetPhaseCursor pointer;
    pointer.BuildRight(nullptr);
    pointer.Begin();
    pointer.SetSelected(true);
    PhasesUntil(pointer, kNetPhaseSelected);
    pointer.SetGrey(true);
    pointer.Update();
    EXPECT_EQ(pointer.phase, kNetPhaseGreying);
    pointer.Update();
    EXPECT_EQ(pointer.phase, kNetPhaseGrey);
    pointer.SetGrey(false);
    pointer.Update();
    EXPECT_EQ(pointer.phase, kNetPhaseUngreying);
    pointer.Update();
    EXPECT_EQ(pointer.phase, kNetPhaseSelected);
    // Clear takes effect at once, with no update needed to reach the empty phase.
    pointer.Clear();
    EXPECT_EQ(pointer.phase, kNetPhaseNone);
}

TEST(NetOnOffCursor, ShowsOnlyOneOfItsTwoAnimationsAndNothingUnbuilt) {
    NetOnOffCursor cursor;
    // Updating and drawing before Build must be harmless and must not create animations.
    cursor.Update();
    cursor.DrawRow(0, true, 50);
    EXPECT_TRUE(cursor.Set().animations.empty());

    struct Case {
        NetOnOffKind kind;
        int32_t row;
        int32_t x, y, layer;
    };
    // The draw call below passes 50 for all three kinds, yet the rank cursor ends on layer 102
    // while the other two end on 50.
    const Case cases[] = {{kNetOnOffRank, 3, 392, 338, 102}, {kNetOnOffMatch, 10, 384, 548, 50},
                          {kNetOnOffRoom, 1, 384, 188, 50}};
    for (const Case& c : cases) {
        // Build is called again with no Release between the kinds, so it has to replace the
        // previous kind's animations.
        cursor.Build(c.kind, nullptr);
        for (const bool selected : {false, true}) {
            cursor.DrawRow(c.row, selected, 50);
            // Both animations are looked up again after Build and DrawRow, so no reference to an
            // earlier kind's animation is read.
            const CPaniData_Anime& off = *cursor.Set().GetAnime("CursorOff");
            const CPaniData_Anime& on = *cursor.Set().GetAnime("CursorOn");
            EXPECT_EQ(on.visible, selected ? 1 : 0) << c.kind;
            EXPECT_EQ(off.visible, selected ? 0 : 1) << c.kind;
            EXPECT_EQ(on.offsetX, c.x) << c.kind;
            EXPECT_EQ(on.offsetY, c.y) << c.kind;
            EXPECT_EQ(on.priority, c.layer) << c.kind;
        }
    }
    cursor.Release();
    EXPECT_FALSE(cursor.Built());
}

TEST(NetMemberCursor, KeepsAnimationsForNineRowsAndRestartsARowItComesBackTo) {
    NetMemberCursor::ActivateSet(nullptr);
    NetMemberCursor cursor;
    cursor.Open(320, 100);
    // Open took the row at 100 and the loop adds 140 to 460, ten rows in all. The set names a
    // row's animation after its y, so the nine kept are "100" to "420".
    for (int32_t row = 1; row < 10; ++row) cursor.MoveToY(100 + 40 * row);
    EXPECT_EQ(NetMemberCursor::Set().animations.size(), 9u);
    EXPECT_EQ(NetMemberCursor::Set().GetAnime("460"), nullptr) << "the tenth row has no room";

    // The same row again does nothing; a row left before appears again.
    const CPaniData_Anime* first = NetMemberCursor::Set().GetAnime("100");
    ASSERT_NE(first, nullptr);
    // Moving on to 140 rewrote the tags of row 100 from appearing to leaving.
    EXPECT_EQ(first->tags.size(), 5u) << "its leave frames and end";
    // The loop already ended on 460, so this is the repeated row. The next move returns to 100,
    // whose animation is rewritten in place: `first` is still read afterwards.
    cursor.MoveToY(460);
    cursor.MoveToY(100);
    EXPECT_EQ(first->tags.size(), 9u) << "appear, loop and the jump back into the loop";
    EXPECT_EQ(first->tagIndex, 0);

    // Shown, each row's animation stands at the cursor's x on its own row.
    NetMemberCursor fresh;
    // The set is shared by all member cursors and was full, so finding "560" below depends on this
    // Open making room in it.
    fresh.Open(760, 560);
    for (int32_t i = 0; i < 20; ++i) fresh.Update();
    EXPECT_EQ(fresh.state, kNetFloatShown);
    fresh.Draw(10);
    const CPaniData_Anime& row = *NetMemberCursor::Set().GetAnime("560");
    // 760 from Open plus the 10 given to Draw; the shift touches x and leaves y at 560.
    EXPECT_EQ(row.offsetX, 770);
    EXPECT_EQ(row.offsetY, 560);
    EXPECT_EQ(row.colour, 0xFFFFFFFFu);
    EXPECT_EQ(row.visible, 1);
    EXPECT_EQ(row.stopped, 0);
    NetMemberCursor::ReleaseSet();
}

TEST(NetFloatCursors, FadeInHoldAndFadeOutOnlyWhileTheirSetIsActive) {
    NetRankingCursor cursor;
    cursor.Open(0, 200, 0);
    for (int32_t i = 0; i < 20; ++i) cursor.Update();
    EXPECT_EQ(cursor.state, kNetFloatOpening) << "no set, no movement";

    NetRankingCursor::BuildSet(nullptr);
    int32_t frames = 0;
    while (cursor.state == kNetFloatOpening && frames < 50) {
        cursor.Update();
        ++frames;
    }
    // The 20 updates without a set must not count towards the fade; otherwise fewer than seven
    // would remain.
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(cursor.layer, 108);
    cursor.MoveToY(260);
    // The move is a glide, which has to arrive at exactly 260 within five updates.
    for (int32_t i = 0; i < 5; ++i) cursor.Update();
    EXPECT_FLOAT_EQ(cursor.y.pos, 260.0f);
    cursor.RequestClose();
    for (int32_t i = 0; i < 20; ++i) cursor.Update();
    EXPECT_EQ(cursor.state, kNetFloatClosed);
    NetRankingCursor::ReleaseSet();
}

TEST(NetReplayCursor, LightsAMarkOnEachFilledRow) {
    NetReplayCursor::BuildSet(nullptr);
    NetReplayCursor cursor;
    cursor.Open(0, 147);
    cursor.SetCount(3);
    cursor.Draw(40);
    for (int32_t i = 0; i < kNetReplayCursorMarks; ++i) {
        const CPaniData_Anime& mark = *NetReplayCursor::Set().GetAnime(("Cursor_Na_" + std::to_string(i)).c_str());
        // With a count of 3 the marks at 147, 207 and 267 are lit. The others are hidden but still
        // placed, and all lie on layer 39, one below the 40 given to Draw.
        EXPECT_EQ(mark.visible, i < 3 ? 1 : 0) << i;
        EXPECT_EQ(mark.priority, 39);
        EXPECT_EQ(mark.offsetY, 147 + 60 * i);
    }
    NetReplayCursor::ReleaseSet();
}

TEST(NetPageDots, WidthGrowsEighteenADotAfterTheFirst) {
    NetPageDots dots;
    EXPECT_EQ(dots.Width(), 0);
    // The first dot takes 16, so seven take 16 + 6 * 18 = 124. No dots give 0, not 16 - 18.
    const struct {
        int32_t count, width;
    } cases[] = {{1, 16}, {2, 34}, {7, 124}};
    for (const auto& c : cases) {
        dots.count = c.count;
        EXPECT_EQ(dots.Width(), c.width) << c.count;
        // For seven dots the start is 640 - 62 + 8 = 586.
        EXPECT_EQ(640 - dots.Width() / 2 + 8, c.count == 7 ? 586 : 640 - (c.width / 2) + 8);
    }
    dots.Open();
    EXPECT_EQ(dots.count, 7);
    for (int32_t i = 0; i < 7; ++i) dots.Update();
    EXPECT_EQ(dots.state, kNetFloatShown);
    dots.RequestClose();
    for (int32_t i = 0; i < 10; ++i) dots.Update();
    EXPECT_EQ(dots.state, kNetFloatClosed);
}

TEST(NetRowSet8, TheThirdRowOpensTheSubMenuBandAndBarsAndGreysWhileASubRowIsChosen) {
    // The header is one shared instance, so it is reset before use and its sets are released at
    // the end.
    NetHeaderAnim& header = NetHeaderAnim::Instance();
    header.BuildSets(nullptr);
    header.Reset();
    NetRowSet8 menu;
    // The menu gets the address of these flags and writes the chosen row into them, so they must
    // outlive its use.
    NetRowSet8::SelectedFlags flags{};
    menu.Build(nullptr);
    menu.Setup(40, 150, 0, &flags);
    // 270 is 150 plus three rows of 40. The pointer starts at 230, one row higher.
    EXPECT_EQ(menu.rows[3].y, 270);
    EXPECT_FLOAT_EQ(menu.pointerY.pos, 230.0f);

    menu.Select(0, -1);
    EXPECT_TRUE(flags[0]);
    menu.Select(2, -1);
    EXPECT_FALSE(flags[0]);
    EXPECT_TRUE(flags[2]);
    EXPECT_EQ(header.state, 1) << "the sub-menu band opens";
    // Select is also the menu's frame step: repeated calls with the same row move the bars until
    // they are shown.
    for (int32_t i = 0; i < 10; ++i) menu.Select(2, -1);
    EXPECT_EQ(menu.bars[0].state, kNetBarShown);
    EXPECT_FLOAT_EQ(menu.bars[1].slide.pos, 50.0f);

    // A sub-row greys the third row and brings the pointer to it.
    menu.Select(2, 1);
    EXPECT_TRUE(menu.subActive);
    EXPECT_TRUE(menu.rows[2].grey);
    // Sub-row 1 lies 40 below the pointer's start, 230 + 40 = 270, and repeated calls glide it
    // there.
    for (int32_t i = 0; i < 5; ++i) menu.SelectSubRow(1);
    EXPECT_FLOAT_EQ(menu.pointerY.pos, 270.0f);
    menu.Select(2, -1);
    EXPECT_FALSE(menu.rows[2].grey);

    // Leaving the row closes the band and the bars; coming back while the
    // band still runs does not start it again.
    for (int32_t i = 0; i < 200 && header.state != 2; ++i) header.Update();
    ASSERT_EQ(header.state, 2);
    menu.Select(3, -1);
    EXPECT_FALSE(menu.bars[0].show);
    // Select only asks the band to close; the header takes that up in its own update, whereas the
    // bars' flag drops at once.
    header.Update();
    ASSERT_EQ(header.state, 3) << "closing";
    menu.Select(2, -1);
    EXPECT_EQ(header.state, 3) << "not restarted";
    EXPECT_TRUE(menu.bars[0].show);
    menu.Clear();
    header.ReleaseSets();
}

// Frames until the cursor reaches the state (or 100 pass).
int32_t FramesTo(NetSelectCursor& cursor, int32_t state) {
    // The state is tested before the first update, so a cursor already there gives 0. One that
    // never arrives gives 100, which fails the exact counts expected by the callers.
    int32_t frames = 0;
    while (cursor.state != state && frames < 100) {
        cursor.Update();
        ++frames;
    }
    return frames;
}

TEST(NetSelectCursor, WaitsForItsSetsAndTakesACloseOnlyOnceOpen) {
    NetSelectCursor_ReleaseSets();
    NetSelectCursor cursor;
    cursor.Init(300, 200);
    cursor.Open(500, 260, 110);
    for (int32_t i = 0; i < 30; ++i) cursor.Update();
    EXPECT_EQ(cursor.state, kNetSelectOpening) << "no sets, no movement";
    EXPECT_FLOAT_EQ(cursor.Group(1).x.pos, 300.0f);

    NetSelectCursor_ActivateSets();
    // Asked for while still opening, the close must neither cut the glide short nor be lost.
    cursor.RequestCloseAll();
    EXPECT_EQ(FramesTo(cursor, kNetSelectOpen), 5) << "the glide's five steps";
    EXPECT_FLOAT_EQ(cursor.Group(1).x.pos, 500.0f);
    EXPECT_EQ(cursor.Group(3).layer, 110);
    // The close waited for the open state; that frame moves nothing.
    cursor.Update();
    EXPECT_EQ(cursor.state, kNetSelectClosing);
    EXPECT_EQ(FramesTo(cursor, kNetSelectClosed), 4) << "both alphas fade over four steps";
    EXPECT_TRUE(cursor.closeRequest) << "the cursor clears no flag itself";

    cursor.Init(100, 100);
    // Init is what clears the close request; a reused cursor would otherwise close again as soon
    // as it was open.
    EXPECT_FALSE(cursor.closeRequest);
    EXPECT_EQ(FramesTo(cursor, kNetSelectShown), 4);
    cursor.Retarget(140, 180);
    // Five and not 0: Retarget takes the cursor out of the shown state at once, and it returns
    // when the glide ends.
    EXPECT_EQ(FramesTo(cursor, kNetSelectShown), 5);
    EXPECT_FLOAT_EQ(cursor.Group(2).y.pos, 180.0f);
    NetSelectCursor_ReleaseSets();
}

TEST(NetCaptionSlide, SlidesUpFromTwoHundredAndBackOnlyWhileItsSetIsActive) {
    NetCaptionSlide slide;
    slide.Open();
    EXPECT_EQ(slide.Offset(), 200);
    for (int32_t i = 0; i < 10; ++i) slide.Update();
    EXPECT_EQ(slide.State(), kNetSlideOpening) << "no set, no movement";

    NetCaptionSlide_ActivateSet();
    std::vector<int32_t> offsets;
    while (slide.State() == kNetSlideOpening && offsets.size() < 20) {
        slide.Update();
        offsets.push_back(slide.Offset());
    }
    EXPECT_EQ(offsets.size(), 7u);
    EXPECT_EQ(offsets.back(), 0);
    // Read from the back the offsets must ascend, so the caption never slips down again on its way
    // up from 200 to 0.
    EXPECT_TRUE(std::is_sorted(offsets.rbegin(), offsets.rend()));
    EXPECT_GT(200 - offsets.front(), offsets[5] - offsets[6]) << "fast at first, slow at the end";
    slide.Update();
    EXPECT_EQ(slide.State(), kNetSlideOpen);
    slide.RequestClose();
    for (int32_t i = 0; i < 10; ++i) slide.Update();
    EXPECT_EQ(slide.State(), kNetSlideClosed);
    // Closing ends at the offset Open starts from.
    EXPECT_EQ(slide.Offset(), 200);
    NetCaptionSlide_ReleaseSet();
}

}  // namespace

/*
 * Checks how a caller's view is filled from pad records and how the decide, cancel and button
 * tests read it. The tests write the records of the menu and battle objects by hand, without
 * stepping them, fill a PadState through one of the fill calls, and then compare its fields or
 * question it. Three pieces of shared state change the outcome: the input lock, the decide/cancel
 * swap flag, and the mouse buttons, whose clicks count only after MouseState_Step. The fixture
 * resets them around each test.
 */
#include <gtest/gtest.h>

#include "input/pad_state.h"
#include "input/pad_test_fixture.h"

namespace {

constexpr uint8_t kReleasedNow = kPadReleased;

// Every test a caller can ask of a view, for "nothing may answer".
int32_t AnyTestAnswers(const PadState& view) {
    // The sum works because no answer is negative: the checks give 0 or 1, and the cancel search
    // gives a button number or 0. It is 0 only when nothing answered.
    int32_t answers = 0;
    // Relies on the test kinds being consecutive numbers from held to released.
    for (int32_t kind = kPadTestHeld; kind <= kPadTestReleased; ++kind) {
        answers += PadState_AnyInMask(view, 0xFFFFFFFFu, kind);
        answers += PadState_CheckDecide(view, kind) + PadState_CheckCancel(view, kind);
        answers += PadState_CheckSubButton(view, kind);
    }
    answers += PadState_CheckBack(view) + PadState_AnyFacePressed(view);
    for (int32_t button = 0; button < kPadButtonCount; ++button)
        answers += PadState_IsDecideButton(view, button) + PadState_IsCancelButton(view, button);
    return answers + PadState_FirstCancelButton(view);
}

void ExpectCleared(const PadState& view) {
    EXPECT_EQ(view.source, nullptr);
    // Direction 0 with 255, meaning unchanged, in both change bytes. A cleared view therefore does
    // not look like a move to neutral.
    EXPECT_EQ(view.dir.Packed(), 0x00FFFF00u);
    EXPECT_EQ(view.dpadDir.Packed(), 0x00FFFF00u);
    for (uint8_t flags : view.buttons) EXPECT_EQ(flags, 0);
    EXPECT_EQ(AnyTestAnswers(view), 0);
}

TEST_F(PadViewTest, LowerLevelThanAHeldLockReadsNothingWhileTheLockHoldersLevelReads) {
    menu.pads[0].buttons[3] = kPressedNow;
    menu.pads[0].repeatDir = Dir(6, 6, 0);
    // The step is needed for the click to count at all. Without it, the blocked views below would
    // not show that the lock also keeps the mouse out.
    MouseState_SetLeft(kMouseButtonDown);
    MouseState_Step();
    PadInputLock_Push(1);

    PadState view;
    view.buttons[5] = kPadHeld;  // stale content of the caller's stack
    PadState_GetPad(view, 0, 0);
    ExpectCleared(view);

    PadState_GetPad(view, 0, 1);
    EXPECT_EQ(view.source, &menu);
    // The 6 comes from repeatDir, as the plain dir of this pad was never set.
    EXPECT_EQ(view.dir.dir, 6);
    EXPECT_TRUE(PadState_CheckDecide(view, kPadTestPressed));

    // Every other fill is blocked by any held level.
    PadState_GetPadBase(view, 0);
    ExpectCleared(view);
    EXPECT_EQ(PadState_GetAnyPad(view), 0);
    ExpectCleared(view);
    EXPECT_EQ(PadState_GetAllPadsBase(view), 0);
    ExpectCleared(view);
    // -1 is the empty answer here because 0 is a valid pad number.
    EXPECT_EQ(Pad_FirstPressedPad(), -1);
    EXPECT_EQ(Pad_CheckDecide(0), 0);
}

TEST_F(PadViewTest, APressMergedWithTheSameButtonHeldElsewhereShowsAsHeldInEitherOrder) {
    for (int32_t pressingPad : {0, 1}) {
        // Both pads' flags for button 3 are written on each pass, so no reset is needed between
        // passes.
        menu.pads[pressingPad].buttons[3] = kPressedNow;
        menu.pads[1 - pressingPad].buttons[3] = kPadHeld;
        PadState view;
        PadState_GetAnyPad(view);
        // Joining the flags with OR would give held and pressed, and decide would fire again for a
        // button that is already down on another pad. The merge drops the press instead.
        EXPECT_EQ(view.buttons[3], kPadHeld) << "press on pad " << pressingPad;
        EXPECT_FALSE(PadState_CheckDecide(view, kPadTestPressed));
        EXPECT_TRUE(PadState_CheckDecide(view, kPadTestHeld));
    }
}

TEST_F(PadViewTest, MergeTakesTheFirstPadsButtonFlagsAndTheLastPadsSticks) {
    menu.pads[1].buttons[0] = kPressedNow;
    menu.pads[2].buttons[0] = kReleasedNow;  // released on one pad, pressed on another: the press wins
    menu.pads[2].buttons[7] = kReleasedNow;
    menu.pads[1].rightX = -1;
    menu.pads[3].rightY = 1;
    PadState view;
    // Answers 1 although four pads are merged, so this is not a count.
    EXPECT_EQ(PadState_GetAnyPad(view), 1);
    EXPECT_EQ(view.buttons[0], kPressedNow);
    EXPECT_EQ(view.buttons[7], kReleasedNow);
    // Each pad in turn overwrites the stick values. The -1 from pad 1 is lost to the 0 of pad 3,
    // whose rightY of 1 is what remains.
    EXPECT_EQ(view.rightX, 0);
    EXPECT_EQ(view.rightY, 1);
    EXPECT_TRUE(PadState_AnyInMask(view, 1u << 7, kPadTestReleased));
    EXPECT_FALSE(PadState_AnyInMask(view, 1u << 7, kPadTestHeld));
    // 3 is past the last test kind, and such a kind matches nothing even with every button in the
    // mask.
    EXPECT_FALSE(PadState_AnyInMask(view, 0xFFFFFFFFu, 3));
}

TEST_F(PadViewTest, MergedDirectionsFollowThePadsHoldingOne) {
    // The view's direction takes only the first pad that gives one; the d-pad
    // word merges every pad, a held direction replacing a change.
    struct Case {
        const char* name;
        PadDirWord pad0;
        PadDirWord pad1;
        PadDirWord merged;
        PadDirWord mergedDpad;
    };
    // The last row is where the two rules part. Pad 0 has just moved to 6 and pad 1 holds 4: dir
    // stops at the first pad and shows the change to 6, while the d-pad word lets the held 4
    // replace it. In the first row a move to neutral does not count as giving a direction, because
    // the other pad holds one.
    const Case cases[] = {
        {"change to neutral hides behind a held direction", Dir(0, 0, 6), Dir(4), Dir(4), Dir(4)},
        {"held direction before a change to neutral", Dir(4), Dir(0, 0, 6), Dir(4), Dir(4)},
        {"first held direction wins", Dir(6), Dir(4), Dir(6), Dir(6)},
        {"a change on the first pad shows", Dir(6, 6, 0), Dir(0), Dir(6, 6, 0), Dir(6, 6, 0)},
        {"a change is kept against a neutral pad", Dir(0, 0, 6), Dir(0), Dir(0, 0, 6), Dir(0, 0, 6)},
        {"a change against a held direction", Dir(6, 6, 0), Dir(4), Dir(6, 6, 0), Dir(4)},
    };
    for (const Case& c : cases) {
        menu.pads[0].dir = c.pad0;
        menu.pads[1].dir = c.pad1;
        // Both words get the same input, so any difference in the results comes from the merge
        // rules alone.
        menu.pads[0].dpadDir = c.pad0;
        menu.pads[1].dpadDir = c.pad1;
        PadState view;
        PadState_GetAllPadsBase(view);
        EXPECT_EQ(view.dir.Packed(), c.merged.Packed()) << c.name;
        EXPECT_EQ(view.dpadDir.Packed(), c.mergedDpad.Packed()) << c.name;
    }
}

TEST_F(PadViewTest, MenuFillsReadTheRepeatWordAndBaseFillsThePlainWord) {
    menu.pads[2].dir = Dir(8);
    menu.pads[2].repeatDir = Dir(8, 8, 255);  // a repeat fired this frame
    PadState view;
    PadState_GetPad(view, 2, 0);
    EXPECT_TRUE(view.dir.Changed());
    PadState_GetPadBase(view, 2);
    EXPECT_FALSE(view.dir.Changed());
    EXPECT_EQ(view.dir.dir, 8);

    PadState kept;
    kept.dir = Dir(2);
    // kPadDirKeep leaves the view's direction alone, so the 2 stays although pad 2 holds 8. The
    // source is set all the same.
    PadState_MergeOne(kept, &menu, 2, kPadDirKeep);
    EXPECT_EQ(kept.dir.Packed(), Dir(2).Packed());
    EXPECT_EQ(kept.source, &menu);
}

TEST_F(PadViewTest, MergeRefusesMissingObjectsPadsAboveThreeAndAbsentPads) {
    menu.absent[1] = true;
    menu.pads[1].buttons[3] = kPressedNow;
    PadState view;
    // Each of these four refusals answers 0 and leaves the view as it was. TestPadInput uses the
    // pad number as an index into absent, so the range has to be checked before the pad is asked
    // whether it is present.
    EXPECT_EQ(view.MergePad(nullptr, 0, kPadDirPlain), 0);
    EXPECT_EQ(view.MergePad(&menu, 4, kPadDirPlain), 0);
    EXPECT_EQ(view.MergePad(&menu, -1, kPadDirPlain), 0);
    EXPECT_EQ(view.MergePad(&menu, 1, kPadDirPlain), 0);
    EXPECT_EQ(view.buttons[3], 0);

    // An absent pad reads as nothing, a mouse click included.
    MouseState_SetLeft(kMouseButtonDown);
    MouseState_Step();
    PadState_GetPad(view, 1, 0);
    ExpectCleared(view);
    PadState_GetPad(view, 7, 0);
    ExpectCleared(view);
    // Needs no restoring, since TearDown clears the pointer anyway and SetUp assigns it again.
    g_MenuPadInput = nullptr;
    EXPECT_EQ(PadState_GetAnyPad(view), 0);
    ExpectCleared(view);
}

TEST_F(PadViewTest, APlayerWithoutAPadReadsAClearedView) {
    g_PlayerPadTable.pad[1] = kNoPad;
    // The press is on pad 1 of both objects, so a fill that fell back to the player's own number
    // would show it whichever object it read.
    battle.pads[1].buttons[3] = kPressedNow;
    menu.pads[1].buttons[3] = kPressedNow;
    PadState view;
    PadState_GetPlayerPad(view, 1, 0);
    ExpectCleared(view);
    PadState_GetPlayerPadAlt(view, 1);
    ExpectCleared(view);
    PadState_GetPlayerPad(view, 5, 0);
    ExpectCleared(view);

    g_PlayerPadTable.pad[1] = 1;
    PadState_GetPlayerPadAlt(view, 1);
    EXPECT_EQ(view.source, &battle);
    EXPECT_TRUE(PadState_CheckDecide(view, kPadTestPressed));
}

TEST_F(PadViewTest, TheBattleFillUnderALockLeavesTheCallersViewUntouched) {
    battle.pads[0].buttons[2] = kPressedNow;
    PadState view;
    view.buttons[9] = kPadHeld;
    view.dir = Dir(3);
    PadInputLock_Push(2);
    // Under a lock this fill returns without clearing, where PadState_GetPad clears. A caller that
    // reuses a view still sees its earlier content. With no pad assigned, as in the test above,
    // the same call does clear.
    PadState_GetPlayerPadAlt(view, 0);
    EXPECT_EQ(view.buttons[9], kPadHeld);
    EXPECT_EQ(view.buttons[2], 0);
    EXPECT_EQ(view.dir.dir, 3);
}

TEST_F(PadViewTest, TheSwapFlagExchangesDecideAndCancelButtonsAndMouseButtons) {
    struct Case {
        int32_t swap;
        int32_t decideButton;
        int32_t cancelButton;
    };
    for (const Case& c : {Case{1, 3, 2}, Case{0, 2, 3}}) {
        PadState_SetDecideCancelSwap(c.swap);
        // The mouse is silenced first because a click also counts as decide or cancel and would
        // blur the button checks.
        MouseState_SetLeft(kMouseButtonNone);
        MouseState_SetRight(kMouseButtonNone);
        for (int32_t button : {2, 3}) {
            menu.pads[0] = PadRecord{};
            menu.pads[0].buttons[button] = kPressedNow;
            PadState view;
            PadState_GetPad(view, 0, 0);
            EXPECT_EQ(PadState_CheckDecide(view, kPadTestPressed), button == c.decideButton) << c.swap;
            EXPECT_EQ(PadState_CheckCancel(view, kPadTestPressed), button == c.cancelButton) << c.swap;
            EXPECT_EQ(PadState_IsDecideButton(view, button), button == c.decideButton) << c.swap;
            EXPECT_EQ(PadState_IsCancelButton(view, button), button == c.cancelButton) << c.swap;
            // 0 means that no cancel button is pressed.
            EXPECT_EQ(PadState_FirstCancelButton(view), button == c.cancelButton ? button : 0) << c.swap;
            // Face buttons count except the current cancel button.
            EXPECT_EQ(PadState_AnyFacePressed(view), button != c.cancelButton) << c.swap;
        }
        for (bool left : {true, false}) {
            MouseState_SetLeft(left ? kMouseButtonDown : kMouseButtonNone);
            MouseState_SetRight(left ? kMouseButtonNone : kMouseButtonDown);
            MouseState_Step();
            // The record is emptied so that only the mouse can answer. With the flag at 1 the left
            // button decides and the right one cancels; at 0 it is the other way round.
            menu.pads[0] = PadRecord{};
            PadState view;
            PadState_GetPad(view, 0, 0);
            EXPECT_EQ(PadState_CheckDecide(view, kPadTestHeld), left == (c.swap == 1)) << c.swap;
            EXPECT_EQ(PadState_CheckCancel(view, kPadTestHeld), left != (c.swap == 1)) << c.swap;
        }
    }
}

TEST_F(PadViewTest, ALeftClickDecidesOnExactlyOneFrameWhateverKindIsAsked) {
    PadState view;
    PadState_GetPad(view, 0, 0);
    MouseState_SetLeft(kMouseButtonDown);  // main thread: button down
    // The click does not count until a step has picked it up.
    EXPECT_FALSE(PadState_CheckDecide(view, kPadTestPressed));
    int32_t framesDecided = 0;
    for (int32_t frame = 0; frame < 4; ++frame) {
        MouseState_Step();
        // Set after the second step, so the third is the first to see the release. Only frame 0
        // decides; holding the button and letting it go add nothing.
        if (frame == 1) MouseState_SetLeft(kMouseButtonUp);
        for (int32_t kind = kPadTestHeld; kind <= kPadTestReleased; ++kind)
            EXPECT_EQ(PadState_CheckDecide(view, kind), PadState_CheckDecide(view, kPadTestHeld));
        framesDecided += PadState_CheckDecide(view, kPadTestPressed);
    }
    EXPECT_EQ(framesDecided, 1);
    EXPECT_EQ(MouseState_Left(), kMouseButtonNone);
}

TEST_F(PadViewTest, AClickWhoseDownAndUpArriveBetweenTwoStepsIsLost) {
    PadState view;
    PadState_GetPad(view, 0, 0);
    MouseState_SetLeft(kMouseButtonDown);
    // Replaces the down state before any step has read it. A click needs at least one step between
    // its two halves to be noticed.
    MouseState_SetLeft(kMouseButtonUp);
    MouseState_Step();
    EXPECT_EQ(MouseState_Left(), kMouseButtonNone);
    EXPECT_FALSE(PadState_CheckDecide(view, kPadTestPressed));
}

TEST_F(PadViewTest, SingleCallHelpersAndTheSummaryReadTheMenuPads) {
    menu.pads[2].buttons[0] = kPressedNow;
    menu.pads[1].buttons[8] = kPressedNow;  // START, the sub button
    menu.pads[3].buttons[3] = kPadHeld;
    menu.pads[3].repeatDir = Dir(2, 2, 0);
    // Pad 1 comes earlier, but its only press is START, which this search passes over. Pad 3
    // merely holds its button.
    EXPECT_EQ(Pad_FirstPressedPad(), 2);
    EXPECT_EQ(Pad_CheckSubButton(1), 1);
    EXPECT_EQ(Pad_CheckSubButton(2), 0);
    EXPECT_EQ(Pad_AnyPadPressed(&menu), 1);
    EXPECT_EQ(Pad_AnyPadPressed(nullptr), -1);
    // An object with no press gives the same -1 as a null object.
    EXPECT_EQ(Pad_AnyPadPressed(&battle), -1);

    uint8_t newDir = 0;
    uint32_t pressed = 0, held = 0;
    PadState_Summary(&newDir, &pressed, &held);
    EXPECT_EQ(newDir, 2);
    // The masks gather all pads. A button pressed this frame is also held, so held is 0x109 and
    // pressed is 0x101, without button 3. The direction 2 comes from pad 3's repeat word.
    EXPECT_EQ(pressed, (1u << 0) | (1u << 8));
    EXPECT_EQ(held, (1u << 0) | (1u << 3) | (1u << 8));
    // Each output pointer may be null.
    PadState_Summary(nullptr, nullptr, nullptr);
}

}  // namespace

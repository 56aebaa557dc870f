/*
 * Steps a message dialog one Update at a time against a made-up set of pads and reads its public
 * fields after each step. A test sets the buttons, opens the dialog, runs kDlgFadeFrames updates
 * to reach the input phase, then changes the pads and updates again. The dialog finds its input
 * through the global g_MenuPadInput, and the input lock, mouse and system strings are global too,
 * so the fixture sets them before each test.
 */
#include "scene/scene_message_dlg.h"

#include <gtest/gtest.h>

#include "input/input_lock.h"
#include "input/pad_state.h"
#include "platform/input/mouse_state.h"
#include "scene/sys_string.h"

namespace {

// Nothing turns the pressed bit off between updates, so a press is seen anew by each Update until
// the pads are cleared or set again.
constexpr uint8_t kPressedNow = kPadHeld | kPadPressed;
// Both are indices into PadRecord::buttons and hold only while the decide/cancel swap is 0, as
// SetUp leaves it.
constexpr int32_t kDecideButton = 2;
constexpr int32_t kCancelButton = 3;

class MessageDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        PadInputLock_Reset();
        PadState_SetDecideCancelSwap(0);
        MouseState_SetLeft(kMouseButtonNone);
        MouseState_SetRight(kMouseButtonNone);
        // The global borrows a member of the fixture, so TearDown must null it before the fixture
        // is destroyed.
        g_MenuPadInput = &pads;
        SysString_Load(TALVORIN_SAMPLE_SYSSTRING);
        ClearPads();
    }
    void TearDown() override {
        g_MenuPadInput = nullptr;
        PadInputLock_Reset();
    }
    void ClearPads() {
        for (PadRecord& pad : pads.pads) {
            std::fill(std::begin(pad.buttons), std::end(pad.buttons), 0);
            pad.repeatDir = PadDirWord{};
        }
    }
    // One frame with pad 0 pressing a button or a direction.
    void Press(int32_t button) {
        ClearPads();
        pads.pads[0].buttons[button] = kPressedNow;
    }
    // Clearing first makes the call the whole input of a frame: a button left by Press would
    // otherwise be read along with the direction.
    void Push(uint8_t dir) {
        ClearPads();
        pads.pads[0].repeatDir = PadDirWord{dir, dir, 0, 0};
    }
    static void Frames(CSceneMessageDlg& dlg, int32_t count) {
        for (int32_t i = 0; i < count; ++i) dlg.Update();
    }
    // Set the buttons, layer and hold time before calling this. A failed ASSERT here returns from
    // this helper only, and the calling test goes on with a dialog that isn't ready.
    static void OpenToInput(CSceneMessageDlg& dlg) {
        dlg.Open();
        Frames(dlg, kDlgFadeFrames);
        ASSERT_EQ(dlg.phase, kDlgPhaseInput);
    }

    CPadInput pads;
};

TEST_F(MessageDlgTest, ButtonKindsGiveTheirWordsAndIds) {
    struct Case {
        int32_t kind;
        std::vector<std::pair<std::string, int32_t>> buttons;
    };
    const Case cases[] = {
        {kDlgButtonsAcceptCancel, {{"Accept", 2}, {"Cancel", 1}}},
        {kDlgButtonsYesNo, {{"Yes", 2}, {"No", 1}}},
        {kDlgButtonsOk, {{"OK", 2}}},
        {kDlgButtonsNone, {}},
        {kDlgButtonsNoInput, {}},
        {kDlgButtonsTimed, {}},
    };
    CSceneMessageDlg dlg;
    EXPECT_EQ(dlg.x, 999);
    EXPECT_EQ(dlg.kind, kDlgButtonsOk);
    for (const Case& c : cases) {
        // A junk value, so that the check below shows SetButtons itself clears an old answer.
        dlg.result = 7;
        dlg.SetButtons(c.kind);
        EXPECT_EQ(dlg.result, kDlgResultNone);
        // Must be fatal: the loop below reads At(i) for each expected button and would run past a
        // shorter list.
        ASSERT_EQ(dlg.ButtonCount(), static_cast<int32_t>(c.buttons.size())) << c.kind;
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            EXPECT_EQ(dlg.buttons.At(i)->text, c.buttons[i].first);
            EXPECT_EQ(dlg.buttons.At(i)->id, c.buttons[i].second);
        }
        EXPECT_EQ(dlg.hasChoice, c.buttons.size() == 2 ? 1 : 0);
    }
    // The second argument is the starting selection, here the Cancel button.
    dlg.SetButtons(kDlgButtonsAcceptCancel, 1);
    EXPECT_EQ(dlg.selected, 1);
    dlg.AddButton("Third");
    // Ids don't follow the index: the pair has 2 and 1, and a button added after them gets 4.
    EXPECT_EQ(dlg.buttons.At(2)->id, 4);
}

TEST_F(MessageDlgTest, MessageSplitsAtLineBreaksAndLinesAppend) {
    CSceneMessageDlg dlg;
    dlg.SetMessage("First\r\nSecond\nThird");
    // A second message is appended, not put in place of the first: three lines, then one, then one
    // whole line from AddMessageLine make five.
    dlg.SetMessage("Fourth");
    dlg.AddMessageLine("Fifth\r\nstays whole");
    ASSERT_EQ(dlg.lines.size(), 5u);
    EXPECT_EQ(dlg.lines[1], "Second");
    EXPECT_EQ(dlg.lines[3], "Fourth");
    EXPECT_EQ(dlg.lines[4], "Fifth\r\nstays whole");
    dlg.Reset();
    EXPECT_TRUE(dlg.lines.empty());
    EXPECT_EQ(dlg.ButtonCount(), 0);
}

TEST_F(MessageDlgTest, PhasesFadeInTakeInputFadeOutAndFinish) {
    CSceneMessageDlg dlg;
    dlg.SetButtons(kDlgButtonsAcceptCancel);
    // The press stays in the pads through the idle update and the whole fade-in, so any phase that
    // listened too early would answer here.
    Press(kDecideButton);
    dlg.Update();  // idle: not open, takes nothing
    EXPECT_EQ(dlg.phase, kDlgPhaseIdle);

    dlg.Open();
    EXPECT_EQ(dlg.visible, 1);
    for (int32_t i = 1; i <= kDlgFadeFrames; ++i) {
        dlg.Update();  // input during the fade-in is ignored
        EXPECT_FLOAT_EQ(dlg.alpha, static_cast<float>(i) / kDlgFadeFrames);
    }
    // The update that brings alpha to 1 also switches to the input phase, but doesn't yet read the
    // pads, so the result is still none.
    EXPECT_EQ(dlg.phase, kDlgPhaseInput);
    EXPECT_EQ(dlg.result, kDlgResultNone);

    // With two buttons the pushes move the selection from 0 to 1 and back to 0, which leaves
    // Accept selected for the press that follows.
    Push(6);
    dlg.Update();
    EXPECT_EQ(dlg.selected, 1);
    Push(6);
    dlg.Update();
    EXPECT_EQ(dlg.selected, 0);  // wraps
    Press(kDecideButton);
    dlg.Update();
    EXPECT_EQ(dlg.phase, kDlgPhaseFadeOut);
    // Pressing a button sets the result as the fade-out starts. It must still be there when the
    // dialog is done.
    EXPECT_EQ(dlg.result, kDlgResultAccepted);
    ClearPads();
    Frames(dlg, kDlgFadeFrames);
    EXPECT_EQ(dlg.phase, kDlgPhaseDone);
    EXPECT_EQ(dlg.finished, 1);
    EXPECT_EQ(dlg.visible, 0);
    EXPECT_EQ(dlg.result, kDlgResultAccepted);
}

TEST_F(MessageDlgTest, CancelCloseAndTimedKindAnswerOne) {
    CSceneMessageDlg cancelled;
    cancelled.SetButtons(kDlgButtonsAcceptCancel);
    OpenToInput(cancelled);
    Press(kCancelButton);
    cancelled.Update();
    EXPECT_EQ(cancelled.result, kDlgResultDeclined);

    CSceneMessageDlg closed;
    OpenToInput(closed);
    closed.Close();
    // Unlike a button press, a plain Close answers only once the fade-out has ended.
    EXPECT_EQ(closed.result, kDlgResultNone);
    Frames(closed, kDlgFadeFrames);
    EXPECT_EQ(closed.finished, 1);
    EXPECT_EQ(closed.result, kDlgResultDeclined);

    CSceneMessageDlg immediate;
    OpenToInput(immediate);
    // With 1 the fade-out is skipped: the dialog is done and answered within the call, with no
    // Update.
    immediate.Close(1);
    EXPECT_EQ(immediate.phase, kDlgPhaseDone);
    EXPECT_EQ(immediate.result, kDlgResultDeclined);

    CSceneMessageDlg timed;
    timed.SetButtons(kDlgButtonsTimed);
    timed.holdFrames = 60;
    OpenToInput(timed);
    // The hold is counted from the input phase: after 59 updates the dialog still waits, and the
    // 60th starts the fade-out and answers without any press.
    Frames(timed, 59);
    EXPECT_EQ(timed.phase, kDlgPhaseInput);
    timed.Update();
    EXPECT_EQ(timed.phase, kDlgPhaseFadeOut);
    EXPECT_EQ(timed.result, kDlgResultDeclined);

    CSceneMessageDlg noInput;
    noInput.SetButtons(kDlgButtonsNoInput);
    OpenToInput(noInput);
    Press(kDecideButton);
    Frames(noInput, 30);
    EXPECT_EQ(noInput.phase, kDlgPhaseInput);
}

TEST_F(MessageDlgTest, OnlyTheTopmostDialogTakesInput) {
    CSceneMessageDlg lower;
    CSceneMessageDlg upper;
    lower.SetButtons(kDlgButtonsAcceptCancel);
    upper.SetButtons(kDlgButtonsAcceptCancel);
    lower.SetModalLayer(10);
    upper.SetModalLayer(20);
    OpenToInput(lower);
    OpenToInput(upper);
    EXPECT_FALSE(lower.IsTopmost());
    EXPECT_TRUE(upper.IsTopmost());

    // The scene beneath both reads nothing either.
    Press(kDecideButton);
    PadState view;
    PadState_GetPad(view, 0, 0);
    EXPECT_EQ(PadState_CheckDecide(view, kPadTestPressed), 0);

    // The lower dialog is updated first, while the press is there to take, so only its place in
    // the stack keeps it from answering.
    lower.Update();
    upper.Update();
    EXPECT_EQ(lower.result, kDlgResultNone);
    EXPECT_EQ(lower.phase, kDlgPhaseInput);
    EXPECT_EQ(upper.result, kDlgResultAccepted);

    // Once the upper dialog is reset it leaves the stack and the lower one hears.
    upper.Reset();
    EXPECT_TRUE(lower.IsTopmost());
    // The press set for the upper dialog is still in the pads, so one update is enough for the
    // lower one to accept.
    lower.Update();
    EXPECT_EQ(lower.result, kDlgResultAccepted);
    {
        CSceneMessageDlg scoped;
        scoped.SetModalLayer(30);
        EXPECT_FALSE(lower.IsTopmost());
    }
    EXPECT_TRUE(lower.IsTopmost());  // destruction leaves the stack too
}

TEST_F(MessageDlgTest, OnlyAcceptedPlayersAreHeard) {
    CSceneMessageDlg dlg;
    dlg.SetButtons(kDlgButtonsAcceptCancel);
    // From here the dialog listens to pad 1 and ignores pad 0.
    dlg.SetInputPlayer(0, 1);
    OpenToInput(dlg);
    Press(kDecideButton);  // pad 0
    dlg.Update();
    EXPECT_EQ(dlg.result, kDlgResultNone);
    ClearPads();
    // Written directly because Press reaches pad 0 only.
    pads.pads[1].buttons[kDecideButton] = kPressedNow;
    dlg.Update();
    EXPECT_EQ(dlg.result, kDlgResultAccepted);
}

}  // namespace

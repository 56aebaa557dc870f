// The compatible dialog in both forms: how long a screen-side notice shows
// for each button kind, where its lines are drawn as it slides, and the
// message form's replacement of an old dialog and its input level.
#include "online/dialogs/compatible_dialog.h"

#include <gtest/gtest.h>

#include "input/input_lock.h"
#include "online/ui/net_text_fixture.h"

namespace {

// The default single line matters because a notice without lines does not open.
CompatibleDialogRequest Notice(int32_t buttonKind, std::vector<std::string> lines = {"Room created."}) {
    CompatibleDialogRequest request;
    request.kind = kCompatibleScreenSide;
    request.buttonKind = buttonKind;
    request.top = 100;
    request.lines = std::move(lines);
    request.layer = 40;
    return request;
}

// The per cent of each frame until the notice has gone, capped.
std::vector<int32_t> Percents(CCompatibleDialog& dialog, int32_t limit) {
    // Update runs before the limit is checked, so a dialog that stays open gets 401 updates for
    // 400 recorded frames. A frame on which Update returns false is not recorded.
    std::vector<int32_t> percents;
    while (dialog.Update() && int32_t(percents.size()) < limit) percents.push_back(dialog.screenSide.percent);
    return percents;
}

TEST(CompatibleDialog, ANoticeSlidesInHoldsForItsButtonKindAndSlidesOut) {
    struct Case {
        int32_t buttonKind;
        int32_t fullFrames;  // frames at 100 per cent; -1 until closed
    };
    // Kinds 4 and 9 have no time limit and stay until they are closed; the others leave after
    // their hold.
    const Case cases[] = {{0, 90}, {1, 90}, {2, 90}, {3, 90}, {5, 90}, {4, -1}, {9, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttonKind);
        CCompatibleDialog dialog;
        dialog.Open(Notice(c.buttonKind));
        EXPECT_TRUE(dialog.active);
        const std::vector<int32_t> percents = Percents(dialog, 400);
        // The first ten entries are copied next, which would read past the end of a shorter list.
        ASSERT_GE(percents.size(), 10u);
        EXPECT_EQ(std::vector<int32_t>(percents.begin(), percents.begin() + 10),
                  (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
        if (c.fullFrames < 0) {
            EXPECT_EQ(percents.size(), 400u) << "it stays until closed";
            EXPECT_TRUE(dialog.IsShown());
            // The close starts from a notice that is fully in, so the first frame after it shows
            // 90 and the tenth shows 0.
            EXPECT_TRUE(dialog.StartClose());
            EXPECT_EQ(Percents(dialog, 400), (std::vector<int32_t>{90, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
        } else {
            // A timed notice records 110 frames: 9 on the way in, 91 at 100 and 10 on the way out.
            // The cap of 400 therefore never cuts it short.
            const auto full = std::count(percents.begin(), percents.end(), 100);
            // The frame that reaches 100 and the hold's last frame both show
            // it whole.
            EXPECT_EQ(full, c.fullFrames + 1);
            EXPECT_EQ(std::vector<int32_t>(percents.end() - 10, percents.end()),
                      (std::vector<int32_t>{90, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
        }
        EXPECT_TRUE(dialog.screenSide.done);
        EXPECT_FALSE(dialog.active) << "a finished notice is no longer active";
        EXPECT_FALSE(dialog.IsShown());
    }
}

TEST(CompatibleDialog, ANoticeWithoutLinesOpensNothing) {
    CCompatibleDialog dialog;
    dialog.Open(Notice(2, {}));
    EXPECT_EQ(dialog.screenSide.state, kScreenSideIdle);
    EXPECT_FALSE(dialog.Update());
    EXPECT_FALSE(dialog.active);
    EXPECT_FALSE(dialog.Wait(0));
}

TEST(CompatibleDialog, AWaitHoldsItsFramesThenClosesEitherForm) {
    for (int32_t kind : {kCompatibleScreenSide, kCompatibleMessage}) {
        SCOPED_TRACE(kind);
        PadInputLock_Reset();
        CCompatibleDialog dialog;
        // Button kind 4 has no time limit as a notice, so it is the wait that has to end it.
        CompatibleDialogRequest request = Notice(4);
        request.kind = kind;
        request.inputLevel = 7;
        dialog.Open(request);
        // Each pass below updates the dialog first and then asks Wait, counting the frames on
        // which it still says yes. That takes in the 20 shown frames and the closing, hence more
        // than 20 but less than 40.
        int32_t waited = 0;
        while ((dialog.Update(), dialog.Wait(20))) ++waited;
        EXPECT_GT(waited, 20) << "shown 20 frames, then closing";
        EXPECT_LT(waited, 40);
        EXPECT_FALSE(dialog.HoldsMessage());
        EXPECT_EQ(dialog.MessageDialog(), nullptr);
        EXPECT_EQ(PadInputLock_Current(), 0) << "the message dialog gave its input level back";
    }
}

TEST(CompatibleDialog, AMessageReplacesTheOldOneAndItsInputLevel) {
    PadInputLock_Reset();
    CCompatibleDialog dialog;
    // The kind is left at its default, which opens the message form.
    CompatibleDialogRequest question;
    question.buttonKind = 2;
    question.lines = {"Leave the room?"};
    question.defaultButtonId = 1;
    question.inputLevel = 30;
    question.layer = 520;
    dialog.Open(question);
    const CSceneMessageDlg* first = dialog.MessageDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, kDlgButtonsYesNo);
    EXPECT_EQ(first->lines, std::vector<std::string>{"Leave the room?"});
    // The cursor is a position in the button list, not an id, so the button is looked up before
    // its id is compared.
    EXPECT_EQ(first->buttons.At(first->selected)->id, 1) << "the default button has the cursor";
    EXPECT_EQ(first->layer, 520);
    EXPECT_EQ(first->textLayer, 520);
    EXPECT_EQ(first->acceptedPlayers, kDlgAllPlayers);
    EXPECT_EQ(PadInputLock_Current(), 30);

    CompatibleDialogRequest text;
    text.buttonKind = 4;
    text.lines = {"Line one\r\nLine two"};
    // With this set, the line break inside the single string splits it into two lines of the
    // dialog.
    text.splitText = true;
    text.inputLevel = 20;
    // This opens over a dialog that is still up and replaces it, so the pointer taken from the
    // first one is not used again and the dialog is asked for anew.
    dialog.Open(text);
    ASSERT_NE(dialog.MessageDialog(), nullptr);
    EXPECT_EQ(dialog.MessageDialog()->lines, (std::vector<std::string>{"Line one", "Line two"}));
    EXPECT_EQ(dialog.MessageDialog()->acceptedPlayers, 0u) << "a box without buttons takes no input";
    EXPECT_EQ(PadInputLock_Current(), 20) << "the old dialog and its level are gone";
    // One entry shows that the old level of 30 was taken off and not merely covered by the new
    // one.
    EXPECT_EQ(g_PadInputLocks.count, 1);

    dialog.Open(Notice(0));
    EXPECT_EQ(dialog.MessageDialog(), nullptr) << "a notice drops a message dialog left open";
    EXPECT_EQ(PadInputLock_Current(), 0);
    dialog.Clear();
}

TEST(CompatibleDialog, TheSixtyFifthInputLevelIsNotPushedAndTheOthersHold) {
    PadInputLock_Reset();
    // The levels rise from 1 to the capacity, so the current level equals the capacity once the
    // stack is full.
    for (int32_t level = 1; level <= kInputLockCapacity; ++level) PadInputLock_Push(level);
    CCompatibleDialog dialog;
    CompatibleDialogRequest request;
    request.buttonKind = 0;
    request.lines = {"Over everything"};
    request.inputLevel = 100;
    dialog.Open(request);
    EXPECT_EQ(g_PadInputLocks.count, kInputLockCapacity);
    EXPECT_EQ(PadInputLock_Current(), kInputLockCapacity) << "the levels already held keep working";
    dialog.Clear();
    PadInputLock_Reset();
}

TEST(CompatibleDialog, YesAndShownAnswerOnlyForTheirForm) {
    CCompatibleDialog dialog;
    CompatibleDialogRequest request;
    request.buttonKind = 2;
    request.lines = {"Join?"};
    dialog.Open(request);
    // A message counts as shown only after its fade in, so the fade's frames are run first.
    for (int32_t i = 0; i < kDlgFadeFrames; ++i) dialog.Update();
    EXPECT_TRUE(dialog.IsShown());
    // Written straight into the dialog in place of a button press. The answer is read before the
    // next Update, since that call ends the message.
    dialog.MessageDialog()->result = kDlgResultAccepted;
    EXPECT_TRUE(dialog.IsAnsweredYes());
    EXPECT_FALSE(dialog.Update()) << "an answered message has ended";
    EXPECT_FALSE(dialog.active);
    dialog.Open(Notice(2));
    EXPECT_FALSE(dialog.IsAnsweredYes());
}

class ScreenSideLines : public NetTextTest {};

TEST_F(ScreenSideLines, LinesSlideInFromTheRightEdgeOnTheWidestOne) {
    CScreenSideDialog notice;
    notice.Open(100, {"Short", "A longer line"}, kScreenSideHoldFrames, 40);
    // The expected positions are worked out from the measured width, so they follow the font.
    const int32_t widest = NetFont_MeasureText("A longer line");
    ASSERT_GT(widest, 0);
    // Where a glyph of a text drawn at y 0 sits.
    NetFont_DrawTaggedText(0, 0, "S", 0);
    // Glyphs may sit off the y given for their text; this offset is added to the expected heights
    // below.
    const int32_t glyphY = Queued().at(0).y;
    struct Case {
        int32_t percent;
        int32_t x;
    };
    // A notice travels its widest line plus 64, from 1328 to 1264 less that width. A widest line
    // of 200 would start at x 1328, stand at 1196 halfway and stop at 1064.
    const Case cases[] = {{0, 1328}, {50, 1328 - (widest + 64) / 2}, {100, 1264 - widest}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        notice.percent = c.percent;
        // Drops the glyphs of earlier draws, which would otherwise be counted with this one.
        Forget();
        EXPECT_EQ(DialogTextLines_Draw(notice), 2);
        const std::vector<QueuedGlyph> glyphs = Queued();
        ASSERT_EQ(glyphs.size(), 5u + 11u) << "the blanks queue nothing";
        EXPECT_EQ(glyphs[0].x, c.x);
        // Glyph 5 is the first of the second line, after the five letters of "Short".
        EXPECT_EQ(glyphs[5].x, c.x) << "every line starts where the widest does";
        EXPECT_EQ(glyphs[0].y, glyphY + 100 + 50);
        EXPECT_EQ(glyphs[5].y, glyphY + 100 + 50 + 32);
    }
    Forget();
    notice.Reset();
    EXPECT_EQ(DialogTextLines_Draw(notice), 0);
    EXPECT_EQ(texts.nextFree, 0);
}

}  // namespace

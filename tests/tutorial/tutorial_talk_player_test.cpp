// The talk player on talks made by the parser: pages wait for a decide once
// they are at rest, go back a page on cancel, a message-out waits for the
// window's fade, a wait of 0 goes on the next frame, the highlight box
// pulses and mirrors for a player on the right, and a talk without items
// ends at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "files/code_page.h"
#include "tutorial/tutorial_talk.h"
#include "tutorial/tutorial_talk_player.h"

namespace {

std::unique_ptr<CTutorialTalk> MakeTalkForPlayer(const std::string& text) {
    CTutorialTalk* talk = nullptr;
    EXPECT_EQ(CTutorialTalk_Parse(text.c_str(), &talk, CodePage_Japanese), 1);
    return std::unique_ptr<CTutorialTalk>(talk);
}

// Frames with no input until `done`, at most `limit`; the frames it took.
template <typename Done>
int32_t RunTalkUntil(CTutorialTalkReader& reader, Done done, int32_t limit = 100) {
    for (int32_t frame = 0; frame < limit; ++frame) {
        if (done()) return frame;
        reader.inputBits = 0;
        reader.Update();
    }
    return -1;
}

// The next page at rest, waiting for input (at least one frame on).
bool RunToRestingPage(CTutorialTalkReader& reader) {
    reader.Update();
    return RunTalkUntil(reader, [&] { return reader.windowFade == kTalkFadeWaiting; }) >= 0;
}

void PressOnce(CTutorialTalkReader& reader, int32_t bit) {
    reader.inputBits = bit;
    reader.Update();
    reader.inputBits = 0;
}

void StartTalk(CTutorialTalkReader& reader, const CTutorialTalk* talk) {
    reader.SetTalk(talk);
    reader.playing = 1;
}

const std::string kTwoPages = "\\\\@MESSAGE@one\\k\\\\@MESSAGE@two\\k";

TEST(TutorialTalkPlayer, PagesWaitForDecideAtRestAndGoBackOnCancel) {
    const auto talk = MakeTalkForPlayer(kTwoPages);
    CTutorialTalkReader reader;
    StartTalk(reader, talk.get());
    EXPECT_EQ(reader.pageCount, 2);

    // A decide while the page fades in does nothing.
    reader.Update();
    PressOnce(reader, kTalkInputDecide);
    EXPECT_EQ(reader.itemIndex, 0);
    ASSERT_GE(RunTalkUntil(reader, [&] { return reader.windowFade == kTalkFadeWaiting; }), 0);
    EXPECT_EQ(reader.pageIndex, 1);
    EXPECT_EQ(reader.GoBack(0), 0) << "no page before the first";

    PressOnce(reader, kTalkInputDecide);
    ASSERT_TRUE(RunToRestingPage(reader));
    EXPECT_EQ(reader.pageIndex, 2);
    EXPECT_EQ(reader.GoBack(0), 1);

    PressOnce(reader, kTalkInputBack);
    ASSERT_TRUE(RunToRestingPage(reader));
    EXPECT_EQ(reader.itemIndex, 0);
    EXPECT_EQ(reader.pageIndex, 1);
    EXPECT_EQ(reader.cameBack, 1);

    // Skip ends the talk from any page: both layers fade out, then finished.
    PressOnce(reader, kTalkInputSkip);
    ASSERT_GE(RunTalkUntil(reader, [&] { return reader.IsFinished(); }), 0);
    EXPECT_EQ(reader.playing, 0);
    EXPECT_FALSE(reader.IsRunning());
}

TEST(TutorialTalkPlayer, WaitsAndMessageOutsTakeTheirFrames) {
    struct Case {
        const char* text;
        int32_t itemAfterPage;  // the item the case times
        int32_t frames;         // frames from the page's decide until it is passed
    };
    const Case cases[] = {
        {"\\\\@MESSAGE@a\\k\\\\@WAIT@<0>\\\\@WAIT@<0>", 1, 1},
        // The window fades out from full alpha in 16 frames.
        {"\\\\@MESSAGE@a\\k\\\\@MESSAGE_OUT@<1>\\\\@WAIT@<0>", 1, 17},
        {"\\\\@MESSAGE@a\\k\\\\@MESSAGE_OUT@<0>\\\\@WAIT@<0>", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto talk = MakeTalkForPlayer(c.text);
        CTutorialTalkReader reader;
        StartTalk(reader, talk.get());
        ASSERT_GE(RunTalkUntil(reader, [&] { return reader.windowFade == kTalkFadeWaiting; }), 0);
        PressOnce(reader, kTalkInputDecide);
        ASSERT_EQ(reader.itemIndex, c.itemAfterPage);
        EXPECT_EQ(RunTalkUntil(reader, [&] { return reader.itemIndex > c.itemAfterPage; }), c.frames);
    }
}

TEST(TutorialTalkPlayer, ATalkWithoutItemsEndsAtOnce) {
    CTutorialTalk empty;
    CTutorialTalkReader reader;
    StartTalk(reader, &empty);
    EXPECT_GE(RunTalkUntil(reader, [&] { return reader.IsFinished(); }, 3), 0);
    CTutorialTalkReader idle;
    idle.Update();
    EXPECT_FALSE(idle.IsFinished()) << "no talk: nothing happens";
}

TEST(TutorialTalkPlayer, TheHighlightBoxPulsesAndMirrorsForTheRightSide) {
    EXPECT_EQ(TutorialTalk_BoxX(0, 100, 200, 1), 980);
    EXPECT_EQ(TutorialTalk_BoxX(1, 100, 200, 1), 980);
    EXPECT_EQ(TutorialTalk_BoxX(2, 100, 200, 1), 100) << "styles 2 and 3 never mirror";
    EXPECT_EQ(TutorialTalk_BoxX(0, 100, 200, 0), 100);
    EXPECT_EQ(TutorialTalk_BoxAlpha(0, 0), 0);
    EXPECT_EQ(TutorialTalk_BoxAlpha(0, 16), 128);
    EXPECT_EQ(TutorialTalk_BoxAlpha(0, 20), 96) << "falling again after 16";
    EXPECT_EQ(TutorialTalk_BoxAlpha(1, 0), 64) << "a frame starts brighter";
    EXPECT_EQ(TutorialTalk_BoxAlpha(0, 30), 0) << "every 30 frames";
}

}  // namespace

// The licence page scrolled through a text of 100 lines and one of 20, and
// left without any text; the message page's reset and colours and the talk
// options it stores.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input/numpad_direction.h"
#include "input/pad_test_fixture.h"
#include "menu/menu_shell_hooks.h"
#include "menu/option_licence_page.h"
#include "menu/option_message_page.h"
#include "replay/save/system_save.h"
#include "scene/option_page.h"
#include "support/menu_cues.h"

namespace {

constexpr int32_t kTextDecide = 3;  // decide and cancel with the fixture's swap flag
constexpr int32_t kTextCancel = 2;

// Each line, the last one too, ends in CR LF. LineCount() is expected to equal `count`, so the
// final line end must not open an empty extra line.
std::string LicenceLines(int32_t count) {
    std::string text;
    for (int32_t i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

class LicenceMessageTest : public PadViewTest {
protected:
    void SetUp() override {
        PadViewTest::SetUp();
        Menu_InstallOptionPages();
        SystemSave_Reset();
    }
    void TearDown() override {
        page.reset();
        OptionPage_UnregisterAll();
        OptionPage_SetServices({});
        PadViewTest::TearDown();
    }
    // Runs the opening fade to its end and drops the cues heard so far, so that a test's first
    // cues.Take() holds only what its own input caused.
    void Open(int32_t kind) {
        page = OptionPage_Create(kind);
        ASSERT_TRUE(page);
        page->BuildItems();
        page->StartOpen(kOptionPageFadeSteps, kOptionInputAny);
        for (int i = 0; i < kOptionPageFadeSteps; ++i) Frame();
        cues.Take();
    }
    // The cast is unchecked: valid only while the open page was made as kOptionPageLicence.
    COptionLicense& Licence() { return static_cast<COptionLicense&>(*page); }
    // A button of -1 or a direction of 0 presses nothing. The pad record is wiped after the
    // update, so a press lasts one frame and the next call starts with idle pads.
    int32_t Frame(int32_t button = -1, uint8_t dir = 0) {
        if (button >= 0) menu.pads[0].buttons[button] = kPressedNow;
        if (dir) menu.pads[0].dir = menu.pads[0].repeatDir = Dir(dir, dir, 0);
        const int32_t result = page->Update();
        menu.pads[0] = PadRecord{};
        return result;
    }

    MenuCueRecorder cues{{143, 150, 156}};
    std::unique_ptr<COptionCSComponent> page;
};

TEST_F(LicenceMessageTest, TheLicenceScrollsByLineAndPageWithinItsLines) {
    Open(kOptionPageLicence);
    Licence().SetText(LicenceLines(100).c_str());
    ASSERT_EQ(Licence().LineCount(), 100);
    // With 100 lines the last top line is 71, so 29 lines are in view and left and right move by
    // those 29: 0 goes to 29, 50 + 29 = 79 is held to 71, and 10 - 29 is held to 0.
    struct Case {
        int32_t from;
        uint8_t dir;
        int32_t to;
    } cases[] = {
        {70, kDirDown, 71}, {71, kDirDown, 71}, {50, kDirRight, 71}, {0, kDirRight, 29},
        {10, kDirLeft, 0},  {0, kDirUp, 0},     {5, kDirUp, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " dir " + std::to_string(c.dir));
        Licence().topLine = c.from;
        EXPECT_EQ(Frame(-1, c.dir), kOptionPageStay);
        EXPECT_EQ(Licence().topLine, c.to);
        // The move cue 150 sounds only when the top line changed; pushing against either end is
        // silent.
        EXPECT_EQ(cues.Take(), c.to == c.from ? std::vector<int32_t>{} : std::vector<int32_t>{150});
    }

    Licence().SetText(LicenceLines(20).c_str());
    Licence().topLine = 0;
    // 20 lines are fewer than the 29 in view, so the lower limit has to be held to 0 and not
    // become 20 - 29 = -9.
    for (uint8_t dir : {kDirDown, kDirRight}) Frame(-1, dir);
    EXPECT_EQ(Licence().topLine, 0) << "a short licence does not scroll";
}

TEST_F(LicenceMessageTest, DecideAndCancelLeaveTheLicenceEvenWithoutText) {
    for (int32_t button : {kTextDecide, kTextCancel}) {
        Open(kOptionPageLicence);
        Licence().SetText(nullptr);
        Frame(-1, kDirDown);
        EXPECT_EQ(Licence().topLine, 0);
        EXPECT_EQ(Frame(button), kOptionPageLeave);
        EXPECT_EQ(cues.Take(), std::vector<int32_t>{143});
    }
}

TEST_F(LicenceMessageTest, TheMessagePageStoresTheTalkOptionsAndResetsThem) {
    Open(kOptionPageMessage);
    EXPECT_EQ(page->GetChoice(kMessageItemManualAdvance), 1);
    EXPECT_EQ(page->GetChoice(kMessageItemInstantText), 0);
    // Left turns the first row, manual advance, from 1 to 0; down and right turn instant text from
    // 0 to 1.
    Frame(-1, kDirLeft);
    Frame(-1, kDirDown);
    Frame(-1, kDirRight);
    EXPECT_EQ(g_SystemSave.talkOptionA, 0);
    EXPECT_EQ(g_SystemSave.talkOptionB, 1);
    // The colour follows the value passed in, not the stored one: 0 differs from manual advance's
    // factory 1, while 0 is instant text's factory value although 1 is stored at this point.
    EXPECT_EQ(page->GetValueColor(kMessageItemManualAdvance, 0, kOptionColourNormal), kOptionColourChanged);
    EXPECT_EQ(page->GetValueColor(kMessageItemInstantText, 0, kOptionColourNormal), kOptionColourNormal);
    page->ResetToDefaults();
    EXPECT_EQ(g_SystemSave.talkOptionA, 1);
    EXPECT_EQ(g_SystemSave.talkOptionB, 0);
    EXPECT_FALSE(page->hasExitItem) << "no leave-options item";
}

}  // namespace

// The option page framework over a test page: the shared up, down, left,
// right, decide, cancel and sub-button handling with their cues, the special
// items, the bounded texts and the choices held to their items.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/code_page.h"
#include "input/numpad_direction.h"
#include "input/pad_test_fixture.h"
#include "platform/os/folders.h"
#include "scene/option_page.h"
#include "scene/option_text.h"
#include "shell/settings_file.h"
#include "support/menu_cues.h"
#include "support/option_test_page.h"
#include "support/temp_folder.h"

namespace {

// With the swap flag the fixture sets, decide is button 3 and cancel button 2.
constexpr int32_t kDecide = 3;
constexpr int32_t kCancel = 2;
// The sub button acts only on a page that has the leave item, where it leaves the options
// altogether.
constexpr int32_t kSub = 8;

// Counts the calls of the settingsChanged service. It lives at file scope because the service
// lambda captures nothing, and tests zero it just before the frame they measure.
int g_changes = 0;

class OptionPageTest : public PadViewTest {
protected:
    // The text file is written and the game folder set before OptionText_Load, which needs both to
    // find its table. The three rows supply the labels by which a page later recognises its reset,
    // back and leave items.
    void SetUp() override {
        PadViewTest::SetUp();
        g_changes = 0;
        OptionPageServices services;
        services.settingsChanged = [] { ++g_changes; };
        OptionPage_SetServices(services);
        g_DisplaySettings.Language = 1;
        folder.Write("System/str_jp/OptionCSText.csv", "Reset\r\nBack\r\nLeave options\r\n");
        Os_SetGameFolder(folder.Path().string());
        OptionText_Load();
    }
    // The text table, the services and g_DisplaySettings outlive a test, so they are put back
    // here. Several tests switch Language, and a leftover value would change what the next page
    // reports on leaving.
    void TearDown() override {
        OptionText_Release();
        OptionPage_SetServices({});
        g_DisplaySettings = DisplaySettings{};
        PadViewTest::TearDown();
    }

    // Opens the page and lets its opening animation run out.
    void Open(OptionTestPage& page) {
        // A page ignores input until its opening has run for kOptionPageFadeSteps updates, so
        // exactly that many are spent here. Cues heard on the way are thrown away, so a test
        // starts with an empty recorder.
        page.BuildItems();
        page.StartOpen(kOptionPageFadeSteps, kOptionInputAny);
        for (int32_t i = 0; i < kOptionPageFadeSteps; ++i) page.Update();
        cues.Take();
    }
    // One frame with a button pressed (-1 none) and a direction (0 none).
    int32_t Frame(OptionTestPage& page, int32_t button, uint8_t dir = 0) {
        // Only pad 0 is driven. The direction goes into both dir and repeatDir, and everything is
        // cleared after the update, so each call is a single fresh press and never a held one.
        if (button >= 0) menu.pads[0].buttons[button] = kPressedNow;
        if (dir) menu.pads[0].dir = menu.pads[0].repeatDir = Dir(dir, dir, 0);
        const int32_t result = page.Update();
        std::fill(std::begin(menu.pads[0].buttons), std::end(menu.pads[0].buttons), 0);
        menu.pads[0].dir = menu.pads[0].repeatDir = PadDirWord{};
        return result;
    }
    // Steps down until the cursor arrives, relying on the wrap from the last item to the first to
    // reach items above the cursor. An item the cursor can't stop on would make this loop endless.
    void GoTo(OptionTestPage& page, int32_t item) {
        while (page.cursor != item) Frame(page, -1, kDirDown);
        cues.Take();
    }

    TempFolder folder;
    // Take returns the cues heard since the previous Take and empties the recorder, so calling it
    // without using the result discards them.
    MenuCueRecorder cues;
};

TEST_F(OptionPageTest, CursorAndChoicesMoveWithTheirCuesWithoutWrappingChoices) {
    OptionTestPage page;
    Open(page);

    // The cursor starts on item 0, so a single up has to wrap. Without the leave item, kBack is
    // the last one.
    EXPECT_EQ(Frame(page, -1, kDirUp), kOptionPageStay);
    EXPECT_EQ(page.cursor, OptionTestPage::kBack) << "up on the first item goes to the last";
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{150});
    Frame(page, -1, kDirDown);
    EXPECT_EQ(page.cursor, OptionTestPage::kSpeed) << "down on the last item goes to the first";
    cues.Take();

    // Each row puts the item on choice "from", presses one direction and expects choice "to".
    // kSpeed has choices 0 to 2 and kMode 0 to 1, so the two "does nothing" rows on them stand at
    // an end of the range. A press that changes nothing must also make no sound and report no
    // change.
    struct Case {
        const char* what;
        int32_t item;
        int32_t from;
        uint8_t dir;
        int32_t to;
        std::vector<int32_t> heard;
        int changes;
    } cases[] = {
        {"right raises the choice", OptionTestPage::kSpeed, 1, kDirRight, 2, {150}, 1},
        {"right on the last choice does nothing", OptionTestPage::kSpeed, 2, kDirRight, 2, {}, 0},
        {"left on choice 0 does nothing", OptionTestPage::kMode, 0, kDirLeft, 0, {}, 0},
        {"left lowers the choice", OptionTestPage::kMode, 1, kDirLeft, 0, {150}, 1},
        {"a disabled item ignores left and right", OptionTestPage::kLocked, 0, kDirRight, 0, {}, 0},
        {"an item without choices ignores left and right", OptionTestPage::kReset, 0, kDirRight, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GoTo(page, c.item);
        page.SetChoice(c.item, c.from);
        // Zeroed after SetChoice, so that only the key press can be counted.
        g_changes = 0;
        Frame(page, -1, c.dir);
        EXPECT_EQ(page.GetChoice(c.item), c.to);
        EXPECT_EQ(cues.Take(), c.heard);
        EXPECT_EQ(g_changes, c.changes) << "a change marks the settings changed";
    }
}

TEST_F(OptionPageTest, DecideAndCancelLeaveResetOrStayByLabelAndLanguage) {
    // Leaving has two results: kOptionPageLeave, or kOptionPageLeaveReload when the language
    // differs from the one the page was opened under. The cue follows the outcome too: cancel
    // normally plays 143, but after a language change it plays 156 as decide does.
    struct Case {
        const char* what;
        bool withLeave;
        int32_t item;
        int32_t button;
        bool languageChanged;
        int32_t result;
        std::vector<int32_t> heard;
        int resets;
        bool exitRequested;
    } cases[] = {
        {"decide on reset resets and stays", false, OptionTestPage::kReset, kDecide, false, kOptionPageStay, {156}, 1,
         false},
        {"decide on back leaves", false, OptionTestPage::kBack, kDecide, false, kOptionPageLeave, {156}, 0, false},
        {"decide on back after a language change asks for a reload", false, OptionTestPage::kBack, kDecide, true,
         kOptionPageLeaveReload, {156}, 0, false},
        {"cancel leaves", false, OptionTestPage::kSpeed, kCancel, false, kOptionPageLeave, {143}, 0, false},
        {"cancel after a language change asks for a reload", false, OptionTestPage::kSpeed, kCancel, true,
         kOptionPageLeaveReload, {156}, 0, false},
        {"decide on a disabled item does nothing", false, OptionTestPage::kLocked, kDecide, false, kOptionPageStay, {},
         0, false},
        {"decide on the leave item leaves the options", true, OptionTestPage::kLeave, kDecide, false, kOptionPageLeave,
         {156}, 0, true},
        {"the sub button leaves the options on a page with the leave item", true, OptionTestPage::kSpeed, kSub, false,
         kOptionPageLeave, {156}, 0, true},
        {"the sub button does nothing on a page without it", false, OptionTestPage::kSpeed, kSub, false,
         kOptionPageStay, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_DisplaySettings.Language = 1;
        OptionTestPage page(c.withLeave);
        Open(page);
        GoTo(page, c.item);
        // Switched from 1 to 0 only once the page is open. Set any earlier, the page would have
        // started in the new language and would see no change.
        if (c.languageChanged) g_DisplaySettings.Language = 0;
        g_changes = 0;
        EXPECT_EQ(Frame(page, c.button), c.result);
        EXPECT_EQ(cues.Take(), c.heard);
        EXPECT_EQ(page.resets, c.resets);
        EXPECT_EQ(g_changes, c.resets) << "a reset marks the settings changed";
        EXPECT_EQ(page.IsExitRequested(), c.exitRequested);
    }
}

TEST_F(OptionPageTest, InputWhileTheWindowOpensOrClosesIsIgnored) {
    OptionTestPage page;
    page.BuildItems();
    page.StartOpen(kOptionPageFadeSteps, kOptionInputAny);
    // Cancel and down are pressed together on every opening frame, and neither may act, not even
    // on the last one, where the ratio reaches 1.
    for (int32_t i = 0; i < kOptionPageFadeSteps; ++i) {
        EXPECT_EQ(Frame(page, kCancel, kDirDown), kOptionPageStay);
        EXPECT_EQ(page.cursor, 0);
    }
    EXPECT_TRUE(cues.Take().empty());
    EXPECT_EQ(page.GetOpenRatio(), 1.0f);
    // The very next frame takes the same button, so the block ends exactly with the opening.
    EXPECT_EQ(Frame(page, kCancel), kOptionPageLeave);

    page.StartClose();
    // IsClosed is read before each update, so it has to stay false up to the last closing step and
    // turn true only after it.
    for (int32_t i = 0; i < kOptionPageFadeSteps; ++i) {
        EXPECT_FALSE(page.IsClosed());
        EXPECT_EQ(Frame(page, kCancel), kOptionPageStay);
    }
    EXPECT_TRUE(page.IsClosed());
}

// Special items are recognised by comparing their label with the text table. With the table
// released both sides are empty strings, and a plain comparison would turn every unlabelled item
// into reset, back or leave. Such items must do nothing, and the page must not believe it has a
// leave item although it was built with one.
TEST_F(OptionPageTest, WithoutTheTextTableNoEmptyLabelIsTakenForASpecialItem) {
    OptionText_Release();
    OptionTestPage page(true);
    Open(page);
    EXPECT_FALSE(page.hasExitItem);
    for (int32_t item : {OptionTestPage::kReset, OptionTestPage::kBack, OptionTestPage::kLeave}) {
        SCOPED_TRACE(item);
        GoTo(page, item);
        EXPECT_STREQ(page.GetLabel(item), "");
        EXPECT_EQ(Frame(page, kDecide), kOptionPageStay);
        EXPECT_EQ(page.resets, 0);
        EXPECT_FALSE(page.IsExitRequested());
    }
    EXPECT_EQ(Frame(page, kSub), kOptionPageStay);
}

// SetChoice clamps to the item's own range: on kSpeed -5 becomes 0 and 7 becomes 2, on kMode 2
// becomes 1. An item without choices, or an item number the page doesn't have, such as 99, reads 0
// whatever was set.
TEST_F(OptionPageTest, ChoicesAreHeldToTheirItems) {
    OptionTestPage page;
    page.BuildItems();
    struct Case {
        int32_t item;
        int32_t set;
        int32_t got;
    } cases[] = {
        {OptionTestPage::kSpeed, -5, 0}, {OptionTestPage::kSpeed, 7, 2},  {OptionTestPage::kSpeed, 1, 1},
        {OptionTestPage::kMode, 2, 1},   {OptionTestPage::kReset, 3, 0}, {99, 3, 0},
    };
    for (const Case& c : cases) {
        page.SetChoice(c.item, c.set);
        EXPECT_EQ(page.GetChoice(c.item), c.got) << c.item << " set to " << c.set;
    }
    // A damaged stored value reads as the nearest choice, and is stored back
    // repaired by the page's next write.
    page.stored = {9, -1, 1};
    page.ReadSettings();
    page.WriteSettings();
    // 9 comes down to 2, -1 goes up to 0, and 1 was already in range.
    EXPECT_EQ(page.stored, (std::array<int32_t, 3>{2, 0, 1}));
    // An item outside the page gives a null label, unlike an existing item without text, which
    // gives an empty string.
    EXPECT_EQ(page.GetLabel(-1), nullptr);
    EXPECT_EQ(page.GetChoiceValue(42), 0);
}

TEST_F(OptionPageTest, LongTextsAreCutOnACharacterBoundary) {
    // "ab" then two-byte Shift-JIS characters: a cut at 63 bytes would leave
    // a lead byte last; the copy stops one byte earlier instead.
    std::string label = "ab";
    // The label becomes 2 + 40 * 2 = 82 bytes. Pairs start at even offsets, so the 63rd byte is a
    // lead byte and the longest whole copy is 2 + 30 * 2 = 62.
    for (int i = 0; i < 40; ++i) label += "\x82\xA0";
    // Single-byte text has no pair to split, so the help is cut at exactly one byte below its
    // buffer size, leaving room for the terminator.
    std::string help(600, 'h');
    OptionTestPage page;
    page.SetItemCount(1);
    page.SetItem(0, label.c_str(), help.c_str());
    const std::string copied = page.GetLabel(0);
    EXPECT_EQ(copied.size(), 62u);
    EXPECT_EQ(copied, label.substr(0, 62));
    // Byte 61 is the last one copied. As the second half of a pair it shows that the final
    // character is whole.
    EXPECT_EQ(StrUtil_ByteClass(CodePage_English, copied.c_str(), 61, uint32_t(copied.size())), StrUtil_SecondOfPair);
    EXPECT_EQ(std::strlen(page.GetHelp(0)), kOptionHelpBytes - 1);

    char out[4];
    // Four bytes leave room for three and the terminator. The second pair would need a fourth
    // byte, so only the first is copied.
    EXPECT_EQ(OptionText_CopyBounded(out, sizeof out, "\x82\xA0\x82\xA0"), 2u);
    // A null source still writes the terminator, so the earlier text in the buffer doesn't remain.
    EXPECT_EQ(OptionText_CopyBounded(out, sizeof out, nullptr), 0u);
    EXPECT_STREQ(out, "");
}

// An unregistered kind, a negative one and one past the end all give an empty pointer.
// Registrations are shared by the whole program, so UnregisterAll also keeps this test page from
// being built by later tests.
TEST_F(OptionPageTest, TheFactoryBuildsOnlyRegisteredKinds) {
    OptionPage_Register(kOptionPageSound, [] { return std::unique_ptr<COptionCSComponent>(new OptionTestPage); });
    EXPECT_TRUE(OptionPage_Create(kOptionPageSound));
    EXPECT_FALSE(OptionPage_Create(kOptionPageSystem));
    EXPECT_FALSE(OptionPage_Create(kOptionPageLeaveOptions));
    EXPECT_FALSE(OptionPage_Create(-1));
    EXPECT_FALSE(OptionPage_Create(kOptionPageKindCount));
    OptionPage_UnregisterAll();
    EXPECT_FALSE(OptionPage_Create(kOptionPageSound));
}

}  // namespace

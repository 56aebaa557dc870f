// The online text entry's results: what is accepted, what the word filter
// refuses, cancelling, the owner's close and an entry that never ran, over a
// keyboard the test holds and small word lists.
#include "online/dialogs/ime_dialog.h"

#include <gtest/gtest.h>

#include "files/file_test_support.h"
#include "files/word_filter.h"
#include "support/fake_keyboard.h"

namespace {

// Checks what a text entry gives back when it is accepted, refused, cancelled, closed by its owner
// or never run. The fixture writes small word lists, loads them into the word filter and hands the
// dialog a fake keyboard. Each Frame sets the keys and then polls the dialog, which moves the
// entry on. The filter's lists are shared state outside the fixture, so they are reset before and
// after each test.
constexpr int32_t kEnter = 0x0D, kEscape = 0x1B, kA = 0x41;

class ImeDialog : public FileLayerTest {
protected:
    void SetUp() override {
        FileLayerTest::SetUp();
        WordFilter_Reset();
        // The files must exist before the load calls below. The word is in capitals, yet the
        // lower-case "my bad room" is refused later, so matching does not depend on case.
        WriteDiskFile(gameFolder / "System/str_jp/bannedword.txt", "BAD\r\n");
        WriteDiskFile(gameFolder / "System/str_jp/InputCharacterConvertTable.csv", "");
        WriteDiskFile(gameFolder / "System/str_jp/bannedPhoneNumber.txt", "12\r\n");
        WordFilter_SetTextKind(0);
        ASSERT_TRUE(WordFilter_LoadBannedWords());
        WordFilter_LoadConvertTable();
        ASSERT_TRUE(WordFilter_LoadPhoneNumbers());
        // Works on the banned words already in memory, so it has to follow their load.
        WordFilter_NormalizeBannedWords();
    }
    void TearDown() override {
        WordFilter_Reset();
        FileLayerTest::TearDown();
    }

    // One frame with these keys down, polled as an owner does.
    void Frame(std::set<int32_t> keys) {
        keyboard.Frame(std::move(keys));
        dialog.Poll();
    }
    void Press(int32_t key) {
        Frame({key});
        // The release frame makes the next press of the same key a new one, as when Enter ends one
        // case after another.
        Frame({});
    }

    FakeKeyboard keyboard;
    // The dialog reaches the keyboard through a callback that holds the fixture's address. The
    // keyboard is declared first, so it is built before the dialog and destroyed after it.
    CNetworkMenuImeDialog dialog{CImeServices{[this] { return &keyboard; }, [] { return 0; }, [] { return 0; },
                                              [] { return false; }, [] { return false; }, false}};
};

std::string Repeat(const std::string& piece, int32_t times) {
    std::string text;
    for (int32_t i = 0; i < times; ++i) text += piece;
    return text;
}

TEST_F(ImeDialog, AcceptedTextsAreCheckedWhenAskedAndTooLongOnesAreEmpty) {
    struct Case {
        std::string text;
        bool check;
        int32_t result;
        std::string accepted;
    };
    const std::string longest(33, 'x');
    // A text of 33 characters is kept, while 34 still reports accepted but with an empty text, so
    // the result alone does not prove that a text was taken. With checking on, eight repeats of
    // "12" pass and nine are refused; with it off, nine pass too.
    const Case cases[] = {
        {"Room 1", true, kNetImeAccepted, "Room 1"},
        {longest, true, kNetImeAccepted, longest},
        {longest + "x", true, kNetImeAccepted, ""},
        {"my bad room", true, kNetImeRefused, ""},
        {"my bad room", false, kNetImeAccepted, "my bad room"},
        {Repeat("12", 8), true, kNetImeAccepted, Repeat("12", 8)},
        {Repeat("12", 9), true, kNetImeRefused, ""},
        {Repeat("12", 9), false, kNetImeAccepted, Repeat("12", 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + (c.check ? " checked" : ""));
        ASSERT_TRUE(dialog.Open(c.text, c.check));
        EXPECT_EQ(dialog.state, kNetImeRunning);
        EXPECT_EQ(dialog.result, kNetImeEntering);
        Press(kEnter);
        EXPECT_EQ(dialog.state, kNetImeFinished);
        EXPECT_EQ(dialog.result, c.result);
        EXPECT_EQ(dialog.acceptedText, c.accepted);
    }
}

TEST_F(ImeDialog, CancelCloseAndAnEntryThatNeverRan) {
    ASSERT_TRUE(dialog.Open("name", true));
    Press(kEscape);
    EXPECT_EQ(dialog.result, kNetImeCancelled);

    ASSERT_TRUE(dialog.Open("name", true));
    // The request only marks the entry as closing. Enter would normally accept "name", but after
    // the request the result is closed and the text stays empty.
    dialog.RequestClose();
    Frame({});
    EXPECT_EQ(dialog.state, kNetImeClosing) << "the entry runs on until the player ends it";
    Press(kEnter);
    Frame({});
    EXPECT_EQ(dialog.state, kNetImeFinished);
    EXPECT_EQ(dialog.result, kNetImeClosed);
    EXPECT_EQ(dialog.acceptedText, "") << "the owner closed it, so nothing is taken";

    // Built without services and never opened, so Update goes straight to finished with no result.
    CNetworkMenuImeDialog never;
    never.Update();
    EXPECT_EQ(never.state, kNetImeFinished);
    EXPECT_EQ(never.result, kNetImeNoResult);
}

TEST_F(ImeDialog, ASecondOpenOfARunningEntryStartsNothing) {
    ASSERT_TRUE(dialog.Open("first", false));
    // The refused call returns false and leaves state and result at their idle values, though the
    // first entry's text can still be read.
    EXPECT_FALSE(dialog.Open("second", false));
    EXPECT_EQ(dialog.state, kNetImeIdle);
    EXPECT_EQ(dialog.result, kNetImeNone);
    EXPECT_STREQ(dialog.GetText(), "first");
}

TEST_F(ImeDialog, GetTextShowsWhatIsTypedSoFar) {
    ASSERT_TRUE(dialog.Open("ab", false));
    Press(kA);
    // The cursor starts behind the opening text, so the typed letter lands at the end and the
    // cursor moves from 2 to 3. The accepted text stays empty until Enter.
    EXPECT_STREQ(dialog.GetText(), "aba");
    EXPECT_EQ(dialog.GetCursor(), 3);
    EXPECT_EQ(dialog.acceptedText, "");
    Press(kEnter);
    EXPECT_EQ(dialog.acceptedText, "aba");
    dialog.Reset();
    EXPECT_EQ(dialog.maxLength, 0);
    EXPECT_EQ(dialog.result, kNetImeNone);
    EXPECT_EQ(dialog.acceptedText, "");
}

}  // namespace

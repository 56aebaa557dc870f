/*
 * Drives a CIme one frame at a time from a fake keyboard and checks the text, cursor and result
 * that come out. An Entry holds the keyboard, the pad state and the CIme together; the CIme reads
 * them through callbacks, so a test sets a field and then calls Step. The constructor already
 * opens the entry, which is why the store overlay cases set their test controller before building
 * one. That controller outlives the Entry, so those tests end by setting it back to 0.
 */
#include "input/text_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "services/store_text_input.h"
#include "support/fake_keyboard.h"

namespace {

// The callbacks capture this, so an Entry must stay where it was built. The CIme is declared last,
// so the fields it reads exist before it and are destroyed after it.
struct Entry {
    FakeKeyboard keyboard;
    bool padDecide = false;
    int32_t decideKey = 0;
    CIme ime{CImeServices{[this] { return &keyboard; }, [this] { return decideKey; }, [] { return 0; },
                          [this] { return padDecide; }, [] { return false; }, false}};

    explicit Entry(const std::string& initial = "") {
        ime.SetInitialText(initial);
        EXPECT_TRUE(ime.Open());
    }
    // One frame with keys down; Update's answer.
    bool Step(std::set<int32_t> keys) {
        keyboard.Frame(std::move(keys));
        return ime.Update();
    }
    // The empty frame releases the key; without it, typing the same key again would look like one
    // key held down.
    void Type(int32_t key) {
        Step({key});
        Step({});
    }
};

constexpr int32_t kBack = 0x08, kEnter = 0x0D, kShift = 0x10, kLeft = 0x25, kA = 0x41, kB = 0x42, kZ = 0x5A;

TEST(TextInput, TheLimitCountsCharactersNotBytes) {
    Entry e;
    for (int i = 0; i < 17; ++i) e.Type(kA);
    EXPECT_STREQ(e.ime.GetText(), "aaaaaaaaaaaaaaaa") << "a 17th letter is ignored";

    // The start is 4 characters in 6 bytes, which leaves room for 12 more, so two of the 14 typed
    // letters are dropped: 6 + 12 = 18 bytes.
    Entry wide("\x88\x9f\x88\xa0xy");  // two two-byte characters and two letters
    for (int i = 0; i < 14; ++i) wide.Type(kB);
    EXPECT_EQ(std::strlen(wide.ime.GetText()), 18u) << "16 characters in 18 bytes";
    wide.Type(kB);
    EXPECT_EQ(std::strlen(wide.ime.GetText()), 18u);
}

TEST(TextInput, HeldBackspaceRepeatsAfterADelay) {
    Entry e("abcdefghijklmnop");
    std::vector<int> removed_on;
    for (int frame = 1; frame <= 36; ++frame) {
        const size_t before = std::strlen(e.ime.GetText());
        e.Step({kBack});
        if (std::strlen(e.ime.GetText()) < before) removed_on.push_back(frame);
    }
    // The press acts at once, the first repeat comes 24 frames later and the next ones every 4
    // frames; a fifth would fall on frame 37, after the loop.
    EXPECT_EQ(removed_on, (std::vector<int>{1, 25, 29, 33}));
}

TEST(TextInput, TwoByteCharactersMoveAndDeleteWhole) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \x9f escape.
    Entry e("a\x88\x9f" "b");
    // The cursor counts bytes: from the end at 4 it goes to 3, then over both bytes of the wide
    // character to 1.
    e.Type(kLeft);
    e.Type(kLeft);
    EXPECT_EQ(e.ime.GetCursor(), 1);
    e.Type(0x2E);  // Delete
    EXPECT_STREQ(e.ime.GetText(), "ab");
}

TEST(TextInput, KeysOfOneFrameAndTheirLayouts) {
    struct Case {
        std::set<int32_t> keys;
        const char* typed;
    };
    // Two letters in one frame type only one, A before B, while Shift changes the letter without
    // taking its place.
    const Case cases[] = {
        {{kA, kB}, "a"},          {{kShift, kA, kB}, "A"}, {{0xBA}, ";"},       {{kShift, 0xBA}, ":"},
        {{kShift, 0x32}, "@"},    {{0x32}, "2"},           {{0x62}, "2"},       {{0xE2}, ""},
        {{kShift, 0x6A}, ""},     {{0xC0}, "`"},
    };
    for (const Case& c : cases) {
        Entry e;
        e.Step(c.keys);
        // The set is sorted and Shift has the lowest code here, so the last element names the
        // typed key.
        EXPECT_STREQ(e.ime.GetText(), c.typed) << *c.keys.rbegin();
    }
}

TEST(TextInput, ConfirmAndCancel) {
    {
        Entry e;
        e.decideKey = kZ;
        e.padDecide = true;  // the decide button is the key Z
        EXPECT_TRUE(e.Step({kZ})) << "typing z does not confirm";
        e.padDecide = false;
        EXPECT_STREQ(e.ime.GetText(), "z");
        EXPECT_FALSE(e.Step({kEnter}));
        EXPECT_EQ(e.ime.result, kImeConfirmed);
        char out[8];
        ASSERT_TRUE(e.ime.GetResultText(out, sizeof out));
        EXPECT_STREQ(out, "z");
        // One byte has no room for both the letter and its terminator.
        EXPECT_FALSE(e.ime.GetResultText(out, 1)) << "too small";
        EXPECT_FALSE(e.ime.Update()) << "no longer active";
    }
    {
        Entry e("keep");
        EXPECT_FALSE(e.ime.Open()) << "already open";
        e.Type(kA);
        EXPECT_FALSE(e.Step({0x1B}));
        EXPECT_EQ(e.ime.result, kImeCancelled);
        // The initial text is also the result text, so the typed letter shows up only in the edit
        // text.
        EXPECT_EQ(e.ime.resultText, "keep") << "a cancel keeps the old result text";
        char out[8];
        EXPECT_FALSE(e.ime.GetResultText(out, sizeof out));
    }
}

TEST(TextInput, NoKeyActsWhileTheOverlayIsShown) {
    Entry e("x");
    e.keyboard.overlay = true;
    // True means the entry is still open; without the overlay, Enter would have ended it.
    for (int32_t key : {kA, kBack, kEnter, kLeft}) EXPECT_TRUE(e.Step({key}));
    EXPECT_STREQ(e.ime.GetText(), "x");
    EXPECT_TRUE(e.ime.IsActive());
}

TEST(TextInput, TheStoreOverlayOpensOnlyForControllersThatOfferIt) {
    {
        Entry none;
        EXPECT_FALSE(none.ime.IsOverlayOpen()) << "no controller at gamepad index 0";
    }
    for (int32_t kind : {0, 1, 5, 8, 10, 12, 14}) {
        StoreTextInput_SetTestController(77, kind, true);
        Entry e;
        EXPECT_TRUE(e.ime.IsOverlayOpen()) << kind;
    }
    for (int32_t kind : {6, 7, 9, 11, 15, -1}) {
        StoreTextInput_SetTestController(77, kind, true);
        Entry e;
        EXPECT_FALSE(e.ime.IsOverlayOpen()) << kind;
    }
    StoreTextInput_SetTestController(0, 0, false);
}

TEST(TextInput, TheOverlaysTextEndsTheEntryCutToTheEditText) {
    StoreTextInput_SetTestController(77, 1, true);
    std::string wide;
    for (int i = 0; i < 200; ++i) wide += "\x88\x9f";  // 400 bytes of two-byte characters
    {
        Entry e("old");
        StoreTextInput_RaiseDismissed({true, wide});
        // 127 characters take 254 bytes, and byte 255 would be half of the next one. The limit of
        // 16 characters does not apply to the overlay's text.
        EXPECT_EQ(std::string(e.ime.GetText()), wide.substr(0, 254)) << "whole characters within 255 bytes";
        EXPECT_EQ(e.ime.GetCursor(), 254);
        // The text is in place as soon as the notice is raised, but the entry ends only at the
        // next Update.
        EXPECT_FALSE(e.Step({}));
        EXPECT_EQ(e.ime.result, kImeConfirmed);
        EXPECT_EQ(e.ime.resultText, wide.substr(0, 254));
    }
    {
        Entry e("old");
        StoreTextInput_RaiseDismissed({false, "ignored"});
        EXPECT_FALSE(e.Step({}));
        EXPECT_EQ(e.ime.result, kImeCancelled);
        EXPECT_STREQ(e.ime.GetText(), "old");
    }
    StoreTextInput_SetTestController(0, 0, false);
    {
        Entry keyboard("old");
        StoreTextInput_RaiseDismissed({true, "not mine"});
        EXPECT_TRUE(keyboard.Step({})) << "an entry that opened no overlay ignores its notice";
        EXPECT_STREQ(keyboard.ime.GetText(), "old");
    }
}

}  // namespace

/*
 * Feeds short script texts to CTutorialTalk_Parse and checks the items it builds. A command is two
 * backslashes and a name between @ signs, followed by a text or by values in angle brackets; one
 * that cannot be read leaves no item. Items come back through a base type, so the checks cast to
 * the type the command is known to make.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "files/code_page.h"
#include "files/string_list.h"
#include "tutorial/ex_string_keys.h"
#include "tutorial/tutorial_talk.h"

namespace {

// Takes ownership of the parsed talk. The parser returns 1 even without items, so callers check
// the count themselves.
std::unique_ptr<CTutorialTalk> Parse(const std::string& text, int32_t kind = CodePage_Japanese) {
    CTutorialTalk* talk = nullptr;
    EXPECT_EQ(CTutorialTalk_Parse(text.c_str(), &talk, kind), 1);
    return std::unique_ptr<CTutorialTalk>(talk);
}

// The cast is unchecked, so the item must be one that holds text. The talk must outlive the
// result.
const std::string& TextOf(const CTutorialTalk& talk, size_t index) {
    return static_cast<const CTutorialTalk_TextItem&>(*talk.items.at(index)).Text();
}

TEST(TutorialTalkParse, NullTextMakesNoTalk) {
    CTutorialTalk* talk = nullptr;
    EXPECT_EQ(CTutorialTalk_Parse(nullptr, &talk, CodePage_Japanese), 0);
    EXPECT_EQ(talk, nullptr);
}

TEST(TutorialTalkParse, MessageJoinsLinesUpToTheEndMarker) {
    // CR LF pairs are dropped and \k ends the text, but the two characters \n stay in it.
    const auto talk = Parse("\\\\@MESSAGE@\r\nAB\r\nCD\\k\\\\@TALK@x\\ny\\k");
    ASSERT_EQ(talk->items.size(), 2u);
    EXPECT_EQ(talk->items[0]->Type(), kTalkItemMessage);
    EXPECT_EQ(TextOf(*talk, 0), "ABCD");
    EXPECT_EQ(talk->items[1]->Type(), kTalkItemTalk);
    EXPECT_EQ(TextOf(*talk, 1), "x\\ny");
}

TEST(TutorialTalkParse, ParameterCommands) {
    struct Case {
        const char* text;
        size_t items;
        int32_t type;
        int32_t value;
    };
    // Blanks between digits are skipped, so "< 1 2 >" reads as 12.
    const Case cases[] = {
        {"\\\\@WAIT@< 1 2 >", 1, kTalkItemWait, 12},
        {"\\\\@GAUGEVIEW@<0>", 1, kTalkItemGaugeView, 0},
        {"\\\\@MESSAGE_OUT@<1>", 1, kTalkItemMessageOut, 1},
        {"\\\\@WAIT@ 30>", 0, 0, 0},
        {"\\\\@UNKNOWN@<1>", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto talk = Parse(c.text);
        ASSERT_EQ(talk->items.size(), c.items) << c.text;
        if (!c.items) continue;
        EXPECT_EQ(talk->items[0]->Type(), c.type) << c.text;
        EXPECT_EQ(static_cast<const CTutorialTalk_ValueItem&>(*talk->items[0]).Value(), c.value) << c.text;
    }
}

TEST(TutorialTalkParse, WaitWithoutBracketContinuesAfterTheNextClose) {
    const auto talk = Parse("\\\\@WAIT@30>\\\\@WAIT@<5>");
    ASSERT_EQ(talk->items.size(), 1u);
    EXPECT_EQ(static_cast<const CTutorialTalk_ValueItem&>(*talk->items[0]).Value(), 5);
}

TEST(TutorialTalkParse, BoxKeepsTheValuesGivenAndZeroesTheRest) {
    const auto talk = Parse("\\\\@BOXVIEW@<1,0,100,200>");
    ASSERT_EQ(talk->items.size(), 1u);
    const auto& box = static_cast<const CTutorialTalk_BoxItem&>(*talk->items[0]);
    // Four values are given, so the last two are 0; the array needs kTutorialTalkBoxValues
    // entries.
    const int32_t expected[] = {1, 0, 100, 200, 0, 0};
    for (int32_t i = 0; i < kTutorialTalkBoxValues; ++i) EXPECT_EQ(box.Value(i), expected[i]) << i;
}

TEST(TutorialTalkParse, VoiceNeedsBothCommas) {
    // The name lies between two commas and loses the blanks and tabs around it.
    const auto talk = Parse("\\\\@VOICE_PLAY@<0, \t name ,0>\\\\@VOICE_PLAY@<0, other>\\\\@VOICE_PLAY@<0>");
    ASSERT_EQ(talk->items.size(), 1u);
    EXPECT_EQ(talk->items[0]->Type(), kTalkItemVoicePlay);
    EXPECT_EQ(TextOf(*talk, 0), "name");
}

TEST(TutorialTalkParse, CommentHidesTheMarkerAfterIt) {
    // The first comment ends with its line; the second hides the marker on its own line.
    const auto talk = Parse("//x\r\n\\\\@WAIT@<1>//\\\\@WAIT@<2>");
    ASSERT_EQ(talk->items.size(), 1u);
    EXPECT_EQ(static_cast<const CTutorialTalk_ValueItem&>(*talk->items[0]).Value(), 1);
}

TEST(TutorialTalkParse, TrailByteBackslashIsNotAMarker) {
    // 0x95 0x5C is one Shift-JIS character whose second byte is a backslash.
    const auto talk = Parse("\x95\\\\@WAIT@<3>\\\\@MESSAGE@\x95\\k");
    ASSERT_EQ(talk->items.size(), 1u) << "the pair swallows the first backslash";
    EXPECT_EQ(talk->items[0]->Type(), kTalkItemMessage);
    // The pair hides the \k too, so the text runs to the end of the input.
    EXPECT_EQ(TextOf(*talk, 0), "\x95\\k");
}

TEST(TutorialTalkParse, LongTextIsCutOnACharacterBoundary) {
    std::string body(1022, 'a');
    body += "\x82\xA0\x82\xA0";  // two two-byte characters: the first would end at byte 1,024
    const auto talk = Parse("\\\\@MESSAGE@" + body + "\\k");
    ASSERT_EQ(talk->items.size(), 1u);
    // 1022 + 2 bytes would pass the limit, so the whole character is dropped, not half.
    EXPECT_EQ(TextOf(*talk, 0), std::string(1022, 'a'));
    const auto single = Parse("\\\\@TALK@" + std::string(2000, 'b'));
    EXPECT_EQ(TextOf(*single, 0).size(), kTutorialTalkTextMax);
}

TEST(TutorialTalkParse, LoneLeadByteAtTheEndStops) {
    // The zero that ends the string must not be taken as a trail byte, or reading would run past
    // it.
    const auto talk = Parse("\\\\@MESSAGE@ab\x82");
    ASSERT_EQ(talk->items.size(), 1u);
    EXPECT_EQ(TextOf(*talk, 0), "ab\x82");
    EXPECT_TRUE(Parse("\\\\@VOICE_PLAY@<0,\x82")->items.empty());
}

TEST(TutorialTalkParse, SlashTextIsAKey) {
    // The list is global, so keys left by other tests must go first.
    ExStringKeys_List().Clear();
    ExStringKeys_List().Add("greet", "Hello");
    const auto talk = Parse("\\\\@MESSAGE@/greet\\k\\\\@MESSAGE@/absent\\k");
    ASSERT_EQ(talk->items.size(), 2u);
    EXPECT_EQ(TextOf(*talk, 0), "Hello");
    EXPECT_EQ(TextOf(*talk, 1), "*");
    ExStringKeys_List().Clear();
}

}  // namespace

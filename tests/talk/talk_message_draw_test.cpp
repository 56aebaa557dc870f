// The talk script language as the interpreter reads it: which text reaches
// the page on which line, where each pass stops and with what, what the
// tags ask of the engine, the speaker lines and the page's line widths.
#include "talk_draw_fixture.h"

#include <string>
#include <vector>

#include "talk/talk_flow_tags.h"

namespace {
using Lines = std::vector<std::string>;
using StopWords = std::vector<int32_t>;

// The stop is a code and two details. Code 0 is the end of the text, 1 a page end and 2 a key wait
// that keeps the page. Codes 3 to 7 wait for pictures or shake, music, voice, sound and script.
// Code 8 is a timed wait, whose details are whether a key ends it and its number. Codes 9 to 11,
// used by the flow tags, are a choice, a jump or call, and a return.
struct LanguageCase {
    const char* what;
    std::string script;
    Lines lines;
    StopWords stop;
};

// The table fixes where pages end. An empty CRLF line ends one, but bare line feeds do not, and an
// empty line straight after a comment line does not either. Nested block comments are counted, so
// in the nesting case the first closing mark ends only the inner comment and B stays hidden.
TEST_F(TalkDrawTest, EachScriptDrawsItsLinesAndStopsWhereTheLanguageSays) {
    // Several rows depend on raw bytes. In the pair 83 5C the second byte equals a backslash but
    // belongs to the character before it, so the k after it is plain text. The long bar's expected
    // text is split into two literals because B is a hex digit and would otherwise join the
    // escape.
    const LanguageCase cases[] = {
        {"a key wait ends the page", "Hello\\k", {"Hello"}, {1, 0, 0}},
        {"a key wait on the next line is the same page", "Hello\r\n\\k", {"Hello"}, {1, 0, 0}},
        {"an empty line ends the page", "Hello\r\n\r\nNext", {"Hello"}, {1, 0, 0}},
        {"bare line feeds never end a page", "Hello\n\nNext", {"Hello", "Next"}, {0, 0, 0}},
        {"a comment line leaves no empty line", "One\r\n// note\r\nTwo\\k", {"One", "Two"}, {1, 0, 0}},
        {"a tag-only line leaves no empty line", "One\r\n\\@TALK_IN@<>\r\nTwo\\k", {"One", "Two"}, {1, 0, 0}},
        {"a comment line hides the empty line after it", "One\r\n// note\r\n\r\nTwo", {"One", "Two"}, {0, 0, 0}},
        {"block comments nest", "A/* x /* y */ B */C", {"AC"}, {0, 0, 0}},
        {"an unclosed block comment runs to the end", "A/* x", {"A"}, {0, 0, 0}},
        {"a lone slash is drawn", "1/2", {"1/2"}, {0, 0, 0}},
        {"a timed wait of 0", "Wait\\w<0>", {"Wait"}, {8, 0, 0}},
        {"a timed wait of -3", "Wait\\w< - 3 >", {"Wait"}, {8, 0, -3}},
        {"a timed wait a key ends", "\\wk<5>", {}, {8, 1, 5}},
        {"a timed wait without its number sets no stop", "A\\wB>C", {"AC"}, {0, 0, 0}},
        {"a key wait keeps the page", "A\\pB", {"A"}, {2, 0, 0}},
        {"the end of the script", "A\\eB", {"A"}, {0, 0, 0}},
        {"waits for the pictures", "\\aw", {}, {3, 0, 0}},
        {"waits for the shake", "\\awx1", {}, {3, 1, 0}},
        {"waits for music channel 2", "\\bgmw2", {}, {4, 2, 0}},
        {"a music channel past 2 is channel 0", "\\bgmw7", {}, {4, 0, 0}},
        {"waits for a voice", "\\vpw1", {}, {5, 1, 0}},
        {"waits for a sound", "\\spw0", {}, {6, 0, 0}},
        {"waits for the script", "\\sqw<4>", {}, {7, 4, 0}},
        {"waits for the script without a number", "\\sqw", {}, {7, 0, 0}},
        {"tag names keep their case", "\\@jump@<0,\"x\">", {"@jump@<0,\"x\">"}, {0, 0, 0}},
        {"an unknown tag is drawn", "\\@NOPE@<1>X", {"@NOPE@<1>X"}, {0, 0, 0}},
        {"a second byte of '\\' is no escape", "\x83\x5Ck", {"\x83\x5Ck"}, {0, 0, 0}},
        {"hidden text", "\\{hidden\\}shown", {"shown"}, {0, 0, 0}},
        {"'$' draws the next character as it stands", "$\\k $:x $\x83\x5C", {"\\k :x \x83\x5C"}, {0, 0, 0}},
        {"a label is skipped", "A:\"L1\"B", {"AB"}, {0, 0, 0}},
        {"a title with its two texts", "\\@TITLE@<\"a\",\"b\">X", {"X"}, {0, 0, 0}},
        {"a title without them is drawn", "\\@TITLE@<\"a\">X", {"@TITLE@<\"a\">X"}, {0, 0, 0}},
        {"a forced line break", "A\\nB", {"A", "B"}, {0, 0, 0}},
        {"the long bar", "A\\'-'B", {"A\x81\x5C" "B"}, {0, 0, 0}},
        {"a jump-position marker", "A\\@START_JUMP_POS@B", {"AB"}, {0, 0, 0}},
        {"a tag with missing items is consumed", "A\\@FORCE_SENDING_MESSAGE@<1,50>B", {"AB"}, {0, 0, 0}},
    };
    // The cases share one page and one engine, so each Start has to begin clean, and the trace
    // names the row that failed.
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine.calls.clear();
        Start(c.script);
        EXPECT_EQ(DrawnLines(), c.lines);
        EXPECT_EQ(Stop(), c.stop);
    }
}

// The first pass stops after AB with one width of two advances. The second pass widens that same
// entry to four advances instead of adding one, then appends a width for E.
TEST_F(TalkDrawTest, TextAfterAStopContinuesItsLineAndThePageKeepsOneWidthForIt) {
    Start("AB\\w<30>CD\r\nE");
    EXPECT_EQ(Stop(), (StopWords{8, 0, 30}));
    ASSERT_EQ(page.widths.size(), 1u);
    EXPECT_EQ(page.widths[0], 2 * kSingleAdvance);
    Pass();
    EXPECT_EQ(DrawnLines(), (Lines{"CD", "E"}));
    EXPECT_EQ(draw.drawn.front().x, 2 * kSingleAdvance) << "CD goes on where AB ended";
    EXPECT_EQ(page.widths, (std::vector<int32_t>{4 * kSingleAdvance, kSingleAdvance}));
}

// The blank line between the two breaks gets a width of 0. Without that entry, the width of BB
// would sit at index 1 while BB is the third line.
TEST_F(TalkDrawTest, AnEmptyForcedLineKeepsTheWidthsInStepWithTheLines) {
    Start("A\\n\\nBB");
    EXPECT_EQ(page.widths, (std::vector<int32_t>{kSingleAdvance, 0, 2 * kSingleAdvance}));
}

// Clearing the page drops its widths but not the read position, so the next pass starts at Two.
// Both waits report code 1, but \l also asks the engine to scroll, and \k does not.
TEST_F(TalkDrawTest, APageEndWaitsForThePageToBeClearedAndTheNextPassGoesOn) {
    Start("One\\kTwo\\l");
    EXPECT_EQ(DrawnLines(), (Lines{"One"}));
    draw.ResetPage();
    EXPECT_TRUE(page.widths.empty());
    Pass();
    EXPECT_EQ(DrawnLines(), (Lines{"Two"}));
    EXPECT_EQ(Stop(), (StopWords{1, 0, 0}));
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"scroll"}));
}

// A line that is a key from the name table, or that ends in one, names the speaker instead of
// drawing the key. "Ri@Rio" shows Ri but keeps Rio's numbers 1 and 2, and a bracketed name missing
// from the table gets 0 and 0. After the first speaker line of a pass, a later key is drawn as
// text, as Kai is here.
TEST_F(TalkDrawTest, SpeakerLinesNameTheSpeakerOncePerPass) {
    const char table[] = "key,name,a,b\r\nRio,Rio Vance,1,2\r\nKai,Kai,0,0\r\n";
    // The size leaves out the literal's terminating zero, so the parser sees only the table text.
    ASSERT_TRUE(draw.Names().Parse(0, table, sizeof table - 1));
    struct Case {
        const char* what;
        std::string script;
        Lines lines;
        std::vector<std::string> calls;
    } cases[] = {
        {"a key", "Rio\r\nHello\\k", {"Hello"}, {"name Rio Vance 1 2"}},
        {"a shown name and a key", "Ri@Rio\r\nHello\\k", {"Hello"}, {"name Ri 1 2"}},
        {"a second speaker line is text", "Rio\r\nHi\r\nKai\r\nThere\\k", {"Hi", "Kai", "There"},
         {"name Rio Vance 1 2"}},
        {"a line ending in a key", "Say Rio\r\nHi\\k", {"Say ", "Hi"}, {"name Rio Vance 1 2"}},
        {"a speaker line before an empty line ends the page", "Rio\r\n\r\nHi", {}, {"name Rio Vance 1 2"}},
        {"a speaker in brackets", "[\"Ann\"]\r\nHi\\k", {"Hi"}, {"name Ann 0 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.calls.clear();
        Start(c.script);
        EXPECT_EQ(DrawnLines(), c.lines);
        EXPECT_EQ(engine.calls, c.calls);
    }
    // The log is cleared first so that the final check covers plain mode alone. There the key line
    // Rio is drawn and no name is sent.
    engine.calls.clear();
    draw.SetPlainMode(true);
    Start("Rio\r\nHi");
    EXPECT_EQ(DrawnLines(), (Lines{"Rio", "Hi"})) << "back-log text has no speaker lines";
    EXPECT_TRUE(engine.calls.empty());
}

// The branch stands for the choice the player took and is set before the script starts. The calls
// are the engine's log of requests in order, so an empty list also proves that a tag asked for
// nothing.
struct TagCase {
    const char* what;
    int32_t branch;
    std::string script;
    Lines lines;
    StopWords stop;
    std::vector<std::string> calls;
};

// A jump's first item is compared with the branch taken: 0 jumps on branch 0 and lets the text go
// on for branch 1, while -1 and -2 jump on branch 5 too. The first item of IF_GOTO picks the test:
// 0 goes straight to the label, 1 asks for a member, 2 compares the counter and 3 picks a label by
// branch.
TEST_F(TalkDrawTest, FlowTagsJumpCallAndAskTheEngine) {
    engine.members = {"kesra"};
    // With the counter at 3, a threshold of 5 is not reached and goes to L2, while a threshold of
    // 3 counts as reached and goes to L1.
    engine.counter = 3;
    // The text is longer than the free-text limit, so the engine should receive only its first 511
    // characters.
    const std::string longText(600, 'x');
    // Incomplete tags do not all behave alike. A jump without its file is consumed and the text
    // goes on. A choice lacking only its last text is still offered, with an empty entry, but one
    // lacking more is dropped without a stop. A missing label ends the script, so a misspelt label
    // cuts off everything after it.
    const TagCase cases[] = {
        {"a jump for the first choice taken", 0, "A\\@JUMP@<0,\"x\">B", {"A"}, {10, 0, 0}, {"call x "}},
        {"the same jump after the second choice", 1, "A\\@JUMP@<0,\"x\">B", {"AB"}, {0, 0, 0}, {}},
        {"an always jump", 5, "\\@JUMP@<-1,\"f\">", {}, {10, 0, 0}, {"call f "}},
        {"a jump into a label", 5, "\\@JUMP@<-2,\"f\",\"L\">", {}, {10, 0, 0}, {"call f L"}},
        {"a jump without its file", 5, "\\@JUMP@<-1>B", {"B"}, {0, 0, 0}, {}},
        {"a call", 0, "\\@GO_SUB@<\"L\">", {}, {10, 0, 0}, {"call (this) L"}},
        {"a return", 0, "\\@RETURN@<>", {}, {11, 0, 0}, {}},
        {"a label found", 0, "A\\@IF_GOTO@<0,\"L\">B:\"L\"C", {"AC"}, {0, 0, 0}, {}},
        {"a label searched from the start", 0, ":\"L\"A\\eB\\@IF_GOTO@<0,\"L\">", {"A"}, {0, 0, 0}, {}},
        {"a label missing ends the script", 0, "A\\@IF_GOTO@<0,\"Z\">B", {"A"}, {0, 0, 0}, {}},
        {"a member present", 0, "\\@IF_GOTO@<1,\"kesra\",\"L1\",\"L2\",-1>:\"L2\"no:\"L1\"yes", {"yes"}, {0, 0, 0},
         {}},
        {"a member absent", 0, "\\@IF_GOTO@<1,\"ombrel\",\"L1\",\"L2\",-1>:\"L2\"no\\e:\"L1\"yes", {"no"},
         {0, 0, 0}, {}},
        {"a counter below", 0, "\\@IF_GOTO@<2,5,\"L1\",\"L2\",0>:\"L2\"low\\e:\"L1\"high", {"low"}, {0, 0, 0},
         {}},
        {"a counter reached", 0, "\\@IF_GOTO@<2,3,\"L1\",\"L2\",0>:\"L2\"low\\e:\"L1\"high", {"high"}, {0, 0, 0},
         {}},
        {"a counter branch without force", 0, "\\@IF_GOTO@<2,3,\"L1\",\"L2\">A", {"A"}, {0, 0, 0}, {}},
        {"the second choice's label", 1, "\\@IF_GOTO@<3,\"L0\",\"L1\">A:\"L1\"B", {"B"}, {0, 0, 0}, {}},
        {"a branch past the two labels goes on", 5, "\\@IF_GOTO@<3,\"L0\",\"L1\">A:\"L1\"B", {"AB"}, {0, 0, 0},
         {}},
        {"a choice", 0, "\\@JUNCTION@<2,\"Yes\",\"No\">", {}, {9, 0, 0}, {"choices Yes No"}},
        {"a choice whose last text is missing", 0, "\\@JUNCTION@<3,\"Yes\",\"No\">", {}, {9, 0, 0}, {"choices Yes No "}},
        {"a choice missing a text", 0, "\\@JUNCTION@<3,\"Yes\">A", {"A"}, {0, 0, 0}, {}},
        {"a branch override", 0, "\\@OVERRIDE_IF_GOTO_BRANCH@<-1>", {}, {0, 0, 0}, {"override -1"}},
        {"a system command", 0, "\\@SYSTEM@< 1001 >", {}, {0, 0, 0}, {"system 1001"}},
        {"a script call", 0, "\\@SQ_CALL@<7>", {}, {0, 0, 0}, {"sq 7"}},
        {"a number notice", 0, "\\@GET@<0,7>", {}, {0, 0, 0}, {"notice 7"}},
        {"a debug notice", 0, "\\@GET@<2,1>", {}, {0, 0, 0}, {"notice debug"}},
        {"notice kind 1 shows nothing", 0, "\\@GET@<1,5>", {}, {0, 0, 0}, {}},
        {"the other layout", 0, "\\@CHANGE@<1>\\@CHANGE@<2>", {}, {0, 0, 0}, {"layout 1"}},
        {"pages sent by themselves", 0, "\\@FORCE_SENDING_MESSAGE@<1,0,30,60>", {}, {0, 0, 0},
         {"send 1 1 30 60"}},
        {"pages sent by the player", 0, "\\@FORCE_SENDING_MESSAGE@<0,50,30,60>", {}, {0, 0, 0},
         {"send 0 100 0 0"}},
        {"the free-text message set up", 0, "\\@EMG_SETUP@<1,2,3,4,5,6,7>", {}, {0, 0, 0},
         {"easy setup 1 2 3 4 5 6 7"}},
        {"a free text cut to its buffer", 0, "\\@EMG_PRINT@<\"" + longText + "\",1,2,3>", {}, {0, 0, 0},
         {"easy " + std::string(511, 'x') + " 1 2 3"}},
        {"a free text from the script", 0, "\\@EMG_PRINT_TEXT@<1,2,3>\r\n\\@TEXT_ID@<9>\r\nFree words\r\n\\kA",
         {}, {1, 0, 0}, {"easy Free words 1 2 3"}},
        {"a free text without its line", 0, "\\@EMG_PRINT_TEXT@<1,2,3>\r\nA", {"A"}, {0, 0, 0}, {"easy  1 2 3"}},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine.calls.clear();
        // The tags read the branch while Start runs, so it has to be set first.
        engine.branch = c.branch;
        Start(c.script);
        EXPECT_EQ(DrawnLines(), c.lines);
        EXPECT_EQ(Stop(), c.stop);
        EXPECT_EQ(engine.calls, c.calls);
    }
}

// The jump leads back to a label with nothing but the same jump after it, so the interpreter has
// to detect the loop itself; it reports the ordinary end of the script, code 0.
TEST_F(TalkDrawTest, ALabelThatJumpsToItselfEndsTheScriptInsteadOfHanging) {
    Start(":\"L\"\\@IF_GOTO@<0,\"L\">");
    EXPECT_EQ(Stop(), (StopWords{0, 0, 0}));
}

// A TEXT_ID tag swaps the message that follows for the engine's table entry, while the script's
// own waits still apply: the first script stops at its \k with Next undrawn.
TEST_F(TalkDrawTest, TheTextTableReplacesAMessageAndTheScriptEndsOnlyAfterBoth) {
    const char table[] = "key,name,a,b\r\nRio,Rio Vance,1,2\r\n";
    ASSERT_TRUE(draw.Names().Parse(0, table, sizeof table - 1));
    engine.textTable = true;
    // The entry holds a speaker key and a text. The key goes through the name table like a speaker
    // line, which gives the logged "name Rio Vance 1 2".
    engine.texts[3] = {"Rio", "Replaced"};
    Start("\\@TEXT_ID@<3>\r\nOriginal\r\n\\kNext");
    EXPECT_EQ(DrawnLines(), (Lines{"Replaced"}));
    EXPECT_EQ(Stop(), (StopWords{1, 0, 0}));
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"name Rio Vance 1 2"}));

    // The empty line after the original message does not end the page here: Tail is drawn in the
    // same pass and the script then ends with code 0.
    Start("\\@TEXT_ID@<3>\r\nOriginal\r\n\r\nTail");
    EXPECT_EQ(DrawnLines(), (Lines{"Replaced", "Tail"}));
    EXPECT_EQ(Stop(), (StopWords{0, 0, 0}));

    Start("\\@TEXT_ID@<4>\r\nOriginal\\k");
    EXPECT_EQ(DrawnLines(), (Lines{"Original"})) << "a missing entry shows the script's own text";
    // Entry 3 is still stored, so this shows that the engine's table switch decides, not the
    // presence of an entry.
    engine.textTable = false;
    Start("\\@TEXT_ID@<3>\r\nOriginal\\k");
    EXPECT_EQ(DrawnLines(), (Lines{"Original"})) << "without a table the script's text shows";
}

// There is one drawn entry per glyph, so indexes 0 to 3 are A, B, C and D, with C starting the
// second line.
TEST_F(TalkDrawTest, TheLargeFontAndItsRestoreChangeTheGlyphsAndTheLines) {
    Start("A\\@FONT_SIZE_CHANGE@<>B\\nC\\@FONT_SIZE_RESTORE@<>D");
    ASSERT_EQ(draw.drawn.size(), 4u);
    // The recording engine's second glyph offsets are (1, 2).
    EXPECT_EQ(draw.drawn[2].x, draw.drawn[0].x + 1) << "C starts its own line";
    EXPECT_EQ(draw.drawn[2].y - draw.drawn[0].y, 12 + 41 + 2) << "the large font's lines: ruby band + 41";
    EXPECT_EQ(draw.drawn[3].y, draw.drawn[2].y);
    // After the restore, the page's line height is back to the normal font plus the ruby band of
    // 12.
    EXPECT_EQ(page.lineHeight, kTestFontHeight + 12);
}

// Laying out another text replaces the reported stop, from 2 for the \p wait to 1, but must leave
// the read offset alone. Otherwise the next pass would not resume at Two.
TEST_F(TalkDrawTest, LayingOutAnotherTextKeepsTheScriptsReadPosition) {
    Start("One\\pTwo");
    const uint32_t offset = draw.ReadOffset();
    std::string other = "Other";
    draw.LayOutText(other.data(), uint32_t(other.size()));
    EXPECT_EQ(Stop(), (StopWords{1, 0, 0}));
    EXPECT_EQ(draw.ReadOffset(), offset);
    Pass();
    EXPECT_EQ(DrawnLines(), (Lines{"Two"}));
}

// Byte 83 takes the colon after it as its second half, so the first "L" is no label, and "LL" is
// no match for L. The result points just past the closing quote, at C. An empty name returns the
// start of the text and an unknown one its terminating zero.
TEST(TalkLabelTest, LabelsAreFoundWholeAndNeverInsideATwoByteCharacter) {
    const std::string text = "\x83:\"L\"A:\"LL\"B:\"L\"C";
    EXPECT_EQ(TalkLabel_Find(0, text.c_str(), "L"), text.c_str() + text.find('C'));
    EXPECT_EQ(TalkLabel_Find(0, text.c_str(), ""), text.c_str());
    EXPECT_EQ(*TalkLabel_Find(0, text.c_str(), "M"), 0);
}

// Lengths are in bytes and count the breaks inside a message but not those before its end: ab,
// CRLF and cd make 6, while ab, one line feed and cd make 5. Text with neither a key wait nor an
// empty line returns -1.
TEST(TalkMessageLengthTest, AMessageEndsBeforeTheBreaksInFrontOfItsKeyWaitOrAtAnEmptyLine) {
    const struct {
        const char* text;
        int32_t length;
    } cases[] = {{"ab\r\n\\k", 2}, {"ab\\k", 2}, {"ab\r\ncd\r\n\r\nx", 6}, {"ab\ncd\n\\l", 5}, {"ab\r\ncd", -1}};
    for (const auto& c : cases) EXPECT_EQ(TalkMessage_Length(0, c.text), c.length) << c.text;
}
}  // namespace

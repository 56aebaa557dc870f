/*
 * Exercises the word filter from its list files to its masked output. Lists are written to the
 * scratch game folder, loaded and normalised; input text is then normalised the same way, so kana,
 * letter case and converted characters compare equal. A table of positions leads from each
 * normalised byte back to the typed text, which is where the masking happens. The filter's lists
 * are shared state, so each test starts and ends with a reset. The closing test sends random bytes
 * through all the readers of the shared exercise header.
 */
#include "files/word_filter.h"

#include <random>
#include <string>
#include <vector>

#include "files/file_test_support.h"
#include "files/text/text_readers_exercise.h"

namespace {

// Shift-JIS bytes of the test words.
const std::string kHiraganaKata = "\x82\xA9\x82\xBD";  // hiragana ka, ta
const std::string kKatakanaKata = "\x83\x4A\x83\x5E";  // katakana ka, ta

class WordFilterTest : public FileLayerTest {
protected:
    void SetUp() override {
        // The base set-up runs first and the base tear-down last, so the filter is reset while the
        // base fixture is in place.
        FileLayerTest::SetUp();
        WordFilter_Reset();
    }
    void TearDown() override {
        WordFilter_Reset();
        FileLayerTest::TearDown();
    }

    // Writes the three list files and loads them as the global resources do.
    void LoadLists(const std::vector<std::string>& banned, const std::string& convert = "",
                   const std::string& phones = "") {
        std::string text;
        for (const std::string& word : banned) text += word + "\r\n";
        WriteDiskFile(gameFolder / "System/str_jp/bannedword.txt", text);
        WriteDiskFile(gameFolder / "System/str_jp/InputCharacterConvertTable.csv", convert);
        WriteDiskFile(gameFolder / "System/str_jp/bannedPhoneNumber.txt", phones);
        // The text kind must be set before the loads, which fail without it. The words are
        // normalised last, once both they and the conversion table are in.
        WordFilter_SetTextKind(0);
        // A failed assertion here leaves this helper but not the calling test, which would go on
        // with incomplete lists.
        ASSERT_TRUE(WordFilter_LoadBannedWords());
        ASSERT_TRUE(WordFilter_LoadConvertTable());
        ASSERT_TRUE(WordFilter_LoadPhoneNumbers());
        WordFilter_NormalizeBannedWords();
    }

    // What one masking call gives: whether the text was clean, the text afterwards, and for each
    // source byte the number of the pass that masked it, 0 for none.
    struct Masked {
        bool clean;
        std::string text;
        std::vector<int> passes;
    };

    static Masked Mask(const std::string& input) {
        // Masking writes into the text, so it gets its own terminated copy.
        std::vector<char> text(input.begin(), input.end());
        text.push_back('\0');
        uint8_t passes[kWordFilterBufferSize];
        Masked result;
        result.clean = WordFilter_MaskText(false, text.data(), passes);
        result.text = text.data();
        // The pass numbers are copied only after a hit, and only for bytes within the filter's
        // limit, because the array starts without values.
        if (!result.clean) result.passes.assign(passes, passes + std::min<size_t>(input.size(), kWordFilterTextMax));
        return result;
    }
};

TEST_F(WordFilterTest, ListsLoadOnlyOnceTheTextKindIsSet) {
    WriteDiskFile(gameFolder / "System/str_jp/bannedword.txt", "bad\r\n");
    EXPECT_FALSE(WordFilter_LoadBannedWords());
    EXPECT_EQ(WordFilter_BannedWordCount(), 0);
    EXPECT_TRUE(WordFilter_IsClean("bad", false));
    WordFilter_SetTextKind(0);
    // The kind is set now, but these two files do not exist, so the loads still fail. With no
    // phone list, ten digits are accepted.
    EXPECT_FALSE(WordFilter_LoadConvertTable());
    EXPECT_FALSE(WordFilter_LoadPhoneNumbers());
    EXPECT_TRUE(WordFilter_CheckPhoneNumber("0000000000", 10));

    // Lines split at CR; empty lines and lines over 254 bytes are dropped.
    LoadLists({"bad", "", std::string(255, 'z'), std::string(254, 'y'), "badder"});
    // The three are "bad", the 254-byte line and "badder".
    EXPECT_EQ(WordFilter_BannedWordCount(), 3);
    char normalised[kWordFilterBufferSize];
    WordFilter_Normalize(normalised, "the baddermost", nullptr);
    // BAD and BADDER both match at the same place; the longer one is reported although the shorter
    // stands first in the file.
    EXPECT_STREQ(WordFilter_FindBannedWord(normalised, false), "BADDER");
    EXPECT_EQ(WordFilter_FindBannedWord("", false), nullptr);
    EXPECT_EQ(WordFilter_FindBannedWord(nullptr, true), nullptr);
}

TEST_F(WordFilterTest, MatchesAcrossKanaLetterCaseAndTheConversionTable) {
    // Full-width capitals convert to ASCII, so "abc" typed any way matches.
    LoadLists({kKatakanaKata, "abc"}, "\x82\x60,A\r\n\x82\x61,B\r\n\x82\x62,C\r\n\x82\x63\r\nunreached,x\r\n");
    struct Case {
        std::string text;
        bool clean;
    };
    const std::vector<Case> cases = {
        {"x" + kHiraganaKata, false},
        {kKatakanaKata, false},
        {"ABC", false},
        {"aBc", false},
        {"\x82\x81\x82\x61" "c", false},  // full-width small a, full-width B, ASCII c
        {"\x82\x60\x82\x61\x82\x62", false},
        {"ab c", true},
        {"\x82\xA9", true},
        {"", true},
    };
    // The full-width small a has no row in the table, so its case relies on letter-case folding as
    // well as on conversion. A blank between the letters, or just one of the two kana, is no
    // match.
    for (const Case& c : cases) EXPECT_EQ(WordFilter_IsClean(c.text.c_str(), false), c.clean) << c.text;

    int32_t positions[kWordFilterBufferSize];
    char out[kWordFilterBufferSize];
    WordFilter_Normalize(out, ("a" + kHiraganaKata).c_str(), positions);
    EXPECT_EQ(std::string(out), "A" + kKatakanaKata);
    // Single bytes are marked by the text's length added to their position.
    EXPECT_EQ(std::vector<int32_t>(positions, positions + 6), (std::vector<int32_t>{5, 1, 1, 3, 3, -1}));

    EXPECT_STREQ(WordFilter_Search("abab", "ba"), "abab" + 1);
    EXPECT_EQ(WordFilter_Search("\x82\x62\x62", "\x62\x62"), nullptr);  // a trail byte starts no match
    EXPECT_EQ(WordFilter_Search("a", ""), nullptr);
    // An empty pattern is found in an empty text but not in "a".
    EXPECT_NE(WordFilter_Search("", ""), nullptr);
}

TEST_F(WordFilterTest, MasksEveryOccurrenceOnePassEach) {
    LoadLists({"bad", kKatakanaKata});
    Masked twice = Mask("xbadyBAD");
    EXPECT_FALSE(twice.clean);
    EXPECT_EQ(twice.text, "x***y***");
    // The first word found gets 1 and the second 2, which lets a caller tell the occurrences
    // apart.
    EXPECT_EQ(twice.passes, (std::vector<int>{0, 1, 1, 1, 0, 2, 2, 2}));

    // A two-byte source character is masked whole.
    Masked kana = Mask(kHiraganaKata + "!");
    EXPECT_EQ(kana.text, "****!");
    EXPECT_EQ(kana.passes, (std::vector<int>{1, 1, 1, 1, 0}));

    Masked clean = Mask("fine");
    EXPECT_TRUE(clean.clean);
    EXPECT_EQ(clean.text, "fine");
    // A null text counts as clean, and then no array for the passes is needed.
    EXPECT_TRUE(WordFilter_MaskText(false, nullptr, nullptr));

    // Texts past 255 bytes: only the first 255 are looked at or written.
    const std::string longText = "bad" + std::string(400, 'x') + "bad\x83";
    Masked cut = Mask(longText);
    // The second "bad" starts at byte 403 and stays readable, as does everything else behind the
    // first three bytes.
    EXPECT_EQ(cut.text, "***" + longText.substr(3));
    EXPECT_TRUE(WordFilter_IsClean((std::string(300, 'x') + "bad").c_str(), false));
    // A two-byte character that would cross the 255-byte limit is left out whole.
    EXPECT_TRUE(WordFilter_IsClean((std::string(254, 'x') + kHiraganaKata).c_str(), false));
    // 251 bytes plus the four of the word are exactly 255, so the word is still seen in full.
    EXPECT_FALSE(WordFilter_IsClean((std::string(251, 'x') + kHiraganaKata).c_str(), false));
    // A lead byte before the terminator stands alone.
    EXPECT_EQ(Mask("ba\x83").text, "ba\x83");
    EXPECT_EQ(Mask("bad\x83").text, "***\x83");
}

TEST_F(WordFilterTest, ConversionsThatGrowStayInsideTheBuffers) {
    LoadLists({"QQQQ"}, "\x82\x63," + std::string(40, 'Q') + "\r\n");
    std::string text;
    for (int i = 0; i < 120; ++i) text += "\x82\x63";
    char out[kWordFilterBufferSize];
    int32_t positions[kWordFilterBufferSize];
    WordFilter_Normalize(out, text.c_str(), positions);
    // Each two-byte character grows to 40 letters. Six of them make 240; a seventh would need 280,
    // so it is left out whole instead of being cut.
    EXPECT_EQ(std::string(out), std::string(240, 'Q'));
    // The last letter comes from the sixth character, which starts at byte 5 * 2 = 10 of the
    // source.
    EXPECT_EQ(positions[239], 10);
    EXPECT_EQ(positions[240], -1);
    Masked masked = Mask(text);
    EXPECT_FALSE(masked.clean);
    // Those six characters are twelve source bytes, all masked. The others had no room in the
    // normalised text and stay as typed.
    EXPECT_EQ(masked.text.substr(0, 12), std::string(12, '*'));
    EXPECT_EQ(masked.text.substr(12), text.substr(12));
}

TEST_F(WordFilterTest, PiecesKeepOnlyWordsBuiltAcrossThem) {
    const char* pieces[] = {"AB", "CD"};
    char out[kWordFilterBufferSize];
    LoadLists({"BC"});
    EXPECT_FALSE(WordFilter_MaskPieces(out, false, pieces, 2));
    // The word spans the joint between the pieces, so its two letters are masked in the joined
    // output.
    EXPECT_STREQ(out, "A**D");
    LoadLists({"AB"});
    // A word lying inside a single piece still makes the result false, but the joined text is
    // returned unmasked. This also shows that a new load replaces the old words, since "BC" would
    // have been masked.
    EXPECT_FALSE(WordFilter_MaskPieces(out, false, pieces, 2));
    EXPECT_STREQ(out, "ABCD");
    LoadLists({"ZZ"});
    EXPECT_TRUE(WordFilter_MaskPieces(out, false, pieces, 2));
    EXPECT_STREQ(out, "ABCD");
    const char* empty[] = {"", nullptr};
    // Empty and null pieces are both accepted and add nothing to the output.
    EXPECT_TRUE(WordFilter_MaskPieces(out, false, empty, 2));
    EXPECT_STREQ(out, "");
}

TEST_F(WordFilterTest, PhoneNumbersCountUpToEight) {
    LoadLists({}, "", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n\r\n0\r\n");
    struct Case {
        std::string text;
        uint32_t length;
        bool accepted;
    };
    // Nine hits refuse a text and eight pass. Other characters between the digits do not restart
    // the count. Reading stops at the given length or at a terminator, whichever comes first, so
    // the last case counts four.
    const std::vector<Case> cases = {
        {"123456789", 9, false},
        {"12345678", 8, true},
        {"1a2b3c4d5e6f7g8h9", 17, false},
        {"123456789", 8, true},
        {"0000000000", 10, true},  // 0 comes after the blank row that ends the list
        {"", 0, true},
        {std::string("1234\0" "56789", 10), 10, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordFilter_CheckPhoneNumber(c.text.data(), c.length), c.accepted) << c.text;
}

// Random texts rich in the bytes the readers treat specially, through every
// reader; run under AddressSanitizer this shows any read or write outside
// the texts and the filter's buffers.
TEST_F(WordFilterTest, RandomTextsStayInsideTheirBuffers) {
    LoadLists({"bad", "AB", kKatakanaKata}, "\x82\x60,A\r\n\x82\x63," + std::string(30, 'D') + "\r\n",
              "1\r\n2\r\n34\r\n");
    const char bytesOfNote[] = "\"\",\r\n\r\x1A\0/*\t []=<>-ab\x81\x82\x83\x40\x5C\xA1\xFE\xFF\x01\x02";
    // The size is given explicitly because the list contains a zero byte, which would end a plain
    // C string; the literal's own terminator is left out.
    const std::string special(bytesOfNote, sizeof(bytesOfNote) - 1);
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(20261213);
    for (int round = 0; round < 300; ++round) {
        // Sizes run from 0 to 4096. The first byte selects the text kind, and an empty input
        // returns at once.
        std::vector<uint8_t> bytes(random() % 4097);
        // About three bytes in four come from the special list and the rest take any value, so
        // quotes, line ends and lead bytes meet often.
        for (uint8_t& byte : bytes)
            byte = (random() % 4) ? uint8_t(special[random() % special.size()]) : uint8_t(random());
        text_readers::Exercise(bytes.data(), bytes.size());
    }
}

}  // namespace

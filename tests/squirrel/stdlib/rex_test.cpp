// The regular-expression engine on its own, through its C interface.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "squirrel/sqstdlib.h"

namespace {

// Checks the regular-expression functions without a VM: patterns are compiled, run over fixed
// texts, and the reported pointers turned into offsets or strings. Compile hands the raw
// expression to a RexPtr, which frees it at scope end, and Search adds one search on top of that.
// Tests that expect a refusal call sqstd_rex_compile directly. Captures are read from the
// expression itself, so a search or match has to come before sqstd_rex_getsubexp.
struct RexDeleter {
  void operator()(SQRex* r) const { sqstd_rex_free(r); }
};
using RexPtr = std::unique_ptr<SQRex, RexDeleter>;

// Uses EXPECT because ASSERT can't be used in a function that returns a value, so a refused
// pattern comes back as a null pointer that the caller has to test, as Search does.
RexPtr Compile(const char* pattern) {
  const char* error = nullptr;
  RexPtr rex(sqstd_rex_compile(pattern, &error));
  EXPECT_TRUE(rex) << pattern << ": " << (error ? error : "");
  return rex;
}

// The first match as "begin,end" offsets, or "none".
std::string Search(const char* pattern, const std::string& text) {
  RexPtr rex = Compile(pattern);
  if (!rex) return "bad pattern";
  const char *b = nullptr, *e = nullptr;
  if (!sqstd_rex_searchrange(rex.get(), text.data(), text.data() + text.size(), &b, &e)) return "none";
  return std::to_string(b - text.data()) + "," + std::to_string(e - text.data());
}

// Leftmost wins over longest: b* on abbb stops at offset 0 with an empty match, 0,0. Alternatives
// are tried in written order: for (a|ab)(c|bcd) on abcd, a then bcd gives 0,4, where ab then c
// would give 0,3.
TEST(Rex, SearchFindsTheLeftmostGreedyMatch) {
  struct Case {
    const char* pattern;
    const char* text;
    const char* expected;
  } cases[] = {
      {"abc", "xxabcxx", "2,5"},
      {"a.c", "a\nc", "0,3"},
      {"b*", "abbb", "0,0"},
      {"ab*", "xabbbc", "1,5"},
      {"ab+c", "ac abbc", "3,7"},
      {"colou?r", "my color", "3,8"},
      {"a{3}", "aaaaa", "0,3"},
      {"a{2,}", "baaaa", "1,5"},
      {"a{2,3}", "aaaa", "0,3"},
      {"a{0}b", "ab", "1,2"},
      {"cat|dog", "hotdog", "3,6"},
      {"(a|ab)(c|bcd)", "abcd", "0,4"},
      {"^ab", "abab", "0,2"},
      {"^ab", "xab", "none"},
      {"ab$", "abab", "2,4"},
      {"^$", "", "0,0"},
      {"[a-c]+", "xxbcaz", "2,5"},
      {"[^a-c]+", "abxyc", "2,4"},
      {"[\\d_]+", "ab12_3c", "2,6"},
      {"\\d+", "abc 123", "4,7"},
      {"\\D+", "12ab3", "2,4"},
      {"\\w+", "  hi_there", "2,4"},
      {"\\s+", "a \t\nb", "1,4"},
      {"\\x+", "zz0fAg", "2,5"},
      {"\\a+", "12Ab3", "2,4"},
      {"\\l+", "ABcdE", "2,4"},
      {"\\u+", "abCDe", "2,4"},
      {"\\p+", "ab,.;c", "2,5"},
      {"\\c", "ab\x01", "2,3"},
      {"\\bcat\\b", "concat cat", "7,10"},
      {"\\Bcat", "cat concat", "7,10"},
      {"\\.", "a.b", "1,2"},
      {"a\\tb", "a\tb", "0,3"},
      {"(?:ab)+", "xababa", "1,5"},
      {"(a*)*b", "aaab", "0,4"},
      {"(a|b)*c", "ababx", "none"},
      {"x*", "", "0,0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Search(c.pattern, c.text), c.expected) << c.pattern << " on \"" << c.text << "\"";
  }
}

TEST(Rex, BadPatternsAreRefusedWithAMessage) {
  for (const char* pattern : {"(ab", "ab)", "[abc", "[]", "[z-a]", "a{", "a{2", "a{3,2}", "*a", "a**", "a+?", "\\",
                              "a{99999}", "^*", "((((a)))"}) {
    const char* error = nullptr;
    SQRex* rex = sqstd_rex_compile(pattern, &error);
    EXPECT_EQ(rex, nullptr) << pattern;
    EXPECT_NE(error, nullptr) << pattern;
    sqstd_rex_free(rex);
  }
}

TEST(Rex, HugeCountedRepeatsAreRefusedNotExpanded) {
  const char* error = nullptr;
  // Expanding this would take 1000 * 1000 * 1000 = 1,000,000,000 copies of a, so the limit has to
  // act before the copies are made.
  EXPECT_EQ(sqstd_rex_compile("((a{1000}){1000}){1000}", &error), nullptr);
  EXPECT_STREQ(error, "expression too big");
  std::string deep(200, '(');
  EXPECT_EQ(sqstd_rex_compile(deep.c_str(), &error), nullptr);
}

TEST(Rex, MatchNeedsTheWholeText) {
  RexPtr rex = Compile("a+b?");
  EXPECT_TRUE(sqstd_rex_match(rex.get(), "aaab"));
  EXPECT_TRUE(sqstd_rex_match(rex.get(), "a"));
  EXPECT_FALSE(sqstd_rex_match(rex.get(), "aabx"));
  EXPECT_FALSE(sqstd_rex_match(rex.get(), ""));
  // A whole match may need a shorter choice than the greedy one first tried.
  RexPtr alt = Compile("(a|ab)c?");
  // a is tried first, c? then takes nothing and b is left over, so the engine has to go back to
  // the second branch.
  EXPECT_TRUE(sqstd_rex_match(alt.get(), "ab"));
}

TEST(Rex, CapturesReportEachGroupOfTheLastMatch) {
  RexPtr rex = Compile("(\\w+)@(\\w+)(\\.com)?");
  // The count includes the whole match as group 0, so three pairs of parentheses give 4 and the
  // valid indexes are 0 to 3.
  EXPECT_EQ(sqstd_rex_getsubexpcount(rex.get()), 4);
  const char* text = "mail: bob@example now";
  const char *b = nullptr, *e = nullptr;
  ASSERT_TRUE(sqstd_rex_search(rex.get(), text, &b, &e));
  SQRexMatch m;
  ASSERT_TRUE(sqstd_rex_getsubexp(rex.get(), 0, &m));
  EXPECT_EQ(std::string(m.begin, m.len), "bob@example");
  ASSERT_TRUE(sqstd_rex_getsubexp(rex.get(), 1, &m));
  EXPECT_EQ(std::string(m.begin, m.len), "bob");
  ASSERT_TRUE(sqstd_rex_getsubexp(rex.get(), 2, &m));
  EXPECT_EQ(std::string(m.begin, m.len), "example");
  // The call still succeeds for a valid index; a null begin marks the unused group, while index 4
  // below makes the call itself fail.
  ASSERT_TRUE(sqstd_rex_getsubexp(rex.get(), 3, &m));
  EXPECT_EQ(m.begin, nullptr);  // the optional group took no part
  EXPECT_FALSE(sqstd_rex_getsubexp(rex.get(), 4, &m));
  // A repeated group keeps its last iteration; a failed branch leaves no trace.
  RexPtr rep = Compile("(?:(a)|(b))+");
  ASSERT_TRUE(sqstd_rex_match(rep.get(), "aab"));
  ASSERT_TRUE(sqstd_rex_getsubexp(rep.get(), 2, &m));
  EXPECT_EQ(std::string(m.begin, m.len), "b");
}

TEST(Rex, PathologicalPatternsFinishOnLongTexts) {
  // Exponential for a plain backtracker; the visited table keeps it linear,
  // and the explicit stack keeps a long text from exhausting the C stack.
  std::string text(5000, 'a');
  EXPECT_EQ(Search("(a*)*b", text), "none");
  EXPECT_EQ(Search("(a|aa)+$", text), "0,5000");
  std::string big(200000, 'x');
  EXPECT_EQ(Search(".*y", big), "none");
  EXPECT_EQ(Search("x+$", big), "0,200000");
}

TEST(Rex, BytesAboveAsciiAreOrdinaryCharacters) {
  // The + binds to the last byte, not to the two-byte pair, so 82 a0 a0 matches from 1 to 4.
  EXPECT_EQ(Search("\x82\xa0+", "a\x82\xa0\xa0z"), "1,4");
  EXPECT_EQ(Search("[\x80-\xff]+", "ab\x93\xfa\x96{"), "2,5");
}

}  // namespace

namespace {

// Every pattern of up to four characters over the metacharacters either
// compiles or is refused with a message, and every compiled one searches
// and matches a few texts without fault (the sanitizer build checks the
// memory side).
TEST(Rex, EveryShortPatternCompilesOrIsRefused) {
  // Nineteen characters give 1 + 19 + 361 + 6,859 + 130,321 = 137,561 patterns, the empty one
  // included.
  const std::string alphabet = "a(|)*+?[]^-\\{},.$b2";
  const char* texts[] = {"", "a", "ab-{2}", "aab.b$^", "(a|b)*"};
  std::string pattern;
  size_t compiled = 0;
  // A lambda can't name itself, so it receives itself as self. All levels share pattern, and each
  // push_back is undone after the recursive call so the next character extends the same prefix.
  auto visit = [&](auto&& self, size_t depth) -> void {
    const char* error = nullptr;
    if (SQRex* rex = sqstd_rex_compile(pattern.c_str(), &error)) {
      ++compiled;
      for (const char* text : texts) {
        const char *b = nullptr, *e = nullptr;
        if (sqstd_rex_search(rex, text, &b, &e)) {
          EXPECT_TRUE(b >= text && b <= e && e <= text + std::strlen(text)) << pattern;
        }
        sqstd_rex_match(rex, text);
      }
      sqstd_rex_free(rex);
    } else {
      EXPECT_NE(error, nullptr) << pattern;
    }
    if (depth == 4) return;
    for (char c : alphabet) {
      pattern.push_back(c);
      self(self, depth + 1);
      pattern.pop_back();
    }
  };
  visit(visit, 0);
  // Without a floor, a compiler that refused nearly everything would still pass the loop above.
  EXPECT_GT(compiled, 1000u);
}

}  // namespace

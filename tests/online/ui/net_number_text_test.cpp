// Numbers, percentages, times and dates on the recording draw list: what each
// form shows, where its pieces land, that its draw returns what its measure
// says, and what it leaves behind in the font state.
#include "net_text_fixture.h"

#include <climits>
#include <functional>
#include <utility>

#include "online/ui/net_number_text.h"

namespace {
constexpr int32_t kNumX = 100, kNumY = 200, kNumLayer = 100;

// Unit word n: n + 1 copies of the n-th letter, so both its letter and its
// width tell which word a form took: unit 0 "a" (10 pixels) ... unit 10
// "kkkkkkkkkkk" (110 pixels).
std::string Unit(int32_t n) { return std::string(size_t(n + 1), char('a' + n)); }

// A run of glyphs 10 pixels apart on one line: a number or a word.
using Piece = std::pair<std::string, int32_t>;

// One form: what it draws, what its measure answers (null: it has none), and
// what it must show.
struct FormCase {
    const char* label;
    // The grouping state in force before each call. Some forms follow it and others override it,
    // so it is an input of the case and not just decoration.
    bool styleGrouping;
    // A form that only measures, such as a widest width, goes in this slot as well. It queues
    // nothing, so its pieces are empty and its layer count is 0.
    std::function<int32_t()> draw;
    std::function<int32_t()> measure;
    // Listed in the order the glyphs are queued, which need not be left to right, each with the x
    // of its first glyph.
    std::vector<Piece> pieces;
    int32_t width;
    int32_t layer;
    // Grouping is global, so whatever a form leaves here is what the next number drawn by the
    // style will get. Both the measure and the draw are held to it.
    bool groupingAfter;
};

// The unit words set to Unit(n), pieces of the queued text and a count of
// what sits on a layer.
class NetNumberTextTest : public NetTextTest {
protected:
    // The unit words outlive a test, so they are reset on both sides of it. The base fixture is
    // set up first and torn down last, which keeps it in place while the words are handled.
    void SetUp() override {
        NetTextTest::SetUp();
        NetUnit_ResetTexts();
        for (int32_t n = 0; n < kNetUnitCount; ++n) NetUnit_SetUnitText(n, Unit(n).c_str());
    }
    void TearDown() override {
        NetUnit_ResetTexts();
        NetTextTest::TearDown();
    }
    // Joins the queued glyphs back into runs. A glyph belongs to the current run only if it sits
    // exactly one advance after the previous one and on the same y; otherwise it opens a new run.
    std::vector<Piece> Pieces() const {
        std::vector<Piece> pieces;
        // INT_MIN matches no real position, so the first glyph opens a run and pieces.back() below
        // has something to refer to.
        int32_t nextX = INT_MIN, lastY = INT_MIN;
        for (const QueuedGlyph& glyph : Queued()) {
            // The y test matters where a word follows a number with no gap: "1" at 276 ends at
            // 286, just where the next word of a record line starts, and only their different
            // heights keep them apart.
            if (glyph.x != nextX || glyph.y != lastY) pieces.emplace_back("", glyph.x);
            pieces.back().first += glyph.c;
            nextX = glyph.x + kAdvance;
            lastY = glyph.y;
        }
        return pieces;
    }
    // How many commands sit on one layer of the list.
    int32_t QueuedOnLayer(int32_t layer) const {
        int32_t count = 0;
        // The walk starts after the layer's own head node and ends at the next head or at the end
        // of the chain, so commands of a following layer are not counted.
        for (const DrawNode* node = texts.layers[layer].next; node && node->kind != kDrawCmdHead; node = node->next)
            ++count;
        return count;
    }
    // Runs each form twice from the same grouping state, first its measure and then its draw, and
    // expects one width from both. A layout that places text by the measure relies on that
    // equality.
    void RunForms(const std::vector<FormCase>& cases) {
        for (const FormCase& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (c.styleGrouping ? ", grouping on" : ""));
            NetFont_SetGrouping(c.styleGrouping);
            if (c.measure) {
                EXPECT_EQ(c.measure(), c.width) << "measure";
                EXPECT_EQ(g_NetFontState.grouping, c.groupingAfter) << "grouping after the measure";
                // The measure may have turned grouping off, so it is set again; otherwise the draw
                // would start from a different state than the case names.
                NetFont_SetGrouping(c.styleGrouping);
            }
            // Empties the recorded text, so that the pieces and the layer count below belong to
            // this draw alone.
            Forget();
            EXPECT_EQ(c.draw(), c.width) << "draw";
            EXPECT_EQ(Pieces(), c.pieces);
            // Comparing the layer's count with the total catches a glyph that landed on another
            // layer, which the pieces would not show.
            EXPECT_EQ(QueuedOnLayer(c.layer), int32_t(Queued().size())) << "every glyph on layer " << c.layer;
            EXPECT_EQ(g_NetFontState.grouping, c.groupingAfter) << "grouping after the draw";
            // Some forms place their text by switching the alignment. It has to be back at left
            // afterwards, or the next text drawn would shift.
            EXPECT_EQ(g_NetFontState.numberAlign, kNetAlignLeft);
            EXPECT_EQ(g_NetFontState.textAlign, kNetAlignLeft);
        }
    }
    std::vector<int32_t> QueuedYs() const {
        std::vector<int32_t> ys;
        for (const QueuedGlyph& glyph : Queued()) ys.push_back(glyph.y);
        return ys;
    }
};

TEST_F(NetNumberTextTest, PlainNumbersShowTheirCapsAtTheirPlaces) {
    // Each glyph, commas and signs included, is 10 pixels wide, so places follow from the text. A
    // right form starts at x less the width: "42" is 20 wide and starts at 80. A centred form
    // starts at x less half of it: "1,000" is 50 wide and starts at 75. The 6- and 8-digit forms
    // group their digits whatever the style says and leave grouping off, while the 3- and 11-digit
    // forms leave it as they found it.
    const std::vector<FormCase> cases = {
        {"3-digit over its cap", false, [] { return NetNum_Draw3(kNumX, kNumY, 1234, kNumLayer); },
         [] { return NetNum_Measure3(1234); }, {{"999", 100}}, 30, kNumLayer, false},
        {"3-digit on its fixed layer", true, [] { return NetNum_Draw3(kNumX, kNumY, 7); }, nullptr, {{"7", 100}}, 10,
         kNetNumberLayer, true},
        {"3-digit right", false,
         [] { return NetNum_Draw3Right(kNumX, kNumY, 42, kNumLayer); },
         nullptr, {{"42", 80}}, 20, kNumLayer, false},
        {"3-digit centred, half towards zero", false, [] { return NetNum_Draw3Centred(kNumX, kNumY, 123); }, nullptr,
         {{"123", 85}}, 30, kNetNumberLayer, false},
        {"6-digit grouped for the call", false, [] { return NetNum_Draw6(kNumX, kNumY, 1234567, kNumLayer); },
         [] { return NetNum_Measure6(1234567); }, {{"999,999", 100}}, 70, kNumLayer, false},
        {"6-digit turns a style's grouping off", true, [] { return NetNum_Draw6(kNumX, kNumY, 1000, kNumLayer); },
         [] { return NetNum_Measure6(1000); }, {{"1,000", 100}}, 50, kNumLayer, false},
        {"6-digit centred", false, [] { return NetNum_Draw6Centred(kNumX, kNumY, 1000); }, nullptr, {{"1,000", 75}}, 50,
         kNetNumberLayer, false},
        {"8-digit below 0", false,
         [] { return NetNum_Draw8(kNumX, kNumY, -5, kNumLayer); },
         [] { return NetNum_Measure8(-5); }, {{"0", 100}}, 10, kNumLayer, false},
        {"8-digit over its cap", true, [] { return NetNum_Draw8(kNumX, kNumY, INT_MAX, kNumLayer); },
         [] { return NetNum_Measure8(INT_MAX); }, {{"99,999,999", 100}}, 100, kNumLayer, false},
        {"8-digit right", false,
         [] { return NetNum_Draw8Right(kNumX, kNumY, 1000, kNumLayer); },
         nullptr, {{"1,000", 50}}, 50, kNumLayer, false},
        {"11-digit above 32 bits", false, [] { return NetNum_Draw11(kNumX, kNumY, 5000000000); },
         [] { return NetNum_Measure11(5000000000); }, {{"5000000000", 100}}, 100, kNetNumberLayer, false},
        {"11-digit as the style groups", true, [] { return NetNum_Draw11(kNumX, kNumY, 5000000000); },
         [] { return NetNum_Measure11(5000000000); }, {{"5,000,000,000", 100}}, 130, kNetNumberLayer, true},
        {"11-digit over its cap", false, [] { return NetNum_Draw11(kNumX, kNumY, 1000000000000); }, nullptr,
         {{"99999999999", 100}}, 110, kNetNumberLayer, false},
        {"11-digit right, below 0", false,
         [] { return NetNum_Draw11Right(kNumX, kNumY, INT64_MIN, kNumLayer); },
         nullptr, {{"0", 90}}, 10, kNumLayer, false},
        {"unsigned, uncapped", false, [] { return NetNum_DrawUnsigned(kNumX, kNumY, UINT_MAX, kNumLayer); },
         [] { return NetNum_MeasureUnsigned(UINT_MAX); }, {{"4294967295", 100}}, 100, kNumLayer, false},
        {"signed, uncapped", false, [] { return NetNum_DrawSigned(kNumX, kNumY, INT_MIN, kNumLayer); },
         [] { return NetNum_MeasureSigned(INT_MIN); }, {{"-2147483648", 100}}, 110, kNumLayer, false},
        {"signed, right by the alignment", false, [] { return NetNum_DrawSignedRight(kNumX, kNumY, -12, kNumLayer); },
         nullptr, {{"-12", 70}}, 30, kNumLayer, false},
        {"a text", false, [] { return NetNum_DrawText(kNumX, kNumY, "1:2", kNumLayer); },
         [] { return NetNum_MeasureText("1:2"); },
         {{"1:2", 100}}, 30, kNumLayer, false},
        {"a text centred by the alignment", false, [] { return NetNum_DrawTextCentred(kNumX, kNumY, "AB", kNumLayer); },
         nullptr, {{"AB", 90}}, 20, kNumLayer, false},
        {"a text ending at the fixed place", false, [] { return NetNum_DrawTextAtFixedRight(kNumY, "AB"); }, nullptr,
         {{"AB", kNetFixedTextRight - 20}}, 20, 0, false},
        {"a null text", false, [] { return NetNum_DrawText(kNumX, kNumY, nullptr, kNumLayer); },
         [] { return NetNum_MeasureText(nullptr); }, {}, 0, kNumLayer, false},
    };
    RunForms(cases);
}

// A side effect callers have to allow for: after an 8-digit number, even one that was only
// measured, the text font is slot 0 and any other font must be chosen again.
TEST_F(NetNumberTextTest, EightDigitFormsPutTheTextFontOnSlotZero) {
    NetFont_SetFont(3);
    NetNum_Measure8(1);
    EXPECT_EQ(g_NetFontState.textFont, 0);
    // The measure has already moved the font to slot 0, so slot 3 is chosen again; without this
    // the draw's own effect could not be seen.
    NetFont_SetFont(3);
    NetNum_Draw8(kNumX, kNumY, 1, kNumLayer);
    EXPECT_EQ(g_NetFontState.textFont, 0);
}

TEST(NetNumberCaps, ValuesAreCappedAndDifferencesNeverOverflow) {
    EXPECT_EQ(NetNum_Clamp3(1234), 999u);
    EXPECT_EQ(NetNum_Clamp3(999), 999u);
    EXPECT_EQ(NetNum_Clamp6(1234567), 999999u);
    EXPECT_EQ(NetNum_Clamp6(12), 12u);
    // The 8- and 11-digit caps work on signed values and have a floor as well: anything below 0
    // becomes 0.
    EXPECT_EQ(NetNum_Clamp8(-5), 0);
    EXPECT_EQ(NetNum_Clamp8(INT_MAX), 99999999);
    EXPECT_EQ(NetNum_Clamp11(INT64_MIN), 0);
    // 1 << 35 is 34359738368, beyond 32 bits but below the 11-digit cap, so it must come through
    // unchanged. A clamp that narrowed its argument would fail here.
    EXPECT_EQ(NetNum_Clamp11(int64_t(1) << 35), int64_t(1) << 35);
    EXPECT_EQ(NetNum_Clamp11(INT64_MAX), kNetCap11);
    // The subtraction has to be done in 64 bits. INT_MIN - 1 is -2147483649 and INT_MAX - INT_MIN
    // is 4294967295, and neither fits in an int32_t.
    EXPECT_EQ(NetNum_Difference(INT_MIN, 1), int64_t(INT_MIN) - 1);
    EXPECT_EQ(NetNum_Difference(INT_MAX, INT_MIN), int64_t(UINT_MAX));
}

TEST(NetNumberCaps, PercentIsWholeAndWorkedOutWide) {
    struct Case {
        uint32_t total, part;
        const char* text;
    };
    // The fraction is dropped, not rounded: 2 in 3 gives 66 and 999999 in 1000000 gives 99. A
    // total of 0 gives "0" in place of a division by zero. The formatter does not cap its result,
    // so 999999 in 1 shows as 99999900.
    const Case cases[] = {
        {3, 1, "33"},
        {0, 5, "0"},
        {3, 2, "66"},
        {999999, 999999, "100"},
        // 999999 x 10000 does not fit in 32 bits.
        {1000000, 999999, "99"},
        {UINT_MAX, UINT_MAX, "100"},
        {1, 999999, "99999900"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.part) + " in " + std::to_string(c.total));
        char text[kNetTextBuffer];
        NetText_FormatPercent(text, sizeof text, c.total, c.part);
        EXPECT_STREQ(text, c.text);
    }
    // Room for two characters and the terminator, so "99999900" is cut to "99" and still ends
    // properly.
    char small[3];
    NetText_FormatPercent(small, sizeof small, 1, 999999);
    EXPECT_STREQ(small, "99") << "a short buffer keeps what fits";
}

TEST_F(NetNumberTextTest, NumbersWithUnitWordsShowTheirWordAfterTheirGap) {
    // A width is number, gap and word added up, and the word starts after the first two. Count 5
    // is 10 + 15 + 80 = 105 with its word at 100 + 25. Right forms work back from x: 1000 is
    // capped to 999, so 30 + 15 + 80 = 125 starts at -25, left of the screen edge, and is not held
    // back. The widest forms use seven glyphs, 70 + 8 + 20 = 98 for unit 1. Percent caps both
    // counts before dividing, so 1000000 in 2000000 becomes 999999 in 999999 and shows 100, not
    // 50.
    const std::vector<FormCase> cases = {
        {"count, 15 pixels, unit 7", false, [] { return NetUnit_DrawCount3(kNumX, kNumY, 5, kNumLayer); },
         [] { return NetUnit_MeasureCount3(5); }, {{"5", 100}, {Unit(7), 125}}, 105, kNumLayer, false},
        {"count over its cap, right", false, [] { return NetUnit_DrawCount3Right(kNumX, kNumY, 1000, kNumLayer); },
         [] { return NetUnit_MeasureCount3(1000); }, {{"999", -25}, {Unit(7), 20}}, 125, kNumLayer, false},
        {"value 0, gap 8, unit 0", false, [] { return NetUnit_DrawValue0(kNumX, kNumY, 1234567, kNumLayer); },
         [] { return NetUnit_MeasureValue0(1234567); }, {{"999,999", 100}, {Unit(0), 178}}, 88, kNumLayer, false},
        {"value 0, given gap", true, [] { return NetUnit_DrawValue0(kNumX, kNumY, 5, kNumLayer, 3); },
         [] { return NetUnit_MeasureValue0(5, 3); }, {{"5", 100}, {Unit(0), 113}}, 23, kNumLayer, false},
        {"value 0, right", false, [] { return NetUnit_DrawValue0Right(kNumX, kNumY, 5, kNumLayer); }, nullptr,
         {{"5", 72}, {Unit(0), 90}}, 28, kNumLayer, false},
        {"value 0 at its fixed place", false, [] { return NetUnit_DrawValue0AtFixed(5, kNumLayer); }, nullptr,
         {{"5", kNetFixedValueX}, {Unit(0), kNetFixedValueX + 30}}, 40, kNumLayer, false},
        {"value 1, unit 1", false, [] { return NetUnit_DrawValue1(kNumX, kNumY, 1000, kNumLayer); },
         [] { return NetUnit_MeasureValue1(1000); }, {{"1,000", 100}, {Unit(1), 158}}, 78, kNumLayer, false},
        {"value 1, right", false, [] { return NetUnit_DrawValue1Right(kNumX, kNumY, 5, kNumLayer); }, nullptr,
         {{"5", 62}, {Unit(1), 80}}, 38, kNumLayer, false},
        {"value 1 at its widest", false,
         [] { return NetUnit_MeasureValue1Widest(); },
         nullptr, {}, 98, kNumLayer, false}, {"value 2, unit 2", false, [] { return NetUnit_DrawValue2(kNumX, kNumY, 5,
         kNumLayer); },
         [] { return NetUnit_MeasureValue2(5); }, {{"5", 100}, {Unit(2), 118}}, 48, kNumLayer, false},
        {"value 2, right", false, [] { return NetUnit_DrawValue2Right(kNumX, kNumY, 5, kNumLayer); }, nullptr,
         {{"5", 52}, {Unit(2), 70}}, 48, kNumLayer, false},
        {"value 2 at its widest", false, [] { return NetUnit_MeasureValue2Widest(); }, nullptr, {}, 108, kNumLayer,
         false},
        {"percent alone", false, [] { return NetUnit_DrawPercent(kNumX, kNumY, 3, 1, kNumLayer); },
         [] { return NetUnit_MeasurePercent(3, 1); }, {{"33", 100}}, 20, kNumLayer, false},
        {"percent of counts over their cap", false,
         [] { return NetUnit_DrawPercent(kNumX, kNumY, 2000000, 1000000, kNumLayer); },
         nullptr, {{"100", 100}}, 30, kNumLayer, false},
        {"percent, gap 8, the current unit", false,
         [] { return NetUnit_DrawPercentUnit(kNumX, kNumY, 3, 1, kNumLayer); },
         [] { return NetUnit_MeasurePercentUnit(3, 1); }, {{"33", 100}, {Unit(3), 128}}, 68, kNumLayer, false},
        {"percent, right with 15 pixels", false,
         [] { return NetUnit_DrawPercentUnitRight(kNumX, kNumY, 3, 1, kNumLayer, 15); },
         [] { return NetUnit_MeasurePercentUnit(3, 1, 15); }, {{"33", 25}, {Unit(3), 60}}, 75, kNumLayer, false},
        {"percent, centred", false,
         [] { return NetUnit_DrawPercentUnitCentred(kNumX, kNumY, 3, 1, kNumLayer); },
         nullptr, {{"33", 66}, {Unit(3), 94}}, 68, kNumLayer, false},
    };
    RunForms(cases);
}

TEST_F(NetNumberTextTest, PercentFormsTakeTheCurrentUnitAndAnUnknownOneIsEmpty) {
    NetUnit_SetCurrentUnit(4);
    Forget();
    EXPECT_EQ(NetUnit_DrawPercentUnit(kNumX, kNumY, 4, 1, kNumLayer), 20 + 8 + 50);
    EXPECT_EQ(Pieces(), (std::vector<Piece>{{"25", 100}, {Unit(4), 128}}));
    NetUnit_SetCurrentUnit(kNetUnitCount);
    Forget();
    // An unknown unit shows no word, but its 8-pixel gap is still part of the width: 20 + 8.
    EXPECT_EQ(NetUnit_DrawPercentUnit(kNumX, kNumY, 4, 1, kNumLayer), 28);
    EXPECT_EQ(Pieces(), (std::vector<Piece>{{"25", 100}}));
    NetUnit_SetCurrentUnit(-1);
    EXPECT_EQ(NetUnit_MeasurePercentUnit(4, 1), 28);

    // Setting a unit outside the range is ignored at either end, and reading one gives an empty
    // string and not a null pointer.
    NetUnit_SetUnitText(kNetUnitCount, "zz");
    NetUnit_SetUnitText(-1, "zz");
    EXPECT_STREQ(NetUnit_Text(kNetUnitCount), "");
    // One place of the buffer is kept for the terminator, so kNetTextBuffer - 1 letters remain.
    const std::string longWord(400, 'w');
    NetUnit_SetUnitText(5, longWord.c_str());
    EXPECT_EQ(std::string(NetUnit_Text(5)), longWord.substr(0, kNetTextBuffer - 1))
        << "a long word is cut, not run past";
}

TEST_F(NetNumberTextTest, RecordLinePrintsItsCountsAsTheyAreAndMeasuresThemCapped) {
    struct Case {
        const char* label;
        bool styleGrouping;
        uint32_t total, part;
        std::vector<Piece> pieces;
        // The draw's answer is 8 less than the distance its pieces cover. For the small counts the
        // last word starts at 386 and ends at 496, which is 396 from x, and the answer is 388.
        // Code that needs the true right end has to use the pieces' places.
        int32_t drawn;
        // The measure caps each count and groups it, while the draw prints it whole in the style's
        // grouping. The widths agree here because "999,999" and "1000000" are both seven glyphs;
        // the two texts themselves differ.
        int32_t measured;
    };
    // percent, gap, unit 3, gap, unit 9, part, unit 8, total, unit 10.
    const Case cases[] = {
        {"small counts", false, 3, 1,
         {{"33", 100}, {Unit(3), 128}, {Unit(9), 176}, {"1", 276}, {Unit(8), 286}, {"3", 376}, {Unit(10), 386}}, 388,
         388},
        {"counts over the cap", false, 2000000, 1000000,
         {{"100", 100}, {Unit(3), 138}, {Unit(9), 186}, {"1000000", 286}, {Unit(8), 356}, {"2000000", 446},
          {Unit(10), 516}},
         30 + 8 + 40 + 8 + 100 + 70 + 90 + 70 + 110 - 8, 30 + 8 + 40 + 100 + 70 + 90 + 70 + 110},
        {"counts grouped by the style", true, 5000, 1000,
         {{"20", 100}, {Unit(3), 128}, {Unit(9), 176}, {"1,000", 276}, {Unit(8), 326}, {"5,000", 416},
          {Unit(10), 466}},
         20 + 8 + 40 + 8 + 100 + 50 + 90 + 50 + 110 - 8, 20 + 8 + 40 + 100 + 50 + 90 + 50 + 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        NetFont_SetGrouping(c.styleGrouping);
        Forget();
        EXPECT_EQ(NetUnit_DrawRecord(kNumX, kNumY, c.total, c.part, kNumLayer), c.drawn);
        EXPECT_EQ(Pieces(), c.pieces);
        EXPECT_EQ(NetUnit_MeasureRecord(c.total, c.part), c.measured);
        // This holds for the case that starts with grouping on as well, so a style that wants it
        // must set it again after a record line.
        EXPECT_FALSE(g_NetFontState.grouping) << "the capped counts are grouped for the measure only";
    }
    // Unit 0 is 10 pixels wide where unit 3 was 40, so only that part of the sum changes.
    NetUnit_SetCurrentUnit(0);
    EXPECT_EQ(NetUnit_MeasureRecord(3, 1), 388 - 40 + 10) << "the measure takes the current unit";
}

TEST_F(NetNumberTextTest, ValuePairKeepsItsFirstValueStillWhileTheSecondChanges) {
    // Of these references only the second, 99, enters the places worked out below; the first one
    // and the word are just checked as stored.
    NetUnit_SetPairReference(12, 99, "ref");
    EXPECT_EQ(g_NetUnitTexts.pairReference1, 12u);
    EXPECT_STREQ(g_NetUnitTexts.referenceWord, "ref");
    // The reference pair "99ccc" is 58 wide; the first pair "5bb" 38.
    struct Case {
        uint32_t second;
        std::vector<Piece> pieces;
        int32_t width;
    };
    // The second pair ends at x = 500, so "7ccc", 48 wide, starts at 452. The first pair is placed
    // from the reference width and not from the second value: 500 - 58 - 8 - 38 = 396 in all three
    // cases. The answer is the larger of 38 + 8 + 58 = 104 and the second pair's own width, which
    // takes over at 70 + 8 + 30 = 108. The second pair is queued first, hence the order of the
    // pieces.
    const Case cases[] = {
        {7, {{"7", 452}, {Unit(2), 470}, {"5", 396}, {Unit(1), 414}}, 104},
        {1234, {{"1,234", 412}, {Unit(2), 470}, {"5", 396}, {Unit(1), 414}}, 104},
        {1234567, {{"999,999", 392}, {Unit(2), 470}, {"5", 396}, {Unit(1), 414}}, 108},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        Forget();
        EXPECT_EQ(NetUnit_DrawValuePairRight(500, kNumY, 5, c.second, kNumLayer), c.width);
        EXPECT_EQ(Pieces(), c.pieces);
        // The pair is drawn with both edges off, so these check that they are on again when it
        // returns.
        EXPECT_TRUE(g_NetFontState.textEdge);
        EXPECT_TRUE(g_NetFontState.numberEdge);
        EXPECT_FALSE(g_NetFontState.grouping);
    }
}

TEST_F(NetNumberTextTest, PairModeSetsSystemTextGlyphsOnTheLineTopAndPutsThemBack) {
    // System-text words are centred in their 24-pixel line: 7 pixels below
    // the line top with the 10-pixel font.
    constexpr int32_t kCentred = (kSysTextLineHeight - kFontHeight) / 2;
    // Draws "5bb" and returns the heights of the two letters only. The digit is queued first and
    // is dropped, because the mode is about the words.
    auto unitYs = [this] {
        Forget();
        NetUnit_DrawValue1(kNumX, kNumY, 5, kNumLayer);
        std::vector<int32_t> ys = QueuedYs();
        return std::vector<int32_t>(ys.begin() + 1, ys.end());
    };
    EXPECT_EQ(unitYs(), (std::vector<int32_t>{kNumY + kCentred, kNumY + kCentred}));
    // Begin and End must be paired: the mode stays on for every unit word drawn between them, and
    // it switches off the edges of text and numbers until End.
    NetUnit_BeginPairMode();
    EXPECT_FALSE(g_NetFontState.textEdge);
    EXPECT_FALSE(g_NetFontState.numberEdge);
    EXPECT_EQ(unitYs(), (std::vector<int32_t>{kNumY, kNumY}));
    NetUnit_EndPairMode();
    EXPECT_TRUE(g_NetFontState.textEdge);
    EXPECT_TRUE(g_NetFontState.numberEdge);
    EXPECT_EQ(unitYs(), (std::vector<int32_t>{kNumY + kCentred, kNumY + kCentred}));

    Forget();
    // The pair form enters and leaves the mode by itself. Its words sit on the line top, and the
    // check after the loop shows that a later word is centred again.
    NetUnit_DrawValuePairRight(500, kNumY, 5, 7, kNumLayer);
    for (const QueuedGlyph& glyph : Queued()) {
        if (glyph.c == 'b' || glyph.c == 'c') {
            EXPECT_EQ(glyph.y, kNumY) << glyph.c << " in the pair";
        }
    }
    EXPECT_EQ(unitYs(), (std::vector<int32_t>{kNumY + kCentred, kNumY + kCentred})) << "after the pair";
}

TEST_F(NetNumberTextTest, WordAndLabelWidthsUseTheNumberLabelGap) {
    NetUnit_SetWord("12345");
    // The word, an 8-pixel gap and unit 3, which is 40 wide.
    EXPECT_EQ(NetUnit_MeasureWordUnit3(), 50 + 8 + 40);
    // The 8-pixel gap belongs to that call alone and must not stay in the font state, where it
    // would widen other labels.
    EXPECT_EQ(g_NetFontState.numberLabelGap, 0);
    NetFont_SetGrouping(true);
    // With grouping on the same word counts as "12,345", six glyphs and not five.
    EXPECT_EQ(NetUnit_MeasureWordUnit3(), 60 + 8 + 40) << "the word is measured as a number";
    NetFont_SetGrouping(false);

    NetUnit_SetLabelGap(5);
    EXPECT_EQ(NetUnit_MeasureNumberAndLabel("99", "AB"), 20 + 5 + 20);
    // Null texts count as empty, but the gap set before is still added.
    EXPECT_EQ(NetUnit_MeasureNumberAndLabel(nullptr, nullptr), 5);
    // A null word clears the stored one, leaving just the gap and the unit.
    NetUnit_SetWord(nullptr);
    NetUnit_SetLabelGap(0);
    EXPECT_EQ(NetUnit_MeasureWordUnit3(), 8 + 40);
}

TEST_F(NetNumberTextTest, TimesShowMinutesSecondsAndHundredths) {
    struct Case {
        int32_t frames;
        const char* text;
    };
    // There are 60 frames to a second, and the odd frames become hundredths rounded down: 3661 is
    // one minute, one second and one frame, and 59 frames are 59 x 100 / 60 = 98. From 360000
    // frames, 100 minutes, the text stays at 99:59:99. Zero shows that same top value, while
    // anything below 0 shows 00:00:00.
    const Case cases[] = {
        {0, "99:59:99"},         {3661, "01:01:01"},      {59, "00:00:98"},  {359999, "99:59:98"},
        {360000, "99:59:99"},  {360001, "99:59:99"},    {INT_MAX, "99:59:99"}, {-1, "00:00:00"},
        {INT_MIN, "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        char text[kNetTextBuffer];
        NetTime_FormatFrames(text, sizeof text, c.frames);
        EXPECT_STREQ(text, c.text);
        // Two digits in each field make eight glyphs for any input, so a column of times needs no
        // measuring per row.
        EXPECT_EQ(NetTime_MeasureFrames(c.frames), 80);
        Forget();
        EXPECT_EQ(NetTime_DrawFrames(kNumX, kNumY, c.frames), 80);
        EXPECT_EQ(Pieces(), (std::vector<Piece>{{c.text, kNumX}}));
        EXPECT_EQ(QueuedOnLayer(kNetNumberLayer), 8);
        Forget();
        EXPECT_EQ(NetTime_DrawFramesRight(kNumX, kNumY, c.frames), 80);
        EXPECT_EQ(Pieces(), (std::vector<Piece>{{c.text, kNumX - 80}}));
    }
    EXPECT_EQ(NetTime_MeasureFramesWidest(), 80);
}

TEST_F(NetNumberTextTest, DatesAndStampsShowTheValuesTheyAreGiven) {
    // Ten glyphs of date, an 8-pixel gap and five glyphs of time.
    EXPECT_EQ(NetTime_MeasureDateTime(2026, 3, 4, 5, 6), 100 + 8 + 50);
    EXPECT_EQ(NetTime_MeasureDateTimeWidest(), 100 + 8 + 50);
    Forget();
    EXPECT_EQ(NetTime_DrawDateTime(kNumX, kNumY, 2026, 3, 4, 5, 6), 158);
    EXPECT_EQ(Pieces(), (std::vector<Piece>{{"2026/03/04", 100}, {"05:06", 208}}));
    EXPECT_EQ(QueuedOnLayer(kNetNumberLayer), 15);
    Forget();
    // Nothing is range-checked: the fields are padded to two digits at least but may grow, so this
    // date takes 11 glyphs and pushes the time from 208 to 218. The widest measure above does not
    // cover such values.
    EXPECT_EQ(NetTime_DrawDateTime(kNumX, kNumY, 12345, -1, 0, 0, 0), 110 + 8 + 50) << "values shown as given";
    EXPECT_EQ(Pieces(), (std::vector<Piece>{{"12345/-1/00", 100}, {"00:00", 218}}));

    NetTimeRecord record;
    // Filled with set bits to show that this field does not reach the text.
    record.reserved = 0xFFFF;
    record.year = 2026;
    record.month = 12;
    record.day = 17;
    record.hour = 9;
    record.minute = 5;
    record.second = 59;
    char text[kNetTextBuffer];
    NetTime_FormatStamp(text, sizeof text, record);
    EXPECT_STREQ(text, "2026/12/17 09:05:59");
    Forget();
    // The blank is counted in the width, 19 characters of 10 pixels, though it queues no glyph.
    // The form takes no y, so only x is checked.
    EXPECT_EQ(NetTime_DrawStamp(kNumX, record), 190);
    ASSERT_FALSE(Queued().empty());
    EXPECT_EQ(Queued().front().x, kNumX);
    EXPECT_EQ(QueuedOnLayer(kNetStampLayer), 18) << "every character but the blank";
    // The largest 16-bit year needs five digits, making the stamp one character longer than usual.
    record.year = 65535;
    NetTime_FormatStamp(text, sizeof text, record);
    EXPECT_STREQ(text, "65535/12/17 09:05:59");
}
}  // namespace
